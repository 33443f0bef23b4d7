#pragma once

#include "fieldrecord.h"
#include "itemrecord.h"
#include "labelrecord.h"
#include "walletcipher.h"
#include "walletprotection.h"
#include "walletrows.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
class RowReader;
class StructureSeal;

// The one process-wide store object: owns the default SQLite connection to
// "kelvaron.dat", the wallet id and, while the wallet is unlocked, the master
// password. Every store operation on items, fields and labels is a member.
class WalletDatabase
{
public:
    WalletDatabase();
    ~WalletDatabase();
    WalletDatabase(const WalletDatabase&) = delete;
    WalletDatabase& operator=(const WalletDatabase&) = delete;

    static WalletDatabase* instance();
    static QString databaseFilePath();
    static QString dataFolderPath();
    // The schema objects a wallet may hold: its four tables, the indexes
    // SQLite makes for their keys, and the tree index. A trigger, a view or
    // any other object could act on later writes, so a file that holds one
    // is neither opened nor restored.
    static bool isWalletSchemaObject(const QString& type, const QString& name);
    // Whether the file at path begins as an SQLite database does.
    static bool hasSqliteHeader(const QString& path);

    // What opening the wallet file found: a wallet (or a new file) ready for
    // use, a file that is not a usable wallet, or one held by another program.
    // Only a ready file is ever written.
    enum class State
    {
        Ready,
        Damaged,
        Busy
    };

    // Connection and properties
    void open();
    void close();
    // Closes the connection but keeps the password, so that open() can take
    // the same wallet up again (around a file replacement that may fail).
    void closeConnection();
    // Rows of kelvaron_items, deleted ones included; -1 when unreadable.
    int storedItemCount();
    // What the wallet holds, counted without deciphering anything: live
    // folders and items (the root left out), their live fields, the items
    // and folders kept as deleted, and when the wallet was made and last
    // changed.
    struct Census
    {
        int folders = 0;
        int items = 0;
        int fields = 0;
        int deleted = 0;
        QString created; // the root's creation, "yyyy-MM-dd HH:mm:ss" UTC
        QString changed;
    };
    Census census();
    void lock();
    bool createSchema();
    // Reads the wallet id and protection; why the protection cannot be used,
    // or an empty text.
    QString readProperties();
    void touchUpdateTimestamp(const QString& now);
    bool isFreshFile() const { return m_freshFile; }
    State state() const { return m_state; }
    // Why the file is not ready, for the user.
    QString problem() const { return m_problem; }
    bool isUninitialised();
    // Whether candidate opens the wallet; when it does, the key is held
    // until the wallet locks. A strong wallet derives the key once per call.
    // Unlocking a version-3 wallet also checks its whole structure (see
    // structure()); a check of the password while unlocked does not.
    bool checkPassword(const QString& candidate);
    // What the structure check of the unlocked wallet found: nothing to
    // check (versions 1 and 2), a genuine file, or one changed outside
    // Kelvaron, which is then open read-only.
    enum class Structure
    {
        Unchecked,
        Genuine,
        Changed
    };
    Structure structure() const { return m_structure; }
    // Every write is refused: the file failed its structure check and is
    // never repaired by writing a new check over it.
    bool isReadOnly() const { return m_structure == Structure::Changed; }
    // How many writes a version-3 wallet has had; -1 for other versions or
    // while locked.
    qint64 writeCounter() const;
    // The write counter the file's properties row holds, read without a key
    // (after a restore, say); -1 when it has none.
    qint64 storedWriteCounter();
    // Re-enciphers every name and value under newPassword in format, in one
    // transaction, all or nothing: the properties row takes the new format
    // (and a new salt) in the same transaction. Nothing is written unless
    // every row deciphers under the current key; the paths of the items that
    // do not go to unreadablePaths. progress, when given, is told the rows
    // done and in all.
    bool reencryptAll(const QString& newPassword, WalletProtection::Format format,
                      const std::function<void(int done, int total)>& progress = {},
                      QStringList* unreadablePaths = nullptr);
    QString walletId() const { return m_walletId; }
    bool hasPassword() const { return m_cipher != nullptr; }
    // The protection of the open wallet, as its properties row says.
    const WalletProtection& protection() const { return m_protection; }

