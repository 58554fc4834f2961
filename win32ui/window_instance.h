#pragma once

#include <string>

#include <windows.h>

namespace ternak::win32ui {

// One window per folder of files. The first ternak started for a folder owns the folder's named
// mutex, which the system releases with its process however it ends; a later one finds it taken,
// asks the running one to show its window and ends.
class WindowInstance {
public:
    // `folder` holds the settings and event files.
    explicit WindowInstance(const std::string& folder);
    ~WindowInstance();
    WindowInstance(const WindowInstance&) = delete;
    WindowInstance& operator=(const WindowInstance&) = delete;

    // True when this program is the folder's one; false when another one runs for it, which was
    // asked to show its window.
    bool Claim();
    // The message the folder's window answers by showing itself. Other folders' windows have
    // other messages.
    UINT ShowRequestMessage() const { return showRequest_; }

private:
    std::wstring key_;
    UINT showRequest_;
    HANDLE mutex_ = nullptr;
};

} // namespace ternak::win32ui
