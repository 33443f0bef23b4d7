#pragma once

#include "breachlist.h"
#include "healthanalysis.h"
#include "healthinput.h"

#include <memory>
#include <QDialog>
#include <QFutureWatcher>
#include <QSet>
#include <QTimer>

class QTreeWidgetItem;

namespace Ui {
class HealthDialog;
}

// Tools > Wallet health: every problem the analysis finds, worst first, one
// row each with the item's icon, name and folder, the problem, and a button
// that opens the field's editor (with the generator, for a password). The
// wallet is read in short slices and analysed on another thread, so the
// window never stalls; nothing is written, and everything read is wiped
// when the dialog closes (a lock closes it).
class HealthDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HealthDialog(QWidget* parent);
    ~HealthDialog() override;

    // What a finding says, for the user.
    static QString problemText(const HealthFinding& finding);
    // The ids of the items the user excluded from the report.
    static QSet<QString> excludedItems();
    // The options of a report on input made today, as Preferences set them
    // (the age of an old password, the excluded items), without a
    // breached-password list.
    static HealthOptions savedOptions(const HealthInput& input);

public slots:
    // Reads and analyses the wallet again.
    void refresh();

signals:
    // The report on show is complete (or as complete as it can be).
    void reportShown();
    // A field was changed from the report.
    void itemChanged(const QString& itemId);

private:
    // What the analysis thread gives back.
    struct Outcome
    {
        HealthReport report;
        QString listProblem; // why the breached-password list was not used
    };

    void readSlice();
    void startAnalysis();
    void showReport();
    // The row of the report's finding at index.
    void addRow(int index);
    void fix(const HealthFinding& finding);
    void showMenu(const QPoint& position);
    void setExcluded(const QString& itemId, bool excluded);
    QString summary() const;
    void wipe();

    std::unique_ptr<Ui::HealthDialog> ui;
    HealthInput m_input;
    BreachList m_list;
    Outcome m_outcome;
    QFutureWatcher<Outcome> m_watcher;
    QTimer m_slices;
};
