#pragma once

#include <memory>
#include <QDialog>
#include <QList>
#include <QPair>

namespace Ui {
class AutoTypePicker;
}

// Which item to type into a window, when its title matches several items or
// none: the items with their paths, filtered as the user types; Enter types
// the chosen one.
class AutoTypePicker : public QDialog
{
    Q_OBJECT

public:
    // items: (id, "path/name") in the order shown; preferred is chosen first
    // when it is among them.
    AutoTypePicker(const QString& windowTitle, const QList<QPair<QString, QString>>& items,
                   const QString& preferred, QWidget* parent);
    ~AutoTypePicker() override;

    QString chosenId() const;

private:
    void filter(const QString& text);

    std::unique_ptr<Ui::AutoTypePicker> ui;
};
