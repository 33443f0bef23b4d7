/*
 * Drives the main window through its user-visible behaviour against a small wallet that is rebuilt
 * before every test, with each check going through the window's named child widgets and actions as
 * a user would. makeWallet fills a Wallet with the ids of known nodes, because ids exist only once
 * the store has made them. The short helpers look up the tree, the list, header labels and buttons
 * by object name. ModalDriver is told beforehand which dialogs will appear and how to answer each
 * one, since they open modally inside the triggering call. Tests that depend on stored preferences
 * clear or remove their QSettings keys themselves, because init rebuilds only the wallet and not
 * the settings.
 */
#include "backuparchive.h"
#include "idlelock.h"
#include "itemtreewidget.h"
#include "kelvaronconfig.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "onetimepassword.h"
#include "otprows.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "writelimit.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// The master password of every wallet makeWallet creates; unlock scripts answer with it, and the
// tests that change the password then expect the old one to be refused.
const QString Password = QStringLiteral("pw");

// Ids of the nodes the tests navigate to, read back from the store after creation so that no test
// depends on how ids are generated.
struct Wallet
{
    // banking, readMe and card come from the sample content; the rest are added by makeWallet.
    // heron keeps its leading and trailing spaces and mixed case exactly as stored, and it is the
    // one node whose name and icon are both the heron pair that hiddenImageAndBack tests.
    QString banking, card, readMe, empty, bare, heron, deep, inner;
};

// Builds the same tree for every test: the sample folder and item under the root, plus an empty
// folder, a bare item, the heron item and two more levels under Banking. rootIsShownAtStart
// expects the root's rows in the order Banking, Empty, the heron name, Bare, Read me, which puts
// the two folders first.
Wallet makeWallet()
{
    freshWallet();
    WalletDatabase* db = WalletDatabase::instance();
    db->initialiseWallet(Password);
    Wallet w;
    // Read before anything is added, so index 0 and index 1 refer only to the sample nodes.
    const QList<ItemRecord> top = db->listChildren(RootItemId);
    w.banking = top[0].itemId;
    w.readMe = top[1].itemId;
    w.card = db->listChildren(w.banking)[0].itemId;
    // The last argument makes the node a folder: Empty and Deep are folders, while Bare, heron and
    // Inner are items that hold fields.
    w.empty = db->addItem({}, RootItemId, "Empty", "folder", true).itemId;
    w.bare = db->addItem({}, RootItemId, "Bare", "key", false).itemId;
    w.heron = db->addItem({}, RootItemId, "  Velvet HERON ", "heron", false).itemId;
    // Deep and Inner give a depth of three below the root, which is what goingUp's three clicks
    // and the "/Banking/Deep/" path row of headerPathRules need.
    w.deep = db->addItem({}, w.banking, "Deep", "foldercars", true).itemId;
    w.inner = db->addItem({}, w.deep, "Inner", "visa", false).itemId;
    return w;
}

// Writes one plain text line under the given name and hands the path back, so a file named like a
// zip archive that is not one can be offered to the import.
QString writeTextFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("this is not an archive\n");
    return path;
}

// Looks up a descendant by object name. QObject::findChild returns null when nothing matches, so
// every caller assumes that the form has a widget of that name and type.
template <typename T> T* child(MainWindow& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// The navigation tree on the left, whose top-level item is the root.
QTreeWidget* tree(MainWindow& w)
{
    return child<QTreeWidget>(w, "treeWidget");
}
// The content pane, also a QTreeWidget so it can show one column for children and two or more for
// fields and search results.
QTreeWidget* list(MainWindow& w)
{
    return child<QTreeWidget>(w, "listWidget");
}
QString text(MainWindow& w, const char* label)
{
    return child<QLabel>(w, label)->text();
}
bool enabled(MainWindow& w, const char* button)
{
    return child<QPushButton>(w, button)->isEnabled();
}
// The id stored under Qt::UserRole in column 0 of the tree's current item; it assumes the tree has
// a current item.
QString current(MainWindow& w)
{
    return tree(w)->currentItem()->data(0, Qt::UserRole).toString();
}

// Turns each list row into one string for comparison: the name alone when there is one column,
// otherwise the first two columns joined by '='. For a field this gives "Card number=1234 5678
// 9012 3456"; for a search result it gives the item and its path, such as "Credit card
// sample=/Banking", and leaves out any third column.
QStringList listTexts(MainWindow& w)
{
    QStringList texts;
    for (int i = 0; i < list(w)->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list(w)->topLevelItem(i);
        texts.append(list(w)->columnCount() == 1 ? row->text(0)
                                                 : row->text(0) + '=' + row->text(1));
    }
    return texts;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each data row, so every test and row
    // starts on a newly built wallet with new ids in m_wallet. Settings are not reset here.
    void init() { m_wallet = makeWallet(); }
    void rootIsShownAtStart();
    void headerPathRules_data();
    void headerPathRules();
    void buttonStates_data();
    void buttonStates();
    void activationOpensChildrenAndEditsFields();
    void goingUp();
    void hiddenImageAndBack();
    void unknownIdChangesNothing();
    void treeModelIsConsistent();
    void createFolderAndItem();
    void renameThroughEdit();
    void deleteRules();
    void fieldCommands();
    void refusedDeleteIsReported();
    void notices();
    void lockAndUnlock();
    void searchAsYouType();
    void lockClearsOnlyOurSecret_data();
    void lockClearsOnlyOurSecret();
    void unlockFailures_data();
    void unlockFailures();
    void autoLockTimer_data();
    void autoLockTimer();
    void lockSettingsApplyAtOnce();
    void lockWaitsForAWriteUnderWay();
    void pinToggleAndPersistence();
    void changePasswordLocks();
    void readOnlyWalletIsOnlyReadAndCopied();
    void upgradeBarForTheOriginalFormat_data();
    void upgradeBarForTheOriginalFormat();
    void backupAsksForAFolderFirst();
    void backupWritesAnArchive();
    void importRestoresLocksAndUnlocks();
    void failedImportIsReported();
    void copyKeyCopiesTheSecretValue();
    void secretsMaskedUntilShown();
    void oneTimePasswordsShowLiveCodes();
    void deleteQuestionsDefaultToNo_data();
    void deleteQuestionsDefaultToNo();
    void placeIsKeptAcrossRefreshAndUnlock();
    void addressShownWhenNoBrowserOpens_data();
    void addressShownWhenNoBrowserOpens();
    void shortcutsTriggerTheirCommands_data();
    void shortcutsTriggerTheirCommands();
    void moveToMovesOrSaysWhy();
    void commandsFollowTheFocusedView();
    void contextMenuIsTheEditMenu();
    void clickOnTheTreeEnablesItsCommands();
    void dropOntoAFolderMovesWhatWasDragged();
    void trayOnlyWhereThereIsOne();
    void windowGrowsAndComesBack();
    void tabFollowsTheWindow();
    void tabIntoTheListChoosesARow();

private:
    // Making a row current also selects it, which is what turns on the commands that need a chosen
    // row. The row index counts in the order listTexts returns.
    void selectListRow(MainWindow& window, int row)
    {
        list(window)->setCurrentItem(list(window)->topLevelItem(row));
    }
    // Refilled by init before every test, so ids never carry over from one test to the next.
    Wallet m_wallet;
};

// At start the root is current and expanded as the tree's only top-level item, and no list row is
// chosen, so selectedListId is null. Up is off because the root has no parent, and the heron view
// is hidden.
void TestMainWindow::rootIsShownAtStart()
{
    MainWindow window;
    window.show();
    QCOMPARE(current(window), RootItemId);
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Kelvaron"));
    QCOMPARE(text(window, "pathLabel"), QStringLiteral("/"));
    QVERIFY(!enabled(window, "folderUpButton"));
    QVERIFY(enabled(window, "addButtonFolder"));
    QCOMPARE(list(window)->columnCount(), 1);
    QCOMPARE(listTexts(window),
             QStringList({"Banking", "Empty", "  Velvet HERON ", "Bare", "Read me"}));
    QCOMPARE(tree(window)->topLevelItemCount(), 1);
    QVERIFY(tree(window)->topLevelItem(0)->isExpanded());
    QCOMPARE(window.selectedTreeId(), RootItemId);
    QVERIFY(window.selectedListId().isNull());
    QVERIFY(!child<QGraphicsView>(window, "graphicsVievHeron")->isVisible());
}

// The rows name nodes by key rather than by id, because the data function runs before init has
// made the ids; headerPathRules maps each key to its id.
void TestMainWindow::headerPathRules_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // The path is the chain of parent folders ending in a slash, so a node directly under the root
    // shows only "/".
    QTest::newRow("item under the root") << "readMe"
                                         << "Read me"
                                         << "/";
    QTest::newRow("item in a top folder") << "card"
                                          << "Credit card sample"
                                          << "/Banking/";
    // Inner lies in Deep, which lies in Banking, giving "/Banking/Deep/".
    QTest::newRow("two levels down") << "inner"
                                     << "Inner"
                                     << "/Banking/Deep/";
    // A folder's own name is not part of its path: Banking sits under the root, so its path is
    // "/".
    QTest::newRow("top folder") << "banking"
                                << "Banking"
                                << "/";
}

