/*
 * Turns the XML document of a KeePass database into an import plan. Before parsing, the entries
 * outside History elements are counted from the raw tags, so an oversized document is refused
 * before any entry is read. Reader then streams the document: Meta supplies the recycle bin and
 * the KDBX 3.1 attachment pool, and Root's groups are walked recursively. Each live entry's
 * strings, times, attachments and newest older password become an item, and empty groups become
 * folders. Every read loop stops once a refusal or XML error is set. A refusal clears the plan's
 * entries and attachments.
 */
#include "keepassxml.h"

#include "base32.h"
#include "boundedgunzip.h"
#include "entrybuilder.h"
#include "importreader.h"
#include "kdbxinnerstream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace {

// One string of an entry, as the file holds it.
struct EntryString
{
    QString key;
    QString value;
    bool protect = false;
};

// One entry as read, before it is mapped to labels. Its history entries are EntryData too, read
// with depth 1, so they never hold a history of their own.
struct EntryData
{
    // The document line where the entry starts; it becomes the plan entry's number.
    int line = 0;
    QString tags;
    QDateTime created;
    QDateTime modified;
    QDateTime expiry;
    bool expires = false;
    // A sequence or window associations of its own for auto-type.
    bool ownAutoType = false;
    QList<EntryString> strings;
    QList<QPair<QString, QByteArray>> binaries;
    QList<EntryData> history;

    // The first string with this exact key, or an empty string when there is none. So a missing
    // key and an empty value look the same to every caller.
    QString string(const QString& key) const
    {
        for (const EntryString& string : strings)
            if (string.key == key)
                return string.value;
        return {};
    }
};

// These strings go to built-in labels in takeEntry, so addOwnStrings passes over them.
const QStringList StandardKeys = {"Title", "UserName", "Password", "URL", "Notes"};

// A time as KDBX 4 writes it (Base64 of an i64 count of seconds since
// 0001-01-01) or as KDBX 3.1 and exports do (ISO 8601).
QDateTime timeOf(const QString& text)
{
    // Text that parses as ISO 8601 is taken first. Only when it does not parse is it read as the
    // Base64 form.
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (time.isValid())
        return time.toUTC();
    const QByteArray bytes = QByteArray::fromBase64(text.trimmed().toLatin1());
    // Only exactly 8 decoded bytes form the i64; any other length gives an invalid time, which
    // callers treat as no time.
    if (bytes.size() != 8)
        return {};
    const qint64 seconds = qFromLittleEndian<qint64>(bytes.constData());
    // For example, Base64 of the little-endian value 86400 gives 0001-01-02 00:00 UTC.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).addSecs(seconds);
}

bool isTrue(const QString& text)
{
    // Case and surrounding blanks are ignored, so " True " counts. Anything else, an absent
    // attribute included, is false.
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A compressed attachment unpacked, or nothing when it does not unpack
// within the reader's bound.
QByteArray gunzip(const QByteArray& bytes)
{
    QByteArray out;
    // A failed or over-bound unpack leaves out empty, so the attachment comes through with no
    // content rather than stopping the import.
    BoundedGunzip::unpack(bytes, ImportReader::MaxDecompressedBytes, &out);
    return out;
}

// A TOTP key URI of a Base32 secret; digits, period and algorithm only
// when given.
QString otpauthUri(const QString& base32, const QString& digits, const QString& period,
                   const QString& algorithm)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("secret"), base32);
    // Digits and period are only added when non-blank, leaving the reader of the URI to apply its
    // defaults.
    if (!digits.trimmed().isEmpty())
        query.addQueryItem(QStringLiteral("digits"), digits.trimmed());
    if (!period.trimmed().isEmpty())
        query.addQueryItem(QStringLiteral("period"), period.trimmed());
    // For example, "HMAC-SHA-256" becomes "HMAC-SHA-256" upper-cased, then "HMACSHA256" without
    // dashes, then "SHA256" without "HMAC".
    if (!algorithm.isEmpty())
        query.addQueryItem(
            QStringLiteral("algorithm"),
            algorithm.toUpper().remove(QLatin1Char('-')).remove(QLatin1String("HMAC")));
    return QStringLiteral("otpauth://totp/?") + query.toString(QUrl::FullyEncoded);
}

