/*
 * Turns the program's text font settings into the LOGFONTW and COLORREF that GDI takes, starting
 * from the stock GUI font so that a face or size the settings leave open keeps the system's value.
 */
#include "platform/drawing/gdi_text_font.h"

#include "platform/system/windows_text.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace ternak::platform {

LOGFONTW TextFontAttributes(const TextFont& font, double dotsPerInch) {
    LOGFONTW attributes{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof attributes, &attributes);
    if (font.name != "default") {
        const std::wstring name = WideFromUtf8(font.name);
        // The array holds LF_FACESIZE units with the terminator, so a longer name is cut.
        const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
        std::wmemcpy(attributes.lfFaceName, name.data(), length);
        attributes.lfFaceName[length] = L'\0';
    }
    if (font.size > 0) {
        // A point is 1/72 inch: 9 points at 96 dots per inch give -12. Size 0 reaches neither
        // branch and keeps the stock height.
        attributes.lfHeight = -MulDiv(font.size, static_cast<int>(std::lround(dotsPerInch)), 72);
    } else if (font.size < 0) {
        attributes.lfHeight = font.size;
    }
    attributes.lfWidth = 0;
    attributes.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    attributes.lfItalic = font.italic;
    attributes.lfUnderline = font.underline;
    attributes.lfStrikeOut = font.strikeOut;
    // The face decides which scripts it draws; the default GUI font's ANSI set would narrow that.
    attributes.lfCharSet = DEFAULT_CHARSET;
    return attributes;
}

COLORREF ColorRefOf(Color color) {
    return color == DefaultColor ? RGB(0, 0, 0) : static_cast<COLORREF>(color) & 0xFFFFFF;
}

} // namespace ternak::platform
