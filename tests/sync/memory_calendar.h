#pragma once

#include "common/errors.h"
#include "sync/remote_calendar.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ternak::testing {

using sync::CalendarObject;
using sync::Changes;
using sync::Listing;
using sync::WriteOutcome;
using sync::WriteResult;

// A collection kept in memory, as a CalDAV server keeps one: each object under its href with an
// ETag that changes with every write, writes only to the version named, and, when it keeps
// tokens, the changes since each. It counts the requests made of it.
class MemoryCalendar : public sync::RemoteCalendar {
public:
    explicit MemoryCalendar(bool keepsTokens = true) : keepsTokens_(keepsTokens) {}

    struct Object {
        std::string etag;
        std::string text;
    };

    // Run before the next write is made: another client's change in between.
    std::function<void()> beforeWrite;

    int requests = 0;

    const std::map<std::string, Object>& Objects() const { return objects_; }

    // Another client's writes, made directly.
    void Put(const std::string& href, const std::string& text) {
        objects_[href] = {NextEtag(), text};
        log_.push_back(href);
    }
    void Delete(std::string href) {
        objects_.erase(href);
        log_.push_back(href);
    }

    // Without a calendar every read raises NoCalendarAt until one is made.
    bool exists = true;

    Listing ListAll() override {
        Read();
        Listing listing;
        for (const auto& [href, object] : objects_) {
            listing.objects.push_back({href, object.etag});
        }
        listing.syncToken = Token();
        return listing;
    }

    std::optional<Changes> ChangesSince(std::string_view token) override {
        Read();
        const std::size_t since = token.empty() ? 0 : std::stoul(std::string(token));
        if (!keepsTokens_ || since > log_.size()) {
            return std::nullopt;
        }
        Changes changes;
        std::set<std::string> seen(log_.begin() + static_cast<std::ptrdiff_t>(since), log_.end());
        for (const std::string& href : seen) {
            const auto object = objects_.find(href);
            if (object == objects_.end()) {
                changes.removed.push_back(href);
            } else {
                changes.changed.push_back({href, object->second.etag});
            }
        }
        changes.newToken = Token();
        return changes;
    }

    std::vector<CalendarObject> Fetch(const std::vector<std::string>& hrefs) override {
        if (hrefs.empty()) {
            return {};
        }
        ++requests;
        std::vector<CalendarObject> fetched;
        for (const std::string& href : hrefs) {
            if (const auto object = objects_.find(href); object != objects_.end()) {
                fetched.push_back({href, object->second.etag, object->second.text});
            }
        }
        return fetched;
    }

    WriteResult Create(std::string_view name, std::string_view icalendar) override {
        BeforeWrite();
        const std::string href = "/calendar/" + std::string(name);
        if (objects_.contains(href)) {
            return {WriteOutcome::PreconditionFailed, "", ""};
        }
        Put(href, std::string(icalendar));
        return {WriteOutcome::Done, href, objects_[href].etag};
    }

    WriteResult Replace(std::string_view href, std::string_view icalendar,
                        std::string_view etag) override {
        BeforeWrite();
        const auto object = objects_.find(std::string(href));
        if (object == objects_.end() || object->second.etag != etag) {
            return {WriteOutcome::PreconditionFailed, "", ""};
        }
        Put(object->first, std::string(icalendar));
        return {WriteOutcome::Done, object->first, object->second.etag};
    }

    WriteOutcome Remove(std::string_view href, std::string_view etag) override {
        BeforeWrite();
        const auto object = objects_.find(std::string(href));
        if (object == objects_.end()) {
            return WriteOutcome::Done;
        }
        if (object->second.etag != etag) {
            return WriteOutcome::PreconditionFailed;
        }
        Delete(object->first);
        return WriteOutcome::Done;
    }
    void MakeCalendar() override {
        ++requests;
        exists = true;
    }

private:
    void Read() {
        ++requests;
        if (!exists) {
            throw Error(MessageId::NoCalendarAt, {"memory:/calendar/"});
        }
    }

    void BeforeWrite() {
        ++requests;
        if (beforeWrite) {
            std::function<void()> change = std::move(beforeWrite);
            beforeWrite = nullptr;
            change();
        }
    }

    std::string NextEtag() { return "\"" + std::to_string(++writes_) + "\""; }
    std::string Token() const { return keepsTokens_ ? std::to_string(log_.size()) : ""; }

    bool keepsTokens_;
    std::map<std::string, Object> objects_;
    std::vector<std::string> log_;
    int writes_ = 0;
};

// A view of a MemoryCalendar the test keeps, as the folder's sync opens a server's calendar.
class MemoryCalendarView : public sync::RemoteCalendar {
public:
    explicit MemoryCalendarView(MemoryCalendar& server) : server_(server) {}
    Listing ListAll() override { return server_.ListAll(); }
    std::optional<Changes> ChangesSince(std::string_view token) override {
        return server_.ChangesSince(token);
    }
    std::vector<CalendarObject> Fetch(const std::vector<std::string>& hrefs) override {
        return server_.Fetch(hrefs);
    }
    WriteResult Create(std::string_view name, std::string_view text) override {
        return server_.Create(name, text);
    }
    WriteResult Replace(std::string_view href, std::string_view text,
                        std::string_view etag) override {
        return server_.Replace(href, text, etag);
    }
    WriteOutcome Remove(std::string_view href, std::string_view etag) override {
        return server_.Remove(href, etag);
    }
    void MakeCalendar() override { server_.MakeCalendar(); }

private:
    MemoryCalendar& server_;
};

} // namespace ternak::testing
