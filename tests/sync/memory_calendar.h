#pragma once

#include "sync/remote_calendar.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ternak::testing {

// A collection kept in memory, as a CalDAV server keeps one: each object under its href with an
// ETag that changes with every write, writes only to the version named, and, when it keeps
// tokens, the changes since each. It counts the requests made of it.
class MemoryCalendar : public RemoteCalendar {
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
    void Delete(const std::string& href) {
        objects_.erase(href);
        log_.push_back(href);
    }

    CollectionListing ListAll() override {
        ++requests;
        CollectionListing listing;
        for (const auto& [href, object] : objects_) {
            listing.objects.push_back({href, object.etag});
        }
        listing.syncToken = Token();
        return listing;
    }

    std::optional<CollectionChanges> ChangesSince(const std::string& token) override {
        ++requests;
        const std::size_t since = token.empty() ? 0 : std::stoul(token);
        if (!keepsTokens_ || since > log_.size()) {
            return std::nullopt;
        }
        CollectionChanges changes;
        std::map<std::string, bool> seen;
        for (std::size_t at = since; at < log_.size(); ++at) {
            seen[log_[at]] = true;
        }
        for (const auto& [href, _] : seen) {
            const auto object = objects_.find(href);
            if (object == objects_.end()) {
                changes.removed.push_back(href);
            } else {
                changes.changed.push_back({href, object->second.etag});
            }
        }
        changes.syncToken = Token();
        return changes;
    }

    std::vector<FetchedObject> Fetch(const std::vector<std::string>& hrefs) override {
        if (hrefs.empty()) {
            return {};
        }
        ++requests;
        std::vector<FetchedObject> fetched;
        for (const std::string& href : hrefs) {
            if (const auto object = objects_.find(href); object != objects_.end()) {
                fetched.push_back({href, object->second.etag, object->second.text});
            }
        }
        return fetched;
    }

    Write Create(const std::string& uid, const std::string& text) override {
        BeforeWrite();
        const std::string href = "/calendar/" + uid + ".ics";
        if (objects_.contains(href)) {
            return {WriteResult::Outdated, {}};
        }
        Put(href, text);
        return {WriteResult::Written, {href, objects_[href].etag}};
    }

    Write Replace(const ObjectVersion& version, const std::string& text) override {
        BeforeWrite();
        const auto object = objects_.find(version.href);
        if (object == objects_.end() || object->second.etag != version.etag) {
            return {WriteResult::Outdated, {}};
        }
        Put(version.href, text);
        return {WriteResult::Written, {version.href, objects_[version.href].etag}};
    }

    WriteResult Remove(const ObjectVersion& version) override {
        BeforeWrite();
        const auto object = objects_.find(version.href);
        if (object == objects_.end() || object->second.etag != version.etag) {
            return WriteResult::Outdated;
        }
        Delete(version.href);
        return WriteResult::Written;
    }

private:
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

} // namespace ternak::testing