// For each row, selecting the node sets the header's name and path, fills the statistics label,
// and turns on Up, as happens for any node other than the root.
void TestMainWindow::headerPathRules()
{
    QFETCH(QString, node);
    QFETCH(QString, name);
    QFETCH(QString, path);
    const QMap<QString, QString> ids = {{"readMe", m_wallet.readMe},
                                        {"card", m_wallet.card},
                                        {"inner", m_wallet.inner},
                                        {"banking", m_wallet.banking}};
    MainWindow window;
    QVERIFY(window.selectTreeItem(ids[node]));
    QCOMPARE(text(window, "lineEdit"), name);
    QCOMPARE(text(window, "pathLabel"), path);
    QVERIFY(!text(window, "statsLabel").isEmpty());
    QVERIFY(enabled(window, "folderUpButton"));
}

// Each states string has one flag per button in the order addButtonFolder, deleteButton,
// editButton, copyButton, addButton. For Banking, "10001" means only the two add buttons work
// before a row is chosen; "11101" after choosing its first row turns on delete and edit but leaves
// copy off, because that row is the folder Deep. For the card, "01111" turns on everything except
// a new folder.
void TestMainWindow::buttonStates_data()
{
    QTest::addColumn<QString>("node");
    // addButtonFolder, delete, edit, copy, add: with no row chosen, then
    // with the first row chosen (empty when there is no row).
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("folder with children") << "banking"
                                          << "10001"
                                          << "11101" << QStringList({"Deep", "Credit card sample"});
    // With no rows there is nothing to choose, so chosen stays empty and buttonStates returns
    // after the first comparison.
    QTest::newRow("empty folder") << "empty"
                                  << "10001" << QString() << QStringList();
    // An item without fields allows only adding a field.
    QTest::newRow("item without fields") << "bare"
                                         << "00001" << QString() << QStringList();
    QTest::newRow("item with fields")
        << "card"
        << "00001"
        << "01111"
        << QStringList({"Name=John Smith", "Card number=1234 5678 9012 3456", "PIN code=●●●●●●●●"});
}

void TestMainWindow::buttonStates()
{
    QFETCH(QString, node);
    QFETCH(QString, states);
    QFETCH(QString, chosen);
    QFETCH(QStringList, rows);
    const QMap<QString, QString> ids = {{"banking", m_wallet.banking},
                                        {"empty", m_wallet.empty},
                                        {"bare", m_wallet.bare},
                                        {"card", m_wallet.card}};
    MainWindow window;
    QVERIFY(window.selectTreeItem(ids[node]));
    // Reads the buttons in the same order as the data column, so a mismatch points straight to the
    // flag that differs.
    const auto buttonStates = [&window] {
        QString actual;
        for (const char* button :
             {"addButtonFolder", "deleteButton", "editButton", "copyButton", "addButton"})
            actual += enabled(window, button) ? '1' : '0';
        return actual;
    };
    // Commands that need a row are off until one is chosen, and off again
    // when the choice is cleared.
    QCOMPARE(buttonStates(), states);
    QCOMPARE(listTexts(window), rows);
    // Without rows no selection can be made, so the chosen and cleared checks do not apply.
    if (rows.isEmpty())
        return;
    selectListRow(window, 0);
    QCOMPARE(buttonStates(), chosen);
    list(window)->clearSelection();
    QCOMPARE(buttonStates(), states);
}

