/*
 * Runs the preferences dialog. The constructor fills each control from QSettings, and from then on
 * every control change writes its own key at once, so there is no OK or Apply step. Controls with
 * on_..._ slots are wired by the name-based connection that setupUi makes, while the rest are
 * connected by hand only after their value is loaded, so loading them writes nothing. Auto-type
 * changes also emit autoTypeSettingsChanged for the owner, and showAutoTypeStatus lets the owner
 * report back into the dialog.
 */
#include "prefs.h"

#include "breachlist.h"
#include "fittofont.h"
#include "kvcustommessage.h"
#include "settingskeys.h"
#include "ui_prefs.h"
#include "walletdatabase.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QSystemTrayIcon>

Prefs::Prefs(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Prefs>())
{
    using namespace SettingsKeys;
    ui->setupUi(this);
    fitTextToFont(this);
    // Drops minimise and maximise from the title bar; with CustomizeWindowHint set, the remaining
    // hints decide which buttons show. The size is then fixed at what the form laid out.
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    setFixedSize(size());
    // The slots are connected already, so loading runs them like user changes.
    QSettings settings;
    ui->checkBoxAutoLock->setChecked(settings.value(AutoLock, AutoLockDefault).toBool());
    // setChecked emits only when the state changes, so when the stored value equals the form's
    // initial state the slot does not run; the enabling is repeated here for that case.
    const bool autoLock = ui->checkBoxAutoLock->isChecked();
    ui->spinBox->setEnabled(autoLock);
    ui->labelSpinBox->setEnabled(autoLock);
    ui->checkBoxShowInTray->setChecked(settings.value(ShowInTray, false).toBool());
    ui->checkBoxLockMinimised->setChecked(settings.value(LockWhenMinimised, false).toBool());
    // Connected after setChecked, so loading does not write the value back.
    connect(ui->checkBoxLockMinimised, &QCheckBox::toggled, this,
            [](bool on) { QSettings().setValue(LockWhenMinimised, on); });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        ui->checkBoxShowInTray->setEnabled(false);
        ui->checkBoxShowInTray->setToolTip(tr("This desktop has no system tray."));
    }
    // The language is read at start-up: the note says so beside the choice.
    ui->comboLanguage->addItem(tr("System"), LanguageDefault);
    ui->comboLanguage->addItem(QStringLiteral("English"), QStringLiteral("en"));
    ui->comboLanguage->addItem(QStringLiteral("Русский"), QStringLiteral("ru"));
    ui->comboLanguage->setCurrentIndex(
        qMax(0, ui->comboLanguage->findData(settings.value(Language, LanguageDefault))));
    connect(ui->comboLanguage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { QSettings().setValue(Language, ui->comboLanguage->currentData()); });
    // These spin boxes have name-connected slots, so a loaded value that differs from the form's
    // initial value is written straight back under its key.
    ui->spinBox->setValue(autoLockMinutes());
    ui->spinBoxClipboard->setValue(clipboardClearSeconds());
    ui->lineEditBackupPath->setText(settings.value(BackupPath, QString()).toString());
    ui->lineEditBreachList->setText(settings.value(BreachListPath, QString()).toString());
    ui->spinBoxOldMonths->setValue(settings.value(OldMonths, OldMonthsDefault).toInt());
    connect(ui->spinBoxOldMonths, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int months) { QSettings().setValue(OldMonths, months); });
    // With no wallet instance the protection label keeps the form's text.
    if (const WalletDatabase* db = WalletDatabase::instance())
        ui->labelProtection->setText(db->protection().description());
    loadAutoType();
}

