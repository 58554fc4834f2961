/*
 * Holds what the picture decoders share: the size limits, the allocation of 24-bit rows, the error
 * for unreadable data and the flattening of alpha onto black. Sizes are checked before memory is
 * asked for, and both limits and failed allocation end in the same error.
 */
#include "platform/drawing/decoded_picture.h"

#include <optional>
#include <string>

namespace ternak::platform {

void CheckDecodedSize(std::int64_t width, std::int64_t height, const std::string& path) {
    // Tested before the casts below, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) {
        throw UnreadableData(path);
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxDecodedPixels) {
        throw Error(MessageId::PictureTooLarge, {path});
    }
}

Picture DecodedPicture(std::int64_t width, std::int64_t height, const std::string& path) {
    CheckDecodedSize(width, height, path);
    std::optional<Picture> picture;
    try {
        // Both sides are at least 1 and their product is limited, so each fits an int.
        picture.emplace(static_cast<int>(width), static_cast<int>(height), 24);
    } catch (const Error&) {
        throw Error(MessageId::PictureTooLarge, {path});
    }
    return *std::move(picture);
}

Error UnreadableData(const std::string& path) {
    return Error(MessageId::UnreadablePictureData, {path});
}

void CopyPremultipliedBgra(const std::uint8_t* source, std::ptrdiff_t sourceStride,
                           Picture& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* from = source + y * sourceStride;
        std::uint8_t* to = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
}

void CopyBgraOnBlack(const std::uint8_t* source, std::ptrdiff_t sourceStride, Picture& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* from = source + y * sourceStride;
        std::uint8_t* to = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const int alpha = from[4 * x + 3];
            for (int i = 0; i < 3; ++i) {
                // Adding 127 rounds to nearest: colour 200 with alpha 128 gives (25600 + 127) /
                // 255 = 100.
                to[3 * x + i] = static_cast<std::uint8_t>((from[4 * x + i] * alpha + 127) / 255);
            }
        }
    }
}

} // namespace ternak::platform
