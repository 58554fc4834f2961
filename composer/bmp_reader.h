#pragma once

#include "common/file_reader.h"
#include "composer/picture.h"

#include <cstdint>
#include <optional>

namespace ternak {

// Where an uncompressed 24- or 32-bit BMP file keeps its rows.
struct BmpLayout {
    std::uint32_t dataOffset = 0;
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitsPerPixel = 24;
    std::int64_t rowBytes = 0; // padded to a multiple of 4, as a Picture's rows are too
};

// The layout of an uncompressed 24- or 32-bit BMP file; nothing for any other kind of file, which
// a general decoder then takes. Raises Error when the file does not hold all the rows its header
// speaks of.
std::optional<BmpLayout> ReadBmpLayout(const FileReader& file);

// Rows `first` to `first` + `count` − 1 of such a file, counted from the top, straight into the
// picture's memory: the whole picture, or a band of it. Raises Error when the memory is not there
// or the file no longer holds the rows.
Picture ReadBmpRows(const FileReader& file, const BmpLayout& layout, int first, int count);

// The same for a part of the picture: `columns` columns from `firstColumn` on, of `rows` rows
// from `firstRow` on. Only those pixels' bytes are read.
Picture ReadBmpPart(const FileReader& file, const BmpLayout& layout, int firstColumn, int columns,
                    int firstRow, int rows);

} // namespace ternak
