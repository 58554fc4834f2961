#pragma once

#include "events/event_table.h"

#include <QAbstractTableModel>

namespace ternak::ui {

// The event rows of an EventTable as a Qt table: model row k is table row k + 1, and table row 0
// gives the column titles. Rows flagged exactly "Нет" are grey; the next date is read-only.
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventTableModel(EventTable& table, QObject* parent = nullptr);

    static int TableRowOf(const QModelIndex& index) { return index.row() + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The way of the cell editor: a changed text counts as the user's change.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The program's own write, which is no change of the user's.
    void WriteCell(const QModelIndex& index, const QString& text);
    void AppendEmptyRow();
    // After the table was changed behind the model's back.
    void Reload();

signals:
    void editedByUser();

private:
    std::string& CellAt(const QModelIndex& index) const;
    void RowChanged(int row);

    EventTable& table_;
};

} // namespace ternak::ui
