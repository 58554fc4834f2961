/*
 * Presents the program's event table to Qt views without keeping a copy: reads go straight to the
 * table, and edits go to the program, which may refuse them. Views learn of a change through the
 * signals sent here, so code that alters the table elsewhere must follow with ShowRowChanges or
 * Reload.
 */
#include "qtui/event_table_model.h"

#include <QColor>

namespace ternak::qtui {
namespace {

const QColor InactiveRowColor(239, 239, 239);

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

EventTableModel::EventTableModel(program::ReminderProgram& program, QObject* parent)
    : QAbstractTableModel(parent), program_(program) {}

int EventTableModel::rowCount(const QModelIndex& parent) const {
    // The title row is not counted: a table of 4 rows gives model rows 0 to 2. Cells have no
    // children, hence 0 under a valid parent.
    return parent.isValid() ? 0 : Table().RowCount() - 1;
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Table().ColCount();
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ToQString(Table().Cells(index.column(), TableRowOf(index)));
    case Qt::BackgroundRole:
        if (Table().Cells(ColActive, TableRowOf(index)) == ActiveNo) {
            return InactiveRowColor;
        }
        return {};
    default:
        return {};
    }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < Table().ColCount()) {
        return ToQString(Table().Cells(section, 0));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && program::ReminderProgram::CellEditable(index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool EventTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !program_.CellTextWritten(TableRowOf(index), index.column(),
                                  value.toString().toStdString())) {
        return false;
    }
    ShowRowChanges(index.row());
    return true;
}

void EventTableModel::ShowRowChanges(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void EventTableModel::AppendEmptyRow() {
    // Taken before the append: with 3 model rows the new one is row 3, and Qt must hear of it
    // before the count grows.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    program_.AppendEmptyRow();
    endInsertRows();
}

void EventTableModel::Reload() {
    // A reset makes views drop their current cell and selection, so the caller has to set the
    // current cell again.
    beginResetModel();
    endResetModel();
}

} // namespace ternak::qtui