void Prefs::loadAutoType()
{
    using namespace SettingsKeys;
    QSettings settings;
    ui->checkBoxAutoType->setChecked(settings.value(AutoTypeEnabled, true).toBool());
    ui->keySequenceAutoType->setKeySequence(
        QKeySequence(settings.value(AutoTypeShortcut, AutoTypeShortcutDefault).toString()));
    ui->keySequenceAutoType->setEnabled(ui->checkBoxAutoType->isChecked());
    ui->spinBoxKeyDelay->setValue(autoTypeKeyDelay());
    // All three connections come after the values are set, so loading neither writes settings nor
    // emits autoTypeSettingsChanged.
    connect(ui->checkBoxAutoType, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(SettingsKeys::AutoTypeEnabled, on);
        ui->keySequenceAutoType->setEnabled(on);
        emit autoTypeSettingsChanged();
    });
    connect(ui->keySequenceAutoType, &QKeySequenceEdit::editingFinished, this, [this] {
        // One combination is a shortcut; what came after it is dropped.
        const QKeySequence keys = ui->keySequenceAutoType->keySequence();
        // A key sequence can hold several combinations; only the first is kept, in both the editor
        // and the setting, so Ctrl+Alt+K followed by P becomes Ctrl+Alt+K. PortableText stores it
        // in the locale-independent form.
        const QKeySequence first = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
        ui->keySequenceAutoType->setKeySequence(first);
        QSettings().setValue(SettingsKeys::AutoTypeShortcut,
                             first.toString(QKeySequence::PortableText));
        emit autoTypeSettingsChanged();
    });
    connect(ui->spinBoxKeyDelay, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int ms) { QSettings().setValue(SettingsKeys::AutoTypeKeyDelay, ms); });
}

void Prefs::showAutoTypeStatus(const QString& problem)
{
    ui->labelAutoTypeStatus->setText(problem);
}

Prefs::~Prefs() = default;

void Prefs::on_checkBoxAutoLock_stateChanged(int arg1)
{
    // PartiallyChecked, possible only for a tristate box, is ignored rather than treated as on.
    if (arg1 != Qt::Unchecked && arg1 != Qt::Checked)
        return;
    const bool on = arg1 == Qt::Checked;
    QSettings().setValue(SettingsKeys::AutoLock, on);
    ui->spinBox->setEnabled(on);
    ui->labelSpinBox->setEnabled(on);
}

void Prefs::on_spinBox_valueChanged(int arg1)
{
    QSettings().setValue(SettingsKeys::AutoLockInterval, arg1);
}

void Prefs::on_checkBoxShowInTray_stateChanged(int arg1)
{
    // Any other state, such as partially checked, writes nothing.
    if (arg1 == Qt::Unchecked)
        QSettings().setValue(SettingsKeys::ShowInTray, false);
    else if (arg1 == Qt::Checked)
        QSettings().setValue(SettingsKeys::ShowInTray, true);
}

void Prefs::on_pushButtonPath_clicked()
{
    // Starts in the home folder; a cancelled dialog returns an empty string and leaves both the
    // field and the setting as they were.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select backup folder"),
        QStandardPaths::writableLocation(QStandardPaths::HomeLocation),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    ui->lineEditBackupPath->setText(folder);
    QSettings().setValue(SettingsKeys::BackupPath, folder);
}

void Prefs::on_spinBoxClipboard_valueChanged(int arg1)
{
    QSettings().setValue(SettingsKeys::ClipboardClear, arg1);
}

void Prefs::on_pushButtonBreachList_clicked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select the breached-password list"),
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    // The list is opened here only to check it and the local object is then discarded; on failure
    // its problem is shown and neither the field nor the setting changes.
    BreachList list;
    if (!list.open(path)) {
        KVCustomMessage::ask(tr("List not used"), list.problem(), true, KVCustomMessage::ButtonsOk);
        return;
    }
    ui->lineEditBreachList->setText(path);
    QSettings().setValue(SettingsKeys::BreachListPath, path);
}

void Prefs::on_pushButtonClearBreachList_clicked()
{
    ui->lineEditBreachList->clear();
    // Removes the key rather than storing an empty path.
    QSettings().remove(SettingsKeys::BreachListPath);
}
