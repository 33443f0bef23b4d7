#pragma once

#include <functional>
#include <QCoreApplication>
#include <QList>
#include <QString>

// An auto-type sequence in the KeePass placeholder convention, parsed into
// steps: text to type, keys (repeated), fields of the item by placeholder,
// delays, and the clearing of the target field. Bare "+", "^" and "%" hold
// Shift, Control and Alt for the next key or character; bare "~" is Enter.
class AutoTypeSequence
{
    Q_DECLARE_TR_FUNCTIONS(AutoTypeSequence)

public:
    enum class Kind
    {
        Text,      // text: characters typed as they are
        Key,       // text: a key's name (TAB, F5, ...), count: how many times
        Field,     // text: TITLE, USERNAME, PASSWORD, URL, NOTES, TOTP, or S:<label>
        Delay,     // count: milliseconds to wait once
        KeyDelay,  // count: milliseconds between keys from here on
        ClearField // select the target field's text and delete it
    };
    enum Modifier
    {
        NoModifier = 0,
        Shift = 1,
        Control = 2,
        Alt = 4
    };
    struct Step
    {
        Kind kind = Kind::Text;
        QString text;
        int count = 1;
        int modifiers = NoModifier; // held for this step

        bool operator==(const Step& other) const
        {
            return kind == other.kind && text == other.text && count == other.count &&
                   modifiers == other.modifiers;
        }
    };

    // One thing to send: a character (typed as the keyboard layout makes
    // it), a named key with modifiers held, a wait, or a new pause between
    // keys.
    struct Stroke
    {
        enum class Kind
        {
            Character,
            Key,
            Wait,
            KeyDelay
        };
        Kind kind = Kind::Character;
        QChar character;
        QString key;
        int modifiers = NoModifier;
        int ms = 0;
    };
    // What a field placeholder stands for; ok false when the item has no
    // such field or it cannot be read.
    using FieldLookup = std::function<QString(const QString& placeholder, bool* ok)>;

    static const QString Default;
    // The longest a {DELAY} may wait and the most a key may repeat, so that
    // a sequence cannot keep the keyboard busy for long.
    static constexpr int MaxDelayMs = 10000;
    static constexpr int MaxRepeat = 100;

    // The steps of sequence, or none with error saying what is wrong.
    static QList<Step> parse(const QString& sequence, QString* error);
    // The strokes that type steps, fields looked up; none with error when a
    // field is missing or cannot be read.
    static QList<Stroke> strokes(const QList<Step>& steps, const FieldLookup& lookup,
                                 QString* error);
    // The names of the keys a {NAME} may give.
    static const QStringList& keyNames();
};