// Emitting itemActivated stands for Enter or a double-click. At the root, row 0 is Banking, which
// opens as the current node. Inside Banking, row 1 is the card, since the folder Deep comes first.
// In the card, row 1 is the card number field, and activating it opens the field editor with that
// value.
void TestMainWindow::activationOpensChildrenAndEditsFields()
{
    // Enter or a double-click on a row.
    MainWindow window;
    emit list(window)->itemActivated(list(window)->topLevelItem(0), 0);
    QCOMPARE(current(window), m_wallet.banking);
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Banking"));
    emit list(window)->itemActivated(list(window)->topLevelItem(1), 0);
    QCOMPARE(current(window), m_wallet.card);
    // A field row opens its editor; the item stays shown.
    ModalDriver driver;
    QString edited;
    driver.expect("KVFieldEdit", [&edited](QWidget* editor) {
        edited = editor->findChild<QLineEdit*>("lineEditValue")->text();
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    emit list(window)->itemActivated(list(window)->topLevelItem(1), 0);
    QVERIFY(driver.allAnswered());
    QCOMPARE(edited, QStringLiteral("1234 5678 9012 3456"));
    QCOMPARE(current(window), m_wallet.card);
    // Once a field editor is closed the list still shows the item's fields, which take two
    // columns.
    QCOMPARE(list(window)->columnCount(), 2);
}

// Each click on Up moves to the parent, from Inner to Deep, then Banking, then the root, where the
// button turns off.
void TestMainWindow::goingUp()
{
    MainWindow window;
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    QPushButton* up = child<QPushButton>(window, "folderUpButton");
    up->click();
    QCOMPARE(current(window), m_wallet.deep);
    up->click();
    QCOMPARE(current(window), m_wallet.banking);
    up->click();
    QCOMPARE(current(window), RootItemId);
    QVERIFY(!up->isEnabled());
}

// Selecting the heron node swaps the list and the add button for a picture, while the header keeps
// the previous node's name. Going to the root brings the list back. The test then shows that the
// heron name with another icon, or the heron icon with another name, displays as an ordinary node.
void TestMainWindow::hiddenImageAndBack()
{
    MainWindow window;
    window.show();
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QVERIFY(window.selectTreeItem(m_wallet.heron));
    auto* heron = child<QGraphicsView>(window, "graphicsVievHeron");
    QVERIFY(heron->isVisible());
    QVERIFY(!list(window)->isVisible());
    QVERIFY(!child<QPushButton>(window, "addButton")->isVisible());
    // The card was selected just before, so its name is what stays in the header.
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Credit card sample")); // header kept
    QVERIFY(heron->scene() && !heron->scene()->items().isEmpty());

    QVERIFY(window.selectTreeItem(RootItemId));
    QVERIFY(!heron->isVisible());
    QVERIFY(list(window)->isVisible());
    QVERIFY(child<QPushButton>(window, "copyButton")->isVisible());

    // The name alone, or the icon alone, shows the node normally.
    WalletDatabase::instance()->updateItem(m_wallet.heron, "velvet heron", "visa");
    WalletDatabase::instance()->updateItem(m_wallet.bare, "Bare", "heron");
    // The updates went straight to the store, so the tree is rebuilt to pick up the new names and
    // icons before they are selected.
    window.fillTree();
    QVERIFY(window.selectTreeItem(m_wallet.heron));
    QVERIFY(!heron->isVisible());
    QVERIFY(window.selectTreeItem(m_wallet.bare));
    QVERIFY(!heron->isVisible());
}

// An unknown id makes selectTreeItem return false and leaves the current node and Up as they were.
void TestMainWindow::unknownIdChangesNothing()
{
    MainWindow window;
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QVERIFY(!window.selectTreeItem(QStringLiteral("nothere")));
    QCOMPARE(current(window), m_wallet.card);
    QVERIFY(enabled(window, "folderUpButton"));
}

// The model testers are attached before fillTree and the selections, so every insertion and
// removal these cause is checked. Any inconsistency fails the test through QtTest.
void TestMainWindow::treeModelIsConsistent()
{
    MainWindow window;
    QAbstractItemModelTester tester(tree(window)->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester listTester(list(window)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    window.fillTree();
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QVERIFY(window.selectTreeItem(m_wallet.banking));
    // The root holds all five top-level nodes, both folders and items.
    QCOMPARE(tree(window)->topLevelItem(0)->childCount(), 5);
}

// At the root, the new-folder button creates a folder named Travel and makes it current. Within
// Travel, the add button creates an item whose icon is taken from the combo box. A Cancel in the
// same editor creates nothing and keeps Travel current.
void TestMainWindow::createFolderAndItem()
{
    MainWindow window;
    ModalDriver driver;
    driver.expect("EditItemFolder", [](QWidget* editor) {
        ModalDriver::setText(editor, "lineEdit", "Travel");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "addButtonFolder")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Travel"));
    QVERIFY(WalletDatabase::instance()->getItem(current(window)).folder);
    const QString travel = current(window);

    driver.expect("EditItemFolder", [](QWidget* editor) {
        ModalDriver::setText(editor, "lineEdit", "Airline");
        auto* combo = editor->findChild<QComboBox*>("comboBox");
        combo->setCurrentIndex(combo->findData("icon_airplane"));
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "addButton")->click();
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Airline"));
    QCOMPARE(text(window, "pathLabel"), QStringLiteral("/Travel/"));
    // The combo entry's data is "icon_airplane" while the stored icon is "airplane", so the item
    // keeps the icon without that prefix.
    QCOMPARE(WalletDatabase::instance()->getItem(current(window)).icon, QStringLiteral("airplane"));

    // Cancel changes nothing and keeps the node current.
    driver.expect("EditItemFolder", [](QWidget* editor) {
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    QVERIFY(window.selectTreeItem(travel));
    child<QPushButton>(window, "addButton")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(current(window), travel);
    // Only Airline exists under Travel: the cancelled editor added nothing.
    QCOMPARE(WalletDatabase::instance()->listChildren(travel).size(), 1);
}

// Row 3 at the root is Bare. Edit renames that row's node while the root stays current, and the
// list shows the new name.
void TestMainWindow::renameThroughEdit()
{
    MainWindow window;
    selectListRow(window, 3); // Bare
    ModalDriver driver;
    driver.expect("EditItemFolder", [](QWidget* editor) {
        ModalDriver::setText(editor, "lineEdit", "Bare bones");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "editButton")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(current(window), RootItemId);
    QVERIFY(listTexts(window).contains("Bare bones"));
}

// An empty folder is deleted without any dialog; a folder that has children is refused with a
// message; an item asks first and is deleted with its fields only on Yes. expectMessage with no
// argument only acknowledges the message, while false and true answer No and Yes.
void TestMainWindow::deleteRules()
{
    MainWindow window;
    ModalDriver driver;
    // An empty folder goes at once; a non-empty one is refused.
    selectListRow(window, 1); // Empty
    child<QPushButton>(window, "deleteButton")->click();
    QVERIFY(!listTexts(window).contains("Empty"));
    QVERIFY(driver.seen().isEmpty());
    selectListRow(window, 0); // Banking
    driver.expectMessage();
    child<QPushButton>(window, "deleteButton")->click();
    QCOMPARE(driver.seen().last().title, QStringLiteral("Deletion cancelled"));
    QCOMPARE(driver.seen().last().text, QStringLiteral("Non-empty folder cannot be deleted"));
    QVERIFY(listTexts(window).contains("Banking"));
    // An item asks with its name; No keeps it, Yes deletes it with its fields.
    selectListRow(window, 3); // Read me
    driver.expectMessage(false);
    child<QPushButton>(window, "deleteButton")->click();
    QCOMPARE(driver.seen().last().title, QStringLiteral("Read me"));
    QVERIFY(listTexts(window).contains("Read me"));
    selectListRow(window, 3);
    driver.expectMessage(true);
    child<QPushButton>(window, "deleteButton")->click();
    QVERIFY(!listTexts(window).contains("Read me"));
    QCOMPARE(current(window), RootItemId);
    QVERIFY(WalletDatabase::instance()->listFields(m_wallet.readMe).isEmpty());
    QVERIFY(driver.allAnswered());
}

// Two fields are added to the card. The list shows TIME "093000" as "Time=09:30" in row 3, while
// the copy of the field in row 4 gives the stored value unchanged.
void TestMainWindow::fieldCommands()
{
    WalletDatabase::instance()->saveField("TIME", "093000", m_wallet.card, QString());
    WalletDatabase::instance()->saveField("EXPD", "20261131", m_wallet.card, QString());
    MainWindow window;
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QCOMPARE(listTexts(window).at(3), QStringLiteral("Time=09:30"));

    // Copy puts the stored value, marked secret for clipboard managers.
    selectListRow(window, 4);
    child<QPushButton>(window, "copyButton")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("20261131"));
    // Copies carry the hint "secret" under x-kde-passwordManagerHint, the format clipboard
    // managers read to leave a value out of their history.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"),
             QByteArray("secret"));

    // Delete asks with the label and the display form.
    ModalDriver driver;
    // The question's title is the field's label, "Time". After Yes the item stays current with one
    // row fewer, so four remain.
    selectListRow(window, 3);
    driver.expectMessage(true);
    child<QPushButton>(window, "deleteButton")->click();
    QCOMPARE(driver.seen().last().title, QStringLiteral("Time"));
    QCOMPARE(current(window), m_wallet.card);
    QCOMPARE(list(window)->topLevelItemCount(), 4);

    // Edit opens the field editor on the selected field; the item stays current.
    selectListRow(window, 0);
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        editor->findChild<QLineEdit*>("lineEditValue")->setText("Jane Smith");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "editButton")->click();
    QCOMPARE(current(window), m_wallet.card);
    QCOMPARE(listTexts(window).at(0), QStringLiteral("Name=Jane Smith"));

    // Add opens it for a new field.
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        auto* combo = editor->findChild<QComboBox*>("comboBox");
        combo->setCurrentIndex(combo->findData("USER"));
        editor->findChild<QLineEdit*>("lineEditValue")->setText("jane");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "addButton")->click();
    QCOMPARE(listTexts(window).last(), QStringLiteral("User name=jane"));
    QVERIFY(driver.allAnswered());
}

// WriteLimit(0) holds only while it is alive inside the block, so only this delete meets a store
// that cannot write. The test answers Yes, then acknowledges the "Not saved" message. The list and
// the store must both still hold every field.
void TestMainWindow::refusedDeleteIsReported()
{
    MainWindow window;
    QVERIFY(window.selectTreeItem(m_wallet.card));
    const int fields = list(window)->topLevelItemCount();
    selectListRow(window, 0);
    ModalDriver driver;
    driver.expectMessage(true); // yes, delete
    driver.expectMessage();     // the refusal, acknowledged
    {
        const WriteLimit full(0); // the disk is full
        child<QPushButton>(window, "deleteButton")->click();
    }
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(driver.seenTitles().last(), QStringLiteral("Not saved"));
    QCOMPARE(list(window)->topLevelItemCount(), fields);
    QCOMPARE(WalletDatabase::instance()->listFields(m_wallet.card).size(), fields);
}

// Sync opens a dialog titled "Synchronization", which is rejected. Find with an empty box opens no
// dialog, so only one title is seen.
void TestMainWindow::notices()
{
    MainWindow window;
    ModalDriver driver;
    driver.expect("SyncDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    window.findChild<QAction*>("actionSync")->trigger();
    // Find no longer says "later": with an empty box it only takes the
    // keyboard to it.
    window.findChild<QAction*>("actionFind")->trigger();
    QCOMPARE(driver.seenTitles(), QStringList({"Synchronization"}));
}

// The window is shown and exposed because focus and key events need it. Typing in the box searches
// after a delay, which the QTRY macros wait out. Enter searches at once and moves the keyboard to
// the first result. Each result row holds the item, its path, and in column 2 the field that
// matched.
void TestMainWindow::searchAsYouType()
{
    QSettings().clear();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.selectTreeItem(m_wallet.deep));
    auto* box = child<QLineEdit>(window, "searchBox");

    // Ctrl+F from anywhere in the window takes the keyboard to the box.
    tree(window)->setFocus();
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(box->hasFocus());

    // Typing searches after a short pause; the tree keeps its selection.
    QTest::keyClicks(box, "john");
    QTRY_COMPARE(listTexts(window), QStringList({"Credit card sample=/Banking"}));
    QCOMPARE(current(window), m_wallet.deep);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Found: 1"));

    // Each result says which field matched; a secret only by its label.
    QCOMPARE(list(window)->topLevelItem(0)->text(2), QStringLiteral("Name: John Smith"));
    // "1234" matches the card number and "sample" matches the item's name, so words can match
    // different places of the same item.
    box->setText(QStringLiteral("1234 sample"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(list(window)->topLevelItem(0)->text(2),
             QStringLiteral("Card number: 1234 5678 9012 3456"));
    // Enter took the keyboard to the first result; Escape there leaves the
    // search, and Down in the box goes to the results again.
    QVERIFY(list(window)->hasFocus());
    QCOMPARE(list(window)->currentItem(), list(window)->topLevelItem(0));
    QTest::keyClick(list(window), Qt::Key_Escape);
    QVERIFY(box->text().isEmpty());
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, "john");
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(list(window)->hasFocus());
    QCOMPARE(listTexts(window), QStringList({"Credit card sample=/Banking"}));
    box->setFocus();

    // Words may match the path and the fields, in any order.
    box->setText(QStringLiteral("5678 banking"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(listTexts(window), QStringList({"Credit card sample=/Banking"}));
    box->setFocus();
    // With no match, the status bar says so and the list holds one row with no flags, which cannot
    // be selected or activated.
    box->setText(QStringLiteral("nothing like it"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("No match"));
    QCOMPARE(list(window)->topLevelItem(0)->flags(), Qt::NoItemFlags);

    // Escape goes back exactly where the user was.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->text().isEmpty());
    QCOMPARE(current(window), m_wallet.deep);
    QCOMPARE(listTexts(window), QStringList({"Inner"}));
    // The commands a search turned off come back with the folder.
    QVERIFY(enabled(window, "addButton"));
    QVERIFY(enabled(window, "addButtonFolder"));

    // Opening a result selects it in the tree and shows it.
    box->setText(QStringLiteral("read"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(listTexts(window), QStringList({"Read me=/"}));
    emit list(window)->itemActivated(list(window)->topLevelItem(0), 0);
    QCOMPARE(current(window), m_wallet.readMe);
    QCOMPARE(text(window, "lineEdit"), QStringLiteral("Read me"));
    QVERIFY(enabled(window, "addButton")); // a new field of the item
    QVERIFY(!enabled(window, "addButtonFolder"));

    // Lock wipes the index: what was added meanwhile is found after unlock.
    window.findChild<QAction*>("actionLock")->trigger();
    QVERIFY(box->text().isEmpty());
    QVERIFY(openWalletDatabase());
    QVERIFY(WalletDatabase::instance()->checkPassword(Password));
    WalletDatabase::instance()->addItem({}, RootItemId, "Added while locked", "key", false);
    ModalDriver driver;
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    box->setText(QStringLiteral("added while"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(listTexts(window), QStringList({"Added while locked=/"}));
}

// Locking hides the tree and the list, shows the unlock button and label, turns off the menu bar,
// and removes the password and the default database connection. The unlock script answers a wrong
// password, acknowledges the message, then answers the right one.
void TestMainWindow::lockAndUnlock()
{
    MainWindow window;
    window.show();
    window.findChild<QAction*>("actionLock")->trigger();
    QVERIFY(window.isLocked());
    QVERIFY(!tree(window)->isVisible());
    QVERIFY(!list(window)->isVisible());
    QVERIFY(child<QPushButton>(window, "unlockButton")->isVisible());
    QVERIFY(child<QLabel>(window, "labelLocked")->isVisible());
    // Locked by the user: no word of an automatic lock.
    QVERIFY(child<QLabel>(window, "labelLocked")->text().startsWith("Kelvaron is locked."));
    QVERIFY(!window.menuBar()->isEnabled());
    QVERIFY(!WalletDatabase::instance()->hasPassword());
    QVERIFY(!QSqlDatabase::contains(QSqlDatabase::defaultConnection));

    ModalDriver driver;
    driver.expectPassword("wrong");
    driver.expectMessage();
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    // driver.seen() keeps every dialog in order: 0 is the first password dialog, 1 the message
    // about the wrong password, and 2 the second password dialog, whose warning shows the attempts
    // left.
    QCOMPARE(driver.seen().at(1).title, QStringLiteral("Wrong password!"));
    QCOMPARE(driver.seen().at(1).text, QStringLiteral("Password is wrong, try again"));
    QCOMPARE(driver.seen().at(2).text, QStringLiteral("2 attempts left"));
    QVERIFY(!window.isLocked());
    QVERIFY(tree(window)->isVisible());
    QCOMPARE(current(window), RootItemId);
    QVERIFY(window.menuBar()->isEnabled());
}

// The lock clears the clipboard only while it still holds what the window copied; a text the user
// copied afterwards stays.
void TestMainWindow::lockClearsOnlyOurSecret_data()
{
    QTest::addColumn<bool>("userCopiedSince");
    QTest::newRow("still our secret: cleared") << false;
    QTest::newRow("the user copied something else: kept") << true;
}

void TestMainWindow::lockClearsOnlyOurSecret()
{
    QFETCH(bool, userCopiedSince);
    MainWindow window;
    QVERIFY(window.selectTreeItem(m_wallet.card));
    selectListRow(window, 0);
    child<QPushButton>(window, "copyButton")->click();
    QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
    if (userCopiedSince)
        QGuiApplication::clipboard()->setText(QStringLiteral("shopping list"));
    window.findChild<QAction*>("actionLock")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             userCopiedSince ? QStringLiteral("shopping list") : QString());
    // Locked, the store holds no password any more.
    QVERIFY(!WalletDatabase::instance()->hasPassword());
}

// texts has one entry per dialog seen, in order, and the password dialog's entry is its warning,
// empty the first time. Three wrong entries give six dialogs, ending with the message that the
// application is leaving; an empty third entry ends with the message that the password cannot be
// empty instead.
void TestMainWindow::unlockFailures_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("three wrong")
        << QStringList({"a", "b", "c"})
        << QStringList({"", "Password is wrong, try again", "2 attempts left",
                        "Password is wrong, try again", "1 attempt left",
                        "Too many failed login attempts, leaving the application"});
    QTest::newRow("empty on the third")
        << QStringList({"a", "b", ""})
        << QStringList({"", "Password is wrong, try again", "2 attempts left",
                        "Password is wrong, try again", "1 attempt left",
                        "Password cannot be empty, try again"});
    QTest::newRow("cancel") << QStringList({"<cancel>"}) << QStringList({""});
}

// Every row, including a single Cancel, ends with the application's event loop returning 1 and the
// window still locked.
void TestMainWindow::unlockFailures()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, texts);
    MainWindow window;
    window.show();
    window.lockWindow();
    ModalDriver driver;
    for (const QString& entry : entries) {
        if (entry == "<cancel>") {
            driver.expectPasswordCancel();
            continue;
        }
        driver.expectPassword(entry);
        driver.expectMessage();
    }
    // The click is posted so that it runs inside the qApp->exec() started below; the exit code the
    // window gives when unlocking stops can then be read from exec's return value.
    QTimer::singleShot(0, &window,
                       [&window] { child<QPushButton>(window, "unlockButton")->click(); });
    QCOMPARE(qApp->exec(), 1);
    QVERIFY(driver.allAnswered());
    QStringList seen;
    for (const ModalDriver::Seen& dialog : driver.seen())
        seen.append(dialog.text);
    QCOMPARE(seen, texts);
    QVERIFY(window.isLocked());
}

void TestMainWindow::autoLockTimer_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("no input for the chosen minutes") << "timer";
    QTest::newRow("the desktop session locks") << "sessionLocked";
}

// The lock timer runs from construction, and an activation event leaves it running. Either cause,
// the timer running out or the desktop session locking, locks the window, says the lock was
// automatic, and stops the timer until an unlock starts it again.
void TestMainWindow::autoLockTimer()
{
    QFETCH(QString, cause);
    QSettings().clear();
    MainWindow window;
    auto* timer = window.findChild<QTimer*>("lockTimer");
    // Counting from the start, whether or not the window is active.
    QVERIFY(timer->isActive());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    QVERIFY(timer->isActive());

    if (cause == QLatin1String("timer")) {
        // The focused window is left alone: the count runs out (shortened
        // here) and the wallet locks.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Restarting the timer with 50 ms cuts the wait so that the lock falls due within the QTRY
        // wait.
        timer->start(50);
        QTRY_VERIFY(window.isLocked());
    } else {
        // invokeMethod calls the IdleLock object's sessionLocked slot by name and returns true
        // only when the slot exists.
        QVERIFY(QMetaObject::invokeMethod(window.findChild<IdleLock*>(), "sessionLocked"));
        QVERIFY(window.isLocked());
    }
    QVERIFY(child<QLabel>(window, "labelLocked")->text().contains("locked automatically"));
    QVERIFY(!timer->isActive());

    // Unlocking counts again.
    ModalDriver driver;
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY(driver.allAnswered());
    QVERIFY(timer->isActive());
}

// With no stored settings the interval is 10 minutes, 600000 ms. Setting the spin box to 1 gives
// 60000 ms as soon as Preferences closes, even though the dialog is rejected. Minimising locks
// only once General/lockwhenminimised is true.
void TestMainWindow::lockSettingsApplyAtOnce()
{
    QSettings().clear();
    MainWindow window;
    window.show();
    auto* timer = window.findChild<QTimer*>("lockTimer");
    QCOMPARE(timer->interval(), 10 * 60000);
    // A new interval counts from the moment Preferences closes.
    ModalDriver driver;
    driver.expect("Prefs", [](QWidget* prefs) {
        prefs->findChild<QSpinBox*>("spinBox")->setValue(1);
        static_cast<QDialog*>(prefs)->reject();
    });
    window.findChild<QAction*>("actionPreferences")->trigger();
    QVERIFY(driver.allAnswered());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    // Minimising locks only when the user chose it.
    window.showMinimized();
    QVERIFY(!window.isLocked());
    window.showNormal();
    QSettings().setValue("General/lockwhenminimised", true);
    window.showMinimized();
    QVERIFY(window.isLocked());
    QSettings().clear();
}

// Starting the lock timer with 0 inside the password dialog makes the lock fall due while the
// change of password is running. The test expects the change to finish first: the success message
// comes, then the lock. After locking again and reopening the store, every enciphered row must
// open with the new password, and there must be at least one such row.
void TestMainWindow::lockWaitsForAWriteUnderWay()
{
    // The lock falls due while the wallet is being re-enciphered: that one
    // transaction ends first, whole, and the lock follows.
    MainWindow window;
    window.show();
    ModalDriver driver;
    driver.expect("KVChangePassword", [&window](QWidget* dialog) {
        window.findChild<QTimer*>("lockTimer")->start(0);
        ModalDriver::setText(dialog, "lineEditOldPass", Password);
        ModalDriver::setText(dialog, "lineEditNewPass", "new one");
        ModalDriver::setText(dialog, "lineEditConfirmPass", "new one");
        ModalDriver::click(dialog, "pushButtonChangePass");
    });
    driver.expectMessage();
    window.findChild<QAction*>("actionChange_password")->trigger();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QVERIFY(window.isLocked());
    QCOMPARE(driver.seen().last().title, QStringLiteral("Password was changed"));
    // Nothing was closed unsaved, so unlocking says nothing of it.
    driver.expectPassword("new one");
    child<QPushButton>(window, "unlockButton")->click();
    // An empty status message after unlocking shows that nothing was reported as closed unsaved.
    QCOMPARE(window.statusBar()->currentMessage(), QString());
    window.lockWindow();
    QVERIFY(openWalletDatabase());
    const CipherRows rows = cipherRowsOpenedBy("new one");
    QVERIFY(rows.total > 0);
    QCOMPARE(rows.opened, rows.total);
}

// With General/stayontop stored as true, the pin starts checked. Each trigger flips the window's
// stay-on-top flag and the stored value. While a dialog is open the flag is off, and it returns
// when the dialog closes. The blocks end each window's life, so the second window reads only what
// the first one stored.
void TestMainWindow::pinToggleAndPersistence()
{
    QSettings().setValue("General/stayontop", true);
    {
        MainWindow window;
        auto* pin = window.findChild<QAction*>("pinAction");
        QVERIFY(pin->isChecked());
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        pin->trigger();
        // Unpinned is normal stacking: neither above nor below all others.
        QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnBottomHint));
        QCOMPARE(QSettings().value("General/stayontop").toBool(), false);
        pin->trigger();
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(QSettings().value("General/stayontop").toBool(), true);

        // A dialog lifts the pin for its lifetime.
        ModalDriver driver;
        bool liftedDuringDialog = false;
        driver.expect("SyncDialog", [&](QWidget* dialog) {
            liftedDuringDialog = !(window.windowFlags() & Qt::WindowStaysOnTopHint);
            static_cast<QDialog*>(dialog)->reject();
        });
        window.findChild<QAction*>("actionSync")->trigger();
        QVERIFY(liftedDuringDialog);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        window.close();
    }
    {
        MainWindow restarted;
        QVERIFY(restarted.findChild<QAction*>("pinAction")->isChecked());
    }
    QSettings().clear();
}

// After a change of password the window is locked. The old password is refused with a message, and
// the new one unlocks, showing the root's five rows.
void TestMainWindow::changePasswordLocks()
{
    MainWindow window;
    window.show();
    ModalDriver driver;
    driver.expect("KVChangePassword", [](QWidget* dialog) {
        ModalDriver::setText(dialog, "lineEditOldPass", Password);
        ModalDriver::setText(dialog, "lineEditNewPass", "new one");
        ModalDriver::setText(dialog, "lineEditConfirmPass", "new one");
        ModalDriver::click(dialog, "pushButtonChangePass");
    });
    driver.expectMessage();
    window.findChild<QAction*>("actionChange_password")->trigger();
    QVERIFY(driver.allAnswered());
    QVERIFY(window.isLocked());
    QCOMPARE(driver.seen().last().title, QStringLiteral("Password was changed"));
    QCOMPARE(driver.seen().last().text,
             QStringLiteral("The application is now locked. Unlock it with your new password."));
    driver.expectPassword(Password);
    driver.expectMessage();
    driver.expectPassword("new one");
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY(driver.allAnswered());
    QVERIFY(!window.isLocked());
    QCOMPARE(listTexts(window).size(), 5);
}

// The wallet is made in the sealed format, then a property row is changed outside the program,
// which makes it open read-only. The protection bar says so and offers no upgrade. Copy still
// works on a chosen field, while every button and action that would write stays off.
void TestMainWindow::readOnlyWalletIsOnlyReadAndCopied()
{
    freshWallet();
    WalletDatabase* db = WalletDatabase::instance();
    db->initialiseWallet(Password, WalletProtection::Format::Sealed);
    const QString card =
        db->listChildren(db->listChildren(RootItemId).first().itemId).first().itemId;
    db->close();
    runOnWalletFile("UPDATE kelvaron_properties SET lang='xx'");
    QVERIFY(openWalletDatabase());
    QVERIFY(WalletDatabase::instance()->checkPassword(Password));
    QVERIFY(WalletDatabase::instance()->isReadOnly());
    MainWindow window;
    window.show();
    QVERIFY(child<QFrame>(window, "protectionBar")->isVisible());
    QVERIFY(child<QLabel>(window, "labelProtection")->text().contains("read-only"));
    QVERIFY(!child<QPushButton>(window, "pushButtonUpgrade")->isVisible());
    QVERIFY(window.selectTreeItem(card));
    selectListRow(window, 0);
    QVERIFY(enabled(window, "copyButton"));
    for (const char* button : {"addButton", "addButtonFolder", "deleteButton", "editButton"})
        QVERIFY2(!enabled(window, button), button);
    for (const char* action : {"actionNewField", "actionEdit", "actionDelete", "actionMoveTo",
                               "actionChange_password", "actionLabels", "actionImportOther"})
        QVERIFY2(!window.findChild<QAction*>(action)->isEnabled(), action);
    window.close();
}

// The bar is shown only for a wallet in the original format; a wallet made with Argon2id shows
// none.
void TestMainWindow::upgradeBarForTheOriginalFormat_data()
{
    QTest::addColumn<bool>("strong");
    QTest::newRow("original protection") << false;
    QTest::newRow("strong protection") << true;
}

// Upgrade opens Change password with strong protection ticked, and cancelling leaves the bar.
// Locking hides the bar and unlocking shows it again. Dismissing it stores this wallet's id under
// General/upgradedismissed, so a second window does not show it either.
void TestMainWindow::upgradeBarForTheOriginalFormat()
{
    QFETCH(bool, strong);
    QSettings().remove("General/upgradedismissed");
    if (strong) {
        freshWallet();
        WalletDatabase::instance()->initialiseWallet(Password, WalletProtection::Format::Argon2id);
    }
    MainWindow window;
    window.show();
    auto* bar = child<QFrame>(window, "protectionBar");
    QCOMPARE(bar->isVisible(), !strong);
    if (strong)
        return;
    QVERIFY(child<QLabel>(window, "labelProtection")->text().contains("guessed quickly"));

    // Upgrade... opens Change password with strong protection ticked.
    ModalDriver driver;
    bool ticked = false;
    driver.expect("KVChangePassword", [&ticked](QWidget* dialog) {
        ticked = dialog->findChild<QCheckBox*>("checkBoxStrong")->isChecked();
        ModalDriver::click(dialog, "pushButtonCancel");
    });
    child<QPushButton>(window, "pushButtonUpgrade")->click();
    QVERIFY(driver.allAnswered());
    QVERIFY(ticked);
    QVERIFY(bar->isVisible());

    // Locked, the bar goes with the wallet; dismissed, it stays away for
    // this wallet, also after the next start.
    window.lockWindow();
    QVERIFY(!bar->isVisible());
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY(bar->isVisible());
    child<QToolButton>(window, "toolButtonDismiss")->click();
    QVERIFY(!bar->isVisible());
    MainWindow next;
    next.show();
    QVERIFY(!child<QFrame>(next, "protectionBar")->isVisible());
    QCOMPARE(QSettings().value("General/upgradedismissed").toStringList(),
             QStringList(WalletDatabase::instance()->walletId()));
    QSettings().remove("General/upgradedismissed");
}

// With no backup folder set, Backup asks a question whose title is "Backup folder is not set yet",
// answered here with No. A folder that does not exist is treated the same way by Restore, making
// two questions in all.
void TestMainWindow::backupAsksForAFolderFirst()
{
    QSettings().remove("backup/backup_path");
    MainWindow window;
    ModalDriver driver;
    driver.expectMessage(false);
    window.findChild<QAction*>("actionBackup")->trigger();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.seenTitles(), QStringList("Backup folder is not set yet"));

    // A folder that has vanished counts as none.
    QSettings().setValue("backup/backup_path", "/nonexistent/backups");
    driver.expectMessage(false);
    window.findChild<QAction*>("actionRestore")->trigger();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.seen().size(), 2);
    QSettings().clear();
}

// A backup into a set folder reports the folder's path and writes exactly one file matching
// "kvrb-*-manual.zip".
void TestMainWindow::backupWritesAnArchive()
{
    QTemporaryDir folder;
    QSettings().setValue("backup/backup_path", folder.path());
    MainWindow window;
    ModalDriver driver;
    driver.expectMessage();
    window.findChild<QAction*>("actionBackup")->trigger();
    QCOMPARE(driver.seen().last().title, QStringLiteral("Backup file successfully created"));
    QCOMPARE(driver.seen().last().text,
             "The backup was successfully saved in your backup folder '" + folder.path() + "'");
    QCOMPARE(QDir(folder.path()).entryList({"kvrb-*-manual.zip"}).size(), 1);
    QSettings().clear();
}

// The current wallet file is moved aside so that a second wallet under another password can be
// made and backed up; the archive is moved out of the backup folder and the first file is put
// back. Restoring it through the window takes a file choice, a Yes, a refusal of the old password,
// and then the other password. The restore leaves one "kvrb-*-restore.zip" in the backup folder.
void TestMainWindow::importRestoresLocksAndUnlocks()
{
    QTemporaryDir folder;
    QSettings().setValue("backup/backup_path", folder.path());
    // A backup of another wallet, made under another password.
    WalletDatabase::instance()->close();
    QFile::rename(WalletDatabase::databaseFilePath(), WalletDatabase::databaseFilePath() + ".mine");
    openWalletDatabase();
    WalletDatabase::instance()->initialiseWallet("other password");
    WalletDatabase::instance()->addItem({}, RootItemId, "From the backup", "key", false);
    QVERIFY(!makeBackupArchive(BackupManual).isEmpty());
    // The backup folder is new and holds only this archive, so the first match is the one just
    // made.
    const QString archive = folder.filePath(QDir(folder.path()).entryList({"kvrb-*"}).first());
    const QString moved = QDir::tempPath() + "/kelvaron-import-test.zip";
    QFile::remove(moved);
    // Moving the archive out leaves the backup folder empty, so the later count of restore
    // archives finds only the one the restore made.
    QVERIFY(QFile::rename(archive, moved));
    WalletDatabase::instance()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
    QFile::rename(WalletDatabase::databaseFilePath() + ".mine", WalletDatabase::databaseFilePath());
    openWalletDatabase();
    QVERIFY(WalletDatabase::instance()->checkPassword(Password));

    MainWindow window;
    window.show();
    ModalDriver driver;
    driver.expect("QFileDialog", [moved](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        files->selectFile(moved);
        static_cast<QDialog*>(files)->accept();
    });
    driver.expectMessage(true);      // yes, replace the wallet
    driver.expectPassword(Password); // the old password no longer opens it
    driver.expectMessage();
    driver.expectPassword("other password");
    window.findChild<QAction*>("actionImport")->trigger();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QVERIFY(!window.isLocked());
    QVERIFY(listTexts(window).contains("From the backup"));
    QCOMPARE(QDir(folder.path()).entryList({"kvrb-*-restore.zip"}).size(), 1);
    QFile::remove(moved);
    QSettings().clear();
}

// A file named notes.zip that holds text is refused with "Restore failed" and a reason naming the
// file. The window stays unlocked and the wallet still opens with the same password.
void TestMainWindow::failedImportIsReported()
{
    QTemporaryDir folder;
    QSettings().setValue("backup/backup_path", folder.path());
    const QString notZip = writeTextFile(folder.filePath("notes.zip"));
    MainWindow window;
    ModalDriver driver;
    driver.expect("QFileDialog", [notZip](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        files->selectFile(notZip);
        static_cast<QDialog*>(files)->accept();
    });
    driver.expectMessage();
    QCOMPARE(window.findChild<QAction*>("actionImport")->text(),
             QStringLiteral("&Restore from archive..."));
    window.findChild<QAction*>("actionImport")->trigger();
    QVERIFY(driver.allAnswered());
    // What is wrong with the file, not a plea to contact anyone.
    QCOMPARE(driver.seen().last().title, QStringLiteral("Restore failed"));
    QCOMPARE(
        driver.seen().last().text,
        QStringLiteral("The wallet was not replaced: it is not a zip archive, or the archive is "
                       "damaged."));
    QVERIFY(!window.isLocked());
    QVERIFY(WalletDatabase::instance()->checkPassword(Password));
    QSettings().clear();
}

// Row 2 of the card is the PIN, and with its label column current, Ctrl+C still copies the value
// "1234". The status bar says the clipboard clears in 10 s, and a lock clears it at once.
void TestMainWindow::copyKeyCopiesTheSecretValue()
{
    MainWindow window;
    window.show();
    QVERIFY(window.selectTreeItem(m_wallet.card));
    // The label column is current: the value is copied all the same.
    list(window)->setCurrentItem(list(window)->topLevelItem(2), 0);
    list(window)->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(list(window), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint"));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Copied; the clipboard clears in 10 s"));
    window.findChild<QAction*>("actionLock")->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

// Three fields are added to Inner; the password and the secret answer are masked, the user name is
// not.
void TestMainWindow::secretsMaskedUntilShown()
{
    WalletDatabase* db = WalletDatabase::instance();
    QVERIFY(db->saveField("PASS", "a long password of many letters", m_wallet.inner, {}));
    QVERIFY(db->saveField("SANS", "Rex", m_wallet.inner, {}));
    QVERIFY(db->saveField("USER", "jane", m_wallet.inner, {}));
    // Eight U+25CF dots stand for any secret, whether it has 3 characters or over 30.
    const QString dots(8, QChar(0x25CF));
    const QStringList masked = {"Password=" + dots, "Secret answer=" + dots, "User name=jane"};
    const QStringList shown = {"Password=a long password of many letters", "Secret answer=Rex",
                               "User name=jane"};
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* eye = window.findChild<QAction*>("actionShowSecrets");
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    // The same run of dots whatever the secret's length.
    QCOMPARE(listTexts(window), masked);

    // Ctrl+H shows this item's secrets, and again hides them.
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(eye->isChecked());
    QCOMPARE(listTexts(window), shown);
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(listTexts(window), masked);

    // Once shown, secrets stay shown from item to item until turned off.
    eye->trigger();
    QCOMPARE(listTexts(window), shown);
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QVERIFY(eye->isChecked());
    QCOMPARE(listTexts(window).last(), QStringLiteral("PIN code=1234"));
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    QCOMPARE(listTexts(window), shown);
    eye->trigger();
    QCOMPARE(listTexts(window), masked);

    // A folder has no secrets to show; a lock masks them again.
    QVERIFY(window.selectTreeItem(m_wallet.banking));
    QVERIFY(!eye->isEnabled());
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    eye->trigger();
    window.findChild<QAction*>("actionLock")->trigger();
    QVERIFY(!eye->isChecked());
    ModalDriver driver;
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QCOMPARE(current(window), m_wallet.inner);
    QCOMPARE(listTexts(window), masked);
}

// Three TOTP-type fields are added: a time-based key, a counter-based key, and a text that is no
// key. The OtpRows object runs while an item with such fields is shown, and refresh takes a time
// in seconds.
void TestMainWindow::oneTimePasswordsShowLiveCodes()
{
    // RFC 6238's SHA-1 key, 8 digits, and RFC 4226's counter-based one.
    const QString totp =
        QStringLiteral("otpauth://totp/RFC:6238?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&digits=8");
    const QString hotp =
        QStringLiteral("otpauth://hotp/RFC:4226?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&counter=0");
    WalletDatabase* db = WalletDatabase::instance();
    QVERIFY(db->saveField("TOTP", totp, m_wallet.inner, {}));
    QVERIFY(db->saveField("TOTP", hotp, m_wallet.inner, {}));
    QVERIFY(db->saveField("TOTP", "(pasted by mistake)", m_wallet.inner, {}));
    MainWindow window;
    window.show();
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    auto* rows = window.findChild<OtpRows*>();
    QVERIFY(rows->isRunning());
    // The code and its countdown, never the key; each field its own.
    rows->refresh(59);
    QCOMPARE(listTexts(window),
             QStringList({"One-time password=9428 7082 · 1 s", "One-time password=Next code",
                          "One-time password=(not a usable key)"}));
    // The countdowns agree with a 30-second step: 59 is 1 s before 60, and 20000000000 leaves a
    // remainder of 20 after dividing by 30, so 10 s remain.
    rows->refresh(20000000000);
    QCOMPARE(listTexts(window).first(), QStringLiteral("One-time password=6535 3130 · 10 s"));
    // Show secrets adds the key after the code.
    window.findChild<QAction*>("actionShowSecrets")->trigger();
    QVERIFY(listTexts(window).first().endsWith(totp));
    window.findChild<QAction*>("actionShowSecrets")->trigger();

    // Copy takes the code of the second it is pressed in, and says how long
    // it stays valid.
    QString problem;
    // The key is parsed here to compute the expected code. Reading the time just before and just
    // after the click allows the copy to fall on either side of a second boundary.
    const OtpKey key = OtpKey::parse(totp, &problem);
    selectListRow(window, 0);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    child<QPushButton>(window, "copyButton")->click();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(QStringList({OneTimePassword::atTime(key, before), OneTimePassword::atTime(key, after)})
                .contains(QGuiApplication::clipboard()->text()));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"),
             QByteArray("secret"));
    QVERIFY(window.statusBar()->currentMessage().startsWith("Code copied: valid for"));

    // A counter-based code is used once: its counter moves on with the copy.
    for (const char* code : {"755224", "287082", "359152"}) {
        selectListRow(window, 1);
        child<QPushButton>(window, "copyButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(code));
    }
    const QList<FieldRecord> fields = db->listFields(m_wallet.inner);
    QCOMPARE(OtpKey::parse(fields.at(1).value, &problem).counter(), quint64(3));

    // A key that is no key copies nothing and says why.
    QGuiApplication::clipboard()->clear();
    selectListRow(window, 2);
    child<QPushButton>(window, "copyButton")->click();
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("This field holds no usable one-time password key."));

    // A value that does not decipher says so; the list never stops.
    runOnWalletFile("UPDATE kelvaron_fields SET value=x'00' WHERE type='TOTP'");
    QVERIFY(window.selectTreeItem(m_wallet.banking));
    QVERIFY(!rows->isRunning());
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    QCOMPARE(listTexts(window).first(), QStringLiteral("One-time password=(unreadable)"));

    // Nothing runs while locked.
    window.lockWindow();
    QVERIFY(!rows->isRunning());
}

void TestMainWindow::deleteQuestionsDefaultToNo_data()
{
    QTest::addColumn<bool>("field");
    QTest::newRow("an item") << false;
    QTest::newRow("a field") << true;
}

// Row 2 of the card is its PIN field and row 1 of Banking is the card item, since Deep comes
// first. Return in the question takes its default, which must leave everything in place, and its
// picture must be the question icon. Yes then deletes one row and clears the field's time from the
// status bar.
void TestMainWindow::deleteQuestionsDefaultToNo()
{
    QFETCH(bool, field);
    MainWindow window;
    QVERIFY(window.selectTreeItem(field ? m_wallet.card : m_wallet.banking));
    selectListRow(window, field ? 2 : 1); // PIN code, or the card item
    if (field)                            // the field's time is shown while it is chosen
        QVERIFY(!window.statusBar()->currentMessage().isEmpty());
    const QStringList before = listTexts(window);

    // Enter answers the question with its default, which must be No; the
    // picture is the question, not the stop hand kept for errors.
    ModalDriver driver;
    QString picture;
    driver.expect("KVCustomMessage", [&picture](QWidget* box) {
        picture = box->findChild<QGraphicsView*>("graphicsView")->property("picture").toString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    child<QPushButton>(window, "deleteButton")->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(picture, QStringLiteral(":/toolbar_icons/icons/question.png"));
    QCOMPARE(driver.seen().last().title,
             field ? QStringLiteral("PIN code") : QStringLiteral("Credit card sample"));
    QCOMPARE(listTexts(window), before);
    QCOMPARE(WalletDatabase::instance()->listFields(m_wallet.card).size(), 3);

    // Yes deletes; no time of the deleted field stays behind.
    driver.expectMessage(true);
    child<QPushButton>(window, "deleteButton")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(listTexts(window).size(), before.size() - 1);
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

void TestMainWindow::placeIsKeptAcrossRefreshAndUnlock()
{
    MainWindow window;
    window.show();
    // Finds a tree row by id anew each time, because rebuilding the tree replaces its items, so
    // pointers held from before would not point to the new rows.
    const auto row = [&window](const QString& id) {
        for (QTreeWidgetItemIterator it(tree(window)); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == id)
                return *it;
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    row(m_wallet.banking)->setExpanded(true);
    row(m_wallet.deep)->setExpanded(true);
    QVERIFY(window.selectTreeItem(m_wallet.inner));
    // After each rebuild, Inner must be current with Banking and Deep still open and Empty still
    // closed.
    const auto checkPlace = [&] {
        QCOMPARE(current(window), m_wallet.inner);
        QVERIFY(row(m_wallet.banking)->isExpanded());
        QVERIFY(row(m_wallet.deep)->isExpanded());
        QVERIFY(!row(m_wallet.empty)->isExpanded());
    };

    // A change rebuilds the tree: a field added to the item.
    ModalDriver driver;
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        auto* combo = editor->findChild<QComboBox*>("comboBox");
        combo->setCurrentIndex(combo->findData("USER"));
        editor->findChild<QLineEdit*>("lineEditValue")->setText("jane");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    child<QPushButton>(window, "addButton")->click();
    QVERIFY(driver.allAnswered());
    checkPlace();

    window.findChild<QAction*>("actionLock")->trigger();
    // While locked the tree holds no items, so the place restored after unlocking comes from what
    // the window kept rather than from surviving rows.
    QCOMPARE(tree(window)->topLevelItemCount(), 0);
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY(driver.allAnswered());
    checkPlace();
}

void TestMainWindow::addressShownWhenNoBrowserOpens_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("address");
    QTest::newRow("Website") << "actionWebsite" << QString();
    QTest::newRow("Send feedback") << "actionSend_feedback"
                                   << "/feedback";
}

// Without a browser the window shows the address in a message. It is the KELVARON_WEBSITE macro
// followed by the row's suffix, which is empty for Website and "/feedback" for feedback.
void TestMainWindow::addressShownWhenNoBrowserOpens()
{
    QFETCH(QString, action);
    QFETCH(QString, address);
    // The offscreen platform opens no browser.
    MainWindow window;
    ModalDriver driver;
    driver.expectMessage();
    window.findChild<QAction*>(action)->trigger();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.seen().last().text, QStringLiteral("Open this address in your web browser:\n") +
                                            QStringLiteral(KELVARON_WEBSITE) + address);
}

// The same key can mean different commands depending on what is shown: Ctrl+N is a new item at the
// root but a new field on the card.
void TestMainWindow::shortcutsTriggerTheirCommands_data()
{
    // What is shown: "root", "folder" (Banking) or "field" (the card, a row
    // chosen). What follows: a command that triggers, or what Ctrl+F and
    // Ctrl+C do in the list.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("action");
    const QList<QStringList> rows = {{"Ctrl+F", "root", "search box"},
                                     {"Ctrl+L", "root", "actionLock"},
                                     {"Ctrl+C", "field", "clipboard"},
                                     {"Del", "field", "actionDelete"},
                                     {"F2", "field", "actionEdit"},
                                     {"Backspace", "folder", "actionUp"},
                                     {"Alt+Up", "folder", "actionUp"},
                                     {"Ctrl+N", "root", "actionNewItem"},
                                     {"Ctrl+Shift+N", "root", "actionNewFolder"},
                                     {"Ctrl+N", "field", "actionNewField"},
                                     {"Ctrl+B", "field", "actionCopyUserName"},
                                     {"Ctrl+Shift+C", "field", "actionCopyPassword"},
                                     {"Ctrl+Shift+U", "field", "actionOpenAddress"},
                                     {"Ctrl+Q", "root", "actionQuit"},
                                     {"Ctrl+H", "field", "actionShowSecrets"}};
    for (const QStringList& row : rows)
        QTest::newRow(qPrintable(row[0])) << row[0] << row[1] << row[2];
}

// The window must be active for shortcuts to fire. The list has the keyboard, and with a field
// shown row 1, the card number, is chosen, which is the value Ctrl+C must copy.
void TestMainWindow::shortcutsTriggerTheirCommands()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, action);
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (shown != "root")
        QVERIFY(window.selectTreeItem(shown == "folder" ? m_wallet.banking : m_wallet.card));
    list(window)->setFocus();
    if (shown == "field")
        selectListRow(window, 1);
    // Whatever the command opens is answered by closing it.
    ModalDriver driver;
    QApplication::clipboard()->clear();
    QAction* command = window.findChild<QAction*>(action);
    // For names that are no action, such as "search box" and "clipboard", the spy watches a
    // throwaway action so it always has an object; those rows never read its count.
    QSignalSpy triggered(command ? command : new QAction(&window), &QAction::triggered);
    // A real quit would end every later event loop of the test process.
    if (action == "actionQuit")
        command->disconnect(&window);
    // The keys go to whatever has focus, the list, so that shortcuts bound to a widget's context
    // match as they would for a user.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
    if (action == "search box") {
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("searchBox"));
    } else if (action == "clipboard") {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1234 5678 9012 3456"));
    } else {
        QCOMPARE(triggered.count(), 1);
        // Shortcuts are named in the commands' tooltips.
        QVERIFY2(
            command->toolTip().contains(command->shortcut().toString(QKeySequence::NativeText)),
            qPrintable(command->toolTip()));
    }
    if (action == "actionUp")
        QCOMPARE(current(window), RootItemId);
}

// F2 and Delete act on what the focused view shows. In the list they act on the chosen field and
// open the field editor; in the tree they act on the current item, editing it under its own name
// and, after Yes, deleting it and moving to its parent Banking. With the root current in the tree,
// Delete is off.
void TestMainWindow::commandsFollowTheFocusedView()
{
    MainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.selectTreeItem(m_wallet.card));
    auto* edit = window.findChild<QAction*>("actionEdit");
    auto* remove = window.findChild<QAction*>("actionDelete");
    // With a field row chosen in the list, the commands act on the field.
    list(window)->setFocus();
    selectListRow(window, 1);
    ModalDriver driver;
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    QTest::keyClick(list(window), Qt::Key_F2);
    QVERIFY(driver.allAnswered());
    // On the tree, F2 edits the item itself and Delete deletes it.
    // The window is active again once the editor has closed.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    tree(window)->setFocus();
    QVERIFY(edit->isEnabled());
    QVERIFY(remove->isEnabled());
    QString renamedTo;
    driver.expect("EditItemFolder", [&renamedTo](QWidget* editor) {
        renamedTo = editor->findChild<QLineEdit*>("lineEdit")->text();
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    QTest::keyClick(tree(window), Qt::Key_F2);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(renamedTo, QStringLiteral("Credit card sample"));
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    tree(window)->setFocus();
    driver.expectMessage(true);
    QTest::keyClick(tree(window), Qt::Key_Delete);
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.seen().last().title, QStringLiteral("Credit card sample"));
    QVERIFY(!WalletDatabase::instance()->isLiveItem(m_wallet.card));
    QCOMPARE(current(window), m_wallet.banking);
    // The root is neither edited nor deleted.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.selectTreeItem(RootItemId));
    tree(window)->setFocus();
    QVERIFY(tree(window)->hasFocus());
    QVERIFY(!remove->isEnabled());
}

// The picker lists only folders, below the root's display name. Moving the card to the root keeps
// it current. For Banking itself, Banking and its subfolder Deep are not offered, and pressing
// Move with no choice changes nothing and asks nothing.
void TestMainWindow::moveToMovesOrSaysWhy()
{
    MainWindow window;
    // The sample card moves from Banking to the root through the picker.
    QVERIFY(window.selectTreeItem(m_wallet.card));
    ModalDriver driver;
    QStringList offered;
    driver.expect("MoveToDialog", [&offered](QWidget* dialog) {
        auto* folders = dialog->findChild<QTreeWidget*>("treeFolders");
        for (QTreeWidgetItemIterator it(folders); *it; ++it)
            offered.append((*it)->text(0));
        folders->setCurrentItem(folders->topLevelItem(0));
        ModalDriver::click(dialog, "pushButtonMove");
    });
    window.findChild<QAction*>("actionMoveTo")->trigger();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(offered, QStringList({"Kelvaron", "Banking", "Deep", "Empty"}));
    QCOMPARE(WalletDatabase::instance()->getParentId(m_wallet.card), RootItemId);
    QCOMPARE(current(window), m_wallet.card);

    // A folder is never offered a place inside itself; where it is already,
    // nothing is written and nothing asked.
    QVERIFY(window.selectTreeItem(m_wallet.banking));
    driver.expect("MoveToDialog", [&offered](QWidget* dialog) {
        auto* folders = dialog->findChild<QTreeWidget*>("treeFolders");
        offered.clear();
        for (QTreeWidgetItemIterator it(folders); *it; ++it)
            offered.append((*it)->text(0));
        ModalDriver::click(dialog, "pushButtonMove");
    });
    window.findChild<QAction*>("actionMoveTo")->trigger();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(offered, QStringList({"Kelvaron", "Empty"}));
    QCOMPARE(WalletDatabase::instance()->getParentId(m_wallet.banking), RootItemId);
}

// A zero-delay timer runs once the menu's own event loop has started. It records the enabled
// actions and closes the menu so the emit returns. With a field row chosen, the list's menu must
// hold exactly these actions in this order; on the tree, Edit and Delete are on as well.
void TestMainWindow::contextMenuIsTheEditMenu()
{
    MainWindow window;
    window.show();
    QVERIFY(window.selectTreeItem(m_wallet.card));
    selectListRow(window, 0);
    QStringList enabled;
    QTimer::singleShot(0, [&enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->isEnabled() && !action->isSeparator())
                enabled.append(action->objectName());
        menu->close();
    });
    emit list(window)->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(enabled,
             QStringList({"actionNewField", "actionEdit", "actionDelete", "actionCopyValue",
                          "actionCopyUserName", "actionCopyPassword", "actionOpenAddress",
                          "actionShowSecrets", "actionMoveTo", "actionUp"}));
    // On the tree, Edit and Delete act on its node, the item itself.
    QStringList onTree;
    QTimer::singleShot(0, [&onTree] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->isEnabled() && !action->isSeparator())
                onTree.append(action->objectName());
        menu->close();
    });
    emit tree(window)->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(onTree.contains("actionEdit"));
    QVERIFY(onTree.contains("actionDelete"));
}

