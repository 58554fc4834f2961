#pragma once

#include "calendar/icalendar_reader.h"
#include "events/dates.h"
#include "events/event_table.h"

#include <array>
#include <string>

namespace ternak::sync {

// An event row's seven cells, as sync compares and keeps them.
using RowCells = std::array<std::string, EventColumnCount>;

RowCells CellsOfRow(const EventTable& table, int row);
void SetRowCells(EventTable& table, int row, const RowCells& cells);

// What tells events apart: the name and the date parts, numbers read as numbers ("05" is 5).
std::string KeyOfRow(const RowCells& cells);

// The row another machine's object stands for: its next date where another ternak gave one,
// else worked out as an import does; flagged "Нет" when closed, else "Да". Nothing for an
// event with no next date (a day no month has).
std::optional<RowCells> RowOfObject(const ObjectRow& object, const DateContext& context);

} // namespace ternak::sync
