/*
 * Builds the wallet health report. The wallet is read in timer slices on the GUI thread, analysed
 * on a worker thread through QtConcurrent, and shown as one tree row per finding, each with a
 * Change button. The input and the outcome are kept while the report is shown, because rows, the
 * context menu and fixes index into them. wipe() overwrites both, and the destructor first waits
 * for the worker. Excluded items are stored in the settings as a sorted id list; toggling one
 * re-sorts and redraws the report without analysing again.
 */
#include "healthdialog.h"

#include "iconcatalogue.h"
#include "kvfieldedit.h"
#include "masterpassworduse.h"
#include "settingskeys.h"
#include "ui_healthdialog.h"
#include "viewwipe.h"
#include "walletdatabase.h"

#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QtConcurrent>

namespace {

// The window stays responsive: one slice of reading takes about this long.
constexpr int SliceMilliseconds = 20;
// Column 0 keeps the finding's index in m_outcome.report.findings, which stays valid until the
// next refresh or re-sort.
constexpr int FindingRole = Qt::UserRole;

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Expiry and unreadable findings are not about a password, so fix() opens no generator for them.
bool isAboutPassword(HealthFinding::Kind kind)
{
    return kind != HealthFinding::Kind::Expired && kind != HealthFinding::Kind::Expiring &&
           kind != HealthFinding::Kind::Unreadable;
}

} // namespace

QSet<QString> HealthDialog::excludedItems()
{
    const QStringList ids = QSettings().value(SettingsKeys::HealthExcluded).toStringList();
    // An unset key gives an empty list and so an empty set.
    return QSet<QString>(ids.begin(), ids.end());
}

HealthDialog::HealthDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::HealthDialog>())
{
    ui->setupUi(this);
    ui->findingsTree->header()->setStretchLastSection(false);
    ui->findingsTree->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui->findingsTree->setColumnWidth(0, 170);
    ui->findingsTree->setColumnWidth(1, 110);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->refreshButton, &QPushButton::clicked, this, &HealthDialog::refresh);
    connect(ui->findingsTree, &QWidget::customContextMenuRequested, this, &HealthDialog::showMenu);
    // Activating a row acts like its Change button. Unreadable rows have no button, so activating
    // them does nothing.
    connect(ui->findingsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
        if (QWidget* button = ui->findingsTree->itemWidget(row, 3))
            static_cast<QPushButton*>(button)->click();
    });
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &HealthDialog::readSlice);
    // The result is taken from the watcher on the GUI thread, before any row is built from it.
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this, [this] {
        m_outcome = m_watcher.result();
        showReport();
    });
    refresh();
}

HealthDialog::~HealthDialog()
{
    // The analysis reads what this dialog holds: it ends before it is wiped.
    m_watcher.waitForFinished();
    wipe();
}

void HealthDialog::wipe()
{
    m_slices.stop();
    // The rows share the names the input holds: both are overwritten.
    wipeAndClear(ui->findingsTree);
    m_input.wipe();
    m_outcome = {};
}

void HealthDialog::refresh()
{
    // While the worker reads m_input, the input must not be wiped or refilled, so a refresh then
    // does nothing.
    if (m_watcher.isRunning())
        return;
    wipe();
    // The button comes back in showReport(), once the outcome has arrived.
    ui->refreshButton->setEnabled(false);
    ui->summaryLabel->setText(tr("Reading the wallet..."));
    m_slices.start();
}

void HealthDialog::readSlice()
{
    // Slices repeat through the timer until the input is complete; only then does the analysis
    // start.
    if (m_input.readFor(WalletDatabase::instance(), SliceMilliseconds))
        startAnalysis();
    else
        m_slices.start();
}

HealthOptions HealthDialog::savedOptions(const HealthInput& input)
{
    HealthOptions options;
    options.today = QDate::currentDate();
    // A stored value outside the range is clamped: one below the minimum becomes the minimum, one
    // above the maximum becomes the maximum.
    options.oldMonths =
        qBound(SettingsKeys::OldMonthsMinimum,
               QSettings().value(SettingsKeys::OldMonths, SettingsKeys::OldMonthsDefault).toInt(),
               SettingsKeys::OldMonthsMaximum);
    // The master-password matches are found here on the GUI thread, before the worker starts.
    options.masterFields = MasterPasswordUse::matchingFields(input);
    options.excluded = excludedItems();
    return options;
}

