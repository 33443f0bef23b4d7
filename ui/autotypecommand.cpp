/*
 * Runs auto-type: a global shortcut or an explicit request types an item's fields into another X11
 * window. On a press, the active window's title is matched against candidates built from each
 * item's web addresses and window pattern. That candidate list is cached until the database's
 * write counter changes. With anything but exactly one match, a picker lets the user choose and
 * remembers the choice per title. If an unlock dialog or the picker took the focus, the target
 * window is re-activated and polled until it is frontmost. The keystrokes come from the item's
 * sequence field or a default, with placeholders filled from the item's fields.
 */
#include "autotypecommand.h"

#include "autotypepicker.h"
#include "onetimepassword.h"
#include "otpkey.h"
#include "settingskeys.h"
#include "walletdatabase.h"

#include <limits>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace {

const QString WindowCode = QStringLiteral("ATWN");
const QString SequenceCode = QStringLiteral("ATSQ");
// How long a window is waited for to become active again (after a dialog
// of Kelvaron's, or after Kelvaron hid itself), in steps of StepMs.
constexpr int WaitSteps = 40;
// Together with WaitSteps, this gives 40 × 25 ms, one second, for a window to come to the front.
constexpr int StepMs = 25;

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

QString firstValue(const QList<FieldRecord>& fields, const QString& code)
{
    for (const FieldRecord& field : fields)
        if (field.type == code)
            return field.value;
    return {};
}

bool hasField(const QList<FieldRecord>& fields, const QString& code)
{
    for (const FieldRecord& field : fields)
        if (field.type == code)
            return true;
    return false;
}

// What a placeholder stands for in an item: its name, the first field of a
// built-in label, the current one-time password, or a field by label name.
QString lookUp(const ItemRecord& item, const QList<FieldRecord>& fields, const QString& placeholder,
               bool* ok)
{
    // TITLE gives the item name, and each of the four built-in names gives the first field of its
    // code. ok stays true even when that field is absent, so the placeholder becomes an empty
    // string.
    static const QHash<QString, QString> Codes = {
        {"USERNAME", "USER"}, {"PASSWORD", "PASS"}, {"URL", "LINK"}, {"NOTES", "NOTE"}};
    *ok = true;
    if (placeholder == QLatin1String("TITLE"))
        return item.name;
    if (Codes.contains(placeholder))
        return firstValue(fields, Codes.value(placeholder));
    if (placeholder == QLatin1String("TOTP")) {
        QString problem;
        // A missing or unparsable TOTP field sets ok false; otherwise the code is computed for the
        // current time.
        const OtpKey key = OtpKey::parse(firstValue(fields, QStringLiteral("TOTP")), &problem);
        *ok = key.isValid();
        return *ok ? OneTimePassword::current(key, QDateTime::currentSecsSinceEpoch()) : QString();
    }
    // Any other placeholder drops its first two characters and is compared, ignoring case, with
    // each field's label name. The first match wins, and no match sets ok false.
    const QString label = placeholder.mid(2);
    for (const FieldRecord& field : fields)
        if (field.label.labelName.compare(label, Qt::CaseInsensitive) == 0)
            return field.value;
    *ok = false;
    return {};
}

} // namespace

AutoTypeCommand::AutoTypeCommand(QWidget* window, std::function<bool()> unlock, QObject* parent)
    : QObject(parent), m_window(window), m_unlock(std::move(unlock)), m_shortcut(this),
      m_typer(this)
{
    connect(&m_shortcut, &GlobalShortcut::activated, this, &AutoTypeCommand::shortcutPressed);
    connect(&m_typer, &KeyTyper::stopped, this, &AutoTypeCommand::message);
    // A stop from the typer reaches the user through message, and a finished run reports
    // completion.
    connect(&m_typer, &KeyTyper::finished, this, [this] { emit message(tr("Auto-type done.")); });
}

QString AutoTypeCommand::applySettings()
{
    QSettings settings;
    const QKeySequence sequence(
        settings.value(SettingsKeys::AutoTypeShortcut, SettingsKeys::AutoTypeShortcutDefault)
            .toString());
    // Auto-type is on unless the setting says otherwise; when it is off, an empty sequence is
    // passed to the shortcut.
    const bool enabled = settings.value(SettingsKeys::AutoTypeEnabled, true).toBool();
    const GlobalShortcut::Status status = m_shortcut.set(enabled ? sequence : QKeySequence());
    // An Off status while typing itself is unavailable is reported as the not-X11 case, so the
    // message names that cause.
    if (status == GlobalShortcut::Status::Off && !KeyTyper::isAvailable())
        return GlobalShortcut::describe(GlobalShortcut::Status::NotX11, sequence);
    return GlobalShortcut::describe(status, sequence);
}

