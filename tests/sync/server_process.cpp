/*
 * Runs a server program as a child process for a test. Start spawns it with its output going to a
 * log, then polls until the port accepts connections or the child ends; Stop asks it to end and
 * kills it if it lingers. pid_ is set only while a started child is still to be stopped.
 */
#include "sync/server_process.h"

#include "sync/loopback.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ternak::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Python's servers take about a second to start on a busy machine; this is far beyond it.
constexpr auto StartTimeout = std::chrono::seconds(30);
constexpr auto StopTimeout = std::chrono::seconds(5);

// A true answer also reaps the child, so its pid must not be signalled or waited for afterwards.
bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ServerProcess::Start(const std::vector<std::string>& command, int port,
                          const std::string& logFile) {
    Stop();
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        // posix_spawn wants non-const pointers; they borrow the strings in command, which outlive
        // the call.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // Comes after the log is opened as descriptor 1, so that errors land in the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // The error is the return value, not errno. The program needs a path, as posix_spawn does not
    // search PATH.
    const int failed =
        posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(failed));
    }
    const auto deadline = Clock::now() + StartTimeout;
    while (Clock::now() < deadline) {
        // Asked before the port: if another program holds it, that one would accept connections in
        // place of a child that has already ended.
        if (Ended(pid)) {
            return false;
        }
        if (AcceptsConnections(port)) {
            pid_ = pid;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // pid_ is not set yet, so Stop could not end this child.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error(command[0] + " did not answer on port " + std::to_string(port) +
                             ":\n" + FileText(logFile));
}

void ServerProcess::Stop() {
    if (pid_ <= 0) {
        return;
    }
    const pid_t pid = pid_;
    // Cleared first, so a second Stop, such as the destructor's, does nothing.
    pid_ = -1;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + StopTimeout;
    while (Clock::now() < deadline) {
        if (Ended(pid)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL cannot be caught, so this wait may block.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace ternak::testing
