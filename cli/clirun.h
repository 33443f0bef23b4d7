#pragma once

// Runs kelvaron-cli: finds the command its first argument names, makes the
// application object it needs (the window system only for the clipboard),
// loads the interface language and runs the command. Returns the exit status.
int runCli(int argc, char* argv[]);
