#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Under a one-time-password field in the field editor: what the key typed
// or pasted above it holds (issuer, account, algorithm, digits, period, and
// the code it gives now) or, in red, why it is not a usable key; "Read QR
// code" (from a picture file or the clipboard) and "Show QR code" (to enrol
// a phone with the same key).
class OtpPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OtpPanel(QWidget* parent);

    // The key text of the field, as it is typed.
    void setKeyText(const QString& text);
    bool isUsable() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    // The panel's height at width, from its font.
    int heightFor(int width) const;

signals:
    // A QR code was read into a usable key: the field takes its text.
    void keyRead(const QString& text);

private:
    void readFromFile();
    void readFromClipboard();
    void readImage(const QImage& image);
    void showQrCode();
    void showProblem(const QString& problem);

    QLabel* m_summary;
    QPushButton* m_read;
    QPushButton* m_show;
    QString m_keyText;
    QString m_problem;
};