// The one-time-password key an entry's TimeOtp-* strings (KeePass 2.47 on)
// describe, as a key URI.
QString timeOtpUri(const EntryData& entry)
{
    QByteArray secret;
    // The raw secret is taken from the first non-empty of the UTF-8 text, Hex and Base64 forms, in
    // that order.
    if (!entry.string("TimeOtp-Secret").isEmpty())
        secret = entry.string("TimeOtp-Secret").toUtf8();
    else if (!entry.string("TimeOtp-Secret-Hex").isEmpty())
        secret = QByteArray::fromHex(entry.string("TimeOtp-Secret-Hex").toLatin1());
    else if (!entry.string("TimeOtp-Secret-Base64").isEmpty())
        secret = QByteArray::fromBase64(entry.string("TimeOtp-Secret-Base64").toLatin1());
    // A Base32 form given directly wins over all the others. It is only encoded from the raw
    // secret when it is missing.
    QString base32 = entry.string("TimeOtp-Secret-Base32").remove(QLatin1Char(' '));
    if (base32.isEmpty() && !secret.isEmpty())
        base32 = Base32::encode(secret);
    if (base32.isEmpty())
        return {};
    return otpauthUri(base32, entry.string("TimeOtp-Length"), entry.string("TimeOtp-Period"),
                      entry.string("TimeOtp-Algorithm"));
}

// The key of "TOTP Seed" with its "TOTP Settings" (period;digits), as
// KeePassXC's older versions and KeePass plugins write them.
QString seedUri(const EntryData& entry)
{
    const QStringList settings = entry.string("TOTP Settings").split(QLatin1Char(';'));
    // With no "d;d" settings, even when the settings string is absent, the seed's own text is
    // passed on unchanged as the key.
    if (settings.size() < 2)
        return entry.string("TOTP Seed");
    // The settings are period first, then digits. So "30;6" gives period 30 and digits 6, and
    // spaces in the seed are dropped.
    return otpauthUri(entry.string("TOTP Seed").remove(QLatin1Char(' ')), settings[1], settings[0],
                      QString());
}

// The one-time-password field of an entry whose string key holds its key.
QString otpValue(const EntryData& entry, const QString& key)
{
    if (key.startsWith(QLatin1String("TimeOtp-")))
        return timeOtpUri(entry);
    if (key == QLatin1String("TOTP Seed"))
        return seedUri(entry);
    // Any other one-time-password key, such as "otp", already holds its key (for example a URI)
    // and is passed on as it is.
    return entry.string(key);
}

bool isOtpKey(const QString& key)
{
    // "TOTP Settings" is not listed here: it only describes "TOTP Seed", and addOwnStrings handles
    // it on its own.
    return key == QLatin1String("otp") || key == QLatin1String("TOTP Seed") ||
           key.startsWith(QLatin1String("TimeOtp-"));
}

// Whether the document's text at at begins with word, followed by the end
// of a tag's name.
bool tagAt(const QByteArray& xml, int at, const char* word)
{
    const int length = int(qstrlen(word));
    // The character after the word must end a tag's name, so "<Entry>" and "<Entry " match but
    // "<EntryX" does not.
    if (qstrncmp(xml.constData() + at, word, uint(length)) != 0 || at + length >= xml.size())
        return false;
    const char after = xml.at(at + length);
    return after == '>' || after == ' ' || after == '/' || after == '\t' || after == '\n' ||
           after == '\r';
}

// The entries outside History elements, counted from the tags alone and
// only up to limit + 1, so that a document of a million entries is refused
// before any of them is read. Values cannot hold a "<" unescaped.
int liveEntriesUpTo(const QByteArray& xml, int limit)
{
    int count = 0;
    int history = 0;
    // The loop stops once count passes limit, so at most limit + 1 entries are counted however
    // many the document holds.
    for (int at = xml.indexOf('<'); at >= 0 && count <= limit; at = xml.indexOf('<', at)) {
        // at now points just past the '<'. That is both the position tagAt checks and where the
        // next search starts.
        ++at;
        if (tagAt(xml, at, "Entry"))
            count += history == 0 ? 1 : 0;
        else if (tagAt(xml, at, "History"))
            ++history;
        else if (tagAt(xml, at, "/History"))
            history = qMax(0, history - 1);
    }
    return count;
}

