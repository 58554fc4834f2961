#pragma once

#include <QIcon>

namespace ternak::qtui {

// The program's icon, for the window and the notification area: a yellow note with a red pin.
QIcon ProgramIcon();

} // namespace ternak::qtui
