#pragma once

#include "sync/calendar_sync.h"

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <variant>

namespace ternak::program {

// Runs one sync at a time on a thread of its own, so that a slow or dead server never freezes
// the window, and hands its outcome back on the window's thread.
class BackgroundSync {
public:
    // What the sync did, or what stopped it.
    using Outcome = std::variant<sync::SyncReport, std::exception_ptr>;
    using Work = std::function<sync::SyncReport()>;
    using Done = std::function<void(Outcome)>;
    // Runs a task on the window's thread; callable from any thread.
    using Post = std::function<void(std::function<void()>)>;

    explicit BackgroundSync(Post post) : post_(std::move(post)) {}
    // Waits for a running sync to end; its outcome goes nowhere.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Starts `work`; `done` gets its outcome on the window's thread. Not while one runs.
    void Run(Work work, Done done);
    bool Running() const { return running_; }

private:
    Post post_;
    std::thread thread_;
    bool running_ = false;
    // Read and cleared on the window's thread only: an outcome posted before the end waits in
    // the window's queue and must not reach a program that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace ternak::program
