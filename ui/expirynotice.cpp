/*
 * Counts, after unlock, the expiration findings that need attention and shows the count as a link
 * in the status bar. start() begins a chain of zero-interval single-shot timer calls, each reading
 * the wallet for about 20 ms until the input is complete. The input is then analysed and wiped,
 * and checked() reports the count. clear() stops the chain, drops what was read and hides the
 * line.
 */
#include "expirynotice.h"

#include "healthanalysis.h"
#include "healthdialog.h"
#include "walletdatabase.h"

#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int SliceMilliseconds = 20;

} // namespace

ExpiryNotice::ExpiryNotice(QStatusBar* bar) : QObject(bar), m_label(new QLabel(bar))
{
    m_label->setObjectName(QStringLiteral("expiryNotice"));
    m_label->setTextFormat(Qt::RichText);
    m_label->hide();
    bar->addPermanentWidget(m_label);
    connect(m_label, &QLabel::linkActivated, this, &ExpiryNotice::reportRequested);
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &ExpiryNotice::readSlice);
}

void ExpiryNotice::start()
{
    clear();
    m_slices.start();
}

void ExpiryNotice::clear()
{
    m_slices.stop();
    m_input.wipe();
    m_label->clear();
    m_label->hide();
}

void ExpiryNotice::readSlice()
{
    // readFor returns false while there is more to read; restarting the timer lets the event loop
    // run between slices.
    if (!m_input.readFor(WalletDatabase::instance(), SliceMilliseconds)) {
        m_slices.start();
        return;
    }
    HealthOptions options;
    options.today = QDate::currentDate();
    options.excluded = HealthDialog::excludedItems();
    // Excluded items and every other kind of finding are left out of the count.
    int dates = 0;
    for (const HealthFinding& finding : HealthAnalysis::analyse(m_input, options).findings)
        if (!finding.excluded && (finding.kind == HealthFinding::Kind::Expired ||
                                  finding.kind == HealthFinding::Kind::Expiring))
            ++dates;
    m_input.wipe();
    // When nothing is due the label stays hidden, but checked(0) is still emitted.
    if (dates > 0) {
        m_label->setText(tr("%1 expiration dates have passed or come within 30 days: "
                            "<a href=\"health\">Wallet health</a>")
                             .arg(dates));
        m_label->show();
    }
    emit checked(dates);
}
