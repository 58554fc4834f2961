/*
 * Keeps three sync texts in a section of the ini file that also holds the design settings. Writing
 * checks the values, creates the folder, then changes the entries under held writes and commits
 * them together.
 */
#include "settings/sync_settings.h"

#include "common/errors.h"
#include "common/files.h"
#include "settings/ini_document.h"
#include "settings/settings_file.h"

namespace ternak {
namespace {

constexpr std::string_view KeyAddress = "Адрес";
constexpr std::string_view KeyUser = "Пользователь";
constexpr std::string_view KeyCaFile = "Сертификат";

} // namespace

SyncSettings ReadSyncSettings(const std::string& appDir) {
    const IniDocument ini = IniDocument::Open(appDir + std::string(SettingsFileName));
    // The values fill the struct by position, so their order must follow the fields of
    // SyncSettings.
    return {ini.ReadText(SyncSection, KeyAddress, ""), ini.ReadText(SyncSection, KeyUser, ""),
            ini.ReadText(SyncSection, KeyCaFile, "")};
}

void WriteSyncSettings(const std::string& appDir, const SyncSettings& settings) {
    // A line break would end the entry early and start lines of its own in the file.
    for (const std::string* value : {&settings.address, &settings.user, &settings.caFile}) {
        // All three are checked before the folder is created, so a bad last value cannot leave the
        // first two stored.
        if (value->find_first_of("\r\n") != std::string::npos) {
            throw Error(MessageId::LineBreakInSyncSetting);
        }
    }
    CreateFolders(appDir);
    IniDocument ini = IniDocument::Open(appDir + std::string(SettingsFileName));
    ini.HoldWrites();
    ini.WriteText(SyncSection, KeyAddress, settings.address);
    ini.WriteText(SyncSection, KeyUser, settings.user);
    ini.WriteText(SyncSection, KeyCaFile, settings.caFile);
    ini.Commit();
}

} // namespace ternak
