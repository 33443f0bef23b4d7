/*
 * Runs the wallet's main window: a tree of folders and items on the left and, on the right, a list
 * that shows a folder's children, an item's fields or search results, under a header with the
 * node's icon, name, parent path and change time. Choosing a tree node runs currentItemChanged,
 * which fills the list; changes made in dialogs go through showChanged, which refreshes the search
 * index, rebuilds the tree and selects a node again. updateRowCommands decides which buttons and
 * actions are on after every selection, focus or mode change. Commands that open dialogs hold a
 * DialogFrame, which lifts the stay-on-top pin and counts open frames, so that a lock requested
 * meanwhile waits until the last frame ends. lockWindow wipes the views, clipboard, search index
 * and secrets and hides the wallet, and on_unlockButton_clicked asks for the password and shows
 * the wallet again at the remembered node.
 */
#include "mainwindow.h"

#include "about.h"
#include "autotypecommand.h"
#include "backuparchive.h"
#include "deleteditems.h"
#include "edititemfolder.h"
#include "ensurebackupfolder.h"
#include "exchangecommands.h"
#include "expirynotice.h"
#include "fittofont.h"
#include "formatfieldvalue.h"
#include "healthdialog.h"
#include "iconcatalogue.h"
#include "kelvaronconfig.h"
#include "kvchangepassword.h"
#include "kvcustommessage.h"
#include "kvfieldedit.h"
#include "kvpassworddialog.h"
#include "kvrestoredialog.h"
#include "labels.h"
#include "lockcloser.h"
#include "mainwindowlayout.h"
#include "masterpassworduse.h"
#include "movetodialog.h"
#include "openaddress.h"
#include "otprows.h"
#include "prefs.h"
#include "protectionbar.h"
#include "rowreader.h"
#include "secretwipe.h"
#include "settingskeys.h"
#include "synccontroller.h"
#include "syncdialog.h"
#include "ui_mainwindow.h"
#include "unlockwallet.h"
#include "viewwipe.h"
#include "walletdatabase.h"

#include <QCloseEvent>
#include <QDBusConnection>
#include <QDebug>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// In both views column 0 holds the node's item id under this role; in the field view column 1 also
// holds the field id.
constexpr int IdRole = Qt::UserRole;

// A null row gives an empty id, so callers can compare ids without checking for null first.
QString rowId(const QTreeWidgetItem* row, int column = 0)
{
    return row ? row->data(column, IdRole).toString() : QString();
}

// Gives view a new scene holding picture, fitted in view keeping its aspect.
void showPicture(QGraphicsView* view, const QPixmap& picture, const QRectF& sceneRect)
{
    // The old scene is deleted only after the view has its new one, so the view never refers to a
    // freed scene.
    QGraphicsScene* old = view->scene();
    auto* scene = new QGraphicsScene(sceneRect, view);
    QGraphicsPixmapItem* item = scene->addPixmap(picture);
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setScene(scene);
    view->fitInView(item, Qt::KeepAspectRatio);
    delete old;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    // Created before the layout, since layOutMainWindow places it; its upgrade request opens the
    // password change with strong protection preset.
    m_protectionBar = new ProtectionBar(ui->centralWidget);
    connect(m_protectionBar, &ProtectionBar::upgradeRequested, this,
            [this] { changePassword(true); });
    m_splitter = layOutMainWindow(ui.get(), m_protectionBar);
    fitTextToFont(this);
    // isLocked reads the unlock button's visibility, so hiding the locked-state widgets here makes
    // the window start in the unlocked state.
    ui->unlockButton->hide();
    ui->labelLocked->hide();
    ui->unlockButton->parentWidget()->hide();
    ui->graphicsVievHeron->hide();
    // Double-click does not fold list rows: itemActivated opens them through activateRow instead.
    ui->listWidget->setExpandsOnDoubleClick(false);
    ui->graphicsView->setStyleSheet(QStringLiteral("background: transparent"));

    setUpSearch();
    m_expiryNotice = new ExpiryNotice(statusBar());
    connect(m_expiryNotice, &ExpiryNotice::reportRequested, this,
            &MainWindow::on_actionHealth_triggered);
    m_sync = new SyncController(statusBar(), this);
    // The lambda falls back to the root when the node that was shown is no longer in the rebuilt
    // tree.
    connect(m_sync, &SyncController::walletChanged, this, [this] {
        // A merge may have changed anything: the index and tree are made again.
        const QString shown = selectedTreeId();
        m_searchBar->rebuild();
        fillTree();
        if (!selectTreeItem(shown))
            selectTreeItem(RootItemId);
    });
    // The expanding spacer pushes the pin action to the far end of the toolbar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->toolBar->addWidget(spacer);
    const bool pinned =
        QSettings().value(SettingsKeys::StayOnTop, SettingsKeys::StayOnTopDefault).toBool();
    pinAction = new QAction(tr("Stick"), this);
    pinAction->setObjectName(QStringLiteral("pinAction"));
    pinAction->setIcon(QIcon(pinned ? QStringLiteral(":/toolbar_icons/icons/pin_enabled.png")
                                    : QStringLiteral(":/toolbar_icons/icons/pin_disabled.png")));
    ui->toolBar->addAction(pinAction);
    pinAction->setCheckable(true);
    // Checked before the toggled signal is connected, so setting the saved state does not run
    // stayOnTopToggled.
    pinAction->setChecked(pinned);
    connect(pinAction, &QAction::toggled, this, &MainWindow::stayOnTopToggled);

    m_lockCloser = new LockCloser(this);
    m_idleLock = new IdleLock(this);
    // Both the idle timeout and a locked desktop session lead to lockTimeout, which locks as an
    // automatic lock.
    connect(m_idleLock, &IdleLock::idle, this, &MainWindow::lockTimeout);
    connect(m_idleLock, &IdleLock::sessionLocked, this, &MainWindow::lockTimeout);
    m_idleLock->watchDesktop(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    m_idleLock->start();
    setUpAutoType();

    // The form's size, with the menu bar, the toolbar and the status bar
    // around it, is the smallest (and the protection bar above it when it
    // shows); the window grows and maximises at will, and comes back at the
    // size and place it had. The splitter takes the form's size less the
    // margins around it.
    m_splitter->setMinimumSize(633 - 22, 320 - 17);
    // Starts at the smallest size, which stays in effect when no geometry has been saved yet and
    // restoreGeometry has nothing to apply.
    resize(minimumSizeHint());
    restoreGeometry(QSettings().value(SettingsKeys::Geometry).toByteArray());
    m_splitter->restoreState(QSettings().value(SettingsKeys::Splitter).toByteArray());
    // The hint is added directly rather than through setStayOnTopHint, which would also show the
    // window.
    if (pinned)
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowIcon(QIcon(QStringLiteral(":/app_icon/icons/48.png")));

    connect(ui->treeWidget, &QTreeWidget::currentItemChanged, this,
            &MainWindow::currentItemChanged);
    connect(ui->listWidget, &QTreeWidget::currentItemChanged, this,
            &MainWindow::currentListItemChanged);
    connect(ui->listWidget, &QTreeWidget::itemSelectionChanged, this,
            &MainWindow::updateRowCommands);
    // A click on the tree makes a node current before it selects it: the
    // commands that act on the chosen node follow the selection itself.
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this,
            &MainWindow::updateRowCommands);
    // Must come before the first selectTreeItem below: showing a node calls resetList, which uses
    // the OtpRows object created here.
    setUpClipboard();
    setUpSecrets();
    // Runs after every action exists, since it writes shortcuts into the tooltips of the actions
    // it finds.
    setUpEditCommands();

    // Neither the header nor the icon view takes focus, so Tab moves only between the tree and the
    // list.
    ui->lineEdit->setFocusPolicy(Qt::NoFocus);
    ui->graphicsView->setFocusPolicy(Qt::NoFocus);
    fillTree();
    setTabOrder(ui->treeWidget, ui->listWidget);
    // The root is shown at once, whether or not the window manager gives the
    // tree the keyboard focus.
    ui->treeWidget->setFocus();
    selectTreeItem(RootItemId);
    // The search index is prepared from the wallet once the tree is filled.
    m_searchBar->prepare();
    // A zero-delay timer runs the auto-type preparation from the event loop, after the constructor
    // has returned.
    QTimer::singleShot(0, m_autoType, &AutoTypeCommand::prepare);
    m_expiryNotice->start();
    applyTrayPreference();
    showProtection();
}