namespace {

// Matches on ItemTreeWidget::IdRole and returns null when no row carries the id.
QTreeWidgetItem* rowOf(QTreeWidget* view, const QString& id)
{
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if ((*it)->data(0, ItemTreeWidget::IdRole).toString() == id)
            return *it;
    return nullptr;
}

// What the view itself puts into a drag of row (which becomes current).
std::unique_ptr<QMimeData> dragOf(QTreeWidget* view, QTreeWidgetItem* row)
{
    // The model's mimeData returns a new object owned by the caller, hence the unique_ptr. It
    // comes back null for a row the model will not drag, such as the root.
    view->setCurrentItem(row);
    return std::unique_ptr<QMimeData>(view->model()->mimeData({view->currentIndex()}));
}

} // namespace

// A mouse click at the centre of the card's row, just after an unlock, must make the card current
// and turn on Move to and Up at once.
void TestMainWindow::clickOnTheTreeEnablesItsCommands()
{
    // Right after unlock, a folder opened in the tree and an item clicked
    // there: Move to... and Up a level act on it at once.
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.lockWindow();
    ModalDriver driver;
    driver.expectPassword(Password);
    child<QPushButton>(window, "unlockButton")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(current(window), RootItemId);
    // The tree's only top-level item is the root, whose first child is Banking.
    QTreeWidgetItem* banking = tree(window)->topLevelItem(0)->child(0);
    banking->setExpanded(true);
    QTreeWidgetItem* card = nullptr;
    for (int i = 0; i < banking->childCount(); ++i)
        if (banking->child(i)->data(0, Qt::UserRole).toString() == m_wallet.card)
            card = banking->child(i);
    QVERIFY(card);
    const QRect place = tree(window)->visualItemRect(card);
    QTest::mouseClick(tree(window)->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(current(window), m_wallet.card);
    QVERIFY(window.findChild<QAction*>("actionMoveTo")->isEnabled());
    QVERIFY(window.findChild<QAction*>("actionUp")->isEnabled());
}

void TestMainWindow::dropOntoAFolderMovesWhatWasDragged()
{
    MainWindow window;
    auto* tree = window.findChild<ItemTreeWidget*>("treeWidget");
    auto* rows = window.findChild<ItemTreeWidget*>("listWidget");
    // "Read me" dragged from the list onto the folder Empty in the tree.
    std::unique_ptr<QMimeData> drag = dragOf(rows, rowOf(rows, m_wallet.readMe));
    QVERIFY(drag && drag->hasFormat(ItemTreeWidget::MimeType));
    const int nodes = tree->topLevelItem(0)->childCount();
    // dropMimeData returns false, so the view adds no row of its own, yet the store moves the
    // item; QTRY waits because the move is seen only later. The root then has one child fewer, and
    // the tree places Read me under Empty.
    QVERIFY(!tree->dropMimeData(rowOf(tree, m_wallet.empty), 0, drag.get(), Qt::MoveAction));
    QTRY_COMPARE(WalletDatabase::instance()->getParentId(m_wallet.readMe), m_wallet.empty);
    // The view inserted nothing of its own: it shows the store's tree.
    QCOMPARE(tree->topLevelItem(0)->childCount(), nodes - 1);
    QCOMPARE(rowOf(tree, m_wallet.readMe)->parent(), rowOf(tree, m_wallet.empty));

    // A folder dropped into a folder of its own says why it does not move.
    ModalDriver driver;
    driver.expectMessage();
    // Dropping Banking onto its own subfolder Deep brings the message "Not moved" and leaves
    // Banking under the root.
    drag = dragOf(tree, rowOf(tree, m_wallet.banking));
    tree->dropMimeData(rowOf(tree, m_wallet.deep), 0, drag.get(), Qt::MoveAction);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.seenTitles(), QStringList("Not moved"));
    QCOMPARE(WalletDatabase::instance()->getParentId(m_wallet.banking), RootItemId);
    // The root is never dragged; a field row neither.
    QVERIFY(!dragOf(tree, tree->topLevelItem(0)));
    QVERIFY(window.selectTreeItem(m_wallet.card));
    QVERIFY(!rows->dragEnabled());
}

