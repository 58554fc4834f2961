// A libFuzzer mutator that knows the BMP header: now and then it changes one header field to a
// value readers trip over, or cuts or extends the pixel data; otherwise it leaves the input to
// libFuzzer's own mutations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Offsets in the file header and the BITMAPINFOHEADER that follows it.
constexpr std::size_t FileSizeAt = 2;
constexpr std::size_t DataOffsetAt = 10;
constexpr std::size_t HeaderSizeAt = 14;
constexpr std::size_t WidthAt = 18;
constexpr std::size_t HeightAt = 22;
constexpr std::size_t PlanesAt = 26;
constexpr std::size_t BitsAt = 28;
constexpr std::size_t CompressionAt = 30;
constexpr std::size_t HeadersSize = 54;

using Random = std::minstd_rand;

std::uint32_t Pick(Random& random, std::initializer_list<std::uint32_t> values) {
    return *(values.begin() + random() % values.size());
}

void Put32(std::uint8_t* data, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put16(std::uint8_t* data, std::size_t at, std::uint16_t value) {
    data[at] = static_cast<std::uint8_t>(value);
    data[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t Get32(const std::uint8_t* data, std::size_t at) {
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
}

std::uint32_t Dimension(Random& random) {
    const std::uint32_t small = random() % 9;
    return Pick(random,
                {0, 1, 2, 3, small, static_cast<std::uint32_t>(-1),
                 static_cast<std::uint32_t>(-static_cast<std::int32_t>(small)), 0x7FFFFFFF,
                 0x80000000, 0xFFFF, 0x10000, 0x8001, static_cast<std::uint32_t>(random())});
}

// The file size the header asks for, its pixel data offset and all its rows, at most cap.
std::int64_t ClaimedSize(const std::uint8_t* data, std::int64_t cap) {
    const auto width = static_cast<std::int32_t>(Get32(data, WidthAt));
    const auto height = static_cast<std::int32_t>(Get32(data, HeightAt));
    const std::int64_t bits = data[BitsAt] | data[BitsAt + 1] << 8;
    const std::int64_t rowBytes = (std::max<std::int64_t>(width, 0) * bits + 31) / 32 * 4;
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    if (rows > 0 && rowBytes > cap / rows) {
        return cap;
    }
    return std::min(Get32(data, DataOffsetAt) + rowBytes * rows, cap);
}

// A new size around what the header claims, or a random cut; the new tail is random bytes.
std::size_t Resized(std::uint8_t* data, std::size_t size, std::size_t maxSize, Random& random) {
    const std::int64_t nearClaimed = ClaimedSize(data, static_cast<std::int64_t>(maxSize)) +
                                     static_cast<std::int64_t>(random() % 9) - 4;
    const std::int64_t cut = static_cast<std::int64_t>(random() % (size + 1));
    const auto next = static_cast<std::size_t>(std::clamp<std::int64_t>(
        random() % 2 == 0 ? nearClaimed : cut, HeadersSize, static_cast<std::int64_t>(maxSize)));
    for (std::size_t i = size; i < next; ++i) {
        data[i] = static_cast<std::uint8_t>(random());
    }
    return next;
}

// A header that is consistent except for what a later mutation breaks: a small picture.
void ConsistentHeader(std::uint8_t* data, std::size_t size, Random& random) {
    Put32(data, FileSizeAt, static_cast<std::uint32_t>(size));
    Put32(data, DataOffsetAt, HeadersSize);
    Put32(data, HeaderSizeAt, 40);
    Put32(data, WidthAt, 1 + random() % 7);
    const auto height = static_cast<std::int32_t>(1 + random() % 5);
    Put32(data, HeightAt, static_cast<std::uint32_t>(random() % 2 == 0 ? height : -height));
    Put16(data, PlanesAt, 1);
    Put16(data, BitsAt, static_cast<std::uint16_t>(Pick(random, {1, 4, 8, 16, 24, 32})));
    Put32(data, CompressionAt, 0);
}

std::size_t MutateHeader(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                         Random& random) {
    switch (random() % 10) {
    case 0:
        Put32(data, WidthAt, Dimension(random));
        break;
    case 1:
        Put32(data, HeightAt, Dimension(random));
        break;
    case 2:
        Put16(data, BitsAt,
              static_cast<std::uint16_t>(Pick(random, {0, 1, 2, 4, 8, 15, 16, 24, 32, 48, 64,
                                                       static_cast<std::uint32_t>(random())})));
        break;
    case 3:
        Put32(data, CompressionAt, Pick(random, {0, 1, 2, 3, 4, 5, 6, 11, 0xFFFFFFFF}));
        break;
    case 4:
        Put16(data, PlanesAt, static_cast<std::uint16_t>(Pick(random, {0, 1, 2, 0xFFFF})));
        break;
    case 5:
        Put32(data, DataOffsetAt,
              Pick(random, {0, 14, 53, 54, 55, static_cast<std::uint32_t>(size),
                            static_cast<std::uint32_t>(size + 1), 0xFFFFFFFF,
                            static_cast<std::uint32_t>(random() % (size + 1))}));
        break;
    case 6:
        Put32(data, HeaderSizeAt,
              Pick(random, {0, 12, 16, 39, 40, 52, 56, 64, 108, 124, 0xFFFFFFFF}));
        break;
    case 7:
        Put32(data, FileSizeAt,
              Pick(random, {0, static_cast<std::uint32_t>(size),
                            static_cast<std::uint32_t>(size - 1), 0xFFFFFFFF}));
        break;
    case 8:
        return Resized(data, size, maxSize, random);
    default:
        ConsistentHeader(data, size, random);
        return Resized(data, size, maxSize, random);
    }
    return size;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    Random random(seed);
    const bool bmp = size >= HeadersSize && data[0] == 'B' && data[1] == 'M';
    if (maxSize < HeadersSize || random() % 3 == 0 || (!bmp && random() % 8 != 0)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    if (!bmp) {
        // Now and then anything becomes a BMP, so that the header mutations reach all inputs.
        std::fill(data + std::min(size, HeadersSize), data + HeadersSize, 0);
        data[0] = 'B';
        data[1] = 'M';
        size = std::max(size, HeadersSize);
        ConsistentHeader(data, size, random);
    }
    return MutateHeader(data, size, maxSize, random);
}
