/*
 * Feeds picture files held in memory to WicPictureDecoder and checks the pixels or the error
 * message that comes back. Small files written out byte by byte are compared exactly; other
 * formats are first written by WIC's own encoders and then compared within a tolerance. Decode
 * passes the bytes, an extension and a fixed path to the decoder, and ErrorOf wraps it to turn a
 * thrown Error into text. The pixel helpers read 24-bit rows with blue first and give colours as
 * 0xRRGGBB, the form in which the expected values are written.
 */
#include "common/errors.h"
#include "platform/drawing/wic_picture_decoder.h"

#include <cstdint>
#include <string>
#include <vector>
#include <wrl/client.h>

#include <windows.h>

#include <wincodec.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

using Microsoft::WRL::ComPtr;

// The bytes are passed in directly, so the path matters here only for the messages that quote it.
// It has no extension of its own; the one to use is a separate argument.
const std::string Path = "C:\\wall";

// A pixel as 0xRRGGBB.
std::uint32_t PixelAt(const Picture& picture, int x, int y) {
    // Three bytes a pixel, so this suits 24-bit pictures only. Bytes 20 10 C0 in a row give
    // 0xC01020.
    const std::uint8_t* pixel = picture.Row(y) + 3 * x;
    return std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0];
}

// Every pixel, row by row from the top.
std::vector<std::uint32_t> PixelsOf(const Picture& picture) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            pixels.push_back(PixelAt(picture, x, y));
        }
    }
    return pixels;
}

Picture Decode(const std::string& bytes, std::string_view extension) {
    return WicPictureDecoder().Decode(bytes, extension, Path);
}

std::string ErrorOf(const std::string& bytes, std::string_view extension) {
    // Only Error is caught; another exception goes on to fail the test. The text for success
    // equals no expected message, so a file that decodes when it should not shows up in the
    // comparison.
    try {
        Decode(bytes, extension);
    } catch (const Error& error) {
        return error.what();
    }
    return "(decoded)";
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    // Built from the range, not from a C string, so zero bytes inside the file are kept.
    return std::string(bytes.begin(), bytes.end());
}

// A file's bytes and the pixels it holds, row by row from the top.
struct Sample {
    std::string bytes;
    // The height is not stored: with the width checked, the length of the pixel list settles it,
    // as 8 pixels at width 4 make 2 rows.
    int width;
    std::vector<std::uint32_t> pixels;
};

// 4 × 2, 8 bits per pixel: black, dark grey, light grey, white; the bottom row first.
const Sample Palette8Bmp{
    Bytes({
        0x42, 0x4d, 0x4e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00,
        0x00, 0x28, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x13,
        0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0xaa, 0xaa, 0xaa,
        0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x01, 0x02, 0x03, 0x03, 0x02, 0x01, 0x00,
    }),
    4,
    {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000, 0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}};

// The same palette, run-length encoded: the bottom row four dark grey, the top two light grey and
// two white.
const Sample Rle8Bmp{
    Bytes({
        0x42, 0x4d, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00,
        0x13, 0x0b, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0xaa, 0xaa, 0xaa, 0x00, 0xff, 0xff, 0xff, 0x00,
        0x04, 0x01, 0x00, 0x00, 0x02, 0x02, 0x02, 0x03, 0x00, 0x01,
    }),
    4,
    {0xAAAAAA, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF, 0x555555, 0x555555, 0x555555, 0x555555}};

// 2 × 2, 32 bits with masks: red 0x00FF0000, green 0x0000FF00, blue 0x000000FF.
const Sample Bitfields32Bmp{
    Bytes({
        0x42, 0x4d, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x20, 0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00,
        0x13, 0x0b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x14, 0x28, 0x3c,
        0x28, 0x3c, 0x50, 0x64, 0x46, 0x5a, 0x6e, 0x82, 0x6e, 0x82, 0x96, 0xaa,
    }),
    2,
    {0x6E5A46, 0x96826E, 0x281400, 0x503C28}};

// 2 × 2 RGB: each row 0x001428, 0x283C50.
const Sample Rgb2x2Png{
    Bytes({
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
        0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
        0x10, 0xd1, 0xd0, 0xb0, 0x09, 0x60, 0x80, 0x50, 0x00, 0x0b, 0x26, 0x01, 0xe1, 0x1e, 0xc6,
        0xe9, 0xed, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    }),
    2,
    {0x001428, 0x283C50, 0x001428, 0x283C50}};

