#pragma once

#include "program/reminder_program.h"

#include <QAbstractTableModel>

namespace ternak::qtui {

// The program's event rows as a Qt table: model row k is table row k + 1, and table row 0 gives
// the column titles. Rows flagged exactly "Нет" are grey; what the cell editor writes goes to the
// program, which refuses the next date.
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventTableModel(program::ReminderProgram& program, QObject* parent = nullptr);

    static int TableRowOf(const QModelIndex& index) { return index.row() + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The way of the cell editor.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The cells of a model row were written elsewhere; the flag colours the whole row.
    void ShowRowChanges(int row);
    // The program appends an empty row.
    void AppendEmptyRow();
    // After the table was changed behind the model's back.
    void Reload();

private:
    const EventTable& Table() const { return program_.Table(); }

    program::ReminderProgram& program_;
};

} // namespace ternak::qtui
