#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

class QCommandLineParser;
class WalletDatabase;

// The options of add and edit that give an item's fields: --user, --url,
// --notes, --field LABEL=VALUE (repeatable), and a password either typed
// (-p: on the terminal without echo, or the next line of standard input
// when it is not a terminal) or generated (-g, with the generator's options).
class EntryOptions
{
    Q_DECLARE_TR_FUNCTIONS(EntryOptions)

public:
    // (label code, stored value) pairs, in the order the options give them.
    using Fields = QList<QPair<QString, QString>>;

    static void add(QCommandLineParser* parser);
    // Whether any of these options is given.
    static bool anySet(const QCommandLineParser& parser);
    // Why the options cannot be used, before the wallet is opened; empty
    // when they can.
    static QString check(const QCommandLineParser& parser);
    // The fields the options give, read against the wallet's labels (and the
    // password asked or generated); problem says why they cannot be.
    static Fields fields(const QCommandLineParser& parser, WalletDatabase* db, QString* problem);
    // Sets each field on the item: the first field of its label takes the
    // value, or a new field is added. Whether every one was written.
    static bool apply(WalletDatabase* db, const QString& itemId, const Fields& fields);

private:
    static bool labeledField(WalletDatabase* db, const QString& option, Fields* fields,
                             QString* problem);
    static bool password(const QCommandLineParser& parser, QString* value, QString* problem);
};
