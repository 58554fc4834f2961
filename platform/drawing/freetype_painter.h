#pragma once

#include "composer/canvas.h"

#include <memory>

namespace ternak::platform {

class FontFallbacks;

// Draws text as FreeType renders it after HarfBuzz shaped it, in the fonts fontconfig finds,
// straight into the picture's rows; rectangles pixel by pixel. Needs no display and no toolkit.
// The fonts of the last text font asked for are kept for the next canvas.
class FreeTypePainter final : public Painter {
public:
    FreeTypePainter();
    ~FreeTypePainter() override;

    std::unique_ptr<Canvas> OpenCanvas(Picture& picture, const TextFont& font,
                                       double dotsPerInch) const override;

private:
    struct Fonts;
    mutable std::shared_ptr<const Fonts> fonts_;
};

} // namespace ternak::platform
