#pragma once

#include "importreader.h"

#include <functional>
#include <QCoreApplication>
#include <QString>

class KdbxKeyDialog;
class QWidget;

// The commands that move entries between Kelvaron and other password
// managers, as the user runs them from the File menu.
class ExchangeCommands
{
    Q_DECLARE_TR_FUNCTIONS(ExchangeCommands)

public:
    // Asks for a file's path; empty when the user cancelled. The default
    // shows the file dialog.
    using PathChooser = std::function<QString()>;

    // Import from another manager: the file, a KeePass database's password
    // and key file, the preview, one write, then the offer to save the
    // attachments a wallet cannot keep (chooseFolder picks their folder).
    // Returns the new folder's id, or an empty text when nothing was imported.
    static QString importFile(QWidget* parent, const PathChooser& choosePath = {},
                              const PathChooser& chooseFolder = {});
    // Export: a warning that the file holds every password in plain text,
    // the master password again, the file, then the file written (0600).
    static bool exportFile(QWidget* parent, const PathChooser& choosePath = {});

private:
    // Reads the file at path; a KeePass database asks for its password and
    // key file again after a wrong one, until it opens or the user cancels.
    // False (after saying why) when nothing is to be imported.
    static bool readPlan(QWidget* parent, const QString& path, ImportPlan* plan);
    static bool askCredentials(KdbxKeyDialog* dialog, ImportReader::Credentials* credentials);
    static void offerAttachments(QWidget* parent, const QList<ImportPlan::Attachment>& attachments,
                                 const PathChooser& chooseFolder);
};
