/*
 * Adds a field to an item, or edits an existing one, with the field's type picked from the list of
 * labels. Picking a type clears every editor and shows only the one for the label's value type: a
 * calendar, a time box, a comment, plain text, a masked password with its strength meter and
 * generator, or a one-time password key with its panel. Each shown widget moves the button box
 * under it and sets the window's height. OK reads the value from the editor of that type and saves
 * it through WalletDatabase. The generator's choices go to QSettings as they change.
 */
#include "kvfieldedit.h"

#include "fittofont.h"
#include "formatfieldvalue.h"
#include "otppanel.h"
#include "passwordgenerator.h"
#include "settingskeys.h"
#include "strengthmeter.h"
#include "ui_kvfieldedit.h"
#include "walletdatabase.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

// The data of the "Select field..." entry that a new field starts at. It matches no label, and OK
// stays off while it is current.
const QString Placeholder = QStringLiteral("_notselected_");
// The type of a previous-password field. Such a field only shows a comment, and when it already
// exists it is never saved from here.
const QString PreviousPassword = QStringLiteral("OLDP");
constexpr int PanelSpacing = 4;
constexpr int ButtonGap = 6;

} // namespace

KVFieldEdit::KVFieldEdit(const QString& itemId, const QString& fieldId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::KVFieldEdit>()), m_itemId(itemId), m_fieldId(fieldId)
{
    ui->setupUi(this);
    fitTextToFont(this);
    ui->labelError->hide();
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    // The stored form of a date holds a four-digit year.
    ui->calendarWidget->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    // The calendar takes the text box's width, so that day names and dates
    // are readable in any font; week numbers are left out.
    ui->calendarWidget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar is as wide as the text box whose place it takes, at its own preferred height.
    // The comment label wraps at that same width.
    ui->calendarWidget->resize(ui->plainTextEdit->width(), ui->calendarWidget->sizeHint().height());
    ui->labelComent->resize(ui->plainTextEdit->width(),
                            ui->labelComent->heightForWidth(ui->plainTextEdit->width()));
    setUpReveal();
    m_strength = new StrengthMeter(this);
    m_otp = new OtpPanel(this);
    connect(m_otp, &OtpPanel::keyRead, this, [this](const QString& text) { setValueText(text); });
    // Tab goes from the value to the panel's buttons, then to OK.
    setTabOrder(ui->lineEditValue, m_otp);
    setTabOrder(m_otp, ui->buttonBox);
    // Starts with only the type list and the buttons, and with OK off until a type is picked.
    collapse();
    setOkEnabled(false);
    fillTypeList();
    connect(ui->comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(currentIndexChanged(int)));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &KVFieldEdit::fieldSelected);
    connect(ui->plainTextEdit, &QPlainTextEdit::textChanged, this, &KVFieldEdit::valueTextChanged);
    connect(ui->lineEditValue, &QLineEdit::textChanged, this, &KVFieldEdit::valueTextChanged);
    // A stored value that is not a date or a time is replaced only by one
    // the user picks.
    connect(ui->calendarWidget, &QCalendarWidget::selectionChanged, this,
            &KVFieldEdit::valuePicked);
    connect(ui->calendarWidget, &QCalendarWidget::clicked, this, &KVFieldEdit::valuePicked);
    connect(ui->timeEdit, &QTimeEdit::timeChanged, this, &KVFieldEdit::valuePicked);
    // Runs after fillTypeList, so for an existing password field the stored value is already in
    // the editor. That is the value the smart-generation check at the end of loadPasswordSettings
    // measures.
    loadPasswordSettings();
    // A new field starts at the type list, so the keyboard can pick the type.
    if (m_fieldId.isEmpty())
        ui->comboBox->setFocus();
}

KVFieldEdit::~KVFieldEdit() = default;

