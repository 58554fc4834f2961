#pragma once

#include "common/file_reader.h"
#include "composer/bmp_reader.h"
#include "composer/canvas.h"
#include "composer/reminder_box.h"
#include "composer/reminder_lines.h"

#include <memory>
#include <string>

namespace ternak {

// A BMP wallpaper that the BMP writer writes back with the file's own rows, byte for byte:
// uncompressed 24-bit rows from the bottom up, padded with zero bytes, of a size the writer takes.
// What an update writes for it is then the writer's header and a copy of the file's rows, but for
// the rows drawn on.
struct CopyableBmp {
    std::unique_ptr<FileReader> file;
    BmpLayout layout;
};

// Whether the open BMP file with that layout is such a one.
bool RowsCopyable(const FileReader& file, const BmpLayout& layout);

// Writes the wallpaper with the reminder box drawn on it to `outputPath`: the bytes SaveBmp writes
// for the wallpaper loaded whole and drawn on, in the same crash-safe way. The system copies the
// file's rows while the painter measures the lines; only the pixels the box may change, its rows'
// bytes under its columns, are then read, drawn and written over the copy; the wallpaper's file is
// closed then, before the output takes its place. Raises what loading, drawing and saving raise,
// and FileError when the wallpaper changes meanwhile.
void SaveWithReminderBox(CopyableBmp& wallpaper, const ReminderLines& lines,
                         const BoxPlacement& placement, const Painter& painter,
                         const std::string& outputPath);

} // namespace ternak
