#include "win32ui/window_tasks.h"

namespace ternak::win32ui {

using Task = WindowTasks::Task;

WindowTasks::WindowTasks(UINT message) : target_(std::make_shared<Target>()) {
    target_->message = message;
}

std::function<void(Task)> WindowTasks::Poster() const {
    return [target = target_](Task task) {
        auto carried = std::make_unique<Task>(std::move(task));
        // Under the lock the window cannot end between the post and the task's hand-over: what
        // Detach does not find in the queue was never posted, and is freed here.
        const std::scoped_lock held(target->lock);
        if (target->window != nullptr && PostMessageW(target->window, target->message, 0,
                                                      reinterpret_cast<LPARAM>(carried.get()))) {
            carried.release();
        }
    };
}

void WindowTasks::Attach(HWND window) {
    const std::scoped_lock held(target_->lock);
    target_->window = window;
}

void WindowTasks::Detach() {
    HWND window = nullptr;
    {
        const std::scoped_lock held(target_->lock);
        std::swap(window, target_->window);
    }
    MSG queued{};
    while (window != nullptr &&
           PeekMessageW(&queued, window, target_->message, target_->message, PM_REMOVE)) {
        delete reinterpret_cast<Task*>(queued.lParam);
    }
}

std::unique_ptr<Task> WindowTasks::Take(LPARAM task) {
    return std::unique_ptr<Task>(reinterpret_cast<Task*>(task));
}

} // namespace ternak::win32ui
