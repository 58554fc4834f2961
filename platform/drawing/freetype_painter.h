#pragma once

#include "composer/canvas.h"

#include <memory>

namespace ternak::platform {

class FontCatalog;
class FontFallbacks;

// Draws text as FreeType renders it after HarfBuzz shaped it, in the fonts fontconfig finds,
// straight into the picture's rows; rectangles pixel by pixel. Needs no display and no toolkit.
// The system's fonts are looked up with the first canvas, so that an update that draws nothing
// never waits for them; the fonts of the last text font asked for are kept for the next canvas.
class FreeTypePainter final : public Painter {
public:
    FreeTypePainter();
    ~FreeTypePainter() override;

    std::unique_ptr<Canvas> OpenCanvas(Picture& picture, const TextFont& font,
                                       double dotsPerInch) const override;

private:
    struct Fonts;
    mutable std::unique_ptr<const FontCatalog> catalog_;
    mutable std::shared_ptr<const Fonts> fonts_;
};

} // namespace ternak::platform
