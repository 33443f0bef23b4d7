/*
 * Shows a password's estimated strength as a five-step coloured bar beside a verdict and a guess
 * count in words, updated through setPassword. attachBelow fits a meter under an existing line
 * edit in a fixed-position form by moving the later siblings down and ties the meter to the edit's
 * text.
 */
#include "strengthmeter.h"

#include "passwordstrength.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// From very weak to very strong.
const char* const StepColours[] = {"#d32f2f", "#f57c00", "#fbc02d", "#7cb342", "#2e7d32"};

} // namespace

StrengthMeter::StrengthMeter(QWidget* parent)
    : QWidget(parent), m_bar(new QProgressBar(this)), m_guesses(new QLabel(this))
{
    setObjectName(QStringLiteral("strengthMeter"));
    // The range is one wider than the scores: the value score + 1 maps a score below zero to an
    // empty bar and scores 0 to 4 to one to five filled steps.
    m_bar->setRange(0, 5);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(120);
    m_bar->setFixedHeight(fontMetrics().height() / 2 + 2);
    m_guesses->setObjectName(QStringLiteral("strengthGuesses"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_guesses, 1);
    setFixedHeight(fontMetrics().height() + 4);
    setPassword(QString());
}

void StrengthMeter::setPassword(const QString& password)
{
    const PasswordStrength::Estimate estimate = PasswordStrength::estimate(password);
    m_score = estimate.score;
    m_bar->setValue(m_score + 1);
    // Only a score of zero or more picks a colour; with a negative score the bar is empty and the
    // text is cleared, so the earlier colour is never seen.
    if (m_score >= 0)
        m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                                 .arg(QLatin1String(StepColours[m_score])));
    // The verdict in words, then the estimate behind it.
    const QString verdicts[] = {tr("Very weak"), tr("Weak"), tr("Fair"), tr("Strong"),
                                tr("Very strong")};
    m_guesses->setText(
        m_score < 0
            ? QString()
            : tr("%1 · about 10^%2 guesses").arg(verdicts[m_score]).arg(estimate.log10Guesses));
}

QString StrengthMeter::guessesText() const
{
    return m_guesses->text();
}

StrengthMeter* StrengthMeter::attachBelow(QLineEdit* field)
{
    QWidget* form = field->parentWidget();
    auto* meter = new StrengthMeter(form);
    // A field ending at y 50 puts the meter at 53; with a 21-pixel meter the room is 24, so a
    // sibling at y 60 moves to 84 and the form grows by 24. Only direct children at or below top
    // move, and the meter itself is skipped.
    const int top = field->geometry().bottom() + 3;
    const int room = meter->height() + 3;
    for (QWidget* sibling : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != meter && sibling->y() >= top)
            sibling->move(sibling->x(), sibling->y() + room);
    meter->setGeometry(field->x(), top, field->width(), meter->height());
    form->setFixedHeight(form->height() + room);
    // From here on every change of the field's text re-estimates.
    connect(field, &QLineEdit::textChanged, meter, &StrengthMeter::setPassword);
    return meter;
}
