#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include <windows.h>

namespace ternak::win32ui {

// Tasks run on the window's thread: posted from any thread, a task travels as a message of the
// window's, which the window procedure takes with Take and runs when it sees fit. A task that
// finds no window, or is still queued when the window ends, is dropped unrun.
class WindowTasks {
public:
    explicit WindowTasks(UINT message);

    // The program environment's postToWindow. It stays callable after this object and the window
    // are gone: a worker thread may outlive both.
    std::function<void(std::function<void()>)> Poster() const;
    // Tasks go to `window` from now on.
    void Attach(HWND window);
    // The window is ending: no task reaches it any more, and those queued are dropped unrun.
    void Detach();

    using Task = std::function<void()>;
    // The task a message of the window carries, the caller's from now on.
    static std::unique_ptr<Task> Take(LPARAM task);

private:
    struct Target {
        std::mutex lock;
        HWND window = nullptr;
        UINT message = 0;
    };
    std::shared_ptr<Target> target_;
};

} // namespace ternak::win32ui