void KVFieldEdit::setOkEnabled(bool enabled)
{
    // Only accept-role buttons are switched, so Cancel stays usable while OK is off.
    for (QAbstractButton* button : ui->buttonBox->buttons())
        if (ui->buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setEnabled(enabled);
}

QList<QWidget*> KVFieldEdit::panelWidgets() const
{
    // The generator panel's widgets, which are shown and hidden together. Only layoutPasswordPanel
    // places them.
    return {ui->checkBoxSmartPass,   ui->labelSmartPassComment,
            ui->spinBoxPassLen,      ui->labelPassLen,
            ui->checkBoxUpperCase,   ui->checkBoxLowerCase,
            ui->checkBoxDigits,      ui->checkBoxSpecial,
            ui->labelAllowedSpecial, ui->lineEditSpecials,
            ui->checkBoxLookAlikes,  ui->checkBoxPassphrase,
            ui->spinBoxWords,        ui->labelWords,
            ui->labelSeparator,      ui->lineEditSeparator,
            ui->checkBoxCapitalise};
}

void KVFieldEdit::collapse()
{
    const QList<QWidget*> editors = {
        ui->plainTextEdit,         ui->lineEditValue, ui->timeEdit,
        ui->calendarWidget,        ui->labelComent,   ui->pushButtonGenerate,
        ui->pushButtonPassSettings};
    // Every editor and the panel are hidden, and the buttons move up to where an editor would
    // start.
    for (QWidget* widget : editors + panelWidgets())
        widget->hide();
    m_strength->hide();
    m_otp->hide();
    // Keeps the width fixed, because only the height changes from one layout to the next.
    setFixedWidth(width());
    placeButtonBox(ui->plainTextEdit->y());
}

void KVFieldEdit::fillTypeList()
{
    WalletDatabase* db = WalletDatabase::instance();
    const QList<LabelRecord> labels = db->listLabels(0);
    ui->comboBox->clear();
    QString fieldType;
    // An existing field gets its stored type and no placeholder. A new field gets the placeholder
    // first, which pushes every label down one place in the list.
    if (!m_fieldId.isEmpty())
        fieldType = db->getField(m_itemId, m_fieldId).type;
    else
        ui->comboBox->addItem(QIcon(), tr("Select field..."), Placeholder);
    int position = -1;
    for (int i = 0; i < labels.size(); ++i) {
        const LabelRecord& label = labels.at(i);
        ui->comboBox->addItem(QIcon(QStringLiteral(":/app_icons/appicons/icon_") + label.icon +
                                    QStringLiteral("_huge.png")),
                              label.labelName, label.fieldType);
        // A position is sought only for an existing field. There the list has no placeholder, so
        // label i sits at list index i.
        if (!m_fieldId.isEmpty() && label.fieldType == fieldType)
            position = i;
    }
    if (position >= 0) {
        // The type of an existing field is locked. currentIndexChanged is called by hand because
        // the list's signal is connected only after fillTypeList returns.
        ui->comboBox->setCurrentIndex(position);
        ui->comboBox->setEnabled(false);
        currentIndexChanged(position);
    }
}

void KVFieldEdit::currentIndexChanged(int index)
{
    const QString code = ui->comboBox->itemData(index).toString();
    // Each pick starts over: OK on, no unreadable value, every editor hidden. The placeholder then
    // turns OK back off.
    setOkEnabled(true);
    m_unreadable = false;
    collapse();
    WalletDatabase* db = WalletDatabase::instance();
    const QString valueType = db->getLabel(code).valueType;
    // Only an existing field has a stored value to show. A new one starts empty, so a new date
    // field shows today.
    const QString value = m_fieldId.isEmpty() ? QString() : db->getField(m_itemId, m_fieldId).value;

    if (code == Placeholder) {
        setOkEnabled(false);
        return;
    }
    if (valueType == QLatin1String("date")) {
        const QDate stored = parseStoredDate(value);
        // Every editor takes the same spot under the type list, the text box's position.
        ui->calendarWidget->move(ui->plainTextEdit->pos());
        ui->calendarWidget->setSelectedDate(stored.isValid() ? stored : QDate::currentDate());
        showBelow(ui->calendarWidget);
        focusLater(ui->calendarWidget);
        // A stored value that is not empty but does not read as a date leaves today selected and
        // blocks OK until the user picks one. setSelectedDate ran before keepUnreadable, so its
        // own selection signal does not lift the block.
        if (!value.isEmpty() && !stored.isValid())
            keepUnreadable(tr("\"%1\" is not a date: pick one to replace it."), value);
    } else if (valueType == QLatin1String("time")) {
        const QTime stored = parseStoredTime(value);
        ui->timeEdit->move(ui->plainTextEdit->pos());
        ui->timeEdit->setTime(stored.isValid() ? stored : QTime::currentTime());
        showBelow(ui->timeEdit);
        focusLater(ui->timeEdit);
        if (!value.isEmpty() && !stored.isValid())
            keepUnreadable(tr("\"%1\" is not a time: pick one to replace it."), value);
    } else if (code == PreviousPassword) {
        // A previous-password field shows only its explanatory label, with no editor.
        showBelow(ui->labelComent);
    } else {
        // A note is written over several lines; every other value is one
        // line, where Enter presses OK. A value that already holds a line
        // break keeps the multi-line editor, so that no line is hidden.
        m_multiLine = code == QLatin1String("NOTE") || value.contains(QLatin1Char('\n'));
        QWidget* editor = valueEditor();
        // Masking is set before the text, and it also hides the text again if it had been revealed
        // for an earlier type.
        setMasked(valueType == QLatin1String("pass"));
        setValueText(value);
        if (valueType == QLatin1String("pass")) {
            editor->show();
            m_strength->show();
            m_strength->setPassword(value);
            ui->pushButtonPassSettings->show();
            ui->pushButtonGenerate->show();
            // Places the meter, the generator's buttons, the panel when it is open and the button
            // box, all under the editor.
            layoutPasswordPanel();
        } else if (valueType == OtpValueType) {
            // A key URI or secret, typed masked like a password, and what
            // it holds right under it.
            setMasked(true);
            editor->show();
            m_otp->setKeyText(value);
            const int width = editor->width();
            // The panel sits under the key, as wide as the editor and as tall as it needs at that
            // width.
            m_otp->setGeometry(editor->x(), editor->y() + editor->height() + PanelSpacing, width,
                               m_otp->heightFor(width));
            showBelow(m_otp);
        } else {
            showBelow(editor);
        }
        if (m_multiLine)
            ui->plainTextEdit->selectAll();
        else
            ui->lineEditValue->selectAll();
        // Deferred so that the list's closing popup does not take the focus back.
        focusLater(editor);
    }
}

void KVFieldEdit::setUpReveal()
{
    // The eye is a checkable action at the end of the one-line box. Toggling it switches the echo
    // mode and swaps its icon.
    m_reveal = ui->lineEditValue->addAction(QIcon(QStringLiteral(":/toolbar_icons/icons/eye.png")),
                                            QLineEdit::TrailingPosition);
    m_reveal->setObjectName(QStringLiteral("actionReveal"));
    m_reveal->setCheckable(true);
    m_reveal->setToolTip(tr("Show the password while editing"));
    connect(m_reveal, &QAction::toggled, this, [this](bool shown) {
        ui->lineEditValue->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        m_reveal->setIcon(QIcon(shown ? QStringLiteral(":/toolbar_icons/icons/eye_off.png")
                                      : QStringLiteral(":/toolbar_icons/icons/eye.png")));
    });
    // Starts unmasked with the eye hidden, until a password or key type is picked.
    setMasked(false);
}

void KVFieldEdit::setMasked(bool masked)
{
    // A password is typed masked, with the eye beside it to reveal it.
    m_reveal->setChecked(false);
    // Unchecking first makes the eye's handler restore the eye icon if the text was shown. The
    // echo mode is then set for the new type.
    m_reveal->setVisible(masked);
    ui->lineEditValue->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

QWidget* KVFieldEdit::valueEditor() const
{
    // Chosen by m_multiLine, which currentIndexChanged sets before any editor is read or filled.
    return m_multiLine ? static_cast<QWidget*>(ui->plainTextEdit)
                       : static_cast<QWidget*>(ui->lineEditValue);
}

QString KVFieldEdit::valueText() const
{
    return m_multiLine ? ui->plainTextEdit->toPlainText() : ui->lineEditValue->text();
}

void KVFieldEdit::setValueText(const QString& value)
{
    if (m_multiLine)
        ui->plainTextEdit->setPlainText(value);
    else
        ui->lineEditValue->setText(value);
}

void KVFieldEdit::focusLater(QWidget* editor)
{
    // A type picked from the list's popup: the popup hands the focus back to
    // the list when it closes, so the value editor takes it afterwards.
    QTimer::singleShot(0, editor, [editor] { editor->setFocus(Qt::OtherFocusReason); });
}

void KVFieldEdit::placeButtonBox(int top)
{
    // The error line sits to the left of the buttons, in the same row.
    ui->buttonBox->move(ui->buttonBox->x(), top);
    ui->labelError->move(ui->labelError->x(), top);
    // The dialog ends at the bottom of the buttons, so its height follows the lowest editor.
    setFixedHeight(top + ui->buttonBox->height());
}

void KVFieldEdit::showBelow(QWidget* editor)
{
    editor->show();
    placeButtonBox(editor->y() + editor->height() + ButtonGap);
}

void KVFieldEdit::layoutPasswordPanel()
{
    const int left = ui->plainTextEdit->x();
    // The strength of the password, then the generator's buttons, sit
    // right under the value.
    const int valueBottom = valueEditor()->y() + valueEditor()->height();
    // The meter spans the value editor's width and keeps its own height.
    m_strength->setGeometry(left, valueBottom + PanelSpacing, valueEditor()->width(),
                            m_strength->height());
    const int buttonsTop = m_strength->y() + m_strength->height() + ButtonGap;
    ui->pushButtonPassSettings->move(ui->pushButtonPassSettings->x(), buttonsTop);
    ui->pushButtonGenerate->move(ui->pushButtonGenerate->x(), buttonsTop);
    // With the panel closed, the buttons come next after the generator's row of buttons.
    int y = buttonsTop + ui->pushButtonPassSettings->height();
    if (m_panelOpen) {
        // Each row takes the height its widgets need in the current font.
        y += PanelSpacing;
        const int width = ui->plainTextEdit->width();
        const int half = left + width / 2;
        const auto place = [](QWidget* widget, int x, int top, int w) {
            // A wrapping label is measured at its given width, and any other widget at its size
            // hint, so rows fit the font in force.
            const int height = widget->hasHeightForWidth() ? widget->heightForWidth(w)
                                                           : widget->sizeHint().height();
            widget->setGeometry(x, top, w, height);
        };
        place(ui->checkBoxSmartPass, left, y, width);
        y += ui->checkBoxSmartPass->height();
        place(ui->labelSmartPassComment, left + 20, y, width - 20);
        y += ui->labelSmartPassComment->height() + 2 * PanelSpacing;
        ui->spinBoxPassLen->move(left, y);
        const int labelLeft = ui->spinBoxPassLen->x() + ui->spinBoxPassLen->width() + 6;
        place(ui->labelPassLen, labelLeft, y, left + width - labelLeft);
        // The length label is centred on the spin box's height, beside it.
        ui->labelPassLen->move(labelLeft,
                               y + (ui->spinBoxPassLen->height() - ui->labelPassLen->height()) / 2);
        y += ui->spinBoxPassLen->height() + 2 * PanelSpacing;
        place(ui->checkBoxUpperCase, left, y, width / 2);
        place(ui->checkBoxLowerCase, half, y, width / 2);
        y += ui->checkBoxUpperCase->height() + PanelSpacing;
        place(ui->checkBoxDigits, left, y, width / 2);
        place(ui->checkBoxSpecial, half, y, width / 2);
        y += ui->checkBoxDigits->height() + 2 * PanelSpacing;
        place(ui->labelAllowedSpecial, left, y, width);
        y += ui->labelAllowedSpecial->height() + PanelSpacing;
        place(ui->lineEditSpecials, left, y, width);
        y += ui->lineEditSpecials->height() + PanelSpacing;
        place(ui->checkBoxLookAlikes, left, y, width);
        y += ui->checkBoxLookAlikes->height() + 2 * PanelSpacing;
        place(ui->checkBoxPassphrase, left, y, width);
        y += ui->checkBoxPassphrase->height() + PanelSpacing;
        // "[6] words, joined by [-]" on one line, each part as wide as its text.
        ui->spinBoxWords->move(left, y);
        const int rowMiddle = y + ui->spinBoxWords->height() / 2;
        int x = left + ui->spinBoxWords->width() + 6;
        for (QWidget* part : QList<QWidget*>{ui->labelWords, ui->labelSeparator}) {
            // The words and separator labels take their text's width, and the separator box
            // follows them on one centred row.
            part->resize(part->sizeHint());
            part->move(x, rowMiddle - part->height() / 2);
            x += part->width() + 6;
        }
        ui->lineEditSeparator->move(x, rowMiddle - ui->lineEditSeparator->height() / 2);
        y += ui->spinBoxWords->height() + PanelSpacing;
        place(ui->checkBoxCapitalise, left, y, width);
        y += ui->checkBoxCapitalise->height() + ButtonGap;
        for (QWidget* widget : panelWidgets())
            widget->show();
        // Enabled states are set after showing, from the current check boxes.
        setPanelEnabledStates();
    } else {
        for (QWidget* widget : panelWidgets())
            widget->hide();
        y += ButtonGap;
    }
    placeButtonBox(y);
    // Shown here too because showGenerator can call this layout on its own.
    valueEditor()->show();
}

void KVFieldEdit::setPanelEnabledStates()
{
    // Smart generation follows the current password alone; otherwise either
    // the character choices or the passphrase's apply.
    const bool manual = !ui->checkBoxSmartPass->isChecked();
    const bool words = manual && ui->checkBoxPassphrase->isChecked();
    for (QWidget* widget :
         QList<QWidget*>{ui->spinBoxPassLen, ui->labelPassLen, ui->checkBoxUpperCase,
                         ui->checkBoxLowerCase, ui->checkBoxDigits, ui->checkBoxSpecial,
                         ui->labelAllowedSpecial, ui->checkBoxLookAlikes})
        widget->setEnabled(manual && !words);
    // The allowed specials can be edited only while special characters are chosen.
    ui->lineEditSpecials->setEnabled(manual && !words && ui->checkBoxSpecial->isChecked());
    ui->checkBoxPassphrase->setEnabled(manual);
    for (QWidget* widget : QList<QWidget*>{ui->spinBoxWords, ui->labelWords, ui->labelSeparator,
                                           ui->lineEditSeparator, ui->checkBoxCapitalise})
        widget->setEnabled(words);
}

void KVFieldEdit::loadPasswordSettings()
{
    using namespace SettingsKeys;
    const QSettings settings;
    // The smart-generation choice is stored per item, under a key made from the item's id.
    ui->checkBoxSmartPass->setChecked(settings.value(smartPass(m_itemId), false).toBool());
    ui->checkBoxUpperCase->setChecked(settings.value(UpperCase, UpperCaseDefault).toBool());
    ui->checkBoxLowerCase->setChecked(settings.value(LowerCase, LowerCaseDefault).toBool());
    ui->checkBoxDigits->setChecked(settings.value(Digits, DigitsDefault).toBool());
    ui->checkBoxSpecial->setChecked(settings.value(Specials, SpecialsDefault).toBool());
    ui->spinBoxPassLen->setValue(passwordLength());
    ui->lineEditSpecials->setText(settings.value(SpecialSymbols, SpecialSymbolsDefault).toString());
    // The range is set before the value, so the stored word count is clamped to it.
    ui->spinBoxWords->setRange(PassphraseWordsMinimum, PassphraseWordsMaximum);
    ui->spinBoxWords->setValue(passphraseWords());
    ui->lineEditSeparator->setText(
        settings.value(PassphraseSeparator, PassphraseSeparatorDefault).toString());
    const QList<QPair<QCheckBox*, QString>> choices = {
        {ui->checkBoxLookAlikes, ExcludeLookAlikes},
        {ui->checkBoxPassphrase, Passphrase},
        {ui->checkBoxCapitalise, PassphraseCapitalise}};
    for (const auto& [box, key] : choices) {
        box->setChecked(settings.value(key, false).toBool());
        // The key is captured by copy because C++17 lambdas cannot capture a structured binding.
        // Each box writes its own key and refreshes the enabled states.
        connect(box, &QCheckBox::toggled, this, [this, key = key](bool on) {
            QSettings().setValue(key, on);
            setPanelEnabledStates();
        });
    }
    connect(ui->spinBoxWords, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int words) { QSettings().setValue(PassphraseWords, words); });
    connect(ui->lineEditSeparator, &QLineEdit::textChanged, this,
            [](const QString& text) { QSettings().setValue(PassphraseSeparator, text); });
    // Smart generation needs a current value of more than 2 characters. Otherwise it is turned
    // off, and stored off, for this item.
    if (valueText().size() <= 2 && ui->checkBoxSmartPass->isChecked()) {
        ui->checkBoxSmartPass->setChecked(false);
        ui->checkBoxSmartPass->setEnabled(false);
        QSettings().setValue(smartPass(m_itemId), false);
    }
    setPanelEnabledStates();
}

void KVFieldEdit::keepUnreadable(const QString& message, const QString& value)
{
    m_unreadable = true;
    setOkEnabled(false);
    // The bad value is shortened in the middle to 80 pixels in the dialog's font, so the error
    // line stays short.
    ui->labelError->setText(message.arg(fontMetrics().elidedText(value, Qt::ElideMiddle, 80)));
    ui->labelError->show();
}

void KVFieldEdit::valuePicked()
{
    // Connected to the calendar and the time box. It only lifts the block that keepUnreadable set,
    // once the user changes the selection.
    if (!m_unreadable)
        return;
    m_unreadable = false;
    setOkEnabled(true);
    ui->labelError->hide();
}

void KVFieldEdit::storeCheckState(const QString& key, int state)
{
    // A partially checked state stores nothing.
    if (state == Qt::Unchecked)
        QSettings().setValue(key, false);
    else if (state == Qt::Checked)
        QSettings().setValue(key, true);
}

void KVFieldEdit::fieldSelected()
{
    const QString code = ui->comboBox->currentData().toString();
    WalletDatabase* db = WalletDatabase::instance();
    const QString valueType = db->getLabel(code).valueType;
    QString value;
    // The value comes from the editor of the type: a stored date, a stored time, or the text box
    // in use.
    if (valueType == QLatin1String("date"))
        value = storedDate(ui->calendarWidget->selectedDate());
    else if (valueType == QLatin1String("time"))
        value = storedTime(ui->timeEdit->time());
    else
        value = valueText();
    // A one-time password is saved only as a usable key; the panel says
    // what is wrong with it.
    if (valueType == OtpValueType && !m_otp->isUsable()) {
        ui->labelError->setText(tr("Not a usable key."));
        ui->labelError->show();
        return;
    }
    // An existing previous-password field is filled only by the store, when
    // a password of the item changes. A save the store refuses keeps the
    // dialog open with what the user typed.
    const bool saved = (code == PreviousPassword && !m_fieldId.isEmpty()) ||
                       db->saveField(code, value, m_itemId, m_fieldId);
    if (!saved) {
        ui->labelError->setText(tr("The field could not be saved."));
        ui->labelError->show();
        return;
    }
    accept();
}

void KVFieldEdit::showGenerator()
{
    // The settings button is visible only for a password field, so the panel opens only for one.
    if (!m_panelOpen && !ui->pushButtonPassSettings->isHidden())
        on_pushButtonPassSettings_clicked();
}

void KVFieldEdit::on_pushButtonPassSettings_clicked()
{
    // Each press flips the panel, and the layout runs again with the new height.
    m_panelOpen = !m_panelOpen;
    layoutPasswordPanel();
}

void KVFieldEdit::on_checkBoxSmartPass_stateChanged(int arg1)
{
    storeCheckState(SettingsKeys::smartPass(m_itemId), arg1);
    // Partially checked is ignored, as in storeCheckState.
    if (arg1 != Qt::PartiallyChecked)
        setPanelEnabledStates();
}

void KVFieldEdit::on_spinBoxPassLen_valueChanged(int arg1)
{
    QSettings().setValue(SettingsKeys::Length, arg1);
}

void KVFieldEdit::on_checkBoxUpperCase_stateChanged(int arg1)
{
    storeCheckState(SettingsKeys::UpperCase, arg1);
}

void KVFieldEdit::on_checkBoxLowerCase_stateChanged(int arg1)
{
    storeCheckState(SettingsKeys::LowerCase, arg1);
}

void KVFieldEdit::on_checkBoxDigits_stateChanged(int arg1)
{
    storeCheckState(SettingsKeys::Digits, arg1);
}

void KVFieldEdit::on_checkBoxSpecial_stateChanged(int arg1)
{
    storeCheckState(SettingsKeys::Specials, arg1);
    if (arg1 != Qt::PartiallyChecked)
        setPanelEnabledStates();
}

void KVFieldEdit::on_lineEditSpecials_textChanged(const QString& arg1)
{
    QSettings().setValue(SettingsKeys::SpecialSymbols, arg1);
}

void KVFieldEdit::valueTextChanged()
{
    // The meter follows the text only while a password field shows it.
    if (!m_strength->isHidden())
        m_strength->setPassword(valueText());
    if (!m_otp->isHidden()) {
        // The summary may take another number of lines.
        m_otp->setKeyText(valueText());
        // The key is read again and the panel resized, since its summary may take another number
        // of lines; the buttons follow it down.
        m_otp->resize(m_otp->width(), m_otp->heightFor(m_otp->width()));
        showBelow(m_otp);
    }
    // The same rule as at load. For example, "ab" unchecks smart generation, and through its state
    // handler it is stored off for this item.
    if (valueText().size() > 2) {
        ui->checkBoxSmartPass->setEnabled(true);
    } else {
        ui->checkBoxSmartPass->setChecked(false);
        ui->checkBoxSmartPass->setEnabled(false);
    }
}

void KVFieldEdit::on_pushButtonGenerate_clicked()
{
    // The generator uses this item's saved choices and the current value, which smart generation
    // works from.
    setValueText(PasswordGenerator::generate(PasswordGenerator::load(m_itemId), valueText()));
}