void HealthDialog::startAnalysis()
{
    HealthOptions options = savedOptions(m_input);
    // An empty path means no breach lookup at all.
    const QString listPath = QSettings().value(SettingsKeys::BreachListPath).toString();
    ui->summaryLabel->setText(listPath.isEmpty()
                                  ? tr("Checking passwords...")
                                  : tr("Checking passwords and looking them up in the "
                                       "breached-password list..."));
    // The lambda holds a copy of options and is mutable, so options.breaches can point at m_list.
    // m_list belongs to the dialog and outlives the worker, because the destructor waits for it.
    m_watcher.setFuture(QtConcurrent::run([this, options, listPath]() mutable {
        Outcome outcome;
        if (!listPath.isEmpty()) {
            // A list that fails to open does not stop the analysis: it runs without breaches and
            // the problem goes into the summary.
            if (m_list.open(listPath))
                options.breaches = &m_list;
            else
                outcome.listProblem = m_list.problem();
        }
        outcome.report = HealthAnalysis::analyse(m_input, options);
        return outcome;
    }));
}

void HealthDialog::showReport()
{
    // Not overwritten: the names are the input's own, still in use.
    ui->findingsTree->clear();
    // Rows are added in the report's order, so a row's index is its finding's index.
    for (int i = 0; i < m_outcome.report.findings.size(); ++i)
        addRow(i);
    ui->summaryLabel->setText(summary());
    ui->refreshButton->setEnabled(true);
    emit reportShown();
}

QString HealthDialog::summary() const
{
    const HealthReport& report = m_outcome.report;
    QStringList lines;
    QSet<QString> items;
    int counted = 0;
    // Excluded findings are left out of both counts. The set counts each item once, so three
    // findings on two items reads "3 problems found in 2 items".
    for (const HealthFinding& finding : report.findings)
        if (!finding.excluded) {
            items.insert(finding.itemId);
            ++counted;
        }
    lines.append(counted == 0
                     ? tr("No problems found.")
                     : tr("%1 problems found in %2 items.").arg(counted).arg(items.size()));
    // Each partial-report line is added on its own, so several can show together.
    if (!m_input.unreadable().isEmpty())
        lines.append(tr("This report is partial: %1 fields could not be read.")
                         .arg(m_input.unreadable().size()));
    if (report.uncheckedBreaches > 0)
        lines.append(tr("This report is partial: %1 passwords could not be looked up, because the "
                        "breached-password list could not be read to its end.")
                         .arg(report.uncheckedBreaches));
    if (!m_outcome.listProblem.isEmpty())
        lines.append(tr("Breaches were not checked: %1").arg(m_outcome.listProblem));
    return lines.join(QLatin1Char('\n'));
}

QString HealthDialog::problemText(const HealthFinding& finding)
{
    switch (finding.kind) {
    case HealthFinding::Kind::Unreadable:
        return tr("This field cannot be read: the wallet file may be damaged");
    case HealthFinding::Kind::Breached:
        return tr("Password found in known data breaches (%1 times)")
            .arg(QLocale().toString(finding.count));
    case HealthFinding::Kind::MasterPassword:
        return tr("The same as the master password");
    case HealthFinding::Kind::Expired:
        return tr("Expired on %1").arg(shortDate(finding.date));
    case HealthFinding::Kind::Weak:
        // Here count is an exponent: 6 reads "about 10^6 guesses".
        return tr("Weak password (about 10^%1 guesses)").arg(finding.count);
    case HealthFinding::Kind::Reused:
        return tr("Password used by %1 items").arg(finding.count);
    case HealthFinding::Kind::Expiring:
        return tr("Expires on %1").arg(shortDate(finding.date));
    case HealthFinding::Kind::Empty:
        return tr("Empty password");
    case HealthFinding::Kind::SameAsPrevious:
        return tr("The previous password is the same as this one");
    case HealthFinding::Kind::Old:
        return tr("Password unchanged since %1").arg(shortDate(finding.date));
    }
    // Reached only when kind holds a value none of the cases lists.
    return {};
}

