/*
 * Moves the settings between memory and the ini file, and saves the event table along with them.
 * Loading fills the caller's Settings in place, so its earlier font name and size matter: they are
 * the defaults for missing keys. Saving normalises the table, holds the settings in the ini
 * document, writes the event file and commits the settings last. Both directions share the key
 * constants and must treat each value's text form alike.
 */
#include "settings/settings_file.h"

#include "common/files.h"
#include "events/event_file.h"
#include "events/integer_text.h"
#include "events/normalize.h"
#include "events/stored_dates.h"
#include "settings/boolean_text.h"
#include "settings/ini_document.h"

namespace ternak {
namespace {

// The keys, in the order they are stored.
constexpr std::string_view KeyWallpaper = "Имя файла";
constexpr std::string_view KeyFontName = "Имя шрифта";
constexpr std::string_view KeyFontSize = "Размер шрифта";
constexpr std::string_view KeyFontColor = "Цвет шрифта";
constexpr std::string_view KeyBold = "Жирный";
constexpr std::string_view KeyItalic = "Курсив";
constexpr std::string_view KeyBoxColor = "Цвет фона";
constexpr std::string_view KeyTextX = "Текст отступ справа";
constexpr std::string_view KeyTextY = "Текст отступ сверху";
constexpr std::string_view KeyOutput = "Имя исправленной картинки";
// The spelling is part of the file format: under another one, values already stored would not be
// found and the default would be used.
constexpr std::string_view KeyLineLength = "Максимальная длинна строки";
constexpr std::string_view KeyAutoAdvance = "Автоматичекое выполнение";

} // namespace

SettingsFileState LoadSettings(Settings& settings, const std::string& appDir,
                               const std::string& defaultOutputPath) {
    const std::string path = appDir + std::string(SettingsFileName);
    SettingsFileState state;
    if (!IsRegularFile(path)) {
        // The returned state keeps filePresent false and chooserColor empty, which tells the
        // caller that nothing was read.
        ApplyFirstRunValues(settings, defaultOutputPath);
        return state;
    }
    state.filePresent = true;
    const IniDocument ini = IniDocument::Open(path);
    const auto read = [&](std::string_view key, std::string_view defaultValue) {
        return ini.ReadText(SettingsSection, key, defaultValue);
    };
    settings.wallpaperPath = read(KeyWallpaper, "");
    settings.font.name = read(KeyFontName, settings.font.name);
    settings.font.size = ParseInteger(read(KeyFontSize, std::to_string(settings.font.size)));
    settings.font.color = ParseInteger(read(KeyFontColor, "0"));
    settings.font.bold = ParseBoolean(read(KeyBold, "0"));
    settings.font.italic = ParseBoolean(read(KeyItalic, "0"));
    settings.boxColor = ParseInteger(read(KeyBoxColor, "0"));
    state.chooserColor = settings.boxColor;
    // This default and the one for the line length serve a file that lacks the key, and differ
    // from the design values: 10000 against 1000 here, 40 against 20 there.
    settings.textX = read(KeyTextX, "10000");
    settings.textY = read(KeyTextY, "120");
    settings.outputPath = read(KeyOutput, defaultOutputPath);
    settings.maxLineLength = read(KeyLineLength, "40");
    settings.autoAdvance = ini.ReadFlag(SettingsSection, KeyAutoAdvance, false);
    return state;
}

void SaveAll(const Settings& settings, EventTable& table, const std::string& appDir,
             const DateContext& dates) {
    // Runs before the folder or a file is touched, so a failure here leaves the disk as it was. It
    // works on the caller's own table.
    NormalizeEvents(table, dates);
    // The folder comes first: the held settings are stored only after the event file.
    CreateFolders(appDir);
    IniDocument ini = IniDocument::Open(appDir + std::string(SettingsFileName));
    // The settings are stored in one piece, after the event file: a save stopped at any point
    // leaves each file whole, old or new.
    ini.HoldWrites();
    const auto write = [&](std::string_view key, const std::string& value) {
        ini.WriteText(SettingsSection, key, value);
    };
    write(KeyWallpaper, settings.wallpaperPath);
    // The entries before and after this line are merely held, so the event file reaches the disk
    // first although the call stands between two of them.
    SaveEventFile(WithStoredNextDates(table, dates), appDir + std::string(EventFileName));
    write(KeyFontName, settings.font.name);
    write(KeyFontSize, std::to_string(settings.font.size));
    write(KeyFontColor, std::to_string(settings.font.color));
    write(KeyBold, BooleanText(settings.font.bold));
    write(KeyItalic, BooleanText(settings.font.italic));
    // Colours are stored as decimal numbers: 0x80FFFF becomes 8454143, which ParseInteger takes
    // back on loading.
    write(KeyBoxColor, std::to_string(settings.boxColor));
    write(KeyTextX, settings.textX);
    write(KeyTextY, settings.textY);
    write(KeyOutput, settings.outputPath);
    write(KeyLineLength, settings.maxLineLength);
    ini.WriteFlag(SettingsSection, KeyAutoAdvance, settings.autoAdvance);
    // An exception further up skips this call, and the settings held so far are then not
    // committed.
    ini.Commit();
}

} // namespace ternak
