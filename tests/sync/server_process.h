#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace ternak::testing {

// A server program run for a test: started, waited for until it accepts connections on its
// port, and ended (SIGTERM, then SIGKILL) when the object goes. Its output goes to a log file,
// which a failure to start quotes.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Runs the command and waits until `port` accepts connections. Returns false when the
    // program ended first (a port taken meanwhile, say); raises std::runtime_error with the log
    // when it neither ended nor answered in time.
    bool Start(const std::vector<std::string>& command, int port, const std::string& logFile);
    void Stop();
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// The file's text, for failure messages.
std::string FileText(const std::string& path);

} // namespace ternak::testing
