/*
 * Builds in a byte vector the template that the dialog functions read. The constructor writes the
 * header with a count of zero, then the title and font; each call of Item appends one control and
 * raises the count, so the bytes form a whole template after every call.
 */
#include "win32ui/dialog_template.h"

#include <algorithm>

namespace ternak::win32ui {

DialogTemplate::DialogTemplate(std::wstring_view title) {
    bytes_.reserve(1024); // a few controls' worth, mostly their texts
    const DLGTEMPLATE head{
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        0,
        0,
        0,
        0,
        200,
        150};
    Append(&head, sizeof head);
    Word(0); // no menu
    Word(0); // the standard dialog class
    Text(title);
    Word(8);
    Text(L"MS Shell Dlg");
}

void DialogTemplate::Item(DWORD style, int id, std::wstring_view windowClass,
                          std::wstring_view text) {
    // An item must start on a 4-byte boundary: 58 bytes are padded to 60.
    Align();
    const DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10,
                               static_cast<WORD>(id)};
    Append(&item, sizeof item);
    Text(windowClass);
    Text(text);
    Word(0); // no creation data
    // The count is raised in a copy of the header, written back to wherever the appends left the
    // buffer.
    DLGTEMPLATE head;
    std::copy_n(bytes_.data(), sizeof head, reinterpret_cast<std::uint8_t*>(&head));
    ++head.cdit;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&head), sizeof head, bytes_.data());
}

void DialogTemplate::Append(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

void DialogTemplate::Text(std::wstring_view text) {
    Append(text.data(), text.size() * sizeof(wchar_t));
    Word(0);
}

} // namespace ternak::win32ui
