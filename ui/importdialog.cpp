/*
 * Fills the import preview from an ImportPlan once, in the constructor. After that it only answers
 * skipDuplicates, which the caller reads once the dialog has closed. Nothing is written here:
 * Import accepts, Cancel rejects, and the plan's canBeWritten decides whether Import can be
 * pressed at all.
 */
#include "importdialog.h"

#include "dialogbuttons.h"
#include "fittofont.h"
#include "ui_importdialog.h"

#include <QHeaderView>

ImportDialog::ImportDialog(const ImportPlan& plan, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ImportDialog>())
{
    ui->setupUi(this);
    fitTextToFont(this);
    arrangeDialogButtons(ui->pushButtonImport, ui->pushButtonCancel);
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    // The size the form has after its text was fitted to the font becomes the fixed size, so the
    // window cannot be resized.
    setFixedSize(size());
    ui->labelFormat->setText(tr("Found: %1").arg(plan.format));
    ui->labelCounts->setText(tr("%1 folders, %2 items, %3 fields, into a new folder")
                                 .arg(plan.folderTree().folders.size())
                                 .arg(plan.entries.size())
                                 .arg(plan.fieldCount()));
    // Only the first PreviewRows entries become rows, and mid returns all of them when there are
    // fewer. For example, a plan of 120 entries shows 50 rows, while the counts line above still
    // says 120 items.
    for (const ImportPlan::Entry& entry : plan.entries.mid(0, PreviewRows))
        new QTreeWidgetItem(ui->treeEntries, {entry.folderPath.join(QLatin1Char('/')), entry.title,
                                              QString::number(entry.fields.size())});
    ui->treeEntries->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->treeEntries->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->treeEntries->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // When nothing is left out, only the label's text changes and the text box under it is hidden,
    // so the label stands alone.
    if (plan.leftOut.isEmpty())
        ui->labelLeftOut->setText(tr("Everything the file holds comes along."));
    ui->textLeftOut->setPlainText(plan.leftOut.join(QLatin1Char('\n')));
    ui->textLeftOut->setVisible(!plan.leftOut.isEmpty());
    QStringList problems;
    for (const ImportPlan::Problem& problem : plan.problems)
        problems.append(problem.text);
    ui->textProblems->setPlainText(problems.join(QLatin1Char('\n')));
    ui->labelProblems->setVisible(!problems.isEmpty());
    ui->textProblems->setVisible(!problems.isEmpty());
    ui->pushButtonImport->setEnabled(plan.canBeWritten());
    connect(ui->pushButtonImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ImportDialog::~ImportDialog() = default;

bool ImportDialog::skipDuplicates() const
{
    return ui->checkBoxSkipDuplicates->isChecked();
}
