/*
 * Serves cells to the view straight from the shared EventTable, keeping no copy, so a cell write
 * goes to the table first and is then announced. The editor's path, setData, also emits
 * editedByUser, while WriteCell announces only the new text. Changes made elsewhere show after
 * Reload.
 */
#include "ui/event_table_model.h"

#include <QColor>

namespace ternak::ui {
namespace {

const QColor InactiveRowColor(239, 239, 239);

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

EventTableModel::EventTableModel(EventTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

// Table row 0 is the header, hence one less; cells have no children, so a valid parent gives 0.
int EventTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.RowCount() - 1;
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.ColCount();
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ToQString(CellAt(index));
    case Qt::BackgroundRole:
        if (table_.Cells(ColActive, TableRowOf(index)) == ActiveNo) {
            return InactiveRowColor;
        }
        return {};
    default:
        return {};
    }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < table_.ColCount()) {
        return ToQString(table_.Cells(section, 0));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != ColNextDate) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool EventTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        index.column() == ColNextDate) {
        return false;
    }
    std::string& cell = CellAt(index);
    const std::string text = value.toString().toStdString();
    // Leaving the editor with the text unchanged succeeds but emits nothing, so the events do not
    // count as changed.
    if (cell == text) {
        return true;
    }
    cell = text;
    RowChanged(index.row());
    emit editedByUser();
    return true;
}

void EventTableModel::WriteCell(const QModelIndex& index, const QString& text) {
    CellAt(index) = text.toStdString();
    RowChanged(index.row());
}

void EventTableModel::AppendEmptyRow() {
    const int row = rowCount();
    // With 3 table rows the model has 2, so the new one is model row 2, table row 3. Views must
    // hear of it before the table grows.
    beginInsertRows({}, row, row);
    table_.SetRowCount(table_.RowCount() + 1);
    endInsertRows();
}

void EventTableModel::Reload() {
    // A reset clears the view's current cell and persistent indexes, so EventGrid::ShowTableAt
    // sets the current cell again afterwards.
    beginResetModel();
    endResetModel();
}

std::string& EventTableModel::CellAt(const QModelIndex& index) const {
    return table_.Cells(index.column(), TableRowOf(index));
}

// The flag colours the whole row, so any write repaints all of its cells.
void EventTableModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace ternak::ui
