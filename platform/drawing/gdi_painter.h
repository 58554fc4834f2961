#pragma once

#include "composer/canvas.h"

namespace ternak::platform {

// Draws with GDI into a memory device context, as Windows programs draw text: fonts made with
// CreateFont at the given resolution, rectangles with GDI's Rectangle, text with ExtTextOutW on an
// opaque background. Needs no window and no display.
class GdiPainter final : public Painter {
public:
    std::unique_ptr<Canvas> OpenCanvas(Picture& picture, const TextFont& font,
                                       double dotsPerInch) const override;
};

} // namespace ternak::platform