// 2 × 1 from a palette of two: 0x102030, 0x405060; the pixels are the second, then the first.
const Sample Palette2x1Gif{
    Bytes({
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00,
        0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x2c, 0x00, 0x00, 0x00, 0x00,
        0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x0c, 0x0a, 0x00, 0x3b,
    }),
    2,
    {0x405060, 0x102030}};

// The BMP kinds the composer leaves to the system, under each extension WIC gives BMP files, and
// PNG and GIF files, read by their extension or, without one, by their content.
TEST(WicPictureDecoder, ReadsFilesInto24BitRows) {
    struct Case {
        const char* what;
        const Sample& sample;
        // An empty extension leaves the decoder to go by the content.
        const char* extension;
    };
    const Case cases[] = {
        {"palette", Palette8Bmp, "bmp"},
        {"palette as .dib", Palette8Bmp, "dib"},
        {"palette without extension", Palette8Bmp, ""},
        {"run-length", Rle8Bmp, "bmp"},
        {"run-length as .rle", Rle8Bmp, "rle"},
        {"bit fields", Bitfields32Bmp, "bmp"},
        {"png", Rgb2x2Png, "png"},
        {"png without extension", Rgb2x2Png, ""},
        {"gif", Palette2x1Gif, "gif"},
        {"gif without extension", Palette2x1Gif, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = Decode(c.sample.bytes, c.extension);
        EXPECT_EQ(picture.BitsPerPixel(), 24);
        EXPECT_EQ(picture.Width(), c.sample.width);
        EXPECT_EQ(PixelsOf(picture), c.sample.pixels);
    }
}

// A picture of `width` × `height` distinct colours written by WIC's encoder for `container`.
std::string Encoded(const GUID& container, const std::vector<std::uint32_t>& pixels, int width,
                    int height) {
    // Blue, green, red without padding between rows, which is why the stride handed to WIC below
    // is exactly 3 * width.
    std::vector<std::uint8_t> rows;
    for (const std::uint32_t rgb : pixels) {
        rows.insert(rows.end(),
                    {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16)});
    }
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmap> source;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    const auto succeeded = [](HRESULT result) { return SUCCEEDED(result); };
    // The chain stops at the first failure, so no call goes through a pointer that an earlier one
    // did not fill. The order matters: the encoder needs its stream before it makes a frame, the
    // frame is initialized before it takes a size and pixels, and it is committed before the
    // encoder, which finishes the file. The stream allocates its own memory and frees it when
    // released.
    const bool written =
        succeeded(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory))) &&
        succeeded(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat24bppBGR,
                                                  3 * width, static_cast<UINT>(rows.size()),
                                                  rows.data(), &source)) &&
        succeeded(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
        succeeded(factory->CreateEncoder(container, nullptr, &encoder)) &&
        succeeded(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
        succeeded(encoder->CreateNewFrame(&frame, nullptr)) &&
        succeeded(frame->Initialize(nullptr)) && succeeded(frame->SetSize(width, height)) &&
        succeeded(frame->WriteSource(source.Get(), nullptr)) && succeeded(frame->Commit()) &&
        succeeded(encoder->Commit());
    if (!written) {
        // ADD_FAILURE rather than an ASSERT, which cannot be used in a function that returns a
        // value.
        ADD_FAILURE() << "WIC cannot write the picture";
        return {};
    }
    STATSTG status{};
    // Only the size is wanted; without this flag the stream may also return a name that the caller
    // has to free.
    stream->Stat(&status, STATFLAG_NONAME);
    std::string bytes(static_cast<std::size_t>(status.cbSize.QuadPart), '\0');
    // Writing has moved the stream's position, so it goes back to the start before the read.
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

struct FormatCase {
    const char* extension;
    // Chooses the encoder, while the extension chooses the decoder; two extensions may therefore
    // share one container.
    GUID container;
    int tolerance; // how far a colour channel may stray in a lossy format
};

// Formats besides BMP, each read by its extension: the pixels in their places and channels.
TEST(WicPictureDecoder, ReadsTheFormatsWicWrites) {
    // Needed for Encoded, which creates WIC objects itself. The tests that only decode do not set
    // up COM.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const FormatCase cases[] = {{"png", GUID_ContainerFormatPng, 0},
                                {"tif", GUID_ContainerFormatTiff, 0},
                                {"tiff", GUID_ContainerFormatTiff, 0},
                                {"jpg", GUID_ContainerFormatJpeg, 40},
                                {"jpeg", GUID_ContainerFormatJpeg, 40}};
    // Wide blocks of colour, so that a lossy format keeps them apart.
    const int width = 48;
    const int height = 16;
    const std::uint32_t colours[] = {0xC01020, 0x20C010, 0x1020C0, 0xF0F0F0};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 16 × 8: colours 0, 1, 2 in the upper row and 2, 3, 0 in the lower, so
            // neighbours always differ. At (40, 10) the index is (2 + 2) % 4 = 0.
            pixels.push_back(colours[(x / 16 + y / 8 * 2) % 4]);
        }
    }
    for (const FormatCase& c : cases) {
        const Picture picture = Decode(Encoded(c.container, pixels, width, height), c.extension);
        // Stops here on a wrong size, before PixelAt could read outside a smaller picture.
        ASSERT_EQ(picture.Width(), width) << c.extension;
        ASSERT_EQ(picture.Height(), height) << c.extension;
        // One pixel from each of the six blocks, at x 4, 20, 36 and y 2, 10, away from the edges
        // where lossy coding mixes colours.
        for (int y = 2; y < height; y += 8) {
            for (int x = 4; x < width; x += 16) {
                const std::uint32_t got = PixelAt(picture, x, y);
                const std::uint32_t want = pixels[static_cast<std::size_t>(y * width + x)];
                // Channel by channel, so that the tolerance means the same for each. Red and blue
                // exchanged would still fail for JPEG: in 0xC01020 they are 160 apart, against a
                // tolerance of 40.
                for (int shift : {0, 8, 16}) {
                    EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), c.tolerance)
                        << c.extension << " at " << x << ", " << y << std::hex << ": " << got;
                }
            }
        }
    }
    // The interface pointers in Encoded are local to it and already released, as they must be
    // before COM is shut down.
    CoUninitialize();
}

