#pragma once

#include "program/program_screen.h"
#include "settings/color.h"
#include "settings/text_font.h"

#include <array>
#include <optional>
#include <string>

#include <windows.h>

namespace ternak::win32ui {

// A question box with Yes and No; true for Yes.
bool AskYesNo(HWND owner, const std::string& caption, const std::string& text);
// A message titled with the program's name.
void ShowMessage(HWND owner, const std::string& text);

// The file-open dialog for bitmaps; the chosen file's full path, empty when cancelled.
std::string PickBitmapFile(HWND owner);
// The file dialogs of the events' import and export, the same way; the export's asks before it
// replaces a file.
std::string PickCalendarToImport(HWND owner);
std::string PickCalendarToExport(HWND owner);

// The font dialog with its effects (colour, underline, strike-out), starting from `current`.
// Only what the user changed is taken: a face the system stood in for stays as set.
std::optional<TextFont> PickTextFont(HWND owner, const TextFont& current, int dotsPerInch);

// The colour dialog with its sixteen custom colours, which keep what the user made of them in a
// confirmed dialog for the rest of the run.
class BoxColorChooser {
public:
    BoxColorChooser();
    // The chosen colour, starting at `current`; nothing when cancelled.
    std::optional<Color> Pick(HWND owner, Color current);

private:
    std::array<COLORREF, 16> customColors_;
};

} // namespace ternak::win32ui
