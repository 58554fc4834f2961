/*
 * Runs the work on a worker thread and posts its outcome back; running_ is changed only in Run and
 * in the posted task, not by the worker.
 */
#include "program/background_sync.h"

namespace ternak::program {

BackgroundSync::~BackgroundSync() {
    if (thread_.joinable()) {
        thread_.join();
    }
    *alive_ = false;
}

void BackgroundSync::Run(Work work, Done done) {
    // The last sync's thread has posted its outcome and is ending, or has ended.
    if (thread_.joinable()) {
        // Assigning to a std::thread that is still joinable would end the program.
        thread_.join();
    }
    running_ = true;
    thread_ = std::thread([this, work = std::move(work), done = std::move(done),
                           alive = alive_]() mutable {
        Outcome outcome;
        try {
            outcome = work();
        } catch (...) {
            // An exception leaving the thread would end the program, so it travels as the outcome.
            outcome = std::current_exception();
        }
        post_([this, done = std::move(done), alive = std::move(alive),
               outcome = std::move(outcome)]() mutable {
            if (*alive) {
                // Cleared before the callback, so that done sees no sync running and may start the
                // next.
                running_ = false;
                done(std::move(outcome));
            }
        });
    });
}

} // namespace ternak::program
