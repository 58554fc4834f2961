#pragma once

#include "platform/desktop/picture_file.h"

#include <memory>
#include <optional>
#include <string>

namespace ternak::testing {

// The test's own connection to $DISPLAY, to look at what an installer did to the root window.
// Pixmaps are X ids; 0 stands for none. Xlib's names stay in the source file, as its macros
// (None, Status, Bool) clash with other libraries' headers.
class RootWindowProbe {
public:
    struct PixmapGeometry {
        unsigned width;
        unsigned height;
        unsigned depth;
        bool operator==(const PixmapGeometry&) const = default;
    };

    RootWindowProbe();
    ~RootWindowProbe();
    RootWindowProbe(const RootWindowProbe&) = delete;
    RootWindowProbe& operator=(const RootWindowProbe&) = delete;

    bool Connected() const;
    unsigned ScreenDepth() const;

    // The pixmap a root window property of type PIXMAP names; 0 when it names none.
    unsigned long PropertyPixmap(const std::string& property) const;
    void SetPropertyPixmap(const std::string& property, unsigned long pixmap);
    void DeleteProperty(const std::string& property);

    // Nothing when the id names no pixmap (any more).
    std::optional<PixmapGeometry> Geometry(unsigned long pixmap) const;

    // A pixmap of another client that ended keeping its resources, the way wallpaper setters
    // leave theirs behind.
    unsigned long RetainedPixmap();
    // Frees everything the client that made `pixmap` retained.
    void FreeRetained(unsigned long pixmap);

    // Where the root window's pixels, from row `fromRow` down, differ from `picture` repeated
    // from its top-left corner; empty when they all match. Rows above are left to windows such
    // as a panel.
    std::string TilingMismatch(const platform::RgbPicture& picture, int fromRow = 0) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace ternak::testing