void MainWindow::showProtection()
{
    const WalletDatabase* db = WalletDatabase::instance();
    // The bar is told the wallet's protection, its id and whether it is open read-only.
    m_protectionBar->showFor(db->protection(), db->walletId(), db->isReadOnly());
}

MainWindow::~MainWindow()
{
    // The widgets going away move the focus: the commands no longer follow it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Quit ends the program with the window still shown.
    if (isVisible())
        saveGeometryState();
}

// Read back by the constructor to restore the window's size, place and splitter position.
void MainWindow::saveGeometryState()
{
    QSettings settings;
    settings.setValue(SettingsKeys::Geometry, saveGeometry());
    settings.setValue(SettingsKeys::Splitter, m_splitter->saveState());
}

void MainWindow::setUpSearch()
{
    // The search box lives in the toolbar and is bound to the Find action.
    m_searchBar = new SearchBar(ui->toolBar, ui->actionFind, this);
    connect(m_searchBar, &SearchBar::found, this, &MainWindow::showSearchResults);
    connect(m_searchBar, &SearchBar::left, this, &MainWindow::leaveSearch);
    // Escape in the results leaves the search, as it does in the box.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), ui->listWidget, nullptr, nullptr,
                                 Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_searching)
            m_searchBar->leave();
    });
    // Moves the focus to the first result, unless no search is showing or the only row is the "No
    // match" row, which has no flags.
    connect(m_searchBar, &SearchBar::resultsWanted, this, [this] {
        QTreeWidgetItem* first = ui->listWidget->topLevelItem(0);
        if (!m_searching || !first || !(first->flags() & Qt::ItemIsSelectable))
            return;
        ui->listWidget->setFocus(Qt::ShortcutFocusReason);
        ui->listWidget->setCurrentItem(first);
    });
    // New options re-run the search only while results are on screen.
    connect(m_searchBar, &SearchBar::optionsChanged, this, [this] {
        if (m_searching)
            m_searchBar->searchNow();
    });
    // Enter or double-click on any list row goes to activateRow, which handles search results,
    // fields and folder children.
    connect(ui->listWidget, &QTreeWidget::itemActivated, this, &MainWindow::activateRow);
}

void MainWindow::showSearchResults(const QList<SearchIndex::Result>& results, int total)
{
    // Set before resetList, whose call to updateRowCommands reads m_searching to switch the row
    // commands off.
    m_searching = true;
    // Showing secrets applies to a single item, not to results.
    ui->actionShowSecrets->setEnabled(false);
    ui->graphicsVievHeron->hide();
    setCommandsVisible(true);
    // Three columns: name, path and the matched text; the column count also tells showsFields that
    // no fields are shown.
    resetList(3);
    ui->folderUpButton->setEnabled(false);
    showIconFile(QStringLiteral(":/toolbar_icons/icons/find.png"));
    ui->lineEdit->setText(tr("Search: %1").arg(m_searchBar->query()));
    ui->pathLabel->clear();
    ui->statsLabel->clear();
    QList<QTreeWidgetItem*> rows;
    for (const SearchIndex::Result& result : results) {
        auto* row = new QTreeWidgetItem(
            QStringList({result.name, result.path, m_searchBar->matchedText(result)}));
        row->setData(0, IdRole, result.itemId);
        row->setIcon(0, rowIcon(result.icon));
        rows.append(row);
    }
    if (results.isEmpty()) {
        // Said plainly in the panel itself, on a row that cannot be chosen.
        auto* none = new QTreeWidgetItem(QStringList(tr("No match")));
        none->setFlags(Qt::NoItemFlags);
        rows.append(none);
    }
    ui->listWidget->addTopLevelItems(rows);
    for (int column = 0; column < ui->listWidget->columnCount(); ++column)
        ui->listWidget->resizeColumnToContents(column);
    // For example, 250 matches of which 100 are listed give "Found: 250; the first 100 are shown".
    if (results.isEmpty())
        statusBar()->showMessage(tr("No match"));
    else if (total > results.size())
        statusBar()->showMessage(
            tr("Found: %1; the first %2 are shown").arg(total).arg(results.size()));
    else
        statusBar()->showMessage(tr("Found: %1").arg(total));
}

void MainWindow::leaveSearch()
{
    // Only an active search is left; a second call does nothing.
    if (!m_searching)
        return;
    m_searching = false;
    statusBar()->clearMessage();
    // Back exactly where the user was: the tree never lost its selection.
    currentItemChanged(ui->treeWidget->currentItem(), nullptr);
}

void MainWindow::openSearchResult(QTreeWidgetItem* row)
{
    // Finds the tree node by the item id stored on the result row; a null row or an id no longer
    // in the tree does nothing.
    QTreeWidgetItem* node = row ? findTreeItem(rootRow(), rowId(row)) : nullptr;
    if (!node)
        return;
    m_searching = false;
    statusBar()->clearMessage();
    ui->treeWidget->scrollToItem(node);
    // setCurrentItem emits no signal when the node is current already, so the node is shown
    // directly in that case.
    if (ui->treeWidget->currentItem() == node)
        currentItemChanged(node, nullptr);
    else
        ui->treeWidget->setCurrentItem(node);
}

QTreeWidgetItem* MainWindow::rootRow() const
{
    // The root is the only top-level row of the tree.
    return ui->treeWidget->topLevelItem(0);
}

QIcon MainWindow::rowIcon(const QString& iconName)
{
    // Caches one icon per name so rows sharing an icon build it once; the cache is emptied
    // whenever rows are rebuilt or the wallet locks.
    auto known = m_rowIcons.constFind(iconName);
    if (known == m_rowIcons.constEnd())
        known = m_rowIcons.insert(iconName, iconForName(iconName));
    return *known;
}

void MainWindow::fillTree()
{
    // The state taken from the old tree is put back into the rebuilt one, so a rebuild keeps what
    // was open.
    m_rowIcons.clear();
    m_treeState.capture(ui->treeWidget);
    ui->treeWidget->clear();
    auto* root = new QTreeWidgetItem(QStringList(tr("Kelvaron")));
    // The root row carries RootItemId, which the folder-up, move and tree commands treat as not
    // editable.
    root->setData(0, IdRole, RootItemId);
    root->setIcon(0, QIcon(QStringLiteral(":/app_icon/icons/48.png")));
    ui->treeWidget->addTopLevelItem(root);
    addChildRows(root, RootItemId);
    root->setExpanded(true);
    m_treeState.restore(ui->treeWidget);
    // Callers then pick the node to show with selectTreeItem.
    root->setSelected(true);
}

