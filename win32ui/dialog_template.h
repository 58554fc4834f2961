#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <windows.h>

namespace ternak::win32ui {

// A dialog template built in memory, for the dialogs that place their controls themselves once
// they know their sizes: a centred modal frame with a title, then the controls in tab order.
class DialogTemplate {
public:
    explicit DialogTemplate(std::wstring_view title);

    void Item(DWORD style, int id, std::wstring_view windowClass, std::wstring_view text);

    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Append(const void* data, std::size_t size);
    void Word(WORD value) { Append(&value, sizeof value); }
    void Text(std::wstring_view text);
    void Align() { bytes_.resize((bytes_.size() + 3) & ~std::size_t{3}); }

    std::vector<std::uint8_t> bytes_;
};

} // namespace ternak::win32ui
