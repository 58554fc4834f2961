/*
 * Builds test pictures from arithmetic on the coordinates and writes them through Qt, so the
 * expected pixels are known without reading a file back.
 */
#include "platform/desktop/test_pictures.h"

#include <QImage>

namespace ternak::testing {

platform::RgbPicture Pattern(int width, int height, int seed) {
    platform::RgbPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int red = (40 * x + seed) % 256;
            const int green = (70 * y + 3 * seed) % 256;
            // In C++ the result of % keeps the sign of a negative dividend, hence the second step:
            // x = 9, y = 0, seed = 0 gives -20, then 236.
            const int blue = ((250 - 30 * x - 20 * y + seed) % 256 + 256) % 256;
            picture.pixels.push_back(red << 16 | green << 8 | blue);
        }
    }
    return picture;
}

bool SaveAsBmp(const platform::RgbPicture& picture, const std::string& path) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            image.setPixel(x, y, 0xff000000 | picture.At(x, y));
        }
    }
    return image.save(QString::fromStdString(path), "BMP");
}

} // namespace ternak::testing