// With General/showintray set, the icon shows only where a system tray exists. Where there is
// none, closing closes the window. Where there is one, closing hides the window instead of closing
// it and records that the notice was shown.
void TestMainWindow::trayOnlyWhereThereIsOne()
{
    QSettings().setValue("General/showintray", true);
    {
        MainWindow window;
        window.show();
        QCOMPARE(window.isTrayIconVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        // Without a tray icon, closing closes, as it always did.
        if (!window.isTrayIconVisible()) {
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
        } else {
            QVERIFY(!window.close());
            QVERIFY(!window.isVisible());
            QVERIFY(QSettings().value("General/traynoticeshown").toBool());
        }
    }
    QSettings().remove("General/showintray");
    MainWindow window;
    QVERIFY(!window.isTrayIconVisible());
}

// The window starts with the form about 633 by 320 pixels, and resizing below that stops at
// exactly 633 by 320. Growing by 300 by 200 widens and heightens both the tree and the list, while
// the copy button stays 31 by 32. The size and the splitter position come back in the next window.
void TestMainWindow::windowGrowsAndComesBack()
{
    QSettings().remove("General/geometry");
    QSettings().remove("General/splitter");
    // Without the protection bar, which adds its own height above the form.
    QSettings().setValue("General/upgradedismissed",
                         QStringList(WalletDatabase::instance()->walletId()));
    QSize grown;
    int treeWidth = 0;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The form's size is about where it starts, and exactly the smallest.
        QVERIFY(window.centralWidget()->width() >= 633 && window.centralWidget()->width() < 640);
        QVERIFY(window.centralWidget()->height() >= 320 && window.centralWidget()->height() < 330);
        const QSize start = window.size();
        window.resize(300, 200);
        QTRY_COMPARE(window.centralWidget()->size(), QSize(633, 320));
        QTreeWidget* tree = window.findChild<QTreeWidget*>("treeWidget");
        const QSize treeBefore = tree->size();
        const QSize listBefore = list(window)->size();
        grown = start + QSize(300, 200);
        window.resize(grown);
        QTRY_VERIFY(tree->height() > treeBefore.height());
        QVERIFY(tree->width() > treeBefore.width());
        QVERIFY(list(window)->width() > listBefore.width());
        QVERIFY(list(window)->height() > listBefore.height());
        // The buttons keep their size at the panel's edge.
        QCOMPARE(child<QPushButton>(window, "copyButton")->size(), QSize(31, 32));
        auto* splitter = window.findChild<QSplitter*>("splitter");
        // The splitter's total is kept while its divide moves, so the tree ends up 350 pixels
        // wide. For a tree 400 wide and a right side of 500, the sizes become 350 and 550.
        splitter->setSizes({350, splitter->sizes().at(1) + tree->width() - 350});
        treeWidth = tree->width();
        QVERIFY(window.close());
    }
    // The next start comes back at that size, with the splitter where it was.
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), grown);
    QCOMPARE(again.findChild<QTreeWidget*>("treeWidget")->width(), treeWidth);
    QSettings().remove("General/geometry");
    QSettings().remove("General/splitter");
    QSettings().remove("General/upgradedismissed");
}