void AutoTypeCommand::lock()
{
    m_typer.cancel(tr("Typing stopped: the wallet locked."));
    m_matcher.setCandidates({});
    // The value -1 never passes refreshMatcher's non-negative guard, so the next use after
    // unlocking rebuilds the candidates.
    m_matcherWrites = -1;
}

QList<WindowMatcher::Candidate> AutoTypeCommand::candidates()
{
    QHash<QString, WindowMatcher::Candidate> byId;
    QStringList order;
    // Only the web addresses and window patterns are deciphered.
    const auto wanted = [](const LabelRecord& label) {
        return label.fieldType == QLatin1String("LINK") || label.fieldType == WindowCode;
    };
    // The whole wallet in one read.
    const WalletDatabase::LivePage page =
        db()->readLivePage({}, std::numeric_limits<int>::max(), wanted);
    // Folders get no candidate. order keeps the page's item order, since the hash has none.
    for (const ItemRecord& item : page.items)
        if (!item.folder) {
            byId.insert(item.itemId, {item.itemId, item.name, {}, {}});
            order.append(item.itemId);
        }
    for (const auto& field : page.fields) {
        auto found = byId.find(field.first);
        // Fields of folders are dropped here, because their ids are absent from byId.
        if (found == byId.end())
            continue;
        // A later window field overwrites an earlier one, and every other wanted field, a web
        // address, is appended.
        if (field.second.type == WindowCode)
            found->windowPattern = field.second.value;
        else
            found->addresses.append(field.second.value);
    }
    QList<WindowMatcher::Candidate> all;
    all.reserve(order.size());
    for (const QString& id : order)
        all.append(byId.value(id));
    return all;
}

void AutoTypeCommand::prepare()
{
    // db() may be null, and a locked wallet cannot be read, so the matcher is built only while a
    // password is held.
    if (db() && db()->hasPassword())
        refreshMatcher();
}

void AutoTypeCommand::refreshMatcher()
{
    // The cache is reused only if no write happened since it was built and it was built after the
    // last lock.
    if (m_matcherWrites == db()->writeCounter() && m_matcherWrites >= 0)
        return;
    m_matcher.setCandidates(candidates());
    m_matcherWrites = db()->writeCounter();
}

void AutoTypeCommand::shortcutPressed()
{
    // A press during typing is ignored rather than starting a second run.
    if (m_typer.isTyping())
        return;
    X11Connection* x11 = X11Connection::instance();
    if (!KeyTyper::isAvailable() || !x11) {
        emit message(GlobalShortcut::describe(GlobalShortcut::Status::NotX11, {}));
        return;
    }
    const X11Connection::WindowId window = x11->activeWindow();
    const QString title = x11->title(window);
    if (m_window && window == X11Connection::WindowId(m_window->winId())) {
        emit message(tr("Auto-type types into other windows: press the shortcut in the window "
                        "to log in to."));
        return;
    }
    if (window == 0 || title.trimmed().isEmpty()) {
        emit message(tr("The active window has no title, so no entry can be matched to it: "
                        "nothing was typed."));
        return;
    }
    // dialogShown records whether an unlock dialog or the picker took the focus from the target
    // window; if neither did, typing starts at once.
    bool dialogShown = false;
    if (!db()->hasPassword()) {
        dialogShown = true;
        if (!m_unlock()) {
            emit message(tr("The wallet stays locked: nothing was typed."));
            return;
        }
    }
    refreshMatcher();
    const QStringList matches = m_matcher.match(title);
    // Exactly one match is used directly. No match or several matches open the picker, and no
    // match lists every item.
    QString itemId = matches.size() == 1 ? matches.first() : QString();
    if (itemId.isEmpty()) {
        dialogShown = true;
        itemId = chooseItem(title, matches);
        if (itemId.isEmpty())
            return;
    }
    if (!dialogShown) {
        typeInto(window, itemId);
        return;
    }
    // Kelvaron's dialog had the focus: the window gets it back first.
    x11->activate(window);
    waitFor(window, itemId, WaitSteps);
}

void AutoTypeCommand::waitFor(X11Connection::WindowId window, const QString& itemId, int triesLeft)
{
    // Checks at once and then every StepMs, so with WaitSteps tries the last check comes about a
    // second after the first. The lambda copies window and itemId so they outlive this call.
    if (X11Connection::instance()->activeWindow() == window) {
        typeInto(window, itemId);
        return;
    }
    if (triesLeft == 0) {
        emit message(tr("The window to type into did not come back to the front: nothing was "
                        "typed."));
        return;
    }
    QTimer::singleShot(StepMs, this, [=] { waitFor(window, itemId, triesLeft - 1); });
}

