#include "composer/bmp_copy.h"

#include "common/errors.h"
#include "common/files.h"
#include "composer/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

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
    const auto drawBand = [&](ContentPatcher& patcher) {
        const RowRange rows = ReminderBoxRows(lines, placement, painter, layout.height);
        if (rows.Empty()) {
            return;
        }
        const auto top = static_cast<int>(rows.top);
        const auto bottom = static_cast<int>(rows.bottom);
        Picture band = ReadBmpRows(file, layout, top, bottom - top);
        DrawReminderBox(band, lines, placement, painter);
        // The file keeps its rows from the bottom up: the band's last row comes first.
        const std::vector<std::string_view> pieces = BmpRowPieces(RowsOf(band));
        patcher.WriteAt(header.size() + static_cast<std::uint64_t>(layout.height - bottom) *
                                            static_cast<std::uint64_t>(layout.rowBytes),
                        pieces);
    };
    // Made afresh at every update, as SaveBmp writes it: readers never see half of it.
    WriteFileAtomically(outputPath,
                        CopiedContent{header, file, layout.dataOffset, imageSize, drawBand},
                        Durability::ReplaceOnly);
}

} // namespace ternak