TEST(WicPictureDecoder, SaysWhatItCannotRead) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* extension;
        std::string message;
    };
    // For a file whose reader was found but failed on it. The two "Unknown" messages, for when no
    // reader is found, carry no path.
    const std::string unreadable = "\"" + Path + "\": Unable to read image data";
    // An 8-bit BMP header that claims 40000 × 40000 pixels.
    std::string huge = Palette8Bmp.bytes;
    // Width and height are little-endian at offsets 18 and 22: bytes 40 9C make 0x9C40 = 40000.
    // The upper bytes are already zero, and the pixel data stays as short as it was, so the
    // message has to come from the size claimed.
    huge[18] = huge[22] = '\x40';
    huge[19] = huge[23] = '\x9c';
    // The PNG is cut after its 8-byte signature and 25-byte header chunk, 33 bytes in all. The
    // BMP's 30 bytes end inside the 40-byte info header that starts at byte 14. "pn" makes sure
    // that an extension is matched whole and not by its beginning.
    const Case cases[] = {
        {"extension no decoder takes", Rgb2x2Png.bytes, "xyz", "Unknown picture extension"},
        {"extension that only starts like one", Rgb2x2Png.bytes, "pn", "Unknown picture extension"},
        {"content no decoder knows", "plain text, no picture", "", "Unknown picture format"},
        {"nothing at all", "", "", "Unknown picture format"},
        {"the extension decides, not the content", Palette8Bmp.bytes, "png", unreadable},
        {"png cut after its header", Rgb2x2Png.bytes.substr(0, 33), "png", unreadable},
        {"bmp header alone", Palette8Bmp.bytes.substr(0, 30), "bmp", unreadable},
        {"more than 32768 × 32768 pixels", huge, "bmp", "\"" + Path + "\" is too large a picture"},
    };
    for (const Case& c : cases) {
        // The whole message is compared, so a change of wording in the decoder has to be made here
        // too.
        EXPECT_EQ(ErrorOf(c.bytes, c.extension), c.message) << c.what;
    }
}

} // namespace
} // namespace ternak::platform
