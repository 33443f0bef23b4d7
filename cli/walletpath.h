#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class WalletDatabase;

// Paths on the command line: folder and item names joined by "/" from the
// root, as the window shows them, a leading "/" allowed; a "/" inside a name
// is written "\/" and a backslash "\\". "@ID" names an item or folder by its
// id, "/" (or nothing) the root.
class WalletPath
{
    Q_DECLARE_TR_FUNCTIONS(WalletPath)

public:
    // What a path came to: the id it names, or an exit status and why.
    struct Found
    {
        QString itemId;
        int code = 0;
        QString problem;
        bool ok() const { return !itemId.isEmpty(); }
    };

    // The names along text; a malformed path (an empty name, a backslash
    // before anything but "/" or "\") gives problem instead.
    static QStringList split(const QString& text, QString* problem);
    static QString escape(const QString& name);
    // The path of a live item as the command line writes it (no leading
    // "/"), or a null text when it does not reach the root.
    static QString pathOf(WalletDatabase* db, const QString& itemId);

    // The live folder or item text names.
    static Found find(WalletDatabase* db, const QString& text);
    // The live item (not a folder) text names.
    static Found findItem(WalletDatabase* db, const QString& text);
    // The live folder that would hold a new entry at text, and the new
    // entry's name; refused when that name is taken there already.
    static Found findNewPlace(WalletDatabase* db, const QString& text, QString* name);

    // Whether folderId holds a live entry called name other than exceptId.
    static bool nameTaken(WalletDatabase* db, const QString& folderId, const QString& name,
                          const QString& exceptId = QString());

private:
    static Found findNames(WalletDatabase* db, const QStringList& names);
    // The child of parentId called name, or why there is none or several.
    static Found child(WalletDatabase* db, const QString& parentId, const QString& name,
                       const QStringList& namesSoFar);
    static Found refused(int code, const QString& problem);
};
