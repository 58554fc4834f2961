// Tasks posted to the window from other threads: they run on the window's thread in the order
// posted, and those that cannot reach the window are freed without running.
#include "win32ui/window_driver.h"
#include "win32ui/window_tasks.h"

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

constexpr UINT TaskMessage = WM_APP + 3;

// A window that handles the tasks' message as the main window does, and detaches at its end
// unless told not to.
class TaskWindow {
public:
    explicit TaskWindow(win32ui::WindowTasks& tasks, bool detachAtEnd = true)
        : tasks_(tasks), detachAtEnd_(detachAtEnd) {
        static const ATOM registered = [] {
            WNDCLASSW design{};
            design.lpfnWndProc = Proc;
            design.hInstance = GetModuleHandleW(nullptr);
            design.lpszClassName = L"ternak window tasks test";
            return RegisterClassW(&design);
        }();
        handle = CreateWindowW(MAKEINTATOM(registered), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this);
        tasks_.Attach(handle);
    }
    ~TaskWindow() {
        if (IsWindow(handle)) {
            DestroyWindow(handle);
        }
    }
    TaskWindow(const TaskWindow&) = delete;
    TaskWindow& operator=(const TaskWindow&) = delete;

    HWND handle = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              LONG_PTR(LPCREATESTRUCTW(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<TaskWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == TaskMessage) {
            (*win32ui::WindowTasks::Take(lParam))();
            return 0;
        }
        if (message == WM_DESTROY && self->detachAtEnd_) {
            self->tasks_.Detach();
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    win32ui::WindowTasks& tasks_;
    bool detachAtEnd_;
};

TEST(WindowTasks, RunOnTheWindowsThreadInTheOrderPosted) {
    win32ui::WindowTasks tasks(TaskMessage);
    TaskWindow window(tasks);
    const auto post = tasks.Poster();
    std::vector<int> ran;
    std::vector<DWORD> threads;
    std::thread worker([&] {
        for (int task = 0; task < 3; ++task) {
            post([&, task] {
                ran.push_back(task);
                threads.push_back(GetCurrentThreadId());
            });
        }
    });
    worker.join();
    // Posted, not run: the window runs them as it handles its messages.
    EXPECT_TRUE(ran.empty());
    DeliverWaitingMessages();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, std::vector<DWORD>(3, GetCurrentThreadId()));
}

// A task that finds no window to carry it is freed at once and never runs.
TEST(WindowTasks, ATaskWithoutAWindowIsFreedUnrun) {
    struct Case {
        const char* when;
        bool attach;
        bool detachAtEnd;
    };
    for (const Case& c :
         {Case{"before a window", false, true}, Case{"after the window's end", true, true},
          Case{"to a window gone without a word", true, false}}) {
        auto tasks = std::make_unique<win32ui::WindowTasks>(TaskMessage);
        const auto post = tasks->Poster();
        if (c.attach) {
            TaskWindow window(*tasks, c.detachAtEnd);
        }
        const auto witness = std::make_shared<int>();
        bool ran = false;
        post([&ran, witness] { ran = true; });
        EXPECT_EQ(witness.use_count(), 1) << c.when;
        // The poster is the program's and may outlive the window's part.
        tasks.reset();
        post([&ran, witness] { ran = true; });
        EXPECT_EQ(witness.use_count(), 1) << c.when;
        DeliverWaitingMessages();
        EXPECT_FALSE(ran) << c.when;
    }
}

TEST(WindowTasks, TasksQueuedAtTheWindowsEndAreFreedUnrun) {
    win32ui::WindowTasks tasks(TaskMessage);
    const auto witness = std::make_shared<int>();
    bool ran = false;
    {
        TaskWindow window(tasks);
        tasks.Poster()([&ran, witness] { ran = true; });
        tasks.Poster()([&ran, witness] { ran = true; });
        EXPECT_EQ(witness.use_count(), 3);
    }
    EXPECT_EQ(witness.use_count(), 1);
    DeliverWaitingMessages();
    EXPECT_FALSE(ran);
}

// A worker posting all along while the window ends: each task either ran before the end or was
// freed, none runs after it.
TEST(WindowTasks, AWorkerPostingWhileTheWindowEndsLeavesNothingBehind) {
    win32ui::WindowTasks tasks(TaskMessage);
    const auto post = tasks.Poster();
    const auto witness = std::make_shared<int>();
    int ran = 0;
    bool ended = false;
    auto window = std::make_unique<TaskWindow>(tasks);
    std::thread worker([&] {
        for (int task = 0; task < 5000; ++task) {
            post([&, witness] {
                EXPECT_FALSE(ended);
                ++ran;
            });
        }
    });
    while (ran < 100) {
        DeliverWaitingMessages();
    }
    window.reset();
    ended = true;
    worker.join();
    DeliverWaitingMessages();
    EXPECT_EQ(witness.use_count(), 1);
}

} // namespace
} // namespace ternak::testing
