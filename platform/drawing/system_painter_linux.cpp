/*
 * Supplies the FreeType painter to callers that know only the Painter interface.
 */
#include "platform/drawing/freetype_painter.h"
#include "platform/drawing/picture_tools.h"

namespace ternak::platform {

std::unique_ptr<Painter> SystemPainter() {
    return std::make_unique<FreeTypePainter>();
}

} // namespace ternak::platform
