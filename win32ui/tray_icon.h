#pragma once

#include <windows.h>

#include <shellapi.h>

namespace ternak::win32ui {

// The program's icon in the notification area, with its menu "Открыть" / "Выход". Its events
// come to `owner` as `callbackMessage`; the chosen menu item as WM_COMMAND with its identifier.
class TrayIcon {
public:
    TrayIcon(HWND owner, UINT callbackMessage, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon; again after the notification area was made anew (Explorer restarted).
    bool Add();
    void Remove();
    // The menu at the pointer, for the icon's right click.
    void ShowMenu();
    // The notification area was made anew: the icon must be added again.
    static UINT AreaRecreatedMessage();
    // What the notification area is told of the icon.
    const NOTIFYICONDATAW& Data() const { return data_; }

private:
    NOTIFYICONDATAW data_{};
    HMENU menu_;
    bool added_ = false;
};

} // namespace ternak::win32ui
