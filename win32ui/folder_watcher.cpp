/*
 * Merges a burst of folder changes into one timer message: Signalled restarts the timer at each
 * change, and Told has to stop it, since it repeats.
 */
#include "win32ui/folder_watcher.h"

#include "platform/system/windows_text.h"

namespace ternak::win32ui {
namespace {

constexpr UINT SettleMilliseconds = 300;
constexpr UINT RetryMilliseconds = 1000;

} // namespace

FolderWatcher::FolderWatcher(std::string folder, HWND window, UINT_PTR timerId)
    : folder_(platform::WideFromUtf8(folder)), window_(window), timerId_(timerId) {
    Watch();
}

FolderWatcher::~FolderWatcher() {
    if (change_ != nullptr) {
        FindCloseChangeNotification(change_);
    }
}

void FolderWatcher::Watch() {
    if (change_ != nullptr) {
        return;
    }
    HANDLE change = FindFirstChangeNotificationW(
        folder_.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE);
    // A failed call leaves change_ null, so a later Watch tries again.
    if (change != INVALID_HANDLE_VALUE) {
        change_ = change;
    }
}

void FolderWatcher::Signalled() {
    // Re-arms the handle, which would otherwise stay signalled and end the next wait at once.
    if (!FindNextChangeNotification(change_)) {
        // The folder went away: watched again once it is back.
        FindCloseChangeNotification(change_);
        change_ = nullptr;
    }
    // Changes 200 ms apart restart the count, so the message comes 300 ms after the last.
    SetTimer(window_, timerId_, SettleMilliseconds, nullptr);
}

void FolderWatcher::Told() {
    KillTimer(window_, timerId_);
}

void FolderWatcher::TellAgainLater() {
    SetTimer(window_, timerId_, RetryMilliseconds, nullptr);
}

} // namespace ternak::win32ui
