#include "platform/drawing/gdi_painter.h"

#include "platform/drawing/gdi_text_font.h"
#include "platform/system/windows_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <type_traits>

#include <windows.h>

namespace ternak::platform {
namespace {

struct DeleteGdiObject {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, DeleteGdiObject>;

struct DeleteDeviceContext {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteDeviceContext>;

// GDI hands out no more objects when memory or its handle table runs out.
template <class Handle>
Handle Created(Handle handle) {
    if (handle == nullptr) {
        throw std::bad_alloc();
    }
    return handle;
}

HFONT CreateTextFont(const TextFont& font, double dotsPerInch) {
    const LOGFONTW attributes = TextFontAttributes(font, dotsPerInch);
    return Created(CreateFontIndirectW(&attributes));
}

// Picture coordinates of a part of the picture: left to right - 1, top to bottom - 1.
struct Area {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

// GDI draws only into memory of its own making, a DIB section. Each drawing is made on a copy of
// the part of the picture it covers, which then goes back into the picture. Copying whole rows,
// or the whole picture, would cost more than the drawing itself: fresh memory is slow to touch
// under Wine, and a wide picture has many times the box's pixels in its rows. One DIB section
// serves all drawings of the canvas, made again only for a larger part.
class GdiCanvas final : public Canvas {
public:
    GdiCanvas(Picture& picture, const TextFont& font, double dotsPerInch)
        : picture_(picture), font_(CreateTextFont(font, dotsPerInch)),
          dc_(Created(CreateCompatibleDC(nullptr))) {
        SelectObject(dc_.get(), font_.get());
        SelectObject(dc_.get(), GetStockObject(BLACK_PEN));
        GetTextMetricsW(dc_.get(), &metrics_);
        SetBkMode(dc_.get(), OPAQUE);
        SetTextColor(dc_.get(), ColorRefOf(font.color));
        SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }

    int TextWidth(std::string_view line) override { return Extent(WideFromUtf8(line)).cx; }

    void Rectangle(int x1, int y1, int x2, int y2, Color fill) override {
        DrawWithin({x1, y1, x2, y2}, [&] {
            // GDI leaves out a rectangle of one pixel, which is all outline.
            if (std::int64_t{x2} - x1 == 1 && std::int64_t{y2} - y1 == 1) {
                SetPixelV(dc_.get(), x1, y1, RGB(0, 0, 0));
                return;
            }
            const GdiObject<HBRUSH> brush(Created(CreateSolidBrush(ColorRefOf(fill))));
            const HGDIOBJ previous = SelectObject(dc_.get(), brush.get());
            // GDI takes coordinates of 27 bits at most. An edge beyond the picture's first row
            // or column outside it draws nothing inside, wherever it lies.
            ::Rectangle(dc_.get(), std::max(x1, -1), std::max(y1, -1),
                        std::min(x2, picture_.FullWidth() + 1),
                        std::min(y2, picture_.FullHeight() + 1));
            SelectObject(dc_.get(), previous);
        });
    }

    void Text(int x, int y, std::string_view line, Color background) override {
        const std::wstring text = WideFromUtf8(line);
        const std::int64_t width = Extent(text).cx;
        const std::int64_t cell = metrics_.tmHeight;
        // Glyphs may reach beyond their cell: a cell's height around it goes with it.
        DrawWithin({x - cell, y - cell, x + width + cell, y + 2 * cell}, [&] {
            SetBkColor(dc_.get(), ColorRefOf(background));
            ExtTextOutW(dc_.get(), x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                        nullptr);
        });
    }

    // Exactly the rows and columns Text copies back into the picture.
    RowRange TextRows(int y, std::string_view) override {
        const std::int64_t cell = metrics_.tmHeight;
        return {y - cell, y + 2 * cell};
    }
    ColumnRange TextColumns(int x, std::string_view line) override {
        const std::int64_t cell = metrics_.tmHeight;
        return {x - cell, x + std::int64_t{Extent(WideFromUtf8(line)).cx} + cell};
    }

private:
    SIZE Extent(const std::wstring& text) {
        SIZE extent{};
        GetTextExtentPoint32W(dc_.get(), text.data(), static_cast<int>(text.size()), &extent);
        return extent;
    }

    // Runs `draw` on a copy of the part of the picture that `area` covers, in picture
    // coordinates, and puts the result into the picture. Nothing runs when the area lies
    // outside the picture, or outside the part of it that the canvas holds.
    template <class Draw>
    void DrawWithin(Area area, Draw draw) {
        area.left = std::max<std::int64_t>(area.left, picture_.FirstColumn());
        area.top = std::max<std::int64_t>(area.top, picture_.FirstRow());
        area.right = std::min<std::int64_t>(area.right, picture_.FirstColumn() + picture_.Width());
        area.bottom = std::min<std::int64_t>(area.bottom, picture_.FirstRow() + picture_.Height());
        if (area.left >= area.right || area.top >= area.bottom) {
            return;
        }
        const int width = static_cast<int>(area.right - area.left);
        const int height = static_cast<int>(area.bottom - area.top);
        MakeSurface(width, height);
        const int left = static_cast<int>(area.left);
        const int top = static_cast<int>(area.top);
        CopyArea(left, top, width, height, false);
        SetViewportOrgEx(dc_.get(), -left, -top, nullptr);
        draw();
        GdiFlush();
        CopyArea(left, top, width, height, true);
    }

    // A surface of at least width × height pixels, selected into the device context.
    void MakeSurface(int width, int height) {
        if (surface_ && width <= surfaceWidth_ && height <= surfaceHeight_) {
            return;
        }
        width = std::max(width, surfaceWidth_);
        height = std::max(height, surfaceHeight_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down, as the picture
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(picture_.BitsPerPixel());
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        GdiObject<HBITMAP> surface(
            Created(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
        SelectObject(dc_.get(), surface.get());
        surface_ = std::move(surface); // the surface it replaces is no longer selected
        surfaceBits_ = static_cast<std::uint8_t*>(bits);
        surfaceWidth_ = width;
        surfaceHeight_ = height;
    }

    void CopyArea(int left, int top, int width, int height, bool intoPicture) {
        const std::size_t pixelBytes = static_cast<std::size_t>(picture_.BitsPerPixel()) / 8;
        const std::size_t surfaceStride = (surfaceWidth_ * pixelBytes + 3) / 4 * 4;
        const std::size_t rowBytes = width * pixelBytes;
        for (int row = 0; row < height; ++row) {
            std::uint8_t* inPicture = picture_.Row(top - picture_.FirstRow() + row) +
                                      (left - picture_.FirstColumn()) * pixelBytes;
            std::uint8_t* onSurface = surfaceBits_ + row * surfaceStride;
            if (intoPicture) {
                std::memcpy(inPicture, onSurface, rowBytes);
            } else {
                std::memcpy(onSurface, inPicture, rowBytes);
            }
        }
    }

    Picture& picture_;
    // Declared before the device context, so they outlive it: deleted once it no longer holds
    // them.
    GdiObject<HFONT> font_;
    GdiObject<HBITMAP> surface_;
    MemoryDc dc_;
    TEXTMETRICW metrics_{};
    std::uint8_t* surfaceBits_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};

} // namespace

std::unique_ptr<Canvas> GdiPainter::OpenCanvas(Picture& picture, const TextFont& font,
                                               double dotsPerInch) const {
    return std::make_unique<GdiCanvas>(picture, font, dotsPerInch);
}

} // namespace ternak::platform
