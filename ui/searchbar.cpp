/*
 * Runs the toolbar search. Keystrokes restart a short single-shot timer whose timeout calls
 * searchNow, which queries a SearchIndex built from the unlocked wallet and reports through found.
 * The index is built ahead by prepare, or on the first search if that has not happened; it is
 * refreshed item by item and wiped on lock. Leaving the search is signalled through left, which
 * the window answers by showing the tree again.
 */
#include "searchbar.h"

#include "formatfieldvalue.h"
#include "settingskeys.h"
#include "viewwipe.h"
#include "walletdatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QShortcut>
#include <QToolBar>

namespace {

constexpr int SearchDelayMs = 150;
// Cap on the results list; find also fills total, which is reported alongside the capped list.
constexpr int MostResultsShown = 200;

// The unlocked wallet, or nullptr while there is none to search.
WalletDatabase* unlockedWallet()
{
    WalletDatabase* db = WalletDatabase::instance();
    // A wallet without a password counts as locked, so nothing is searched or built from it.
    return db && db->hasPassword() ? db : nullptr;
}

} // namespace

SearchBar::SearchBar(QToolBar* toolBar, QAction* before, QWidget* window)
    : QObject(window), m_box(new QLineEdit(toolBar)),
      m_passwords(new QCheckBox(tr("passwords"), toolBar))
{
    m_box->setObjectName(QStringLiteral("searchBox"));
    m_box->setFixedWidth(120);
    m_box->setPlaceholderText(tr("Search"));
    m_box->setClearButtonEnabled(true);
    m_box->setToolTip(tr("Search names and values (Ctrl+F)"));
    toolBar->insertWidget(before, m_box);
    m_passwords->setObjectName(QStringLiteral("searchPasswords"));
    m_passwords->setToolTip(tr("Include passwords in search"));
    m_passwords->setChecked(
        QSettings()
            .value(SettingsKeys::SearchPasswords, SettingsKeys::SearchPasswordsDefault)
            .toBool());
    toolBar->insertWidget(before, m_passwords);

    // Typing searches after a short pause; Enter or Find at once.
    m_pause.setSingleShot(true);
    m_pause.setInterval(SearchDelayMs);
    connect(&m_pause, &QTimer::timeout, this, &SearchBar::searchNow);
    // Text of only spaces counts as empty: the pending search is cancelled and the search is left
    // at once rather than after the pause.
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty()) {
            m_pause.start();
            return;
        }
        m_pause.stop();
        emit left();
    });
    connect(m_box, &QLineEdit::returnPressed, this, [this] {
        searchNow();
        emit resultsWanted();
    });
    // Watches the box for the Down key.
    m_box->installEventFilter(this);
    connect(m_passwords, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(SettingsKeys::SearchPasswords, on);
        emit optionsChanged();
    });
    auto* focus = new QShortcut(QKeySequence::Find, window);
    connect(focus, &QShortcut::activated, this, [this] {
        m_box->setFocus(Qt::ShortcutFocusReason);
        m_box->selectAll();
    });
    // WidgetShortcut limits Escape to when the box has focus; clearing emits textChanged with
    // empty text, which leaves the search.
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_box, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, m_box, &QLineEdit::clear);
}

void SearchBar::prepare()
{
    // Deferred through the event loop so the build runs after the current event, once the wallet
    // is on screen; an index that is already built is left alone.
    QTimer::singleShot(0, this, [this] {
        if (WalletDatabase* db = unlockedWallet(); db && !m_index.isBuilt())
            m_index.build(db);
    });
}

void SearchBar::rebuild()
{
    // Wiping first makes isBuilt false, so prepare builds anew.
    m_index.wipe();
    prepare();
}

void SearchBar::refresh(const QString& itemId)
{
    m_index.refresh(WalletDatabase::instance(), itemId);
}

void SearchBar::wipe()
{
    // The timer is stopped first so a search pending from typing cannot fire after the box and
    // index are emptied and build the index again.
    m_pause.stop();
    wipeAndClear(m_box);
    m_index.wipe();
}

void SearchBar::findOrFocus()
{
    if (query().isEmpty())
        m_box->setFocus(Qt::ShortcutFocusReason);
    else
        searchNow();
}

void SearchBar::searchNow()
{
    m_pause.stop();
    // The query is trimmed, but find receives the box's untrimmed text.
    if (query().isEmpty()) {
        emit left();
        return;
    }
    WalletDatabase* db = unlockedWallet();
    if (!db)
        return;
    // Builds on demand when prepare has not yet run or the index was wiped.
    if (!m_index.isBuilt())
        m_index.build(db);
    int total = 0;
    const QList<SearchIndex::Result> results =
        m_index.find(m_box->text(), m_passwords->isChecked(), MostResultsShown, &total);
    emit found(results, total);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    // Down is consumed: a search still waiting on the pause runs first, so the results the
    // keyboard moves into match the typed text.
    if (watched == m_box && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        if (m_pause.isActive())
            searchNow();
        emit resultsWanted();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QString SearchBar::matchedText(const SearchIndex::Result& result) const
{
    WalletDatabase* db = unlockedWallet();
    // Folders carry no fields, so nothing is shown for them; the match is worked out again from
    // the item's current fields rather than kept from the search.
    if (!db || result.folder)
        return {};
    const SearchIndex::Match match = SearchIndex::matchIn(
        m_box->text(), result.name, db->listFields(result.itemId), m_passwords->isChecked());
    if (!match.found)
        return {};
    const QString label = match.field.label.labelName + QStringLiteral(": ");
    // A secret is never shown, not even the part that matched.
    if (isSecretField(match.field) || isOtpField(match.field))
        return label + QString(8, QChar(0x25CF));
    // Values are flattened to one line; a 55-character value shows its first 40 characters and an
    // ellipsis.
    constexpr int Longest = 40;
    QString value = formatFieldValue(match.field).simplified();
    if (value.size() > Longest)
        value = value.left(Longest) + QChar(0x2026);
    return label + value;
}

void SearchBar::leave()
{
    // Clearing emits textChanged, whose handler emits left.
    m_box->clear();
    m_box->setFocus(Qt::ShortcutFocusReason);
}

QString SearchBar::query() const
{
    return m_box->text().trimmed();
}