void HealthDialog::addRow(int index)
{
    const HealthFinding finding = m_outcome.report.findings.at(index);
    // value() gives a default Item when the id is not in the input, which leaves the name and icon
    // empty.
    const HealthInput::Item item = m_input.items().value(finding.itemId);
    auto* row = new QTreeWidgetItem(
        QStringList({item.name, m_input.pathOf(finding.itemId), problemText(finding)}));
    row->setIcon(0, iconForName(item.icon));
    row->setData(0, FindingRole, index);
    ui->findingsTree->addTopLevelItem(row);
    // Excluded findings stay in the list, greyed, with a tooltip saying why.
    if (finding.excluded) {
        for (int column = 0; column < 3; ++column) {
            row->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
            row->setToolTip(column, tr("Excluded from the report"));
        }
    }
    // Unreadable findings get no Change button.
    if (finding.kind == HealthFinding::Kind::Unreadable)
        return;
    auto* button = new QPushButton(tr("Change..."));
    button->setObjectName(QStringLiteral("fixButton"));
    // In a read-only wallet the button is shown but disabled.
    button->setEnabled(!WalletDatabase::instance()->isReadOnly());
    // The lambda holds its own copy of the finding, so the button edits this item and field
    // whatever the list holds when it is clicked.
    connect(button, &QPushButton::clicked, this, [this, finding] { fix(finding); });
    ui->findingsTree->setItemWidget(row, 3, button);
}

void HealthDialog::fix(const HealthFinding& finding)
{
    KVFieldEdit editor(finding.itemId, finding.fieldId, this);
    if (isAboutPassword(finding.kind))
        editor.showGenerator();
    if (editor.exec() != QDialog::Accepted)
        return;
    // Emitted only after the editor was accepted; the report is then read and analysed again from
    // the start.
    emit itemChanged(finding.itemId);
    refresh();
}

void HealthDialog::showMenu(const QPoint& position)
{
    QTreeWidgetItem* row = ui->findingsTree->itemAt(position);
    if (!row)
        return;
    // The index stored in the row points into the current outcome's findings.
    const int index = row->data(0, FindingRole).toInt();
    const HealthFinding& finding = m_outcome.report.findings.at(index);
    QMenu menu(this);
    QAction* toggle = menu.addAction(finding.excluded ? tr("Include in the report")
                                                      : tr("Exclude from the report"));
    toggle->setObjectName(QStringLiteral("exclusionAction"));
    // The id and the new state are copied out, because setExcluded re-sorts the list the finding
    // reference points into.
    const QString itemId = finding.itemId;
    const bool exclude = !finding.excluded;
    connect(toggle, &QAction::triggered, this,
            [this, itemId, exclude] { setExcluded(itemId, exclude); });
    menu.exec(ui->findingsTree->viewport()->mapToGlobal(position));
}

void HealthDialog::setExcluded(const QString& itemId, bool excluded)
{
    // Read fresh from the settings, so the change adds to what is stored rather than to a copy
    // held here.
    QSet<QString> ids = excludedItems();
    if (excluded)
        ids.insert(itemId);
    else
        ids.remove(itemId);
    QStringList list(ids.begin(), ids.end());
    // Sorting keeps the stored list independent of the set's iteration order.
    list.sort();
    QSettings().setValue(SettingsKeys::HealthExcluded, list);
    // The findings stay as they are; only their order and look change.
    for (HealthFinding& finding : m_outcome.report.findings)
        if (finding.itemId == itemId)
            finding.excluded = excluded;
    HealthAnalysis::sort(&m_outcome.report.findings, m_input);
    // Rows are rebuilt from the kept input and outcome; nothing is read or analysed again.
    showReport();
}
