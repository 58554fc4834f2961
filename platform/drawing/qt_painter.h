#pragma once

#include "composer/canvas.h"

#include <memory>

#include <QGuiApplication>

namespace ternak::platform {

// Draws with Qt's raster painter straight into the picture's rows, in a font taken at the given
// resolution. Qt draws text only inside an application object: a process without one gets an
// offscreen one for the painter's lifetime, with Qt's own warnings kept off stderr, which then
// carries the program's messages alone. It is made with the first canvas: an update that draws
// nothing never waits for Qt to start, and one that draws copies its wallpaper meanwhile.
class QtPainter : public Painter {
public:
    QtPainter();
    std::unique_ptr<Canvas> OpenCanvas(Picture& picture, const TextFont& font,
                                       double dotsPerInch) const override;

private:
    bool makesApplication_; // false when the process had one already
    mutable std::unique_ptr<QGuiApplication> application_;
};

} // namespace ternak::platform
