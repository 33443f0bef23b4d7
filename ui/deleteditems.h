#pragma once

#include <memory>
#include <QDialog>
#include <QStringList>

namespace Ui {
class DeletedItems;
}

// Tools > Deleted items: the items and folders deleted from the wallet,
// newest first, where they were and when. Restore brings the chosen ones
// back (into their folder, or the root when it is gone); Purge removes them
// from the file for good, after a question whose default is No.
class DeletedItems : public QDialog
{
    Q_OBJECT

public:
    explicit DeletedItems(QWidget* parent);
    ~DeletedItems() override;

signals:
    // An item or folder came back into the wallet's tree.
    void restored(const QString& itemId);

private:
    void fill();
    QStringList chosenIds() const;
    void restoreChosen();
    void purgeChosen();
    void updateButtons();

    std::unique_ptr<Ui::DeletedItems> ui;
};
