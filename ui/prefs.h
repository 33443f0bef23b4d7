#pragma once

#include <memory>
#include <QDialog>

namespace Ui {
class Prefs;
}

// The preferences: auto-lock and its interval, the backup folder, and what
// the health report checks against. Every
// change is written to the settings at once.
class Prefs : public QDialog
{
    Q_OBJECT

public:
    explicit Prefs(QWidget* parent);
    ~Prefs() override;

    // What keeps the auto-type shortcut from working; empty when it works.
    void showAutoTypeStatus(const QString& problem);

signals:
    // The shortcut was switched on or off or changed: it is to be grabbed again.
    void autoTypeSettingsChanged();

private slots:
    void on_checkBoxAutoLock_stateChanged(int arg1);
    void on_spinBox_valueChanged(int arg1);
    void on_spinBoxClipboard_valueChanged(int arg1);
    void on_pushButtonPath_clicked();
    void on_checkBoxShowInTray_stateChanged(int arg1);
    // The breached-password list is checked before it is kept.
    void on_pushButtonBreachList_clicked();
    void on_pushButtonClearBreachList_clicked();

private:
    void loadAutoType();

    std::unique_ptr<Ui::Prefs> ui;
};
