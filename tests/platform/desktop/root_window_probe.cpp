/*
 * Talks to the X server over a connection of its own to set up and inspect the root window's
 * properties, pixmaps and pixels. Callers check Connected first, since the other methods except
 * RetainedPixmap use the connection unchecked. Methods that change something on the server finish
 * with XSync or by closing their connection, so the change is in place when they return.
 */
#include "platform/desktop/root_window_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>
#include <cstdint>
#include <sstream>
#include <utility>

namespace ternak::testing {
namespace {

// Records the X errors of the probe's own requests instead of ending the test program.
class ErrorCatcher {
public:
    // Xlib has one error handler for the whole process, so the old one is kept and put back by the
    // destructor. Sync must run before that, or a late error reaches the old handler.
    ErrorCatcher() : previous_(XSetErrorHandler(Record)) {}
    ~ErrorCatcher() { XSetErrorHandler(previous_); }
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    // Whether the requests sent so far went without an error.
    static bool Sync(Display* display) {
        // Errors arrive asynchronously; XSync waits until the server has processed every request.
        // The flag is then cleared for the next check.
        XSync(display, False);
        return !std::exchange(failed_, false);
    }

private:
    static int Record(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }

    // Static because Xlib passes the handler no pointer to an object of ours.
    static inline bool failed_ = false;
    XErrorHandler previous_;
};

} // namespace

struct RootWindowProbe::Connection {
    Display* display;
    Window root;

    Atom AtomNamed(const std::string& name) const {
        return XInternAtom(display, name.c_str(), False);
    }
};

RootWindowProbe::RootWindowProbe() {
    if (Display* display = XOpenDisplay(nullptr)) {
        connection_.reset(new Connection{display, DefaultRootWindow(display)});
    }
}

RootWindowProbe::~RootWindowProbe() {
    // The smart pointer frees only the struct, so the display is closed by hand.
    if (connection_) {
        XCloseDisplay(connection_->display);
    }
}

bool RootWindowProbe::Connected() const {
    return connection_ != nullptr;
}

unsigned RootWindowProbe::ScreenDepth() const {
    Display* display = connection_->display;
    return DefaultDepth(display, DefaultScreen(display));
}

unsigned long RootWindowProbe::PropertyPixmap(const std::string& property) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(connection_->display, connection_->root, connection_->AtomNamed(property), 0,
                       1, False, AnyPropertyType, &type, &format, &count, &remaining, &data);
    unsigned long pixmap = None;
    // A missing property has type None and fails here. Xlib delivers 32-bit items as longs, which
    // take 8 bytes on 64-bit Linux, hence the cast to unsigned long.
    if (type == XA_PIXMAP && format == 32 && count == 1) {
        pixmap = *reinterpret_cast<const unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pixmap;
}

void RootWindowProbe::SetPropertyPixmap(const std::string& property, unsigned long pixmap) {
    XChangeProperty(connection_->display, connection_->root, connection_->AtomNamed(property),
                    XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap),
                    1);
    XSync(connection_->display, False);
}

void RootWindowProbe::DeleteProperty(const std::string& property) {
    XDeleteProperty(connection_->display, connection_->root, connection_->AtomNamed(property));
    XSync(connection_->display, False);
}

std::optional<RootWindowProbe::PixmapGeometry>
RootWindowProbe::Geometry(unsigned long pixmap) const {
    const ErrorCatcher catcher;
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    PixmapGeometry geometry{};
    const Status status = XGetGeometry(connection_->display, pixmap, &root, &x, &y, &geometry.width,
                                       &geometry.height, &border, &geometry.depth);
    // A freed id raises an X error, which would by default end the program. Sync comes first in
    // the condition: were a zero status tested first, the flag would stay set and spoil the next
    // call.
    if (!ErrorCatcher::Sync(connection_->display) || status == 0) {
        return std::nullopt;
    }
    return geometry;
}

unsigned long RootWindowProbe::RetainedPixmap() {
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) {
        return None;
    }
    const Pixmap pixmap = XCreatePixmap(other, DefaultRootWindow(other), 1, 1,
                                        DefaultDepth(other, DefaultScreen(other)));
    // Closing a connection normally frees its pixmaps; this mode keeps them on the server until
    // FreeRetained.
    XSetCloseDownMode(other, RetainPermanent);
    XCloseDisplay(other);
    return pixmap;
}

void RootWindowProbe::FreeRetained(unsigned long pixmap) {
    // X reads the id 0 as AllTemporary, so a 0 from RetainedPixmap must not be passed on here.
    XKillClient(connection_->display, pixmap);
    XSync(connection_->display, False);
}

std::string RootWindowProbe::TilingMismatch(const platform::RgbPicture& picture,
                                            int fromRow) const {
    Display* display = connection_->display;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XImage* shown = XGetImage(display, connection_->root, 0, 0, width, height, AllPlanes, ZPixmap);
    if (shown == nullptr) {
        return "the root window cannot be read";
    }
    const Visual* visual = DefaultVisual(display, screen);
    // Moves a channel down to bit 0: with mask 0xff0000, pixel 0x123456 gives 0x12. Nothing is
    // scaled, so the comparison needs channels of 8 bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask));
    };
    std::string mismatch;
    for (int y = fromRow; y < height && mismatch.empty(); ++y) {
        for (int x = 0; x < width && mismatch.empty(); ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            const std::uint32_t seen = channel(pixel, visual->red_mask) << 16 |
                                       channel(pixel, visual->green_mask) << 8 |
                                       channel(pixel, visual->blue_mask);
            // The remainder repeats the picture: with a width of 5, column 12 shows column 2.
            // Neither side may be 0.
            const std::uint32_t wanted = picture.At(x % picture.width, y % picture.height);
            if (seen != wanted) {
                std::ostringstream where;
                where << "(" << x << ", " << y << ") shows " << std::hex << seen << " instead of "
                      << wanted;
                mismatch = where.str();
            }
        }
    }
    XDestroyImage(shown);
    return mismatch;
}

} // namespace ternak::testing