    // The stored form of plaintext at place (ValuePlace), or an empty array
    // without a held key.
    QByteArray encrypt(const QString& plaintext, const QByteArray& place) const;
    // The plaintext of value stored at place; a value that does not open
    // under the held key there reads as "(unreadable)", never as the bytes
    // it deciphers to, and ok (when given) is false.
    QString decrypt(const QByteArray& value, const QByteArray& place, bool* ok = nullptr) const;

    // Every row, deleted ones included, deciphered (what a sync merges);
    // false, with why for the user, when the wallet is locked or a row does
    // not open.
    bool readRows(WalletRows* rows, QString* problem);
    // One write that makes the tables hold target, current being what
    // readRows gave: the rows current lacks are added and those that differ
    // are rewritten, with the times target gives; nothing is removed.
    bool writeRows(const WalletRows& target, const WalletRows& current);

    // Item tree
    ItemRecord getItem(const QString& id);
    // addItem and updateItem return the record as stored, or an empty record
    // when nothing was written (no password held, a deleted item, a refused write).
    ItemRecord addItem(const QString& id, const QString& parentId, const QString& name,
                       const QString& icon, bool folder);
    ItemRecord updateItem(const QString& id, const QString& name, const QString& icon);
    // Sets a live item's creation and change times (an import keeps those
    // its file gives); an invalid time leaves that one as it is.
    bool setItemTimes(const QString& id, const QDateTime& created, const QDateTime& changed);
    // Adds a folder or an item under parentId with its fields, given as
    // (label code, value) in their order, in one write. The new id, or an
    // empty text when nothing was written.
    QString addItemWithFields(const QString& parentId, const QString& name, const QString& icon,
                              bool folder, const QList<QPair<QString, QString>>& fields);
    // Called after every committed write, whichever wallet object made it
    // (a sync waits a few seconds after a change); empty for none.
    static void setWriteObserver(const std::function<void()>& observer);
    // Runs the store writes that body makes as one transaction, all or
    // nothing: body returns whether every one of them was written. Returns
    // whether the whole was committed.
    bool writeAll(const std::function<bool()>& body);
    // What a move of an item or folder came to.
    enum class MoveResult
    {
        Moved,
        AlreadyThere,    // nothing to write
        IsRoot,          // the root never moves
        ItemNotFound,    // no live item of that id
        TargetNotFolder, // the target is not a live folder
        IntoItself,      // the target is the item itself or below it
        NotWritten       // the store refused the write
    };
    // Moves a live item or folder, with all it holds, below newParentId in
    // one transaction; its change time moves.
    MoveResult moveItem(const QString& itemId, const QString& newParentId);
    // The deletions and additions below return whether they were written.
    bool deleteItem(const QString& id);
    bool deleteItemWithFields(const QString& id);
    // Deleted items and folders, newest deletion first, with their names,
    // their former folder as parentId and the deletion's time as change time.
    QList<ItemRecord> listDeletedItems();
    // Brings a deleted item or folder back, with the fields deleted along
    // with it, into its former folder, or the root when that folder is gone.
    // The folder it went to, or an empty text when nothing was written.
    QString restoreItem(const QString& id);
    // Removes a deleted item or folder, with its fields and everything
    // deleted below it, from the file for good; nothing live is ever removed.
    bool purgeItem(const QString& id);
    QString getParentId(const QString& id);
    // Whether itemId is a folder or an item that is not deleted (the root is).
    bool isLiveItem(const QString& itemId);
    bool hasChildren(const QString& id);
    QList<ItemRecord> listChildren(const QString& parentId);
    QString itemPath(const QString& id);
    // Every live item and folder (the root's row included), in one read;
    // their times only when asked for (an export), as parsing them costs.
    enum class ItemTimes
    {
        Skipped,
        Read
    };
    QList<ItemRecord> listLiveItems(ItemTimes times = ItemTimes::Skipped);
    // One page of a whole-wallet read made in steps, so that a long read
    // never holds the window up: the live items and folders whose ids follow
    // afterId (at most limit, in id order, without their times), and the
    // live fields of those items, with their change times, that wanted
    // takes by their label (the others are not deciphered). Fields that do
    // not open under the held key go to unreadable, not to fields.
    struct LivePage
    {
        QList<ItemRecord> items;
        QList<QPair<QString, FieldRecord>> fields;
        QList<QPair<QString, FieldRecord>> unreadable;
    };
    // Items may come with their ids alone, for a reader that needs no names.
    enum class ItemNames
    {
        Read,
        Skipped
    };
    LivePage readLivePage(const QString& afterId, int limit,
                          const std::function<bool(const LabelRecord&)>& wanted,
                          ItemNames names = ItemNames::Read);
    // The sample note of a new wallet: what the wallet does, backups, and
    // that the master password cannot be recovered.
    static QString readMeText();
    // The names of the entries a new wallet is made with: a folder, the
    // note "Read me" and a card in the folder.
    static QStringList sampleNames();
    // Makes the root of a new wallet, protected in format, and the samples.
    void initialiseWallet(const QString& password,
                          WalletProtection::Format format = WalletProtection::Format::Original);

