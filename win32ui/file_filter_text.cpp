/*
 * Flattens captions and patterns into one string with zeros inside, so copying it as a C string
 * would stop after the first caption.
 */
#include "win32ui/file_filter_text.h"

#include "platform/system/windows_text.h"

namespace ternak::win32ui {

std::wstring FileFilterText(const std::vector<program::FileFilter>& filters) {
    std::wstring text;
    for (const program::FileFilter& filter : filters) {
        text += platform::WideFromUtf8(filter.caption);
        text += L'\0';
        // Patterns *.bmp and *.jpg become "*.bmp;*.jpg", with no leading separator.
        for (std::size_t at = 0; at < filter.patterns.size(); ++at) {
            text += (at == 0 ? L"" : L";") + platform::WideFromUtf8(filter.patterns[at]);
        }
        text += L'\0';
    }
    // The string's own terminator is the last zero.
    return text;
}

} // namespace ternak::win32ui
