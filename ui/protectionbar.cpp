/*
 * Builds the warning bar in code as one row of text, an Upgrade button and a close button, hidden
 * until showFor decides. Upgrade only forwards the click as upgradeRequested. The close button
 * records the current wallet's id in a QSettings string list that showFor consults, so the bar
 * stays hidden for that wallet on later openings.
 */
#include "protectionbar.h"

#include "settingskeys.h"
#include "walletprotection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

ProtectionBar::ProtectionBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("protectionBar"));
    setFrameShape(QFrame::StyledPanel);
    // The selector matches only the frame's own object name, so the label and buttons do not take
    // the background.
    setStyleSheet(QStringLiteral("#protectionBar { background: #fff4ce; }"));
    auto* text = new QLabel(this);
    m_text = text;
    text->setObjectName(QStringLiteral("labelProtection"));
    text->setWordWrap(true);
    auto* upgrade = new QPushButton(tr("Upgrade..."), this);
    m_upgrade = upgrade;
    upgrade->setObjectName(QStringLiteral("pushButtonUpgrade"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("toolButtonDismiss"));
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(tr("Do not show this again for this wallet"));
    close->setAutoRaise(true);
    m_dismiss = close;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->addWidget(text, 1);
    row->addWidget(upgrade);
    row->addWidget(close);
    connect(upgrade, &QPushButton::clicked, this, &ProtectionBar::upgradeRequested);
    connect(close, &QToolButton::clicked, this, &ProtectionBar::dismiss);
    hide();
}

void ProtectionBar::showFor(const WalletProtection& protection, const QString& walletId,
                            bool readOnly)
{
    // Kept even when the bar ends up hidden, so dismiss records the wallet last passed in.
    m_walletId = walletId;
    m_upgrade->setVisible(!readOnly);
    m_dismiss->setVisible(!readOnly);
    // The read-only notice shows whatever the protection or the dismissals, and without the
    // buttons, since there is nothing to upgrade or dismiss.
    if (readOnly) {
        m_text->setText(tr("This wallet file was changed outside Kelvaron, so it is open "
                           "read-only: copy out what you need, then restore a backup."));
        show();
        return;
    }
    m_text->setText(tr("This wallet uses the original protection, which can be guessed "
                       "quickly if the file is copied."));
    const QStringList dismissed = QSettings().value(SettingsKeys::UpgradeDismissed).toStringList();
    // An empty walletId keeps the bar hidden, so dismiss is never offered for an empty id.
    setVisible(!protection.isStrong() && !walletId.isEmpty() && !dismissed.contains(walletId));
}

void ProtectionBar::dismiss()
{
    QSettings settings;
    QStringList dismissed = settings.value(SettingsKeys::UpgradeDismissed).toStringList();
    // Skipping an id already present keeps the list free of repeats.
    if (!dismissed.contains(m_walletId))
        dismissed.append(m_walletId);
    settings.setValue(SettingsKeys::UpgradeDismissed, dismissed);
    hide();
}
