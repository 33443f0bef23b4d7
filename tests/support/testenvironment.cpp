/*
 * Test support that sets up an isolated environment and inspects what the application leaves
 * behind. TestEnvironment points the home and XDG folders at a fresh temporary root and falls back
 * to the offscreen platform. The free helpers replace the wallet database with a new one, read raw
 * file bytes, count how many stored values a password's keys decrypt, run plain SQL on the wallet
 * file and list a widget's tab order.
 */
#include "testenvironment.h"

#include "valueplace.h"
#include "walletdatabase.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QWidget>

TestEnvironment::TestEnvironment()
    : m_root(QDir::tempPath() + QStringLiteral("/kelvaron-test-XXXXXX"))
{
    const QString base = m_root.path();
    const auto folder = [&](const char* name) {
        const QString path = base + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        // Each folder is made owner-only, as a real home or runtime folder would be.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path.toLocal8Bit();
    };
    qputenv("HOME", folder("home"));
    qputenv("XDG_DATA_HOME", folder("data"));
    qputenv("XDG_CONFIG_HOME", folder("config"));
    qputenv("XDG_CACHE_HOME", folder("cache"));
    qputenv("XDG_RUNTIME_DIR", folder("runtime"));
    // A platform chosen by whoever runs the tests is kept; otherwise widgets can still be created
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestEnvironment::nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tormelin Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaron"));
}

QStringList openTopLevelWindows()
{
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            names.append(widget->objectName());
    return names;
}

// The open database is closed before its file is removed and a new one is opened; an empty
// password leaves the new wallet uninitialised.
void freshWallet(const QString& password)
{
    if (WalletDatabase::instance())
        WalletDatabase::instance()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
    if (!openWalletDatabase())
        qFatal("The test wallet could not be opened");
    if (!password.isEmpty())
        WalletDatabase::instance()->initialiseWallet(password);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CipherRows cipherRowsOpenedBy(const QString& password)
{
    // Under the protection the file says it has, whatever the store holds,
    // each value at its own place.
    QString problem;
    const WalletKeys keys =
        WalletProtection::read(QSqlDatabase::database(), &problem).keysFor(password);
    // With no properties row the wallet id is empty, so every place, and every decryption, is
    // built from it.
    QSqlQuery properties(QStringLiteral("SELECT database_id FROM kelvaron_properties"));
    const QString walletId = properties.next() ? properties.value(0).toString() : QString();
    CipherRows rows;
    const auto count = [&](const QByteArray& value, const QByteArray& place) {
        bool ok = false;
        // When the password yields no cipher, every value still counts towards the total but none
        // as opened.
        if (keys.cipher)
            keys.cipher->decrypt(value, place, &ok);
        ++rows.total;
        rows.opened += ok ? 1 : 0;
    };
    QSqlQuery items(QStringLiteral("SELECT item_id, name FROM kelvaron_items"));
    while (items.next())
        count(items.value(1).toByteArray(),
              ValuePlace::itemName(walletId, items.value(0).toString()));
    QSqlQuery fields(QStringLiteral("SELECT item_id, field_id, type, value FROM kelvaron_fields"));
    while (fields.next())
        count(fields.value(3).toByteArray(),
              ValuePlace::fieldValue(walletId, fields.value(0).toString(),
                                     fields.value(1).toString(), fields.value(2).toString()));
    return rows;
}

void runOnWalletFile(const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "plain");
        db.setDatabaseName(WalletDatabase::databaseFilePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase("plain");
}

// Follows the focus chain from first, skipping widgets that take no tab focus, until count names
// are found or the chain wraps back to first.
QStringList tabOrderAfter(QWidget* first, int count)
{
    QStringList names;
    QWidget* widget = first;
    while (names.size() < count) {
        widget = widget->nextInFocusChain();
        if (widget == first)
            break;
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // An unnamed button is named by its text without mnemonic markers, so "&Save" gives
        // "Save".
        names.append(widget->objectName().isEmpty() && button ? button->text().remove('&')
                                                              : widget->objectName());
    }
    return names;
}
