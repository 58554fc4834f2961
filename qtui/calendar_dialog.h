#pragma once

#include "events/dates.h"

class QWidget;

namespace ternak::qtui {

// The calendar dialog: shows a modal calendar at `initial`. Confirming it, or double-clicking a
// day, gives the chosen date; cancelling or closing it gives `initial` back. A year typed into the
// calendar's year field moves the chosen day into that year; Enter there keeps the dialog open.
// Its calendar carries the object name "calendar", its buttons "buttons".
Date PickDate(QWidget* parent, Date initial);

} // namespace ternak::qtui
