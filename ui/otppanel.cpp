/*
 * Shows what a typed one-time-password key holds, and lets the user read a key from a QR picture
 * or show the current key as one. setKeyText parses the text, keeps it and the parse problem, and
 * enables Show QR code only for a valid key. It then writes either a summary or the problem into
 * the wrapping label. The file and clipboard commands share readImage, which accepts only URI text
 * that also parses and hands it out through keyRead without changing the panel itself. showQrCode
 * parses the stored text again and draws its URI in a modal dialog.
 */
#include "otppanel.h"

#include "onetimepassword.h"
#include "otpkey.h"
#include "qrimage.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each QR module is drawn this many pixels wide, and the dialog's text is then fixed to the
// picture's width.
constexpr int QrScale = 6;
// Used both as the layout's spacing and in heightFor, so the computed height matches the laid-out
// one.
constexpr int Spacing = 4;

} // namespace

OtpPanel::OtpPanel(QWidget* parent)
    : QWidget(parent), m_summary(new QLabel(this)),
      m_read(new QPushButton(tr("Read QR code"), this)),
      m_show(new QPushButton(tr("Show QR code"), this))
{
    setObjectName(QStringLiteral("otpPanel"));
    m_summary->setObjectName(QStringLiteral("labelOtpSummary"));
    m_summary->setWordWrap(true);
    m_read->setObjectName(QStringLiteral("pushButtonReadQr"));
    m_show->setObjectName(QStringLiteral("pushButtonShowQr"));
    // The menu belongs to the button, so clicking Read QR code opens the menu rather than reading
    // anything itself.
    auto* menu = new QMenu(m_read);
    QAction* fromFile =
        menu->addAction(tr("From a picture file..."), this, &OtpPanel::readFromFile);
    fromFile->setObjectName(QStringLiteral("actionQrFromFile"));
    QAction* fromClipboard =
        menu->addAction(tr("From the clipboard"), this, &OtpPanel::readFromClipboard);
    fromClipboard->setObjectName(QStringLiteral("actionQrFromClipboard"));
    m_read->setMenu(menu);
    connect(m_show, &QPushButton::clicked, this, &OtpPanel::showQrCode);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_read);
    buttons->addWidget(m_show);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing);
    layout->addWidget(m_summary);
    layout->addLayout(buttons);
    // Starting from empty text sets the label and the Show button by the same rules as any later
    // text.
    setKeyText(QString());
}

int OtpPanel::heightFor(int width) const
{
    // The summary's wrapped height at this width, the spacing, then the one row that holds both
    // buttons, measured by the Read button's hint.
    return m_summary->heightForWidth(width) + Spacing + m_read->sizeHint().height();
}

void OtpPanel::setKeyText(const QString& text)
{
    m_keyText = text;
    QString problem;
    const OtpKey key = OtpKey::parse(text, &problem);
    // Stored for isUsable and problem(), which report a usable key exactly when this is empty.
    m_problem = problem;
    m_show->setEnabled(key.isValid());
    if (!key.isValid()) {
        showProblem(problem);
        return;
    }
    m_summary->setStyleSheet(QString());
    QStringList names;
    for (const QString& name : {key.issuer(), key.account()})
        if (!name.isEmpty())
            names.append(name);
    // The Steam test comes first, so a Steam key never gets the counter or period wording.
    const QString who = names.isEmpty() ? tr("No issuer or account named") : names.join(" · ");
    const QString kind = key.isSteam()                      ? tr("Steam Guard, 5 characters")
                         : key.kind() == OtpKey::Kind::Hotp ? tr("%1, %2 digits, counter %3")
                                                                  .arg(key.algorithmName())
                                                                  .arg(key.digits())
                                                                  .arg(key.counter())
                                                            : tr("%1, %2 digits, every %3 s")
                                                                  .arg(key.algorithmName())
                                                                  .arg(key.digits())
                                                                  .arg(key.period());
    // Only a time-based key shows a code here; it is computed once, at this call, and is not
    // refreshed until the text is set again.
    const QString now = key.kind() == OtpKey::Kind::Totp
                            ? tr("; code now %1")
                                  .arg(OneTimePassword::grouped(OneTimePassword::atTime(
                                      key, QDateTime::currentSecsSinceEpoch())))
                            : QString();
    m_summary->setText(QStringLiteral("%1\n%2%3").arg(who, kind, now));
}

void OtpPanel::showProblem(const QString& problem)
{
    // setKeyText clears this style again when a later text is valid.
    m_summary->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_summary->setText(problem);
}

void OtpPanel::readFromFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Read a QR code"), QString(), tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // A cancelled dialog gives an empty path, and then nothing changes.
    if (!path.isEmpty())
        readImage(QImage(path));
}

void OtpPanel::readFromClipboard()
{
    readImage(QApplication::clipboard()->image());
}

void OtpPanel::readImage(const QImage& image)
{
    // A picture without a usable key changes nothing but the message.
    QString problem;
    const QString text = QrImage::read(image, &problem);
    if (text.isEmpty()) {
        showProblem(problem);
        return;
    }
    // A QR code carries a key as a URI; a bare word is no key, even when
    // its letters happen to be Base32.
    const bool uri = text.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive) ||
                     text.startsWith(QLatin1String("steam:"), Qt::CaseInsensitive);
    // For text that is no URI this message is kept, and the || below skips parsing, so it is the
    // one shown; otherwise parse fills problem.
    if (!uri)
        problem = tr("it is not an otpauth:// address.");
    if (!uri || !OtpKey::parse(text, &problem).isValid()) {
        showProblem(tr("The QR code holds no one-time password key: %1").arg(problem));
        return;
    }
    // The panel's own summary is not changed here; it follows only a later setKeyText.
    emit keyRead(text);
}

void OtpPanel::showQrCode()
{
    QString problem;
    const OtpKey key = OtpKey::parse(m_keyText, &problem);
    // The Show button is disabled while the key is invalid, so this only returns for a call made
    // with such text.
    if (!key.isValid())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("qrCodeDialog"));
    dialog.setWindowTitle(tr("QR code"));
    auto* text = new QLabel(tr("Scan this code with an authenticator app to add the same key "
                               "there. Anyone who sees it can make your codes."),
                            &dialog);
    text->setWordWrap(true);
    auto* picture = new QLabel(&dialog);
    picture->setObjectName(QStringLiteral("labelQrCode"));
    picture->setPixmap(QPixmap::fromImage(QrImage::draw(key.toUri(), QrScale)));
    picture->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(picture);
    layout->addWidget(buttons);
    // Keeps the warning from widening the dialog beyond the QR picture.
    text->setFixedWidth(picture->sizeHint().width());
    dialog.exec();
}
