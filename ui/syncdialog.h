#pragma once

#include <functional>
#include <memory>
#include <QDialog>

namespace Ui {
class SyncDialog;
}

class SyncController;

// Tools > Sync: the sync folder and how the last sync went; Sync now,
// Choose folder (a backup folder comes first, for the safety backups) and
// Stop syncing.
class SyncDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for a folder's path; empty when the user cancelled. The default
    // shows the folder dialog.
    using FolderChooser = std::function<QString()>;

    SyncDialog(SyncController* controller, QWidget* parent, const FolderChooser& chooseFolder = {});
    ~SyncDialog() override;

private:
    void refresh();
    void chooseFolder();

    std::unique_ptr<Ui::SyncDialog> ui;
    SyncController* m_controller;
    FolderChooser m_chooseFolder;
};