// Reads one document into one plan. It keeps the reader's state, the attachment pool and the
// counts that summarise reports.
class Reader
{
public:
    Reader(const QByteArray& xml, KdbxInnerStream* stream, const QList<QByteArray>& binaries,
           ImportPlan* plan)
        : m_bytes(xml), m_stream(stream), m_binaries(binaries), m_plan(plan)
    {
        // Read through a device, the document is decoded a block at a time
        // instead of whole into UTF-16 beside its bytes.
        m_device.setData(xml);
        // m_bytes is also kept, by reference, for the raw tag count that read runs before parsing
        // begins.
        m_device.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_device);
    }

    void read()
    {
        // The tag count runs on the raw bytes before any element is parsed. This way a document of
        // too many entries costs only a scan.
        if (liveEntriesUpTo(m_bytes, ImportReader::MaxRows) > ImportReader::MaxRows) {
            tooManyEntries();
            return;
        }
        // The first element must be KeePassFile; anything else, or no element, refuses the whole
        // document.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("KeePassFile")) {
            refuse(QCoreApplication::translate("", "This is not a KeePass database's document."));
            return;
        }
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Meta"))
                readMeta();
            else if (m_xml.name() == QLatin1String("Root"))
                readRoot();
            else
                m_xml.skipCurrentElement();
        }
        // refuse also raises an XML error. The refusal check keeps a reason already given from
        // being replaced by this generic "damaged" message.
        if (m_xml.hasError() && m_plan->refusal.isEmpty())
            refuse(
                QCoreApplication::translate("", "The database's document is damaged at line %1: %2")
                    .arg(m_xml.lineNumber())
                    .arg(m_xml.errorString()));
        // Runs even after a refusal, so the left-out notes still reach the plan.
        summarise();
    }

