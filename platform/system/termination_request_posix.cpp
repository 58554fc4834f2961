#include "platform/system/termination_request.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include <QSocketNotifier>

namespace ternak::platform {
namespace {

constexpr std::array EndingSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end, for the handler: a write is all a signal handler may safely do.
volatile std::sig_atomic_t requestWriter = -1;

void TellEventLoop(int /*signal*/) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = write(requestWriter, &byte, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationRequest::System {
    std::array<int, 2> pipe{-1, -1};
    // How each signal was handled before; nothing for one left as it was.
    std::array<std::optional<struct sigaction>, EndingSignals.size()> before{};
};

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent), system_(new System) {
    // Without a pipe the signals keep their default: the program ends at once, as before.
    if (pipe2(system_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    requestWriter = system_->pipe[1];
    auto* readable = new QSocketNotifier(system_->pipe[0], QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, [this] {
        std::array<char, 16> bytes{};
        while (read(system_->pipe[0], bytes.data(), bytes.size()) > 0) {
        }
        emit Requested();
    });
    struct sigaction action {};
    action.sa_handler = TellEventLoop;
    sigemptyset(&action.sa_mask);
    // A signal during a read or write of the files does not fail it.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        struct sigaction before {};
        // An ignored signal stays ignored: "nohup ternak" outlives its terminal.
        if (sigaction(EndingSignals[i], nullptr, &before) == 0 && before.sa_handler != SIG_IGN &&
            sigaction(EndingSignals[i], &action, nullptr) == 0) {
            system_->before[i] = before;
        }
    }
}

TerminationRequest::~TerminationRequest() {
    if (system_->pipe[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (system_->before[i]) {
            sigaction(EndingSignals[i], &*system_->before[i], nullptr);
        }
    }
    requestWriter = -1;
    close(system_->pipe[0]);
    close(system_->pipe[1]);
}

} // namespace ternak::platform
