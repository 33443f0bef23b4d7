/*
 * Runs the first-start dialog, where the user either sets a new master password or picks a backup
 * file to restore from. The combo box chooses the mode, and initDialog shows only that mode's
 * widgets. OK checks the input, stores exactly one of m_newPassword and m_backupFilePath (clearing
 * the other), and accepts, so the caller can tell the mode by which one is set. Cancel rejects
 * with nothing stored.
 */
#include "kvfirststart.h"

#include "dialogbuttons.h"
#include "fittofont.h"
#include "kvcustommessage.h"
#include "protectionwarning.h"
#include "strengthmeter.h"
#include "ui_kvfirststart.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

KVFirstStart::KVFirstStart(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::KVFirstStart>())
{
    ui->setupUi(this);
    fitTextToFont(this);
    arrangeDialogButtons(ui->pushButtonOk, ui->pushButtonCancel);
    // Advice on the new master password as it is typed; it never refuses.
    m_strength = StrengthMeter::attachBelow(ui->linePassword);
    // Every new wallet is strongly protected unless the user says otherwise.
    ui->checkBoxStrong->setChecked(true);
    linkProtectionWarning(ui->checkBoxStrong, ui->labelWeakWarning);
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    // Freezes the size that the font fitting produced, so hiding one mode's widgets never resizes
    // the window.
    setFixedSize(size());
    ui->comboBox->addItem(QIcon(), tr("Create new password database"));
    ui->comboBox->addItem(QIcon(), tr("Restore the database from backup file"));
    connect(ui->comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(initDialog(int)));
    // The signal is connected only after both items are added, so no change signal ever set up the
    // first mode; this call does it.
    initDialog(0);
}

KVFirstStart::~KVFirstStart() = default;

void KVFirstStart::initDialog(int selection)
{
    // Only index 1 is restore; any other index falls to the create mode.
    const bool restore = selection == 1;
    if (restore) {
        ui->labelComment->setText(
            tr("If you used Kelvaron before, you can restore your data from a backup file. "
               "Select the backup file and click 'OK' to proceed."));
        ui->labelBackupPath->setText(QStringLiteral("Select your backup file"));
        // Each switch of mode discards what was entered in the mode being shown, here the backup
        // path and below both password fields.
        ui->lineEditBackupPath->clear();
    } else {
        ui->labelComment->setText(
            tr("This is the first start of the application. Enter your new master password and "
               "confirm it to continue. Make sure that you remember the new password or keep it "
               "written down in a safe place: if the master password is lost or forgotten, the "
               "data cannot be restored."));
        ui->labelMain->setText(tr("New master password"));
        ui->linePassword->clear();
        ui->linePasswordConfirm->clear();
    }
    ui->labelConfirm->setVisible(!restore);
    ui->linePasswordConfirm->setVisible(!restore);
    ui->checkBoxStrong->setVisible(!restore);
    // The weak-protection warning is shown only in create mode, and only while strong protection
    // is unchecked.
    ui->labelWeakWarning->setVisible(!restore && !ui->checkBoxStrong->isChecked());
    ui->labelMain->setVisible(!restore);
    ui->linePassword->setVisible(!restore);
    m_strength->setVisible(!restore);
    ui->labelBackupPath->setVisible(restore);
    ui->pushButtonPath->setVisible(restore);
    ui->lineEditBackupPath->setVisible(restore);
    // The first input of the mode takes the keyboard, so the user can type at once.
    if (restore)
        ui->pushButtonPath->setFocus();
    else
        ui->linePassword->setFocus();
}

bool KVFirstStart::strongProtection() const
{
    return ui->checkBoxStrong->isChecked();
}

void KVFirstStart::on_pushButtonPath_clicked()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A backup, or the wallet a sync folder carries from another computer.
    dialog.setNameFilter(tr("Backups and sync copies (*.zip kelvaron-sync.dat);;All files (*)"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    // The file mode lets only one existing file be chosen, so the first selected file is the
    // choice.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ui->lineEditBackupPath->setText(dialog.selectedFiles().constFirst());
}

void KVFirstStart::on_pushButtonOk_clicked()
{
    if (ui->comboBox->currentIndex() == 0) {
        if (ui->linePassword->text().isEmpty()) {
            KVCustomMessage::ask(
                QCoreApplication::translate("", "Empty password"),
                QCoreApplication::translate("", "Password cannot be empty, try again"), true,
                KVCustomMessage::ButtonsOk);
            return;
        }
        // On a mismatch both fields are emptied and typing starts again from the first field, so
        // no half-matching pair is left behind.
        if (ui->linePassword->text() != ui->linePasswordConfirm->text()) {
            KVCustomMessage::ask(
                QCoreApplication::translate("", "Confirmation failed"),
                QCoreApplication::translate("", "Password confirmation failed: the entered values "
                                                "are not equal. Please try again."),
                true, KVCustomMessage::ButtonsOk);
            ui->linePassword->clear();
            ui->linePasswordConfirm->clear();
            ui->linePassword->setFocus();
            return;
        }
        // An empty password is already refused above, so a non-empty m_newPassword marks the
        // create mode for the caller.
        m_newPassword = ui->linePassword->text();
        m_backupFilePath.clear();
        accept();
        return;
    }
    if (ui->lineEditBackupPath->text().trimmed().isEmpty()) {
        KVCustomMessage::ask(
            QCoreApplication::translate("", "Restore failed"),
            QCoreApplication::translate("", "Cannot proceed, select backup file first"), true,
            KVCustomMessage::ButtonsOk);
        return;
    }
    // The path may be typed or pasted: it must name a file that can be read.
    const QString path = ui->lineEditBackupPath->text().trimmed();
    const QFileInfo file(path);
    // isFile refuses a folder or a missing path, and isReadable refuses a file the user may not
    // read, before the dialog closes.
    if (!file.isFile() || !file.isReadable()) {
        KVCustomMessage::ask(
            QCoreApplication::translate("", "Restore failed"),
            QCoreApplication::translate("", "There is no backup file that can be read at %1.")
                .arg(QDir::toNativeSeparators(path)),
            true, KVCustomMessage::ButtonsOk);
        ui->lineEditBackupPath->setFocus();
        return;
    }
    m_newPassword.clear();
    m_backupFilePath = path;
    accept();
}

void KVFirstStart::on_pushButtonCancel_clicked()
{
    reject();
}
