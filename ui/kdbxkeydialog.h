#pragma once

#include "importreader.h"

#include <memory>
#include <QDialog>

namespace Ui {
class KdbxKeyDialog;
}

// Asks for what opens a KeePass database before it is imported: its
// password and, when it has one, its key file.
class KdbxKeyDialog : public QDialog
{
    Q_OBJECT

public:
    KdbxKeyDialog(const QString& databasePath, QWidget* parent);
    ~KdbxKeyDialog() override;

    // The password and the key file's content; the key file's path when it
    // could not be read is in keyFileError.
    ImportReader::Credentials credentials(QString* keyFileError) const;
    // Empties the password for another try; the key file stays.
    void clearPassword();

private:
    void chooseKeyFile();

    std::unique_ptr<Ui::KdbxKeyDialog> ui;
};
