/*
 * Runs one update from the event table to the installed wallpaper, each step feeding the next. The
 * settings' numbers are read before the lines are built, so a number that does not parse ends the
 * update before any next date moves on. The lines then go either into a copy of the wallpaper file
 * or onto the picture loaded in memory. Only a failed installation is caught, as the output file
 * is already written by then.
 */
#include "composer/update_cycle.h"

#include "common/errors.h"
#include "composer/bmp_copy.h"
#include "composer/bmp_writer.h"
#include "composer/line_building.h"
#include "composer/reminder_box.h"
#include "composer/wallpaper_installer.h"
#include "composer/wallpaper_picture.h"
#include "events/normalize.h"

namespace ternak {

UpdateOutcome RunUpdateCycle(EventTable& table, const Settings& settings,
                             const UpdateEnvironment& environment, ReminderLines& lines) {
    UpdateOutcome outcome;
    // Runs ahead of the wallpaper check, so the table may change even when no picture is written.
    NormalizeEvents(table, environment.dates);
    if (settings.wallpaperPath == NoWallpaper) {
        environment.showMessage(std::string(ChooseWallpaperMessage));
        return outcome;
    }
    if (environment.painter == nullptr || environment.decoder == nullptr) {
        throw Error(MessageId::UpdateWithoutDrawing);
    }
    // The working picture lives for this update only. A BMP file that the output can copy is not
    // loaded at all.
    Wallpaper wallpaper = OpenWallpaper(settings.wallpaperPath, *environment.decoder);

    BoxPlacement placement;
    placement.x = ParseSettingNumber(settings.textX);
    placement.y = ParseSettingNumber(settings.textY);
    const int maxLength = ParseSettingNumber(settings.maxLineLength);
    placement.boxColor = settings.boxColor;
    placement.font = settings.font;
    placement.dotsPerInch = environment.dotsPerInch;
    // Only a message: the update goes on, and with a limit of 0 each reminder stays whole on one
    // line.
    if (maxLength == 0) {
        environment.showMessage(std::string(FixLineLengthMessage));
    }

    lines.Clear();
    outcome.datesAdvanced =
        BuildReminderLines(table, environment.dates, maxLength, settings.autoAdvance, lines);

    // A copyable wallpaper comes with an empty picture, so only the other branch may draw on it.
    if (wallpaper.copyable) {
        SaveWithReminderBox(*wallpaper.copyable, lines, placement, *environment.painter,
                            settings.outputPath);
    } else {
        DrawReminderBox(wallpaper.picture, lines, placement, *environment.painter);
        SaveBmp(wallpaper.picture, settings.outputPath);
    }
    outcome.pictureWritten = true;
    if (environment.installer != nullptr) {
        try {
            environment.installer->Install(settings.outputPath);
        } catch (const Error& error) {
            // Calling an empty std::function would throw out of this handler and turn a tolerated
            // failure into a failed update.
            if (environment.reportInstallFailure) {
                environment.reportInstallFailure(environment.installer->Name(), error.what());
            }
        }
    }
    return outcome;
}

} // namespace ternak
