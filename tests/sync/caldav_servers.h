#pragma once

#include "common/temp_folder.h"
#include "sync/server_process.h"

#include <memory>
#include <string>
#include <vector>

namespace ternak::testing {

// A real CalDAV server on 127.0.0.1 with a fresh store of its own, for one test. It can be
// stopped and started again on the same store and port, as a server restarted mid-sync is.
class CalDavServer {
public:
    virtual ~CalDavServer() = default;

    // Starts the server on a free port; on a port taken meanwhile, on another one.
    void Start();
    // Starts it again on the port and store it had.
    void Restart();
    void Stop() { process_.Stop(); }

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A calendar collection of the user that the test may use; a new name gives a new one.
    virtual std::string CalendarUrl(const std::string& name) const = 0;
    // Whether the calendar of that name needs making (MKCALENDAR) before use.
    virtual bool MakesCalendars() const = 0;
    virtual std::string User() const = 0;
    virtual std::string Password() const = 0;
    virtual std::string Name() const = 0;

protected:
    virtual std::vector<std::string> Command() const = 0;
    virtual void Prepare() {}

    TempFolder folder_;

private:
    bool Run();

    ServerProcess process_;
    int port_ = 0;
    bool prepared_ = false;
};

// Radicale with one user in a plain htpasswd file, each user seeing only their own calendars.
class RadicaleServer final : public CalDavServer {
public:
    std::string CalendarUrl(const std::string& name) const override;
    bool MakesCalendars() const override { return true; }
    std::string User() const override { return "alice"; }
    // A colon and a space: basic authentication splits at the first colon only.
    std::string Password() const override { return "pass:word s3cret"; }
    std::string Name() const override { return "Radicale"; }

protected:
    std::vector<std::string> Command() const override;
    void Prepare() override;
};

// Xandikos with the calendar `--defaults` makes. It has no authentication at all: the client's
// credentials go unasked.
class XandikosServer final : public CalDavServer {
public:
    std::string CalendarUrl(const std::string& name) const override;
    bool MakesCalendars() const override { return false; }
    std::string User() const override { return "user"; }
    std::string Password() const override { return "unused"; }
    std::string Name() const override { return "Xandikos"; }

protected:
    std::vector<std::string> Command() const override;
};

} // namespace ternak::testing