private:
    // Each read loop tests this before every element, so one refusal or parse error ends the whole
    // walk.
    bool ok() const { return m_plan->refusal.isEmpty() && !m_xml.hasError(); }

    void refuse(const QString& why)
    {
        // The first reason wins. Raising the error as well makes the stream reader stop at once.
        if (m_plan->refusal.isEmpty())
            m_plan->refusal = why;
        m_xml.raiseError(why);
    }

    // A value's bytes: its text, or when it says it is protected, the
    // Base64 of its bytes hidden by the stream, unhidden.
    QByteArray valueBytes(bool* isProtected = nullptr)
    {
        // The attribute must be read before readElementText, which moves the reader past the
        // element.
        const bool protect =
            isTrue(m_xml.attributes().value(QLatin1String("Protected")).toString());
        const QString text = m_xml.readElementText();
        // Reported as protected only when a stream exists. In an export the flag may be set while
        // the text is plain.
        if (isProtected)
            *isProtected = protect && m_stream;
        if (!protect || !m_stream)
            return text.toUtf8();
        if (!m_stream->isValid()) {
            refuse(QCoreApplication::translate(
                "", "The database hides its protected values with a stream Kelvaron does not "
                    "know; ChaCha20 and Salsa20 can be read."));
            return {};
        }
        // The text is Base64 of the hidden bytes, and unprotect gives them back. Protected values
        // are unhidden in the order the reader meets them.
        return m_stream->unprotect(QByteArray::fromBase64(text.toLatin1()));
    }

    QString valueText()
    {
        QByteArray bytes = valueBytes();
        const QString value = QString::fromUtf8(bytes);
        // Wipes the decoded byte copy once it is text, so it does not stay behind in memory.
        bytes.fill('\0');
        return value;
    }

    // An attachment's content: Base64 text, or protected bytes.
    QByteArray binaryContent()
    {
        bool wasProtected = false;
        const QByteArray bytes = valueBytes(&wasProtected);
        // A protected attachment comes back from the stream as raw bytes. An unprotected one is
        // still Base64 text and is decoded here.
        return wasProtected ? bytes : QByteArray::fromBase64(bytes);
    }

    void tooManyEntries()
    {
        refuse(QCoreApplication::translate(
                   "", "The database holds more than %1 entries; Kelvaron imports at most "
                       "that many at once.")
                   .arg(ImportReader::MaxRows));
    }

    void readMeta()
    {
        while (ok() && m_xml.readNextStartElement()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("RecycleBinUUID"))
                m_recycleBin = m_xml.readElementText().trimmed();
            else if (name == QLatin1String("RecycleBinEnabled"))
                m_recycleBinEnabled = isTrue(m_xml.readElementText());
            else if (name == QLatin1String("Binaries"))
                readMetaBinaries();
            else
                m_xml.skipCurrentElement();
        }
    }

    // KDBX 3.1's attachment pool: Base64, gzip-compressed when it says so.
    void readMetaBinaries()
    {
        while (ok() && m_xml.readNextStartElement()) {
            const bool compressed =
                isTrue(m_xml.attributes().value(QLatin1String("Compressed")).toString());
            // A missing or non-numeric ID gives 0.
            const int id = m_xml.attributes().value(QLatin1String("ID")).toInt();
            QByteArray content = binaryContent();
            if (compressed)
                content = gunzip(content);
            // Ids are bounded so a huge ID cannot grow the pool without limit. Ids outside the
            // range are read and dropped. Gaps are filled with empty arrays so that indexing by
            // Ref works.
            if (id >= 0 && id < ImportReader::MaxRows) {
                while (m_binaries.size() <= id)
                    m_binaries.append(QByteArray());
                m_binaries[id] = content;
            }
        }
    }

    void readRoot()
    {
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Group"))
                readGroup({}, true, false);
            else
                m_xml.skipCurrentElement();
        }
    }

    // A group below path; the root group's own name is not a folder.
    void readGroup(const QStringList& path, bool root, bool deleted)
    {
        // path holds one name per group level, so its size is the nesting depth. Refusing here
        // bounds the recursion below.
        if (path.size() >= MaxNesting) {
            refuse(QCoreApplication::translate(
                       "", "The database's groups are nested more than %1 levels deep.")
                       .arg(MaxNesting));
            return;
        }
        QStringList own = path;
        // Only the first Name of a non-root group extends the path; any later one is skipped.
        bool named = root;
        bool hasEntries = false;
        const int line = int(m_xml.lineNumber());
        while (ok() && m_xml.readNextStartElement()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("UUID")) {
                const QString uuid = m_xml.readElementText().trimmed();
                // Marks this group, and through the recursive calls every group below it, as
                // inside the recycle bin. It does so only while the bin is enabled and its id is
                // known.
                if (m_recycleBinEnabled && !uuid.isEmpty() && uuid == m_recycleBin)
                    deleted = true;
            } else if (name == QLatin1String("Name") && !named) {
                own.append(m_xml.readElementText());
                named = true;
            } else if (name == QLatin1String("Group")) {
                // A sub-group also counts, so only groups with neither entries nor sub-groups are
                // added as empty folders.
                hasEntries = true;
                readGroup(own, false, deleted);
            } else if (name == QLatin1String("Entry")) {
                hasEntries = true;
                // The entry is read whole, history included, before takeEntry decides whether it
                // is kept.
                takeEntry(own, readEntry(0), deleted);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Added after the group is read, with the line where the group started. Root itself (empty
        // path) and groups in the bin are never added.
        if (!hasEntries && !deleted && !own.isEmpty())
            m_plan->addFolder(line, own);
    }

    EntryData readEntry(int depth)
    {
        EntryData entry;
        entry.line = int(m_xml.lineNumber());
        while (ok() && m_xml.readNextStartElement()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("Tags"))
                entry.tags = m_xml.readElementText();
            else if (name == QLatin1String("Times"))
                readTimes(&entry);
            else if (name == QLatin1String("String"))
                entry.strings.append(readString());
            else if (name == QLatin1String("Binary"))
                readBinary(&entry);
            else if (name == QLatin1String("History") && depth == 0)
                readHistory(&entry);
            else if (name == QLatin1String("AutoType"))
                entry.ownAutoType = readAutoType();
            else
                m_xml.skipCurrentElement();
        }
        return entry;
    }

    bool readAutoType()
    {
        bool own = false;
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("DefaultSequence"))
                own = !m_xml.readElementText().trimmed().isEmpty() || own;
            else if (m_xml.name() == QLatin1String("Association")) {
                // Any association at all counts as auto-type settings of the entry's own.
                own = true;
                m_xml.skipCurrentElement();
            } else
                m_xml.skipCurrentElement();
        }
        return own;
    }

    void readTimes(EntryData* entry)
    {
        while (ok() && m_xml.readNextStartElement()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("CreationTime"))
                entry->created = timeOf(m_xml.readElementText());
            else if (name == QLatin1String("LastModificationTime"))
                entry->modified = timeOf(m_xml.readElementText());
            else if (name == QLatin1String("ExpiryTime"))
                entry->expiry = timeOf(m_xml.readElementText());
            else if (name == QLatin1String("Expires"))
                entry->expires = isTrue(m_xml.readElementText());
            else
                m_xml.skipCurrentElement();
        }
    }

    EntryString readString()
    {
        EntryString string;
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Key")) {
                string.key = m_xml.readElementText();
            } else if (m_xml.name() == QLatin1String("Value")) {
                // Either attribute marks the string as protected for the import. Both are read
                // before valueText moves past the element.
                string.protect =
                    isTrue(m_xml.attributes().value(QLatin1String("Protected")).toString()) ||
                    isTrue(m_xml.attributes().value(QLatin1String("ProtectInMemory")).toString());
                string.value = valueText();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return string;
    }

    void readBinary(EntryData* entry)
    {
        QString key;
        QByteArray content;
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Key")) {
                key = m_xml.readElementText();
            } else if (m_xml.name() == QLatin1String("Value")) {
                const QStringRef ref = m_xml.attributes().value(QLatin1String("Ref"));
                // A Ref points into the attachment pool. An index the pool does not hold gives
                // empty content.
                if (!ref.isEmpty()) {
                    content = m_binaries.value(ref.toInt());
                    m_xml.skipCurrentElement();
                } else {
                    content = binaryContent();
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Appended even when Key or Value is missing, with an empty name or content.
        entry->binaries.append({key, content});
    }

    void readHistory(EntryData* entry)
    {
        while (ok() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Entry"))
                entry->history.append(readEntry(1));
            else
                m_xml.skipCurrentElement();
        }
    }

    void takeEntry(const QStringList& path, const EntryData& entry, bool deleted)
    {
        // Entries in the recycle bin are only counted, for the note in summarise.
        if (deleted) {
            ++m_deleted;
            return;
        }
        // History and auto-type are counted before the row limit check, so entries refused for the
        // limit are counted too.
        m_withHistory += entry.history.isEmpty() ? 0 : 1;
        m_withAutoType += entry.ownAutoType ? 1 : 0;
        // A second guard on the row limit, beside the raw tag count, applied as entries are
        // actually added.
        if (m_plan->entries.size() >= ImportReader::MaxRows) {
            tooManyEntries();
            return;
        }
        const QString title = entry.string("Title");
        EntryBuilder builder(entry.line, path, title);
        builder.add("USER", entry.string("UserName"));
        builder.add("PASS", entry.string("Password"));
        builder.add("LINK", entry.string("URL"));
        builder.add("NOTE", entry.string("Notes"));
        addOwnStrings(builder, entry);
        builder.add("OLDP", previousPassword(entry));
        // The expiry date is only kept when the entry says it expires and the time could be read.
        if (entry.expires && entry.expiry.isValid())
            builder.add("EXPD", entry.expiry.toString(QStringLiteral("yyyy-MM-dd")));
        builder.addTags({entry.tags});
        ImportPlan::Entry taken = builder.take();
        taken.created = entry.created;
        taken.modified = entry.modified;
        for (const auto& binary : entry.binaries)
            m_plan->attachments.append({path, taken.title, binary.first, binary.second});
        m_plan->add(taken);
    }

    // The strings beside the standard ones: the first one-time-password key
    // on the built-in label, the others as fields of their names.
    static void addOwnStrings(EntryBuilder& builder, const EntryData& entry)
    {
        // Only the first one-time-password key becomes TOTP. For example, with
        // TimeOtp-Secret-Base32 and TimeOtp-Period, the first builds the URI from all TimeOtp
        // strings and the second is dropped.
        bool otpTaken = false;
        for (const EntryString& string : entry.strings) {
            if (StandardKeys.contains(string.key))
                continue;
            if (isOtpKey(string.key)) {
                if (!otpTaken)
                    builder.add("TOTP", otpValue(entry, string.key));
                otpTaken = true;
                continue;
            }
            // The settings are already folded into the seed's URI. They only stay as a field of
            // their own when there is no seed.
            if (string.key == QLatin1String("TOTP Settings") &&
                !entry.string("TOTP Seed").isEmpty())
                continue;
            builder.addNamed(string.key, string.value, string.protect);
        }
    }

    // The password the entry held last before its present one.
    static QString previousPassword(const EntryData& entry)
    {
        const QString current = entry.string("Password");
        QString previous;
        QDateTime when;
        for (const EntryData& old : entry.history) {
            const QString password = old.string("Password");
            // Versions without a password, or whose password equals the current one, do not count
            // as a previous password.
            if (password.isEmpty() || password == current)
                continue;
            // The newest by modification time wins, and ties go to the later version in the list.
            // For example, versions A (t1) and B (t2) with current C give B.
            if (previous.isEmpty() || !when.isValid() || old.modified >= when) {
                previous = password;
                when = old.modified;
            }
        }
        return previous;
    }

    void summarise()
    {
        if (m_deleted > 0)
            m_plan->leftOut.append(
                QCoreApplication::translate("", "Deleted entries in the recycle bin: %1, left out.")
                    .arg(m_deleted));
        if (m_withHistory > 0)
            m_plan->leftOut.append(
                QCoreApplication::translate(
                    "", "Entries with older versions: %1. Of those versions only the last older "
                        "password comes along, as \"Previous password\".")
                    .arg(m_withHistory));
        if (m_withAutoType > 0)
            m_plan->leftOut.append(
                QCoreApplication::translate(
                    "", "Entries with auto-type settings of their own: %1. These settings are "
                        "left out.")
                    .arg(m_withAutoType));
        // Adds the plan's own note on attachments, after the counts above.
        m_plan->noteAttachments();
    }

    // Group nesting is refused at the depth the header announces for the whole document.
    static constexpr int MaxNesting = KeePassXml::MaxDepth;

    // A reference to the caller's bytes. The Reader must not outlive the document it was built on.
    const QByteArray& m_bytes;
    QBuffer m_device;
    QXmlStreamReader m_xml;
    KdbxInnerStream* m_stream;
    // Starts as the KDBX 4 inner header's pool. KDBX 3.1's Meta/Binaries fills it by id.
    QList<QByteArray> m_binaries;
    ImportPlan* m_plan;
    QString m_recycleBin;
    // Assumed enabled until Meta says otherwise.
    bool m_recycleBinEnabled = true;
    int m_deleted = 0;
    int m_withHistory = 0;
    int m_withAutoType = 0;
};

} // namespace

ImportPlan KeePassXml::read(const QByteArray& xml, const QString& format, KdbxInnerStream* stream,
                            const QList<QByteArray>& binaries)
{
    ImportPlan plan;
    plan.format = format;
    // The Reader is a temporary, so it ends before xml, which its m_bytes refers to, goes out of
    // scope.
    Reader(xml, stream, binaries, &plan).read();
    // A refused document yields no entries and no attachments at all, not a partial import.
    if (!plan.refusal.isEmpty()) {
        plan.entries.clear();
        plan.attachments.clear();
    }
    return plan;
}

bool KeePassXml::looksLike(const QByteArray& bytes)
{
    // Only the first 512 bytes are searched, which leaves room for an XML declaration or comments
    // before the root element.
    const QByteArray start = bytes.left(512);
    return start.contains("<KeePassFile");
}