    // Where this wallet's values are stored, as its cipher binds them.
    QByteArray itemNamePlace(const QString& itemId) const;
    QByteArray itemIconPlace(const QString& itemId) const;
    QByteArray fieldPlace(const QString& itemId, const QString& fieldId, const QString& type) const;
    QByteArray labelNamePlace(const QString& code) const;

    // Fields
    FieldRecord getField(const QString& itemId, const QString& fieldId);
    // The live fields of an item in their order; the ids of those that do
    // not decipher under the held key go to unreadable when it is given.
    QList<FieldRecord> listFields(const QString& itemId, QStringList* unreadable = nullptr);
    // Every live field with its item's id, in one read, the fields of an
    // item together and in their order, without their change times.
    QList<QPair<QString, FieldRecord>> listLiveFields();
    // Adds a field (empty fieldId) or changes a live field's value, only on a
    // live item. Returns true when the intended row holds the value; saving an
    // unchanged value writes nothing and returns true.
    bool saveField(const QString& type, const QString& value, const QString& itemId,
                   const QString& fieldId);
    bool deleteField(const QString& itemId, const QString& fieldId);
    int maxSortWeight(const QString& itemId);
    // Whether the item has a live "Previous password" field.
    bool hasPreviousPasswordField(const QString& itemId);

    // Labels
    LabelRecord getLabel(const QString& fieldType);
    QList<LabelRecord> listLabels(int kind);
    bool addLabel(const QString& fieldType, const QString& labelName, const QString& icon,
                  const QString& valueType, bool system);
    // The new label's code, or an empty text when it was not written.
    QString addCustomLabel(const QString& labelName, const QString& icon, const QString& valueType);
    // Never stores an empty name; true when the label row was written.
    bool updateLabel(const QString& fieldType, const QString& labelName, const QString& icon);
    bool deleteLabel(const QString& fieldType);
    int labelUsageCount(const QString& fieldType);
    bool insertDefaultLabels(const QString& now);
    // Adds the built-in labels a wallet made by an earlier version lacks
    // (the one-time password, say); true when none is missing any more.
    bool addMissingBuiltInLabels();

private:
    // Inserts every built-in label whose code is not in present.
    bool insertBuiltInLabels(const QSet<QString>& present, const QString& now);
    friend bool openWalletDatabase();

    // Whether the timestamp of the properties row moves after a write:
    // only when the commit succeeded, or whatever the commit gave.
    enum class Touch
    {
        OnCommit,
        Always
    };

