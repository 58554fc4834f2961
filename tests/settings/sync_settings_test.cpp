/*
 * Checks the sync server's address, user and certificate path, which share ternak.ini with the
 * program's settings but have a section of their own. Both writers change the same file, so each
 * must carry the other's section over. The tests go through real files: a missing file or section,
 * saves from both sides in turn, and values refused before the file is touched.
 */
#include "common/errors.h"
#include "common/files.h"
#include "common/temp_folder.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/sync_settings.h"

#include <gtest/gtest.h>

namespace ternak {
namespace {

TEST(SyncSettings, AreEmptyWithoutTheFileOrTheSection) {
    testing::TempFolder folder;
    EXPECT_EQ(ReadSyncSettings(folder.Path("")), SyncSettings{});
    folder.Write("ternak.ini", "[Настройки]\r\nИмя шрифта=Arial\r\n");
    // The file is there now, but without the sync section; that reads as empty too and is no
    // error.
    EXPECT_EQ(ReadSyncSettings(folder.Path("")), SyncSettings{});
}

TEST(SyncSettings, LiveBesideTheSettingsAndEachSaveKeepsTheOther) {
    testing::TempFolder folder;
    const std::string dir = folder.Path("");
    const DateContext dates{
        Date{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(15)},
        DateFormat::Reference()};
    Settings settings = DesignSettings();
    settings.font.name = "DejaVu Sans";
    EventTable table = EventTable::Design();
    SaveAll(settings, table, dir, dates);

    const SyncSettings sync{"https://dav.example.org/ann/ternak/", "Анна", "/home/ann/ca.pem"};
    WriteSyncSettings(dir, sync);
    EXPECT_EQ(ReadSyncSettings(dir), sync);
    const std::string ini = ReadWholeFile(folder.Path("ternak.ini"));
    EXPECT_NE(ini.find("[Синхронизация]\r\nАдрес=https://dav.example.org/ann/ternak/\r\n"
                       "Пользователь=Анна\r\nСертификат=/home/ann/ca.pem\r\n"),
              std::string::npos)
        << ini;

    // A new font makes the second SaveAll change the settings section. It is given no sync values,
    // so that section has to survive from the file on disk.
    settings.font.name = "DejaVu Serif";
    SaveAll(settings, table, dir, dates);
    EXPECT_EQ(ReadSyncSettings(dir), sync);
    Settings loaded = DesignSettings();
    LoadSettings(loaded, dir, "");
    EXPECT_EQ(loaded.font.name, "DejaVu Serif");
}

// A line break typed or pasted into a value would add lines of its own to the file.
TEST(SyncSettings, AValueWithALineBreakIsRefusedAndNothingWritten) {
    testing::TempFolder folder;
    const std::string dir = folder.Path("");
    const std::string before = "[Настройки]\r\nИмя файла=wall.bmp\r\n";
    folder.Write("ternak.ini", before);
    // One bad value for each field, with \n and \r both tried. Written out, the first would add a
    // second [Настройки] section with a wallpaper path of its own.
    for (const SyncSettings& settings :
         {SyncSettings{"https://dav.example/\n[Настройки]\nИмя файла=x", "ann", ""},
          SyncSettings{"https://dav.example/", "ann\r", ""},
          SyncSettings{"https://dav.example/", "ann", "/etc/ca.pem\nX=1"}}) {
        try {
            WriteSyncSettings(dir, settings);
            ADD_FAILURE() << "written: " << settings.address << settings.user << settings.caFile;
        } catch (const Error& error) {
            EXPECT_EQ(error.Said().id, MessageId::LineBreakInSyncSetting);
        }
        // Compared after each refusal: the check has to come before the old file is replaced.
        EXPECT_EQ(ReadWholeFile(folder.Path("ternak.ini")), before);
    }
}

} // namespace
} // namespace ternak
