#pragma once

#include "common/temp_folder.h"
#include "picture_pixels.h"

#include <string>

#include <QColor>
#include <QImage>

namespace ternak::testing {

// A plain picture of one colour, saved in the given format by Qt's own writer.
inline std::string WritePicture(const TempFolder& folder, const std::string& name, int width,
                                int height, const char* format = "BMP", QColor color = Qt::white) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(color);
    const std::string path = folder.Path(name);
    picture.save(QString::fromStdString(path), format);
    return path;
}

} // namespace ternak::testing
