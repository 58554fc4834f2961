#pragma once

#include "program/program_screen.h"

#include <optional>

#include <windows.h>

namespace ternak::win32ui {

// The sync dialog: the calendar's address, the user and the password, which is hidden as it is
// typed and always starts empty, with the note on where the password is kept, "OK" and
// "Отмена". What the fields hold on OK; nothing when cancelled.
std::optional<program::SyncDialogValues> AskSyncSettings(HWND owner,
                                                         const program::SyncDialogValues& current);

} // namespace ternak::win32ui