void MainWindow::addChildRows(QTreeWidgetItem* parentRow, const QString& parentId)
{
    // Recurses once per folder level, so the tree is built depth-first from the database.
    for (const ItemRecord& child : WalletDatabase::instance()->listChildren(parentId)) {
        auto* row = new QTreeWidgetItem(parentRow, QStringList(child.name));
        row->setData(0, IdRole, child.itemId);
        row->setIcon(0, rowIcon(child.icon));
        // Only folders hold children: items are leaves of the tree.
        if (child.folder)
            addChildRows(row, child.itemId);
    }
}

QTreeWidgetItem* MainWindow::findTreeItem(QTreeWidgetItem* row, const QString& id) const
{
    // Depth-first search returning the first row with the id, or null when none has it; a null
    // start row, such as an empty tree's, gives null.
    if (!row)
        return nullptr;
    if (rowId(row) == id)
        return row;
    for (int i = 0; i < row->childCount(); ++i)
        if (QTreeWidgetItem* found = findTreeItem(row->child(i), id))
            return found;
    return nullptr;
}

bool MainWindow::selectTreeItem(const QString& id)
{
    // False when the id is not in the tree; callers use that to fall back to another node.
    QTreeWidgetItem* row = findTreeItem(rootRow(), id);
    if (!row)
        return false;
    ui->folderUpButton->setEnabled(id != RootItemId);
    // Changing the current row emits currentItemChanged, which fills the right panel.
    ui->treeWidget->setCurrentItem(row);
    return true;
}

QString MainWindow::selectedTreeId() const
{
    const QList<QTreeWidgetItem*> selected = ui->treeWidget->selectedItems();
    return selected.isEmpty() ? QString() : rowId(selected.first());
}

QString MainWindow::selectedListId() const
{
    const QList<QTreeWidgetItem*> selected = ui->listWidget->selectedItems();
    return selected.isEmpty() ? QString() : rowId(selected.first());
}

QString MainWindow::selectedFieldId() const
{
    const QList<QTreeWidgetItem*> selected = ui->listWidget->selectedItems();
    // Fields keep their own id in column 1; column 0 of a field row holds the item id.
    return selected.isEmpty() ? QString() : rowId(selected.first(), 1);
}

void MainWindow::currentItemChanged(QTreeWidgetItem* newItem, QTreeWidgetItem*)
{
    // A null row comes from the tree being cleared; there is nothing to show.
    if (!newItem)
        return;
    // Choosing a tree node ends any search without the search bar's leave step.
    m_searching = false;
    const QString id = rowId(newItem);
    const ItemRecord record = WalletDatabase::instance()->getItem(id);
    showIcon(record.icon);
    // A node that matches showHiddenImage shows only a picture; the list and its commands stay
    // hidden.
    if (showHiddenImage(record))
        return;
    ui->graphicsVievHeron->hide();
    setCommandsVisible(true);
    ui->folderUpButton->setEnabled(id != RootItemId);
    // Showing secrets applies only to items, which hold fields.
    ui->actionShowSecrets->setEnabled(!record.folder);
    showHeader(id, record);
    if (record.folder)
        showFolder(id);
    else
        showItem(id);
    // Columns are fitted after the rows exist, so their width follows the content just shown.
    for (int column = 0; column < ui->listWidget->columnCount(); ++column)
        ui->listWidget->resizeColumnToContents(column);
}

void MainWindow::showIcon(const QString& iconName)
{
    // The root's icon name maps to the application icon; any other name goes through iconFilePath.
    showIconFile(iconName == QLatin1String("root") ? QStringLiteral(":/app_icon/icons/64.png")
                                                   : iconFilePath(iconName));
}

