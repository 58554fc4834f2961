#pragma once

#include "platform/system/windows_text.h"

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

namespace ternak::testing {

// Delivers every message waiting for this thread's windows, as the message loop would, until
// none is left.
inline void DeliverWaitingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

inline std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

inline std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return platform::Utf8FromWide(name);
}

// A list view's cell text, asked of the list as any program could.
inline std::string ListText(HWND list, int item, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(list, item, column, text, static_cast<int>(std::size(text)));
    return platform::Utf8FromWide(text);
}

// The size of a control's text on one line in the control's own font.
inline SIZE TextSize(HWND control) {
    const std::wstring text = platform::WideFromUtf8(WindowText(control));
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent;
}

inline int TextWidth(HWND control) {
    return TextSize(control).cx;
}

// What a modal box, dialog or menu showed when the driver saw it.
struct SeenWindow {
    std::string windowClass;
    std::string title;
    // The texts of its children (labels, buttons, boxes), in their order.
    std::vector<std::string> texts;
    HWND handle = nullptr;
};

// Answers the modal boxes, dialogs and menus the window opens while the driver waits in them:
// each one is seen once, recorded, and handed to `answer`, which closes it. The answers come from
// a timer, which every modal loop goes on delivering.
class ModalAnswerer {
public:
    using Answer = std::function<void(const SeenWindow&)>;

    explicit ModalAnswerer(Answer answer) : answer_(std::move(answer)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~ModalAnswerer() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // Presses a button of a dialog or message box, as a click does.
    static void Press(const SeenWindow& seen, int button) {
        PostMessageW(seen.handle, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(seen.handle, button)));
    }

    std::vector<SeenWindow> seen;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ == nullptr) {
            return;
        }
        EnumThreadWindows(GetCurrentThreadId(), Visit, 0);
    }

    static BOOL CALLBACK Visit(HWND window, LPARAM) {
        const std::string windowClass = ClassOf(window);
        if (!IsWindowVisible(window) || (windowClass != "#32770" && windowClass != "#32768")) {
            return TRUE;
        }
        for (const SeenWindow& before : current_->seen) {
            if (before.handle == window) {
                return TRUE;
            }
        }
        SeenWindow seen{windowClass, WindowText(window), {}, window};
        EnumChildWindows(
            window,
            [](HWND child, LPARAM texts) {
                reinterpret_cast<std::vector<std::string>*>(texts)->push_back(WindowText(child));
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen.texts));
        current_->seen.push_back(seen);
        current_->answer_(seen);
        return FALSE;
    }

    static inline ModalAnswerer* current_ = nullptr;
    Answer answer_;
    UINT_PTR timer_ = 0;
};

} // namespace ternak::testing