void TestMainWindow::tabFollowsTheWindow()
{
    // The tree, the list, then the buttons top to bottom.
    MainWindow window;
    // tabOrderAfter gives the names of the 7 widgets that follow the tree in the focus chain: the
    // list, then the buttons in their on-screen order.
    QCOMPARE(tabOrderAfter(window.findChild<QWidget*>("treeWidget"), 7),
             QStringList({"listWidget", "folderUpButton", "addButtonFolder", "addButton",
                          "deleteButton", "editButton", "copyButton"}));
}

// Tab from the tree into a list with no chosen row selects one row and turns on Copy. Ctrl+C
// copies its value, the item's name field, and Return opens its editor at once.
void TestMainWindow::tabIntoTheListChoosesARow()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.selectTreeItem(m_wallet.card));
    tree(window)->setFocus();
    QVERIFY(list(window)->selectedItems().isEmpty());
    QTest::keyClick(tree(window), Qt::Key_Tab);
    QVERIFY(list(window)->hasFocus());
    QCOMPARE(list(window)->selectedItems().size(), 1);
    QVERIFY(enabled(window, "copyButton"));
    // Ctrl+C and Enter act on it at once.
    QTest::keyClick(list(window), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("John Smith"));
    ModalDriver driver;
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    QTest::keyClick(list(window), Qt::Key_Return);
    QVERIFY(driver.allAnswered());
    window.close();
}

KELVARON_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