void MainWindow::showIconFile(const QString& path)
{
    // The picture is scaled to the view first, then placed in a 64 by 64 scene.
    const QPixmap picture = QPixmap(path).scaled(ui->graphicsView->size(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
    showPicture(ui->graphicsView, picture, QRectF(0, 0, 64, 64));
    ui->graphicsView->ensureVisible(QRectF(0, 0, 64, 64), 50, 50);
}

bool MainWindow::showHiddenImage(const ItemRecord& record)
{
    // The name is matched ignoring case and surrounding spaces, and the icon name must match too.
    if (record.name.trimmed().toLower() != QLatin1String("velvet heron") ||
        record.icon != QLatin1String("heron"))
        return false;
    setCommandsVisible(false);
    ui->graphicsVievHeron->setStyleSheet(QStringLiteral("background: transparent"));
    ui->graphicsVievHeron->show();
    const QPixmap heron =
        QPixmap(QStringLiteral(":/images/images/heron.jpg"))
            .scaledToWidth(ui->graphicsVievHeron->width(), Qt::SmoothTransformation);
    showPicture(ui->graphicsVievHeron, heron, heron.rect());
    return true;
}

void MainWindow::setCommandsVisible(bool visible)
{
    const QList<QWidget*> widgets = {ui->folderUpButton, ui->deleteButton, ui->editButton,
                                     ui->copyButton,     ui->addButton,    ui->addButtonFolder,
                                     ui->listWidget};
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

void MainWindow::showHeader(const QString& id, const ItemRecord& record)
{
    // The parent path: the node's own name is cut off the end of its path.
    QString path = itemPathOf(id);
    // The name is cut only when shorter than the path, so a path no longer than the name is shown
    // whole.
    if (record.name.size() < path.size())
        path.chop(record.name.size());
    ui->pathLabel->setText(path);
    ui->lineEdit->setText(record.name);
    // Change times are stored as UTC and shown in local time.
    ui->statsLabel->setText(localeDateTime(storedAsUtc(record.changeTimestamp).toLocalTime()));
}

void MainWindow::resetList(int columns)
{
    // OtpRows was given rows of this list in showItem and is emptied together with them.
    m_otpRows->clear();
    ui->listWidget->clear();
    // One column for a folder's children, two for an item's fields, three for search results;
    // showsFields relies on this count.
    ui->listWidget->setColumnCount(columns);
    m_rowIcons.clear();
    // A field's time shown below belonged to the rows just removed.
    statusBar()->clearMessage();
    // No row is chosen after the clear, so the row commands are switched off.
    updateRowCommands();
}

bool MainWindow::showsFields() const
{
    // True only for an item's fields: two columns and no search under way.
    return !m_searching && ui->listWidget->columnCount() == 2;
}

void MainWindow::updateRowCommands()
{
    // Edit, Delete and Copy act on one chosen row of the right panel, and
    // Copy only on a field; search results are opened, not edited. A wallet
    // open read-only can be read and copied from, nothing more.
    const WalletDatabase* db = WalletDatabase::instance();
    // A missing database counts as not writable.
    const bool writable = db && !db->isReadOnly();
    const bool rowChosen = !m_searching && ui->listWidget->selectedItems().size() == 1;
    ui->deleteButton->setEnabled(rowChosen && writable);
    ui->editButton->setEnabled(rowChosen && writable);
    ui->copyButton->setEnabled(rowChosen && showsFields());
    // Folders and items are dragged to move them; fields are not.
    ui->listWidget->setDragEnabled(!showsFields() && writable);
    // The Edit menu, and the context menus that show it, follow the buttons.
    const bool unlocked = !isLocked() && !selectedTreeId().isEmpty();
    // True when the list shows a folder's children.
    const bool folderShown = unlocked && !m_searching && !showsFields();
    ui->addButton->setEnabled(unlocked && !m_searching && writable);
    ui->addButtonFolder->setEnabled(folderShown && writable);
    ui->actionNewItem->setEnabled(folderShown && writable);
    ui->actionNewFolder->setEnabled(folderShown && writable);
    // A field can be added only when an item, not a folder, is shown.
    ui->actionNewField->setEnabled(unlocked && !m_searching && !folderShown && writable);
    // When the tree has the focus or its menu is open, Edit and Delete act on the tree node;
    // otherwise they follow the list buttons.
    const bool onTree = unlocked && !m_searching && commandsOnTree();
    ui->actionEdit->setEnabled(onTree ? writable : ui->editButton->isEnabled());
    ui->actionDelete->setEnabled(onTree ? writable : ui->deleteButton->isEnabled());
    ui->actionCopyValue->setEnabled(ui->copyButton->isEnabled());
    const bool itemShown = unlocked && !m_searching && showsFields();
    for (QAction* quick : {ui->actionCopyUserName, ui->actionCopyPassword, ui->actionOpenAddress})
        quick->setEnabled(itemShown);
    // Auto-type needs an X11 session; elsewhere Preferences says why.
    ui->actionAutoType->setEnabled(itemShown && KeyTyper::isAvailable());
    // Move needs a writable wallet and something movable, as moveCandidate decides.
    ui->actionMoveTo->setEnabled(unlocked && writable && !moveCandidate().isEmpty());
    // Up is off at the root, which has no parent.
    ui->actionUp->setEnabled(unlocked && selectedTreeId() != RootItemId);
    for (QAction* change : {ui->actionChange_password, ui->actionLabels, ui->actionImportOther})
        change->setEnabled(writable);
}

bool MainWindow::commandsOnTree() const
{
    // The context menu takes the focus from the tree, so m_treeMenuOpen stands in for it while the
    // menu is open; the root is never edited or deleted from the tree.
    return (m_treeMenuOpen || ui->treeWidget->hasFocus()) && selectedTreeId() != RootItemId &&
           !selectedTreeId().isEmpty();
}

void MainWindow::showFolder(const QString& id)
{
    // Read before resetList, which clears the status bar and the rows.
    const QList<ItemRecord> children = WalletDatabase::instance()->listChildren(id);
    resetList(1);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(children.size());
    for (const ItemRecord& child : children) {
        auto* row = new QTreeWidgetItem(QStringList(child.name));
        row->setData(0, IdRole, child.itemId);
        row->setIcon(0, rowIcon(child.icon));
        rows.append(row);
    }
    ui->listWidget->addTopLevelItems(rows);
}

void MainWindow::showItem(const QString& id)
{
    const QList<FieldRecord> fields = WalletDatabase::instance()->listFields(id);
    resetList(2);
    QList<QTreeWidgetItem*> rows;
    for (const FieldRecord& field : fields) {
        // Secrets show as a fixed run of dots, whatever their length, until
        // the user asks to see this item's secrets.
        const QString shown = isSecretField(field) && !m_secretsShown ? QString(8, QChar(0x25CF))
                                                                      : formatFieldValue(field);
        auto* row = new QTreeWidgetItem(QStringList({field.label.labelName, shown}));
        // Column 0 carries the item id and column 1 the field id, which selectedFieldId and
        // currentListItemChanged read.
        row->setData(0, IdRole, id);
        row->setData(1, IdRole, field.fieldId);
        row->setIcon(0, rowIcon(field.label.icon));
        // A one-time password shows its live code instead.
        if (isOtpField(field))
            m_otpRows->add(row, field.value, m_secretsShown);
        rows.append(row);
    }
    ui->listWidget->addTopLevelItems(rows);
}

void MainWindow::currentListItemChanged(QTreeWidgetItem* newItem, QTreeWidgetItem*)
{
    // Only fields show their change time in the status bar.
    if (!newItem || !showsFields())
        return;
    const QString treeId = selectedTreeId();
    // With no single chosen row or no tree node, nothing is shown.
    if (ui->listWidget->selectedItems().size() != 1 || treeId.isEmpty())
        return;
    const QString fieldId = rowId(newItem, 1);
    if (fieldId.isEmpty())
        return;
    const FieldRecord field = WalletDatabase::instance()->getField(treeId, fieldId);
    // The leading spaces set the time off from the status bar's edge.
    statusBar()->showMessage(QStringLiteral("  ") +
                             localeDateTime(storedAsUtc(field.changeTimestamp).toLocalTime()));
}

void MainWindow::activateRow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    // A result opens its node, a field opens in the field editor, and a folder child becomes the
    // current tree node.
    if (m_searching)
        openSearchResult(row);
    else if (showsFields()) {
        // Made current first so that the edit acts on the activated row.
        ui->listWidget->setCurrentItem(row);
        on_editButton_clicked();
    } else if (QTreeWidgetItem* node = findTreeItem(rootRow(), rowId(row)))
        ui->treeWidget->setCurrentItem(node);
}

void MainWindow::setUpEditCommands()
{
    // New item and new field share one slot: addNode adds a child to a folder or a field to an
    // item, depending on the node shown.
    const QList<QPair<QAction*, void (MainWindow::*)()>> commands = {
        {ui->actionNewItem, &MainWindow::on_addButton_clicked},
        {ui->actionNewField, &MainWindow::on_addButton_clicked},
        {ui->actionNewFolder, &MainWindow::on_addButtonFolder_clicked},
        {ui->actionEdit, &MainWindow::on_editButton_clicked},
        {ui->actionDelete, &MainWindow::on_deleteButton_clicked},
        {ui->actionCopyValue, &MainWindow::on_copyButton_clicked},
        {ui->actionUp, &MainWindow::on_folderUpButton_clicked},
        {ui->actionOpenAddress, &MainWindow::openFirstAddress}};
    for (const auto& command : commands)
        connect(command.first, &QAction::triggered, this, command.second);
    // The codes are field types: the first field of that type in the shown item is copied.
    connect(ui->actionCopyUserName, &QAction::triggered, this,
            [this] { copyFirstField(QStringLiteral("USER")); });
    connect(ui->actionCopyPassword, &QAction::triggered, this,
            [this] { copyFirstField(QStringLiteral("PASS")); });
    // Edit and Delete follow the view that has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateRowCommands(); });
    // Backspace and Alt+Up both go up one folder.
    ui->actionUp->setShortcuts(
        {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Up)});
    // Every shortcut is named in its command's tooltip, and the buttons at the
    // right edge say theirs too.
    for (QAction* action : findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->iconText(), action->shortcut().toString(QKeySequence::NativeText)));
    const QList<QPair<QPushButton*, QAction*>> buttons = {
        {ui->folderUpButton, ui->actionUp}, {ui->addButtonFolder, ui->actionNewFolder},
        {ui->addButton, ui->actionNewItem}, {ui->deleteButton, ui->actionDelete},
        {ui->editButton, ui->actionEdit},   {ui->copyButton, ui->actionCopyValue}};
    // Each button's tooltip ends with its action's shortcut in the platform's own notation.
    for (const auto& button : buttons)
        button.first->setToolTip(button.first->toolTip() + QLatin1Char(' ') +
                                 QStringLiteral("(%1)").arg(
                                     button.second->shortcut().toString(QKeySequence::NativeText)));
    // Rows dropped onto a folder of the tree or the list move there, once
    // the view has finished with the drop.
    for (auto* view : {ui->treeWidget, ui->listWidget})
        connect(view, &ItemTreeWidget::itemsDropped, this, &MainWindow::moveItems,
                Qt::QueuedConnection);
    // Right-click on the tree or the list offers the Edit menu there.
    for (QTreeWidget* view : {ui->treeWidget, ui->listWidget}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // Right-click on the tree clears the list selection, so the menu's commands act on the
            // tree node.
            if (view == ui->treeWidget && ui->listWidget->currentItem())
                ui->listWidget->clearSelection();
            // exec blocks until the menu closes; the flag is set only for that time and the
            // commands are worked out again on each side of it.
            m_treeMenuOpen = view == ui->treeWidget;
            updateRowCommands();
            ui->menuEdit->exec(view->viewport()->mapToGlobal(at));
            m_treeMenuOpen = false;
            updateRowCommands();
        });
    }
}

