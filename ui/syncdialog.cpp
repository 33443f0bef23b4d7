/*
 * Shows the chosen sync folder and the controller's status text, and lets the user sync now,
 * choose a folder or stop syncing. Each action calls the SyncController and then refresh redraws
 * everything from its state. The dialog accepts itself once the controller reports that the wallet
 * was replaced, since the shown state no longer applies.
 */
#include "syncdialog.h"

#include "ensurebackupfolder.h"
#include "synccontroller.h"
#include "ui_syncdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

SyncDialog::SyncDialog(SyncController* controller, QWidget* parent,
                       const FolderChooser& chooseFolder)
    : QDialog(parent), ui(std::make_unique<Ui::SyncDialog>()), m_controller(controller),
      m_chooseFolder(chooseFolder)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->syncNowButton, &QPushButton::clicked, this, [this] {
        m_controller->syncNow(true);
        refresh();
    });
    connect(ui->chooseButton, &QPushButton::clicked, this, &SyncDialog::chooseFolder);
    connect(ui->stopButton, &QPushButton::clicked, this, [this] {
        m_controller->setFolder(QString());
        refresh();
    });
    connect(m_controller, &SyncController::walletReplaced, this, &QDialog::accept);
    refresh();
}

SyncDialog::~SyncDialog() = default;

void SyncDialog::refresh()
{
    const QString folder = SyncController::folder();
    const bool chosen = !folder.isEmpty();
    ui->folderLabel->setText(chosen ? QDir::toNativeSeparators(folder)
                                    : tr("None: this wallet is not synced"));
    ui->statusLabel->setText(chosen ? m_controller->statusText() : QString());
    ui->statusTitle->setVisible(chosen);
    // Sync now and Stop need a folder, and the default button follows: Sync now with a folder,
    // Choose without one.
    ui->syncNowButton->setEnabled(chosen);
    ui->stopButton->setEnabled(chosen);
    (chosen ? ui->syncNowButton : ui->chooseButton)->setDefault(true);
}

void SyncDialog::chooseFolder()
{
    // Every first merge of a session is preceded by a safety backup.
    if (!ensureBackupFolder(this))
        return;
    const QString chosen = m_chooseFolder
                               ? m_chooseFolder()
                               : QFileDialog::getExistingDirectory(
                                     this, tr("Choose the sync folder"),
                                     QStandardPaths::writableLocation(QStandardPaths::HomeLocation),
                                     QFileDialog::ShowDirsOnly);
    // Cancelling the chooser leaves the current folder as it was.
    if (chosen.isEmpty())
        return;
    m_controller->setFolder(chosen);
    // setFolder only stores the path, so the new folder is synced here at once, interactively.
    m_controller->syncNow(true);
    refresh();
}