    // One store write: a transaction around body, commit or roll back, then
    // the update-timestamp touch. body returns whether every statement it
    // meant to run wrote what it should; when it does not, the transaction is
    // rolled back. Returns whether the write was committed.
    bool write(const QString& now, Touch touch, const std::function<bool()>& body);
    // Every transaction on the connection begins and ends here: a write is
    // refused while the wallet is read-only or a version-3 wallet's seal is
    // not held; the commit of a version-3 wallet brings its structure check
    // up to date in the same transaction.
    bool beginTransaction();
    bool commitOrRollback();
    bool canWrite() const;
    // An item's icon or a label's name as stored: enciphered at place in
    // version 3, plain text otherwise; and back.
    QVariant storedPlain(const QString& text, const QByteArray& place) const;
    QString readPlain(const QByteArray& stored, const QByteArray& place) const;
    // Inserts a field row: :itemIdValue, :fieldIdValue, :typeValue,
    // :valueValue, :changeValue and :sortValue.
    static const QString InsertFieldSql;
    // Named parameters and their values for one statement.
    using Bindings = QList<QPair<QString, QVariant>>;
    // Runs a prepared UPDATE; true only when it changed exactly one row.
    static bool execWritesOneRow(QSqlQuery& query);
    // Whether id is ancestorId or lies below it.
    bool isAtOrBelow(const QString& id, const QString& ancestorId);
    // The paths of itemIds for the user; those in unreadableNames by their
    // parent's path and id.
    QStringList unreadableItemPaths(const QSet<QString>& itemIds,
                                    const QSet<QString>& unreadableNames);
    bool updateFieldValue(const QString& itemId, const QString& fieldId, const QString& type,
                          const QString& value, const QString& now);
    bool keepPreviousPassword(const QString& itemId, const FieldRecord& old, const QString& now);
    // A change to an item's fields is a change of the item: its change time
    // moves with them, in the same transaction.
    bool touchItem(const QString& itemId, const QString& now);
    bool insertField(const QString& itemId, const QString& type, const QString& value,
                     const QString& now);
    bool rowExists(const QString& sql, const Bindings& bindings);
    static bool prepareBound(QSqlQuery& query, const QString& sql, const Bindings& bindings);
    // Runs a statement with its named parameters bound; whether it ran.
    static bool execBound(const QString& sql, const Bindings& bindings);
    // The same for an UPDATE that must change exactly one row.
    static bool execBoundOnOneRow(const QString& sql, const Bindings& bindings);
    // A field's label, read once per listing: labels holds those read so far.
    LabelRecord cachedLabel(const QString& type, QHash<QString, LabelRecord>* labels);
    QString unusedId(int length, const std::function<bool(const QString&)>& taken);
    ItemRecord itemFromRow(const RowReader& row) const;
    // A row of item_id, parent_id, name, icon and folder, times left out.
    ItemRecord liveItemFromQuery(const QSqlQuery& query) const;
    // Reads a field row; labels caches the labels already read for this listing.
    FieldRecord fieldFromRow(const RowReader& row, QHash<QString, LabelRecord>* labels,
                             bool* deciphered = nullptr);
    LabelRecord labelFromRow(const RowReader& row) const;

    void refuse(State state, const QString& problem);
    bool checkExistingFile();
    int rowCount(const QString& sql);
    bool setUpdateTimestamp(const QString& now);
    bool insertLabel(const QString& fieldType, const QString& labelName, const QString& icon,
                     const QString& valueType, bool system, const QString& now);
    // Writes protection into the properties row, adding or dropping the
    // key-derivation and structure columns, inside the caller's transaction.
    bool writeProtection(const WalletProtection& protection);
    // Writes every label's name as protection stores it, under cipher.
    bool rewriteLabelNames(const QHash<QString, QString>& names, const WalletProtection& protection,
                           WalletCipher* cipher);
    void forgetPassword();

    // The key of the unlocked wallet; null while locked.
    std::unique_ptr<WalletCipher> m_cipher;
    // A version-3 wallet's structure check, while unlocked and genuine.
    std::unique_ptr<StructureSeal> m_seal;
    Structure m_structure = Structure::Unchecked;
    WalletProtection m_protection;
    State m_state = State::Ready;
    QString m_problem;
    QSqlDatabase m_connection;
    // While writeAll runs, each write joins its transaction.
    bool m_inWriteAll = false;
    QString m_walletId;
    bool m_freshFile = false;
};

// Creates the process-wide store object and opens the wallet file.
bool openWalletDatabase();

// The current UTC time as "yyyy-MM-dd HH:mm:ss", the form of every stored timestamp.
QString currentTimestamp();

// "en" or "ru", from the system locale.
QString languageCode();

// The path of an item from the root ("/" for the root, "" for an empty id).
QString itemPathOf(const QString& id);

extern const QString RootItemId;
