#pragma once

// The exit statuses of kelvaron-cli, as its manual page lists them; scripts
// rely on them, so a number never changes its meaning.
namespace ExitCode {
constexpr int Ok = 0;
constexpr int Refused = 1;  // a wrong password, or a request the wallet refused
constexpr int Usage = 2;    // a malformed command line, path or value
constexpr int Busy = 3;     // the window (or another writer) holds the wallet
constexpr int NotFound = 4; // no such wallet, item, folder or field; an ambiguous path
constexpr int Damaged = 5;  // a file that is not a usable wallet, or was changed outside Kelvaron
} // namespace ExitCode
