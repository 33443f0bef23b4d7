#pragma once

#include <memory>
#include <QDialog>

namespace Ui {
class KVRestoreDialog;
}

// Lists the backups of the backup folder, newest first, and restores or
// deletes the chosen one.
class KVRestoreDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks whether the wallet may be replaced by the one from archivePath (a
    // safety backup is kept); No is the default. Used by every restore.
    static bool confirmReplace(const QString& archivePath);
    // Restores archivePath after that question, and says what is wrong with
    // an archive that is refused; whether the wallet was replaced.
    static bool restoreArchive(const QString& archivePath);
    // Says why a restore left the wallet as it was.
    static void reportRefusal(const QString& reason);
    // A backup as the list shows it: its kind and its local date and time
    // (the file name itself when it is not one of Kelvaron's names).
    static QString describe(const QString& fileName);

    explicit KVRestoreDialog(QWidget* parent);
    ~KVRestoreDialog() override;

private slots:
    void on_restoreButton_clicked();
    void on_deleteButton_clicked();
    void on_closeButton_clicked();

private:
    void fillList();
    QString selectedPath() const;
    // Restore and Delete act on the one chosen backup, and only then are on.
    void updateButtons();
    std::unique_ptr<Ui::KVRestoreDialog> ui;
};
