#pragma once

#include <string>
#include <string_view>

namespace ternak {

// The settings file's section of its own for sync, beside the design's settings.
inline constexpr std::string_view SyncSection = "Синхронизация";

// Where the events are synced and as whom; the password is never kept in the folder.
struct SyncSettings {
    // The CalDAV collection's address; empty when the folder is not synced.
    std::string address;
    std::string user;
    // A CA certificate file for a server whose certificate the system does not trust (one it
    // signed itself); empty for the system's certificates.
    std::string caFile;

    friend bool operator==(const SyncSettings&, const SyncSettings&) = default;
};

// From `appDir` + "ternak.ini"; empty ones without the file or the section. Raises FileError for a
// file that cannot be read.
SyncSettings ReadSyncSettings(const std::string& appDir);

// Stores them in the file's sync section, every other entry as it was. Raises FileError, and
// Error for a value with a line break, writing nothing.
void WriteSyncSettings(const std::string& appDir, const SyncSettings& settings);

} // namespace ternak
