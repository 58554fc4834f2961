/*
 * Wraps the system's message, file, font and colour dialogs, taking and giving UTF-8 text and the
 * program's own types. The calls are modal on their owner, and a cancelled picker gives an empty
 * string or nothing. The file pickers differ just in the titles, filters and names they hand to
 * PickFile. PickTextFont compares what the dialog returns with what it was shown, and
 * BoxColorChooser carries its custom colours from one call to the next.
 */
#include "win32ui/dialogs.h"

#include "platform/drawing/gdi_text_font.h"
#include "platform/drawing/picture_tools.h"
#include "platform/system/windows_text.h"
#include "program/calendar_file_filters.h"
#include "win32ui/file_filter_text.h"

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <vector>

#include <commdlg.h>

namespace ternak::win32ui {
namespace {

using platform::Utf8FromWide;
using platform::WideFromUtf8;

constexpr wchar_t ProgramName[] = L"ternak";

// The custom colours "ColorA" to "ColorP", as 0x00BBGGRR.
constexpr std::array<COLORREF, 16> DesignCustomColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

enum class FileDialog { Open, Save };

// The file dialog with these file types, the first chosen, offering `offeredName`; a name typed
// without an extension gets `defaultExtension`. The chosen file's full path, empty when
// cancelled. An empty title is the system's own.
std::string PickFile(HWND owner, FileDialog kind, const std::wstring& title,
                     const std::vector<program::FileFilter>& filters,
                     std::string_view offeredName = {}, std::string_view defaultExtension = {}) {
    // Long paths fit; the dialog says when a choice does not.
    std::vector<wchar_t> file(32768, L'\0');
    // The buffer is filled with zeros, so the copied name is already terminated, and an empty one
    // leaves the name box blank.
    const std::wstring offered = WideFromUtf8(offeredName);
    std::copy(offered.begin(), offered.end(), file.begin());
    // The dialog reads these strings through plain pointers, so they must live until the call
    // below returns.
    const std::wstring filterText = FileFilterText(filters);
    const std::wstring extension = WideFromUtf8(defaultExtension);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterText.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // Opening accepts only a file that exists; saving asks before it replaces one.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (kind == FileDialog::Open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    const BOOL chosen =
        kind == FileDialog::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    // A dialog that failed gives the same empty result as a cancelled one.
    return chosen ? Utf8FromWide(file.data()) : std::string();
}

} // namespace

bool AskYesNo(HWND owner, const std::string& caption, const std::string& text) {
    return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowMessage(HWND owner, const std::string& text) {
    MessageBoxW(owner, WideFromUtf8(text).c_str(), ProgramName, MB_OK);
}

std::string PickBitmapFile(HWND owner) {
    return PickFile(owner, FileDialog::Open, {},
                    program::WallpaperFileFilters(platform::PictureFileExtensions()));
}

std::string PickCalendarToImport(HWND owner) {
    return PickFile(owner, FileDialog::Open, L"Импорт событий", program::ImportFileFilters());
}

std::string PickCalendarToExport(HWND owner) {
    return PickFile(owner, FileDialog::Save, L"Экспорт событий", program::ExportFileFilters(),
                    program::ExportFileName, program::ExportExtension);
}

std::optional<TextFont> PickTextFont(HWND owner, const TextFont& current, int dotsPerInch) {
    const LOGFONTW shown = platform::TextFontAttributes(current, dotsPerInch);
    // The dialog overwrites `chosen`; `shown` stays as the measure of what the user changed.
    LOGFONTW chosen = shown;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = platform::ColorRefOf(current.color);
    if (!ChooseFontW(&dialog)) {
        return std::nullopt;
    }
    // Starts from `current`, so a name or size the user left alone keeps its stored value instead
    // of one derived from the LOGFONT.
    TextFont font = current;
    if (std::wcscmp(chosen.lfFaceName, shown.lfFaceName) != 0) {
        font.name = Utf8FromWide(chosen.lfFaceName);
    }
    // Heights are compared in the LOGFONT's units, and only a change takes the dialog's point
    // size, rounded to the nearest whole: 104 tenths give 10, 105 give 11.
    if (chosen.lfHeight != shown.lfHeight) {
        // The dialog gives the size in tenths of a point.
        font.size = (dialog.iPointSize + 5) / 10;
    }
    // Weights below 700, such as a semibold 600, count as not bold.
    font.bold = chosen.lfWeight >= FW_BOLD;
    font.italic = chosen.lfItalic != 0;
    font.underline = chosen.lfUnderline != 0;
    font.strikeOut = chosen.lfStrikeOut != 0;
    // The platform's default colour is black: kept unless another one was chosen.
    const auto color = static_cast<Color>(dialog.rgbColors & 0xFFFFFF);
    // Only the pair of default colour and returned zero skips the assignment; a colour that was
    // already set can be changed to black.
    if (current.color != DefaultColor || color != 0) {
        font.color = color;
    }
    return font;
}

BoxColorChooser::BoxColorChooser() : customColors_(DesignCustomColors) {}

std::optional<Color> BoxColorChooser::Pick(HWND owner, Color current) {
    // A cancelled dialog leaves the custom colours as they were.
    std::array<COLORREF, 16> custom = customColors_;
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // A COLORREF keeps its high byte zero, so just the three colour bytes are passed on.
    dialog.rgbResult = static_cast<COLORREF>(current) & 0xFFFFFF;
    dialog.lpCustColors = custom.data();
    dialog.Flags = CC_RGBINIT | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog)) {
        return std::nullopt;
    }
    // Reached only after a confirmed dialog, which is when its edits of the custom colours are
    // taken over.
    customColors_ = custom;
    return static_cast<Color>(dialog.rgbResult & 0xFFFFFF);
}

} // namespace ternak::win32ui
