#include "platform/desktop/x11_wallpaper_installer.h"

#include "common/errors.h"
#include "platform/desktop/picture_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ternak::platform {
namespace {

// The X server refuses pixmaps with a longer side.
constexpr int kLargestPixmapSide = 32767;

// Xlib reports protocol errors to one process-wide handler, and its default one ends the
// program. While a trap is set, errors are recorded instead, and the previous handler comes
// back when it goes.
class ErrorTrap {
public:
    ErrorTrap() : previous_(XSetErrorHandler(Record)) {}
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far and gives the first error
    // among them (Success when there was none), forgetting it.
    unsigned char Sync(Display* display) {
        XSync(display, False);
        return std::exchange(firstError_, Success);
    }

private:
    static int Record(Display*, XErrorEvent* event) {
        if (firstError_ == Success) {
            firstError_ = event->error_code;
        }
        return 0;
    }

    static inline unsigned char firstError_ = Success;
    XErrorHandler previous_;
};

void ThrowOnError(Display* display, unsigned char error) {
    if (error == Success) {
        return;
    }
    char text[256];
    XGetErrorText(display, error, text, sizeof text);
    throw Error(MessageId::XServerRefused, {text});
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The pixel buffer stays with its owner; Xlib would free() it.
struct ImageDestroyer {
    void operator()(XImage* image) const {
        image->data = nullptr;
        XDestroyImage(image);
    }
};

RgbPicture LoadPicture(const std::string& path) {
    RgbPicture picture = ReadPictureFile(path);
    if (picture.width > kLargestPixmapSide || picture.height > kLargestPixmapSide) {
        throw Error(MessageId::TooLargeForX, {path});
    }
    return picture;
}

// Where a true-colour visual keeps red, green and blue in a pixel value.
class PixelLayout {
public:
    PixelLayout(const Visual* visual, int depth) {
        const auto isByte = [](unsigned long mask) {
            return mask != 0 && mask >> std::countr_zero(mask) == 0xff;
        };
        if (visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
            !isByte(visual->red_mask) || !isByte(visual->green_mask) ||
            !isByte(visual->blue_mask)) {
            throw Error(MessageId::XColourFormat);
        }
        redShift_ = std::countr_zero(visual->red_mask);
        greenShift_ = std::countr_zero(visual->green_mask);
        blueShift_ = std::countr_zero(visual->blue_mask);
        // A depth-32 visual's remaining byte is alpha; the desktop is opaque.
        const unsigned long depthBits = (std::uint64_t{1} << depth) - 1;
        alpha_ = depthBits & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    }

    unsigned long Pixel(std::uint32_t rgb) const {
        return static_cast<unsigned long>(rgb >> 16 & 0xff) << redShift_ |
               static_cast<unsigned long>(rgb >> 8 & 0xff) << greenShift_ |
               static_cast<unsigned long>(rgb & 0xff) << blueShift_ | alpha_;
    }

private:
    int redShift_;
    int greenShift_;
    int blueShift_;
    unsigned long alpha_;
};

// A pixmap of the picture's size holding its pixels; the server tiles it over the root.
Pixmap UploadPicture(Display* display, int screen, const RgbPicture& picture) {
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    const PixelLayout layout(visual, depth);
    const unsigned width = picture.width;
    const unsigned height = picture.height;

    const std::unique_ptr<XImage, ImageDestroyer> image(
        XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0));
    if (!image) {
        throw Error(MessageId::XPictureUnprepared);
    }
    std::vector<char> pixels(static_cast<std::size_t>(image->bytes_per_line) * height);
    image->data = pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            XPutPixel(image.get(), x, y, layout.Pixel(picture.At(x, y)));
        }
    }

    const Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen), width, height, depth);
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image.get(), 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    return pixmap;
}

// The pixmap a root window property names; None when it names none.
Pixmap PixmapProperty(Display* display, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1) {
        // Xlib hands format-32 data over as longs.
        pixmap = *reinterpret_cast<const unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pixmap;
}

// Whether `drawable` names a pixmap or window that exists.
bool Exists(Display* display, Drawable drawable, ErrorTrap& trap) {
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    const Status status =
        XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
    return trap.Sync(display) == Success && status != 0;
}

void SetPixmapProperty(Display* display, Window root, Atom property, Pixmap pixmap) {
    XChangeProperty(display, root, property, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
}

} // namespace

std::string_view X11WallpaperInstaller::Name() const {
    return "x11";
}

void X11WallpaperInstaller::Install(const std::string& picturePath) {
    const RgbPicture picture = LoadPicture(picturePath);

    // Declared first so that it outlives the connection, whose closing still syncs.
    ErrorTrap trap;
    const std::unique_ptr<Display, DisplayCloser> connection(XOpenDisplay(nullptr));
    if (!connection) {
        throw Error(MessageId::XDisplayUnopened);
    }
    Display* display = connection.get();
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);

    const Pixmap pixmap = UploadPicture(display, screen, picture);
    // Until here nothing on the desktop changed, and closing the connection frees the pixmap.
    ThrowOnError(display, trap.Sync(display));

    // A setter that keeps its pixmap past its own exit names it in both properties, and
    // killing the pixmap's client frees what that setter retained. Once that client is gone its
    // ids are free for new clients, this connection among them, so only a pixmap that still
    // exists and is not this connection's own is taken for a setter's.
    const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetrootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    const Pixmap previous = PixmapProperty(display, root, rootPixmap);
    if (previous != None && previous != pixmap &&
        previous == PixmapProperty(display, root, esetrootPixmap) &&
        Exists(display, previous, trap)) {
        XKillClient(display, previous);
        // A client gone in the meantime gives BadValue; nothing is left to free then.
        trap.Sync(display);
    }

    SetPixmapProperty(display, root, rootPixmap, pixmap);
    SetPixmapProperty(display, root, esetrootPixmap, pixmap);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    ThrowOnError(display, trap.Sync(display));
    // The pixmap is the root's background now and must outlive this connection.
    XSetCloseDownMode(display, RetainPermanent);
}

} // namespace ternak::platform
