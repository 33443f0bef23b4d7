/*
 * Lists the items that may go into a window, makes the preferred one current (or else the first
 * row), and narrows the list as the user types in the filter field. The Type button or activating
 * a row accepts the dialog. The caller then reads chosenId(), which gives the current row's id
 * only while that row is visible.
 */
#include "autotypepicker.h"

#include "dialogbuttons.h"
#include "fittofont.h"
#include "searchtext.h"
#include "ui_autotypepicker.h"

#include <QKeyEvent>

AutoTypePicker::AutoTypePicker(const QString& windowTitle,
                               const QList<QPair<QString, QString>>& items,
                               const QString& preferred, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AutoTypePicker>())
{
    ui->setupUi(this);
    fitTextToFont(this);
    arrangeDialogButtons(ui->pushButtonType, ui->pushButtonCancel);
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    ui->labelWindow->setText(tr("Which entry goes into \"%1\"?").arg(windowTitle));
    for (const auto& item : items) {
        auto* row = new QListWidgetItem(item.second, ui->listItems);
        // The id rides in the row's user data, so chosenId() never depends on the text shown.
        row->setData(Qt::UserRole, item.first);
        if (item.first == preferred)
            ui->listItems->setCurrentItem(row);
    }
    // When preferred is empty or not among the items, the first row becomes current, so accepting
    // at once still yields an id. With no items nothing is current and chosenId() is empty.
    if (!ui->listItems->currentItem() && ui->listItems->count() > 0)
        ui->listItems->setCurrentRow(0);
    connect(ui->lineEditFilter, &QLineEdit::textChanged, this, &AutoTypePicker::filter);
    connect(ui->listItems, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(ui->pushButtonType, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->lineEditFilter->setFocus();
}

AutoTypePicker::~AutoTypePicker() = default;

QString AutoTypePicker::chosenId() const
{
    const QListWidgetItem* row = ui->listItems->currentItem();
    // A row the filter hid gives no id, so the caller never types an item the user could not see.
    return row && !row->isHidden() ? row->data(Qt::UserRole).toString() : QString();
}

void AutoTypePicker::filter(const QString& text)
{
    const QStringList terms = SearchText::terms(text);
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < ui->listItems->count(); ++i) {
        QListWidgetItem* row = ui->listItems->item(i);
        const QString folded = SearchText::fold(row->text());
        bool shown = true;
        // A row stays visible only when each term is contained in its folded text. When the text
        // yields no terms, the loop never runs and every row is shown again.
        for (const QString& term : terms)
            shown = shown && folded.contains(term);
        row->setHidden(!shown);
        if (shown && !first)
            first = row;
    }
    // The current row moves only when it was hidden. It goes to the first visible row, or to none
    // when nothing matched.
    if (!ui->listItems->currentItem() || ui->listItems->currentItem()->isHidden())
        ui->listItems->setCurrentItem(first);
}
