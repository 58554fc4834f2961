#include "composer/bmp_copy.h"

#include "common/errors.h"
#include "common/files.h"
#include "composer/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace ternak {
namespace {

bool WriterTakes(const BmpLayout& layout) {
    try {
        BmpHeader(layout.width, layout.height, layout.bitsPerPixel);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The writer pads every row with zero bytes; the file's own padding is looked at row by row, a
// few bytes each, rather than read with the rows.
bool ZeroPadding(const FileReader& file, const BmpLayout& layout) {
    const std::int64_t pixelBytes = std::int64_t{layout.width} * 3;
    const auto padding = static_cast<std::size_t>(layout.rowBytes - pixelBytes);
    if (padding == 0) {
        return true;
    }
    char bytes[3] = {};
    for (int row = 0; row < layout.height; ++row) {
        const auto at = layout.dataOffset + static_cast<std::uint64_t>(row) * layout.rowBytes +
                        static_cast<std::uint64_t>(pixelBytes);
        if (!file.ReadAt(at, bytes, padding) ||
            std::any_of(bytes, bytes + padding, [](char byte) { return byte != 0; })) {
            return false;
        }
    }
    return true;
}

} // namespace

bool RowsCopyable(const FileReader& file, const BmpLayout& layout) {
    return layout.bitsPerPixel == 24 && layout.bottomUp && WriterTakes(layout) &&
           ZeroPadding(file, layout);
}

void SaveWithReminderBox(CopyableBmp& wallpaper, const ReminderLines& lines,
                         const BoxPlacement& placement, const Painter& painter,
                         const std::string& outputPath) {
    FileReader& file = *wallpaper.file;
    const BmpLayout& layout = wallpaper.layout;
    const std::string header = BmpHeader(layout.width, layout.height, layout.bitsPerPixel);
    const auto imageSize = static_cast<std::uint64_t>(layout.rowBytes) * layout.height;
    const auto drawBox = [&](ContentPatcher& patcher) {
        const BoxArea area =
            ReminderBoxArea(lines, placement, painter, layout.width, layout.height);
        if (area.Empty()) {
            return;
        }
        const auto left = static_cast<int>(area.columns.left);
        const auto top = static_cast<int>(area.rows.top);
        const auto columns = static_cast<int>(area.columns.right - left);
        Picture part =
            ReadBmpPart(file, layout, left, columns, top, static_cast<int>(area.rows.bottom - top));
        DrawReminderBox(part, lines, placement, painter);
        // Each row's drawn pixels go back over the copy: the file keeps its rows from the bottom
        // up, and a row's other bytes are the copy's.
        const auto bytes = static_cast<std::size_t>(columns) * 3;
        for (int y = 0; y < part.Height(); ++y) {
            const std::string_view pixels(reinterpret_cast<const char*>(part.Row(y)), bytes);
            const auto stored = static_cast<std::uint64_t>(layout.height - 1 - (top + y));
            patcher.WriteAt(header.size() + stored * static_cast<std::uint64_t>(layout.rowBytes) +
                                static_cast<std::uint64_t>(left) * 3,
                            std::span(&pixels, 1));
        }
    };
    // Made afresh at every update, as SaveBmp writes it: readers never see half of it.
    WriteFileAtomically(outputPath,
                        CopiedContent{header, file, layout.dataOffset, imageSize, drawBox},
                        Durability::ReplaceOnly);
}

} // namespace ternak
