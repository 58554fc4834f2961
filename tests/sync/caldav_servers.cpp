/*
 * Runs installed CalDAV servers as processes on a loopback port, with configuration, store and log
 * in a temporary folder. Start prepares that folder once and then tries ports until the process
 * comes up, while Restart keeps both the folder and the port. Both go through Run, which asks the
 * derived class for its command line, so port_ has to be set before Command is called.
 */
#include "sync/caldav_servers.h"

#include "sync/loopback.h"

#include <stdexcept>

namespace ternak::testing {

void CalDavServer::Start() {
    if (!prepared_) {
        Prepare();
        prepared_ = true;
    }
    // A port found free can be taken by another process before the server binds it, so each of the
    // five tries looks for a new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLoopbackPort();
        if (Run()) {
            return;
        }
    }
    throw std::runtime_error(Name() + " did not start:\n" + FileText(folder_.Path("server.log")));
}

void CalDavServer::Restart() {
    Stop();
    // Tries the old port and no other, because addresses already handed out by CalendarUrl contain
    // it.
    if (!Run()) {
        throw std::runtime_error(Name() + " did not start again on port " + std::to_string(port_) +
                                 ":\n" + FileText(folder_.Path("server.log")));
    }
}

bool CalDavServer::Run() {
    return process_.Start(Command(), port_, folder_.Path("server.log"));
}

void RadicaleServer::Prepare() {
    // Gives the line "alice:pass:word s3cret", in clear to match `htpasswd_encryption = plain` in
    // the configuration.
    folder_.Write("users", User() + ":" + Password() + "\n");
}

std::vector<std::string> RadicaleServer::Command() const {
    // The configuration names the port, which changes when a start is tried again.
    folder_.Write("config", "[server]\n"
                            "hosts = 127.0.0.1:" +
                                std::to_string(Port()) +
                                "\n"
                                "[auth]\n"
                                "type = htpasswd\n"
                                "htpasswd_filename = " +
                                folder_.Path("users") +
                                "\n"
                                "htpasswd_encryption = plain\n"
                                "delay = 0\n"
                                "[storage]\n"
                                "filesystem_folder = " +
                                folder_.Path("store") +
                                "\n"
                                "[rights]\n"
                                "type = owner_only\n"
                                "[logging]\n"
                                "level = warning\n");
    return {"/usr/bin/radicale", "--config", folder_.Path("config")};
}

std::string RadicaleServer::CalendarUrl(const std::string& name) const {
    return Origin() + "/" + User() + "/" + name + "/";
}

std::vector<std::string> XandikosServer::Command() const {
    return {
        "/usr/bin/xandikos",   "--defaults", "-d", folder_.Path("store"), "-l", "127.0.0.1", "-p",
        std::to_string(Port())};
}

std::string XandikosServer::CalendarUrl(const std::string&) const {
    // The name plays no part: any name leads to the same calendar.
    return Origin() + "/user/calendars/calendar/";
}

} // namespace ternak::testing