QString AutoTypeCommand::chooseItem(const QString& title, const QStringList& matches)
{
    QHash<QString, ItemRecord> all;
    for (const ItemRecord& item : db()->listLiveItems())
        all.insert(item.itemId, item);
    const auto pathOf = [&](const ItemRecord& item) {
        QStringList names{item.name};
        // Walks up through the parents, stopping at 64 names so a parent cycle cannot loop
        // forever, and an ancestor without a parent is not named. An item Forum in Web sites under
        // the root becomes Web sites/Forum.
        for (QString parent = item.parentId; all.contains(parent) && names.size() < 64;
             parent = all.value(parent).parentId)
            if (!all.value(parent).parentId.isEmpty())
                names.prepend(all.value(parent).name);
        return names.join(QLatin1Char('/'));
    };
    QList<QPair<QString, QString>> rows;
    // Without matches, every live item is offered, and folders and unknown ids are skipped either
    // way.
    const QStringList ids = matches.isEmpty() ? QStringList(all.keys()) : matches;
    for (const QString& id : ids)
        if (all.contains(id) && !all.value(id).folder)
            rows.append({id, pathOf(all.value(id))});
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    QSettings settings;
    QVariantMap choices = settings.value(SettingsKeys::AutoTypeChoices).toMap();
    // The choice last made for this exact title is preselected, and an accepted choice is saved
    // under that title.
    AutoTypePicker picker(title, rows, choices.value(title).toString(), nullptr);
    if (picker.exec() != QDialog::Accepted || picker.chosenId().isEmpty())
        return {};
    choices.insert(title, picker.chosenId());
    settings.setValue(SettingsKeys::AutoTypeChoices, choices);
    return picker.chosenId();
}

QList<AutoTypeSequence::Stroke> AutoTypeCommand::strokesFor(const QString& itemId, QString* error)
{
    const ItemRecord item = db()->getItem(itemId);
    QStringList unreadable;
    const QList<FieldRecord> fields = db()->listFields(itemId, &unreadable);
    // Any field that cannot be deciphered stops typing, even one the sequence would not use.
    if (!unreadable.isEmpty()) {
        *error = tr("A field of \"%1\" cannot be deciphered: nothing was typed.").arg(item.name);
        return {};
    }
    // An existing sequence field is used even when it is empty; only its absence falls back to the
    // default.
    const QString sequence = hasField(fields, SequenceCode) ? firstValue(fields, SequenceCode)
                                                            : AutoTypeSequence::Default;
    QString problem;
    const QList<AutoTypeSequence::Step> steps = AutoTypeSequence::parse(sequence, &problem);
    QList<AutoTypeSequence::Stroke> strokes;
    if (problem.isEmpty())
        strokes = AutoTypeSequence::strokes(
            steps,
            [&](const QString& placeholder, bool* ok) {
                return lookUp(item, fields, placeholder, ok);
            },
            &problem);
    // A problem from parsing or from filling placeholders sets error, and typeInto then types
    // nothing.
    if (!problem.isEmpty())
        *error = tr("\"%1\" cannot be typed: %2 Nothing was typed.").arg(item.name, problem);
    return strokes;
}

void AutoTypeCommand::typeInto(X11Connection::WindowId window, const QString& itemId)
{
    QString error;
    const QList<AutoTypeSequence::Stroke> strokes = strokesFor(itemId, &error);
    if (!error.isEmpty()) {
        emit message(error);
        return;
    }
    m_typer.type(window, strokes, SettingsKeys::autoTypeKeyDelay());
}

void AutoTypeCommand::typeItem(const QString& itemId)
{
    X11Connection* x11 = X11Connection::instance();
    if (!KeyTyper::isAvailable() || !x11) {
        emit message(GlobalShortcut::describe(GlobalShortcut::Status::NotX11, {}));
        return;
    }
    // Kelvaron steps aside; the window manager gives the focus back to the
    // window that had it before.
    const X11Connection::WindowId own = m_window->winId();
    // Minimizing gives up the focus, and the window that gets it next becomes the target.
    m_window->showMinimized();
    waitForOther(own, itemId, WaitSteps);
}

void AutoTypeCommand::waitForOther(X11Connection::WindowId own, const QString& itemId,
                                   int triesLeft)
{
    const X11Connection::WindowId active = X11Connection::instance()->activeWindow();
    // No active window, or the program's own, counts as not yet switched, so polling continues.
    if (active != 0 && active != own) {
        typeInto(active, itemId);
        return;
    }
    if (triesLeft == 0) {
        emit message(tr("No other window took the focus: nothing was typed."));
        return;
    }
    QTimer::singleShot(StepMs, this, [=] { waitForOther(own, itemId, triesLeft - 1); });
}
