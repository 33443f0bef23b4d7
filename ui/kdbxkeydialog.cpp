/*
 * Asks for a KeePass database's password and key file path, and turns them into ImportReader
 * credentials when the caller asks. The caller runs the dialog and calls credentials once it is
 * accepted. After a failed try it can call clearPassword and run the dialog again; the chosen key
 * file path stays for the next try.
 */
#include "kdbxkeydialog.h"

#include "boundedfile.h"
#include "dialogbuttons.h"
#include "fittofont.h"
#include "ui_kdbxkeydialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Key files are small: a generated one is under a kilobyte, and any other
// file serves through its hash, so a large one is still read whole.
constexpr qint64 MaxKeyFileBytes = 64 * 1024 * 1024;

} // namespace

KdbxKeyDialog::KdbxKeyDialog(const QString& databasePath, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::KdbxKeyDialog>())
{
    ui->setupUi(this);
    fitTextToFont(this);
    arrangeDialogButtons(ui->pushButtonOpen, ui->pushButtonCancel);
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    setFixedSize(size());
    ui->labelFile->setText(tr("What opens %1?").arg(QFileInfo(databasePath).fileName()));
    connect(ui->pushButtonKeyFile, &QPushButton::clicked, this, &KdbxKeyDialog::chooseKeyFile);
    connect(ui->pushButtonOpen, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

KdbxKeyDialog::~KdbxKeyDialog() = default;

void KdbxKeyDialog::chooseKeyFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Key file"), QDir::homePath());
    // A cancelled file picker returns an empty path, which leaves any path already typed
    // unchanged.
    if (!path.isEmpty())
        ui->lineEditKeyFile->setText(QDir::toNativeSeparators(path));
}

ImportReader::Credentials KdbxKeyDialog::credentials(QString* keyFileError) const
{
    ImportReader::Credentials credentials{ui->lineEditPassword->text(), QByteArray()};
    const QString keyFile = ui->lineEditKeyFile->text().trimmed();
    // With no key file given, the credentials carry an empty byte array and keyFileError is not
    // touched.
    if (keyFile.isEmpty())
        return credentials;
    // The typed path goes back to forward separators before it is read. Any status other than Read
    // leaves keyFile empty and writes keyFileError, so the pointer must be valid whenever a path
    // is given.
    const BoundedFile::Result file =
        BoundedFile::read(QDir::fromNativeSeparators(keyFile), MaxKeyFileBytes);
    if (file.status == BoundedFile::Status::Read)
        credentials.keyFile = file.bytes;
    else
        *keyFileError = tr("The key file %1 cannot be read.").arg(keyFile);
    return credentials;
}

void KdbxKeyDialog::clearPassword()
{
    ui->lineEditPassword->clear();
    ui->lineEditPassword->setFocus();
}
