#pragma once

#include <string>

#include <windows.h>

namespace ternak::win32ui {

// Tells a window when something in a folder changed, once it has settled: another program's save
// is a temporary file written and renamed, which the system reports as several changes. The
// system signals a handle, which the message loop waits on beside the messages; the settled
// change comes to the window as WM_TIMER with `timerId`.
class FolderWatcher {
public:
    FolderWatcher(std::string folder, HWND window, UINT_PTR timerId);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Starts watching the folder once it is there; a missing folder is tried again at the next
    // call.
    void Watch();
    // The handle the system signals on a change; nullptr while nothing is watched.
    HANDLE ChangeHandle() const { return change_; }
    // The handle was signalled: the change is told once the folder has been quiet for a while.
    void Signalled();
    // The window took the settled change: the timer stops.
    void Told();
    // Tells of the last change once more a little later, for a window that could not take it now.
    void TellAgainLater();

private:
    std::wstring folder_;
    HWND window_;
    UINT_PTR timerId_;
    HANDLE change_ = nullptr;
};

} // namespace ternak::win32ui