QString MainWindow::moveCandidate() const
{
    // Nothing is moved while search results are showing.
    if (m_searching)
        return {};
    // In a folder view the chosen child is moved; otherwise the tree node itself, but never the
    // root.
    if (!showsFields() && ui->listWidget->selectedItems().size() == 1)
        return rowId(ui->listWidget->selectedItems().constFirst());
    const QString node = selectedTreeId();
    return node == RootItemId ? QString() : node;
}

void MainWindow::on_actionMoveTo_triggered()
{
    // The frame holds back a lock until the picker and any move have finished.
    DialogFrame frame(this);
    const QString id = moveCandidate();
    if (id.isEmpty())
        return;
    MoveToDialog picker(id, this);
    // A cancelled picker or an empty target moves nothing.
    if (picker.exec() == QDialog::Accepted && !picker.targetId().isEmpty())
        moveItems({id}, picker.targetId());
}

void MainWindow::moveItems(const QStringList& ids, const QString& target)
{
    DialogFrame frame(this);
    // Stops at the first refusal and shows it; items moved before it stay moved.
    for (const QString& id : ids) {
        const QString refusal =
            MoveToDialog::refusalText(WalletDatabase::instance()->moveItem(id, target));
        if (!refusal.isEmpty()) {
            KVCustomMessage::ask(tr("Not moved"), refusal, true, KVCustomMessage::ButtonsOk);
            break;
        }
    }
    // Paths have changed: the search index is made again.
    m_searchBar->rebuild();
    fillTree();
    // The first moved item is selected; if it is not found, the selection does not change.
    selectTreeItem(ids.constFirst());
}

void MainWindow::on_actionQuit_triggered()
{
    QCoreApplication::quit();
}

void MainWindow::on_folderUpButton_clicked()
{
    const QString id = selectedTreeId();
    if (id.isEmpty() || id == RootItemId)
        return;
    // An empty parent id leaves the selection where it is.
    const QString parentId = WalletDatabase::instance()->getParentId(id);
    if (!parentId.isEmpty())
        selectTreeItem(parentId);
}

