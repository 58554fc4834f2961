#include "win32ui/tray_icon.h"

#include "win32ui/control_ids.h"

namespace ternak::win32ui {

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, HICON icon) : menu_(CreatePopupMenu()) {
    data_.cbSize = sizeof data_;
    data_.hWnd = owner;
    data_.uID = 1;
    // No tip: it would cover the menu the right click opens.
    data_.uFlags = NIF_MESSAGE | NIF_ICON;
    data_.uCallbackMessage = callbackMessage;
    data_.hIcon = icon;
    AppendMenuW(menu_, MF_STRING, control_ids::OpenItem, L"Открыть");
    AppendMenuW(menu_, MF_STRING, control_ids::ExitItem, L"Выход");
}

TrayIcon::~TrayIcon() {
    Remove();
    DestroyMenu(menu_);
}

bool TrayIcon::Add() {
    added_ = Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
    return added_;
}

void TrayIcon::Remove() {
    if (added_) {
        Shell_NotifyIconW(NIM_DELETE, &data_);
        added_ = false;
    }
}

void TrayIcon::ShowMenu() {
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only while its owner is in front.
    SetForegroundWindow(data_.hWnd);
    TrackPopupMenu(menu_, TPM_RIGHTBUTTON, at.x, at.y, 0, data_.hWnd, nullptr);
    PostMessageW(data_.hWnd, WM_NULL, 0, 0);
}

UINT TrayIcon::AreaRecreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

} // namespace ternak::win32ui
