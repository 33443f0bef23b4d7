// Main window benchmarks on the wallet of 10,000 items: rebuilding the tree,
// showing a folder of 1,000 children and an item of 20 fields.
#include "benchwallet.h"
#include "kvchangepassword.h"
#include "mainwindow.h"
#include "otprows.h"
#include "walletdatabase.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

struct Fixture
{
    BenchWallet wallet;
    QString thousand = wallet.addFolderOfThousand();
    MainWindow window;
    // The master password in force: it outlives each benchmark repetition.
    QString password = BenchWallet::Password;
    int changes = 0;
};

Fixture* fixture()
{
    return benchFixture<Fixture>();
}

void BM_FillTree(benchmark::State& state)
{
    MainWindow& window = fixture()->window;
    for (auto _ : state)
        window.fillTree();
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond);

void BM_ShowFolderOfThousand(benchmark::State& state)
{
    Fixture* f = fixture();
    for (auto _ : state) {
        f->window.selectTreeItem(RootItemId);
        f->window.selectTreeItem(f->thousand);
    }
}
BENCHMARK(BM_ShowFolderOfThousand)->Unit(benchmark::kMillisecond);

void BM_ShowItemOfTwentyFields(benchmark::State& state)
{
    Fixture* f = fixture();
    for (auto _ : state) {
        f->window.selectTreeItem(f->wallet.folderIds.first());
        f->window.selectTreeItem(f->wallet.itemWithTwentyFields);
    }
}
BENCHMARK(BM_ShowItemOfTwentyFields)->Unit(benchmark::kMillisecond);

// One second of display of an item with 10 one-time-password fields: every
// code and countdown computed and written into its row.
void BM_RefreshTenCodes(benchmark::State& state)
{
    Fixture* f = fixture();
    WalletDatabase* db = WalletDatabase::instance();
    const QString item = db->addItem({}, RootItemId, "Codes", "key", false).itemId;
    for (int i = 0; i < 10; ++i)
        db->saveField("TOTP",
                      QStringLiteral("otpauth://totp/Bank%1:me?secret=JBSWY3DPEHPK3PXP"
                                     "GEZDGNBVGY3TQOJQ&algorithm=SHA256&digits=8")
                          .arg(i),
                      item, {});
    f->window.fillTree();
    f->window.selectTreeItem(item);
    auto* rows = f->window.findChild<OtpRows*>();
    qint64 second = 1700000000;
    for (auto _ : state)
        rows->refresh(++second);
    f->window.selectTreeItem(RootItemId);
    db->deleteItemWithFields(item);
}
BENCHMARK(BM_RefreshTenCodes)->Unit(benchmark::kMicrosecond);

// The whole change of master password as the user does it: checking the
// current password, re-enciphering the wallet with progress, committing.
void BM_ChangePassword(benchmark::State& state)
{
    Fixture* f = fixture();
    for (auto _ : state) {
        const QString next = QStringLiteral("changed %1").arg(++f->changes);
        KVChangePassword dialog(nullptr);
        dialog.findChild<QLineEdit*>("lineEditOldPass")->setText(f->password);
        dialog.findChild<QLineEdit*>("lineEditNewPass")->setText(next);
        dialog.findChild<QLineEdit*>("lineEditConfirmPass")->setText(next);
        dialog.findChild<QPushButton*>("pushButtonChangePass")->click();
        if (dialog.result() != QDialog::Accepted)
            state.SkipWithError("change of password failed");
        WalletDatabase::instance()->checkPassword(next);
        f->password = next;
    }
}
BENCHMARK(BM_ChangePassword)->Unit(benchmark::kMillisecond)->Iterations(3);

// Unlock of a strong wallet (version 2, or 3 with its structure check) as
// the user makes it, from the click on Unlock with the password typed,
// through the key derivation, to the root shown in the rebuilt tree.
void BM_UnlockStrongWallet(benchmark::State& state)
{
    Fixture* f = fixture();
    if (!WalletDatabase::instance()->reencryptAll(f->password,
                                                  WalletProtection::Format(state.range(0))))
        state.SkipWithError("conversion failed");
    for (auto _ : state) {
        state.PauseTiming();
        f->window.selectTreeItem(RootItemId);
        f->window.lockWindow();
        const QString password = f->password;
        QTimer::singleShot(0, [password] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog->findChild<QLineEdit*>("lineEdit")->setText(password);
            dialog->accept();
        });
        state.ResumeTiming();
        f->window.on_unlockButton_clicked();
        if (f->window.selectedTreeId() != RootItemId)
            state.SkipWithError("the root is not shown");
    }
    WalletDatabase::instance()->reencryptAll(f->password, WalletProtection::Format::Original);
}
BENCHMARK(BM_UnlockStrongWallet)
    ->ArgName("version")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, &releaseBenchFixture<Fixture>);
}