void MainWindow::setStayOnTopHint(bool onTop)
{
    // Unpinned is normal stacking, never "below all others": a window kept
    // at the bottom could not be raised again.
    Qt::WindowFlags flags =
        windowFlags() & ~(Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    show(); // changing the window flags hides the window
}

void MainWindow::suspendStayOnTop()
{
    // The pin is lifted only when the setting asks for it; otherwise the flags and the window stay
    // untouched.
    if (QSettings().value(SettingsKeys::StayOnTop, SettingsKeys::StayOnTopDefault).toBool())
        setStayOnTopHint(false);
}

void MainWindow::resumeStayOnTop()
{
    if (QSettings().value(SettingsKeys::StayOnTop, SettingsKeys::StayOnTopDefault).toBool())
        setStayOnTopHint(true);
}

void MainWindow::on_addButton_clicked()
{
    addNode(false);
}

void MainWindow::on_addButtonFolder_clicked()
{
    addNode(true);
}

void MainWindow::addNode(bool folder)
{
    DialogFrame frame(this);
    // Adds under the node chosen in the tree; with nothing chosen there is nothing to add to.
    const QString treeId = selectedTreeId();
    if (treeId.isEmpty())
        return;
    // A folder gets a new item or folder through EditItemFolder; an item gets a new field through
    // KVFieldEdit with an empty field id.
    if (WalletDatabase::instance()->getItem(treeId).folder) {
        EditItemFolder editor(folder, treeId, this);
        if (editor.exec() != QDialog::Accepted)
            return;
        const QString newId = editor.editorResult().itemId;
        // Only the new entry is refreshed in the search index.
        m_searchBar->refresh(newId);
        fillTree();
        // Falls back to the folder that was shown when the new entry is not in the tree.
        if (!selectTreeItem(newId))
            selectTreeItem(treeId);
    } else {
        KVFieldEdit editor(treeId, QString(), this);
        if (editor.exec() != QDialog::Accepted)
            return;
        // The item stays shown, now with its new field.
        showChanged(treeId, treeId);
    }
}

void MainWindow::showChanged(const QString& changedId, const QString& shownId)
{
    // The search index follows every change, then the tree is rebuilt.
    m_searchBar->refresh(changedId);
    fillTree();
    selectTreeItem(shownId);
}

void MainWindow::on_editButton_clicked()
{
    // Read before the dialog's frame takes the focus away from the views.
    const bool onTree = commandsOnTree();
    DialogFrame frame(this);
    const QString listId = selectedListId();
    const QString treeId = selectedTreeId();
    if (treeId.isEmpty())
        return;
    // From the tree, the node itself is edited, whether folder or item.
    if (onTree) {
        EditItemFolder editor(treeId, this);
        if (editor.exec() == QDialog::Accepted)
            showChanged(treeId, treeId);
        return;
    }
    // In a folder view the chosen child is edited, then the folder is shown again.
    if (WalletDatabase::instance()->getItem(treeId).folder) {
        if (listId.isEmpty())
            return;
        EditItemFolder editor(listId, this);
        if (editor.exec() != QDialog::Accepted)
            return;
        showChanged(listId, treeId);
        return;
    }
    const QString fieldId = selectedFieldId();
    if (fieldId.isEmpty())
        return;
    KVFieldEdit editor(treeId, fieldId, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // listId here is the field row's column 0, the item's own id, so the same item is shown again.
    showChanged(treeId, listId);
}

void MainWindow::on_deleteButton_clicked()
{
    // Read before the frame for the same reason as in on_editButton_clicked.
    const bool onTree = commandsOnTree();
    DialogFrame frame(this);
    const QString treeId = selectedTreeId();
    if (treeId.isEmpty())
        return;
    WalletDatabase* db = WalletDatabase::instance();
    if (onTree) {
        // A node deleted from the tree leaves its parent shown.
        deleteEntry(treeId, db->getParentId(treeId));
        return;
    }
    if (db->getItem(treeId).folder) {
        // In a folder view the chosen child is deleted and the folder stays shown.
        const QString childId = selectedListId();
        if (!childId.isEmpty())
            deleteEntry(childId, treeId);
        return;
    }
    const QString fieldId = selectedFieldId();
    if (fieldId.isEmpty())
        return;
    const FieldRecord field = db->getField(treeId, fieldId);
    // The title names the field by its label: a value may be a secret.
    if (!KVCustomMessage::confirm(
            field.label.labelName,
            tr("You are going to delete the field. Are you sure you want to proceed?")))
        return;
    // A failed write is reported, and the view is refreshed either way.
    if (!db->deleteField(treeId, fieldId))
        reportFailedWrite();
    showChanged(treeId, treeId);
}

void MainWindow::deleteEntry(const QString& id, const QString& shownAfter)
{
    WalletDatabase* db = WalletDatabase::instance();
    const ItemRecord entry = db->getItem(id);
    if (entry.folder) {
        // A folder with children is refused; only empty folders are deleted, and without a
        // question.
        if (db->hasChildren(id)) {
            KVCustomMessage::ask(tr("Deletion cancelled"), tr("Non-empty folder cannot be deleted"),
                                 true, KVCustomMessage::ButtonsOk);
            return;
        }
        if (!db->deleteItem(id))
            reportFailedWrite();
    } else {
        // The question's title is the item's name.
        if (!KVCustomMessage::confirm(
                entry.name, tr("You are going to delete the item with its fields. You can bring it "
                               "back from Tools > Deleted items. Do you want to continue?")))
            return;
        if (!db->deleteItemWithFields(id))
            reportFailedWrite();
    }
    // The index is refreshed for the removed id, then shownAfter, the parent folder, is selected.
    showChanged(id, shownAfter);
}

void MainWindow::copyFirstField(const QString& code)
{
    WalletDatabase* db = WalletDatabase::instance();
    const QString itemId = selectedTreeId();
    for (const FieldRecord& field : db->listFields(itemId)) {
        if (field.type == code) {
            // Zero means the copied value is not a one-time code, so the countdown message shows
            // no code time.
            m_codeValidUntil = 0;
            m_clipboard->copy(field.value);
            return;
        }
    }
    // The message names the field type by its label's name, not by its code.
    statusBar()->showMessage(
        tr("This item has no field \"%1\".").arg(db->getLabel(code).labelName));
}

void MainWindow::openFirstAddress()
{
    WalletDatabase* db = WalletDatabase::instance();
    for (const FieldRecord& field : db->listFields(selectedTreeId())) {
        // Opens the first field of type LINK in the shown item.
        if (field.type == QLatin1String("LINK")) {
            openAddress(field.value);
            return;
        }
    }
    statusBar()->showMessage(
        tr("This item has no field \"%1\".").arg(db->getLabel(QStringLiteral("LINK")).labelName));
}

void MainWindow::on_copyButton_clicked()
{
    // Copies only when a single row is chosen.
    if (ui->listWidget->selectedItems().size() != 1)
        return;
    const QString treeId = selectedTreeId();
    const FieldRecord field = WalletDatabase::instance()->getField(treeId, selectedFieldId());
    // Reset here; copyCode sets it again when a code with a known lifetime is copied.
    m_codeValidUntil = 0;
    if (isOtpField(field))
        copyCode(treeId, field);
    else
        m_clipboard->copy(field.value);
}

void MainWindow::copyCode(const QString& itemId, const FieldRecord& field)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int validFor = 0;
    // An empty code means the field's value gives no usable key; nothing is copied.
    const QString code = OtpRows::codeOf(field.value, now, &validFor);
    if (code.isEmpty()) {
        statusBar()->showMessage(tr("This field holds no usable one-time password key."));
        return;
    }
    // When afterUse returns a different value, it is saved before the code is copied; if saving
    // fails, nothing is copied.
    const QString next = OtpRows::afterUse(field.value);
    if (next != field.value &&
        !WalletDatabase::instance()->saveField(QString(), next, itemId, field.fieldId)) {
        reportFailedWrite();
        return;
    }
    // For example, a code valid for 20 more seconds sets the limit to now plus 20; a zero lifetime
    // leaves it at zero.
    m_codeValidUntil = validFor > 0 ? now + validFor : 0;
    m_clipboard->copy(code);
}

void MainWindow::setUpSecrets()
{
    connect(ui->actionShowSecrets, &QAction::toggled, this, [this](bool shown) {
        m_secretsShown = shown;
        // The current item is shown again, with its secrets masked or in clear; results are left
        // as they are.
        if (!m_searching)
            currentItemChanged(ui->treeWidget->currentItem(), nullptr);
    });
}

void MainWindow::hideSecrets()
{
    m_secretsShown = false;
    // The blocker keeps unchecking from firing toggled, so the view is not redrawn.
    const QSignalBlocker quiet(ui->actionShowSecrets);
    ui->actionShowSecrets->setChecked(false);
}

void MainWindow::setUpClipboard()
{
    // Both objects are created here and used by the list code from the first node shown.
    m_clipboard = new ClipboardTimer(this);
    m_otpRows = new OtpRows(this);
    connect(m_clipboard, &ClipboardTimer::countdown, this, [this](int secondsLeft) {
        // For example, a code valid 20 s more and a clipboard clearing in 45 s give the code
        // message; with no code limit codeLeft is below zero and the plain message shows.
        const qint64 codeLeft = m_codeValidUntil - QDateTime::currentSecsSinceEpoch();
        if (secondsLeft > 0 && codeLeft > 0)
            statusBar()->showMessage(tr("Code copied: valid for %1 s more; the clipboard clears "
                                        "in %2 s")
                                         .arg(codeLeft)
                                         .arg(secondsLeft));
        else if (secondsLeft > 0)
            statusBar()->showMessage(tr("Copied; the clipboard clears in %1 s").arg(secondsLeft));
        else
            statusBar()->clearMessage();
    });
    // Ctrl+C in the field list copies the chosen value the same way as the
    // Copy button: marked secret and cleared in time, whatever column is
    // current (the view's own copy would take the cell's text, unmarked).
    ui->listWidget->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only keyboard focus chooses a row; a mouse click chooses its own.
    if (watched == ui->listWidget && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        chooseRowOnFocus();
    // Accepting the ShortcutOverride makes Qt send the Copy keys to the list as a key press
    // instead of firing a shortcut; the key press then does the copy.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == ui->listWidget && key &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        // Copies only when the Copy button would; both events are consumed so the view's own copy
        // never runs.
        if (event->type() == QEvent::KeyPress && ui->copyButton->isEnabled())
            on_copyButton_clicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::chooseRowOnFocus()
{
    // Tab into the list makes its current row (or the first) the chosen one,
    // so that every command works from the keyboard alone.
    QTreeWidget* list = ui->listWidget;
    // A row already chosen stays chosen.
    if (!list->selectedItems().isEmpty())
        return;
    QTreeWidgetItem* row = list->currentItem() ? list->currentItem() : list->topLevelItem(0);
    // The "No match" row has no flags and is never chosen.
    if (row && (row->flags() & Qt::ItemIsSelectable)) {
        list->setCurrentItem(row);
        row->setSelected(true);
    }
}

void MainWindow::on_actionSync_triggered()
{
    DialogFrame frame(this);
    SyncDialog dialog(m_sync, this);
    // Accepted only when the wallet was replaced by the sync folder's: its
    // own password opens it.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The wallet is locked, then unlocked so that the replaced wallet is opened with its own
    // password.
    lockWindow();
    on_unlockButton_clicked();
}

void MainWindow::on_actionFind_triggered()
{
    m_searchBar->findOrFocus();
}

void MainWindow::on_actionWebsite_triggered()
{
    openAddress(QStringLiteral(KELVARON_WEBSITE));
}

void MainWindow::on_actionSend_feedback_triggered()
{
    openAddress(QStringLiteral(KELVARON_WEBSITE "/feedback"));
}

MainWindow::DialogFrame::DialogFrame(MainWindow* window) : m_window(window)
{
    // Frames nest, for example Restore opening the unlock step; the counter and the pin are
    // restored as each one ends.
    ++m_window->m_openFrames;
    m_window->suspendStayOnTop();
}

MainWindow::DialogFrame::~DialogFrame()
{
    m_window->resumeStayOnTop();
    // The last frame to end runs a lock that was deferred while dialogs were open.
    if (--m_window->m_openFrames == 0 && m_window->m_lockPending)
        m_window->lockWindow();
}

void MainWindow::lockTimeout()
{
    // An automatic lock shows its own message on the locked screen.
    requestLock(true);
}

void MainWindow::on_actionLock_triggered()
{
    requestLock(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimised, the wallet locks at once when the user asked for it.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        QSettings().value(SettingsKeys::LockWhenMinimised, false).toBool())
        requestLock(false);
    // The user leaves for another window, where the auto-type shortcut may
    // come next: the entries are made ready for matching now.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !isLocked())
        m_autoType->prepare();
}

void MainWindow::requestLock(bool automatic)
{
    // Locked already (the unlock dialog may be open): nothing to hide.
    if (isLocked())
        return;
    // Once any request in a deferred round was automatic, the locked screen says so; lockWindow
    // resets the flag.
    m_lockAutomatic = m_lockAutomatic || automatic;
    // Whatever is open closes at once without saving, and the lock follows
    // as soon as the command that opened it has unwound, so that a write
    // under way is never cut in half.
    m_closedByLock += m_lockCloser->closeAll();
    // A dialog closed by two lock requests is named only once.
    m_closedByLock.removeDuplicates();
    // Inside a command with an open frame the lock waits for the frame's destructor.
    if (m_openFrames > 0) {
        m_lockPending = true;
        return;
    }
    lockWindow();
}

bool MainWindow::isLocked() const
{
    // The unlock button is visible exactly while the wallet is hidden, as setWalletVisible sets
    // it.
    return !ui->unlockButton->isHidden();
}

void MainWindow::setWalletVisible(bool visible)
{
    ui->unlockButton->setVisible(!visible);
    ui->labelLocked->setVisible(!visible);
    ui->unlockButton->parentWidget()->setVisible(!visible);
    m_splitter->setVisible(visible);
    const QList<QWidget*> wallet = {
        ui->treeWidget,     ui->listWidget, ui->toolBar,      ui->lineEdit,        ui->graphicsView,
        ui->pathLabel,      ui->addButton,  ui->deleteButton, ui->addButtonFolder, ui->copyButton,
        ui->folderUpButton, ui->editButton, ui->statsLabel,   ui->statusBar};
    for (QWidget* widget : wallet)
        widget->setVisible(visible);
    // While locked the menu bar is off; the tray menu still offers Lock and Quit.
    ui->menuBar->setEnabled(visible);
    // showProtection decides again on unlock whether the bar shows.
    if (!visible)
        m_protectionBar->hide();
}

void MainWindow::reportFailedWrite()
{
    KVCustomMessage::ask(tr("Not saved"),
                         tr("The wallet could not be changed: the file cannot be written. "
                            "Nothing was lost; check the disk and the file's permissions."),
                         true, KVCustomMessage::ButtonsOk);
}

void MainWindow::lockWindow()
{
    rememberWriteCounter();
    // Cleared first so that a frame ending later does not lock a second time.
    m_lockPending = false;
    m_lockCloser->finish();
    suspendStayOnTop();
    setWalletVisible(false);
    ui->labelLocked->setText(
        m_lockAutomatic ? tr("Kelvaron was locked automatically to keep your data safe. Click "
                             "\"Unlock\" to go on working.")
                        : tr("Kelvaron is locked. Click \"Unlock\" to go on working."));
    // Reset so that the next lock starts as a manual one.
    m_lockAutomatic = false;
    m_clipboard->clearNow();
    m_autoType->lock();
    // The idle watch stops while locked and starts again in showUnlocked.
    m_idleLock->stop();
    hideSecrets();
    // Nothing deciphered outlives the lock: the search index is wiped.
    m_searching = false;
    m_searchBar->wipe();
    m_expiryNotice->clear();
    MasterPasswordUse::wipe();
    m_sync->locked();
    WalletDatabase::instance()->lock();
    // Ids only, nothing deciphered: the unlock comes back to the same place.
    m_treeState.capture(ui->treeWidget);
    // Nothing deciphered stays on screen or, as far as we can reach it, in
    // memory: the views and the header are overwritten, then emptied.
    m_otpRows->clear();
    wipeAndClear(ui->listWidget);
    wipeAndClear(ui->treeWidget);
    wipeAndClear(ui->lineEdit);
    wipeAndClear(ui->pathLabel);
    wipeAndClear(ui->statsLabel);
    wipeAndClear(statusBar());
    m_rowIcons.clear();
    // Every command that needs an unlocked wallet is switched off.
    updateRowCommands();
    scrubFreedHeap();
}

void MainWindow::showUnlocked()
{
    // Clears a lock request left from before the unlock.
    m_lockPending = false;
    m_idleLock->start();
    setWalletVisible(true);
    fillTree();
    ui->treeWidget->setFocus();
    // Returns to the node remembered at the lock, or to the root when it is gone.
    if (!selectTreeItem(m_treeState.currentId()))
        selectTreeItem(RootItemId);
    m_searchBar->prepare();
    QTimer::singleShot(0, m_autoType, &AutoTypeCommand::prepare);
    m_expiryNotice->start();
    showProtection();
    // Names the dialogs closed by the lock, joined with commas, then forgets them.
    if (!m_closedByLock.isEmpty())
        statusBar()->showMessage(
            tr("The wallet locked while %1 was open: it was closed without saving.")
                .arg(m_closedByLock.join(QStringLiteral(", "))));
    m_closedByLock.clear();
}

void MainWindow::on_unlockButton_clicked()
{
    DialogFrame frame(this);
    // A wallet that cannot be opened, or a password dialog that is cancelled or fails three times,
    // ends the program with code 1.
    if (!openWalletDatabase()) {
        QCoreApplication::exit(1);
        return;
    }
    if (!unlockWithPassword()) {
        QCoreApplication::exit(1);
        return;
    }
    // A restored wallet is unlocked afresh with its own password by running this method again.
    switch (admitUnlockedWallet()) {
    case Admission::Open:
        showUnlocked();
        return;
    case Admission::Restored:
        on_unlockButton_clicked();
        return;
    case Admission::Quit:
        QCoreApplication::exit(1);
    }
}

bool MainWindow::unlockWithPassword()
{
    // Three attempts in all; the warning counts down, for example "2 attempts left" after the
    // first failure.
    constexpr int MaxAttempts = 3;
    for (int attempts = 0; attempts < MaxAttempts;) {
        // A fresh, parentless dialog is made for each attempt.
        KVPasswordDialog dialog(nullptr);
        dialog.setWarning(attempts == 1   ? tr("2 attempts left")
                          : attempts == 2 ? tr("1 attempt left")
                                          : QString());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QString password = dialog.password();
        ++attempts;
        // An empty password uses up an attempt, like a wrong one.
        if (password.isEmpty()) {
            KVCustomMessage::ask(tr("Empty password!"), tr("Password cannot be empty, try again"),
                                 true, KVCustomMessage::ButtonsOk);
            continue;
        }
        // The sync controller is given the password that opened the wallet.
        if (unlockWallet(password)) {
            m_sync->unlocked(password);
            return true;
        }
        // The third failure says the program is leaving; the loop then ends and false is returned.
        KVCustomMessage::ask(tr("Wrong password!"),
                             attempts >= MaxAttempts
                                 ? tr("Too many failed login attempts, leaving the application")
                                 : tr("Password is wrong, try again"),
                             true, KVCustomMessage::ButtonsOk);
    }
    return false;
}

void MainWindow::stayOnTopToggled(bool)
{
    // The new state is the opposite of the current window flag; the toggled value is not used.
    const bool pin = !(windowFlags() & Qt::WindowStaysOnTopHint);
    QSettings().setValue(SettingsKeys::StayOnTop, pin);
    pinAction->setIcon(QIcon(pin ? QStringLiteral(":/toolbar_icons/icons/pin_enabled.png")
                                 : QStringLiteral(":/toolbar_icons/icons/pin_disabled.png")));
    setStayOnTopHint(pin);
}

void MainWindow::on_actionChange_password_triggered()
{
    changePassword(false);
}

void MainWindow::changePassword(bool upgrade)
{
    DialogFrame frame(this);
    KVChangePassword dialog(nullptr);
    if (upgrade)
        dialog.setStrongProtection(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Locks at once so the wallet is next opened with the new password.
    lockWindow();
    KVCustomMessage::ask(tr("Password was changed"),
                         tr("The application is now locked. Unlock it with your new password."),
                         false, KVCustomMessage::ButtonsOk);
}

void MainWindow::setUpAutoType()
{
    // Auto-type is given a callback that unlocks the wallet when it is asked to type while locked.
    m_autoType = new AutoTypeCommand(
        this, [this] { return unlockForAutoType(); }, this);
    connect(m_autoType, &AutoTypeCommand::message, this,
            [this](const QString& text) { statusBar()->showMessage(text, 10000); });
    connect(ui->actionAutoType, &QAction::triggered, this, [this] {
        // Types only from an item whose fields are shown.
        if (showsFields())
            m_autoType->typeItem(selectedTreeId());
    });
    m_autoType->applySettings();
}

bool MainWindow::unlockForAutoType()
{
    KVPasswordDialog dialog(nullptr);
    dialog.setWarning(tr("Enter the master password to auto-type"));
    // A cancelled dialog or an empty password types nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.password().isEmpty())
        return false;
    if (!openWalletDatabase() || !unlockWallet(dialog.password())) {
        KVCustomMessage::ask(tr("Wrong password!"), tr("The password is wrong: nothing was typed."),
                             true, KVCustomMessage::ButtonsOk);
        return false;
    }
    m_sync->unlocked(dialog.password());
    // Anything but an ordinary open, such as a restore or quit, types nothing.
    if (admitUnlockedWallet() != Admission::Open)
        return false;
    showUnlocked();
    return true;
}

void MainWindow::on_actionPreferences_triggered()
{
    DialogFrame frame(this);
    Prefs dialog(nullptr);
    // The status is refreshed each time the dialog changes auto-type settings; [&] holds the
    // dialog by reference, which lives until exec returns.
    dialog.showAutoTypeStatus(m_autoType->applySettings());
    connect(&dialog, &Prefs::autoTypeSettingsChanged, this,
            [&] { dialog.showAutoTypeStatus(m_autoType->applySettings()); });
    dialog.exec();
    // Idle lock and tray settings are applied once the dialog closes.
    m_idleLock->settingsChanged();
    applyTrayPreference();
}

void MainWindow::applyTrayPreference()
{
    // The tray icon is wanted only when the setting is on and the desktop has a system tray.
    const bool wanted = QSettings().value(SettingsKeys::ShowInTray, false).toBool() &&
                        QSystemTrayIcon::isSystemTrayAvailable();
    if (wanted && !isTrayIconVisible())
        createTrayIcon();
    else if (!wanted)
        removeTrayIcon();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Saved on every close, including one that only hides the window.
    saveGeometryState();
    // Without a tray icon the close goes ahead as usual.
    if (!isTrayIconVisible()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // With the tray icon, closing hides the window; Quit ends the program.
    event->ignore();
    hide();
    // The notice is shown once, then the setting records that it was seen.
    if (!QSettings().value(SettingsKeys::TrayNoticeShown, false).toBool()) {
        QSettings().setValue(SettingsKeys::TrayNoticeShown, true);
        trayIcon->showMessage(tr("Kelvaron keeps running"),
                              tr("Kelvaron is still running in the system tray. Choose Quit in "
                                 "its menu or in the File menu to end it."));
    }
}

void MainWindow::createTrayIcon()
{
    trayIcon =
        new QSystemTrayIcon(QIcon(QStringLiteral(":/toolbar_icons/icons/trayicon32.png")), this);
    trayIcon->setToolTip(QStringLiteral("Kelvaron"));
    auto* menu = new QMenu(this);
    // Show/Hide behaves like a click on the icon.
    menu->addAction(tr("Show/Hide"), this, [this] { iconActivated(QSystemTrayIcon::Trigger); });
    menu->addAction(ui->actionLock);
    menu->addAction(ui->actionQuit);
    trayIcon->setContextMenu(menu);
    trayIcon->setVisible(true);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconActivated);
}

void MainWindow::removeTrayIcon()
{
    if (!isTrayIconVisible())
        return;
    trayIcon->hide();
    disconnect(trayIcon, nullptr, this, nullptr);
    // The menu and icon are deleted later; the pointer is cleared so isTrayIconVisible is false
    // from now on.
    trayIcon->contextMenu()->deleteLater();
    trayIcon->deleteLater();
    trayIcon = nullptr;
}

bool MainWindow::isTrayIconVisible() const
{
    return trayIcon && trayIcon->isVisible();
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a click or double-click toggles the window.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
        return;
    // A window that is visible and active is hidden; otherwise it is shown restored, raised and
    // activated.
    if (isVisible() && isActiveWindow()) {
        hide();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::on_actionBackup_triggered()
{
    DialogFrame frame(this);
    // Stops when no backup folder can be had.
    if (!ensureBackupFolder(this))
        return;
    const QString folder = backupFolder();
    // An empty archive path means the backup failed.
    if (!makeBackupArchive(BackupManual).isEmpty())
        KVCustomMessage::ask(tr("Backup file successfully created"),
                             tr("The backup was successfully saved in your backup folder '") +
                                 folder + QLatin1Char('\''),
                             false, KVCustomMessage::ButtonsOk);
    else
        KVCustomMessage::ask(tr("Backup failure"),
                             tr("The backup failed. Report this error to the developers."), true,
                             KVCustomMessage::ButtonsOk);
}

void MainWindow::on_actionRestore_triggered()
{
    DialogFrame frame(this);
    if (!ensureBackupFolder(this))
        return;
    // The dialog is accepted only when the wallet was replaced; then it is locked and opened
    // again.
    KVRestoreDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lockWindow();
    on_unlockButton_clicked();
}

void MainWindow::on_actionImportOther_triggered()
{
    DialogFrame frame(this);
    // An empty result means nothing was imported; otherwise the imported folder is selected.
    const QString folder = ExchangeCommands::importFile(this);
    if (folder.isEmpty())
        return;
    m_searchBar->rebuild();
    fillTree();
    selectTreeItem(folder);
}

void MainWindow::on_actionExport_triggered()
{
    DialogFrame frame(this);
    ExchangeCommands::exportFile(this);
}

void MainWindow::on_actionImport_triggered()
{
    DialogFrame frame(this);
    // Importing a backup file needs the backup folder, as Backup and Restore do.
    if (!ensureBackupFolder(this))
        return;
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Backup files (*.zip)"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // restoreArchive asks before replacing and reports a refusal itself; only a replaced wallet is
    // reopened.
    if (KVRestoreDialog::restoreArchive(dialog.selectedFiles().constFirst())) {
        lockWindow();
        on_unlockButton_clicked();
    }
}

void MainWindow::on_actionLabels_triggered()
{
    DialogFrame frame(this);
    labels dialog(nullptr);
    dialog.exec();
}

void MainWindow::on_actionHealth_triggered()
{
    DialogFrame frame(this);
    HealthDialog dialog(nullptr);
    // A change made from the health report refreshes the index and tree and keeps the current
    // node.
    connect(&dialog, &HealthDialog::itemChanged, this,
            [this](const QString& itemId) { showChanged(itemId, selectedTreeId()); });
    dialog.exec();
}

void MainWindow::on_actionDeletedItems_triggered()
{
    DialogFrame frame(this);
    DeletedItems dialog(nullptr);
    // A restored item refreshes the index and tree and keeps the current node.
    connect(&dialog, &DeletedItems::restored, this,
            [this](const QString& itemId) { showChanged(itemId, selectedTreeId()); });
    dialog.exec();
}

void MainWindow::on_actionAbout_triggered()
{
    DialogFrame frame(this);
    About dialog(nullptr);
    dialog.exec();
}
