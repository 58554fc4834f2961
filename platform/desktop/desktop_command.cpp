#include "platform/desktop/desktop_command.h"

#include "common/errors.h"
#include "common/trimmed.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace ternak::platform {
namespace {

using Clock = std::chrono::steady_clock;

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() { Close(); }

    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor reading;
    Descriptor writing;
};

std::string SystemError(int error) {
    return std::strerror(error);
}

// Both ends close on exec; the child gets the writing end through dup2, which clears the flag.
Pipe MakePipe(const std::string& program) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw Error(MessageId::CommandNotStarted, {program, SystemError(errno)});
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The tool's own process, killed and reaped when the run ends early; one that ended is reaped.
class Child {
public:
    Child(pid_t pid, Descriptor exited) : pid_(pid), exited_(std::move(exited)) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Reap();
        }
    }

    // Readable once the process has ended.
    int Exited() const { return exited_.Get(); }

    // The wait status of the ended process.
    int Reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
    Descriptor exited_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// Starts the program, found on PATH, with an empty standard input and the pipes' writing ends
// as its standard output and error. Every other descriptor stays behind: the folder's lock
// among them, which a tool that outlives the command must not hold.
Child Start(const std::string& program, const std::vector<std::string>& arguments,
            const Pipe& output, const Pipe& errors) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), output.writing.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.Get(), errors.writing.Get(), STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);
    pid_t pid = 0;
    const int failure =
        posix_spawnp(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (failure != 0) {
        throw Error(MessageId::CommandNotStarted, {program, SystemError(failure)});
    }
    // Through syscall(): glibc 2.36 declares pidfd_open without C linkage for C++.
    Descriptor exited(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    if (exited.Get() < 0) {
        const int error = errno;
        Child unwatched(pid, Descriptor()); // killed and reaped on the way out
        throw Error(MessageId::CommandNotStarted, {program, SystemError(error)});
    }
    return {pid, std::move(exited)};
}

// Appends what the descriptor holds now to `text`; false once it reached its end.
bool ReadAvailable(int fd, std::string& text) {
    int available = 0;
    if (ioctl(fd, FIONREAD, &available) != 0 || available == 0) {
        // Nothing buffered: either the end, or a wake-up for a hang-up or an error.
        std::array<char, 1> probe{};
        const ssize_t got = read(fd, probe.data(), probe.size());
        if (got > 0) {
            text.append(probe.data(), static_cast<std::size_t>(got));
            return true;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(available));
    const ssize_t got = read(fd, text.data() + start, static_cast<std::size_t>(available));
    text.resize(start + static_cast<std::size_t>(got > 0 ? got : 0));
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR));
}

} // namespace

std::string RunDesktopCommand(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::seconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Pipe output = MakePipe(program);
    Pipe errors = MakePipe(program);
    Child child = Start(program, arguments, output, errors);
    output.writing.Close();
    errors.writing.Close();
    // Nothing is read from an empty pipe: ReadAvailable must never block.
    fcntl(output.reading.Get(), F_SETFL, O_NONBLOCK);
    fcntl(errors.reading.Get(), F_SETFL, O_NONBLOCK);

    std::string said;
    std::string complaint;
    // The tool's end is its process's end, not its pipes': a program it started in the
    // background may hold them open for long.
    std::array<pollfd, 3> watched{pollfd{child.Exited(), POLLIN, 0},
                                  pollfd{output.reading.Get(), POLLIN, 0},
                                  pollfd{errors.reading.Get(), POLLIN, 0}};
    std::array<std::string*, 3> texts{nullptr, &said, &complaint};
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            throw Error(MessageId::CommandTimedOut, {program, std::to_string(limit.count())});
        }
        if (poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) {
                continue; // the time left is worked out again
            }
            throw Error(MessageId::OutOfMemory); // poll's only other failure here
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents != 0 && !ReadAvailable(watched[i].fd, *texts[i])) {
                watched[i].fd = -1;
            }
        }
        if (watched[0].revents != 0) {
            break;
        }
    }
    // What the tool wrote just before it ended is still in the pipes.
    for (std::size_t i = 1; i < watched.size(); ++i) {
        if (watched[i].fd >= 0) {
            ReadAvailable(watched[i].fd, *texts[i]);
        }
    }

    const int status = child.Reap();
    if (!WIFEXITED(status)) {
        throw Error(MessageId::CommandCrashed, {program});
    }
    if (WEXITSTATUS(status) != 0) {
        const std::string trimmed(Trimmed(complaint));
        throw Error(MessageId::CommandFailed, {program, std::to_string(WEXITSTATUS(status)),
                                               trimmed.empty() ? "" : ": " + trimmed});
    }
    return said;
}

} // namespace ternak::platform
