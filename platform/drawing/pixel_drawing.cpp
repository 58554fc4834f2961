#include "platform/drawing/pixel_drawing.h"

#include <algorithm>
#include <span>

#include FT_OUTLINE_H

namespace ternak::platform {
namespace {

// Floor and ceiling of 26.6 values in whole pixels, for negative values too.
std::int64_t FloorPixels(std::int64_t fixed) {
    return fixed >= 0 ? fixed / 64 : -((-fixed + 63) / 64);
}
std::int64_t CeilPixels(std::int64_t fixed) {
    return -FloorPixels(-fixed);
}

// The part of the area in the whole picture.
PixelArea InPicture(const Picture& picture, PixelArea area) {
    area.left = std::max<std::int64_t>(area.left, 0);
    area.top = std::max<std::int64_t>(area.top, 0);
    area.right = std::min<std::int64_t>(area.right, picture.FullWidth());
    area.bottom = std::min<std::int64_t>(area.bottom, picture.FullHeight());
    return area;
}

// The part of the area in the rows and columns the picture holds.
PixelArea InPart(const Picture& picture, PixelArea area) {
    area = InPicture(picture, area);
    area.left = std::max<std::int64_t>(area.left, picture.FirstColumn());
    area.top = std::max<std::int64_t>(area.top, picture.FirstRow());
    area.right = std::min<std::int64_t>(area.right, picture.FirstColumn() + picture.Width());
    area.bottom = std::min<std::int64_t>(area.bottom, picture.FirstRow() + picture.Height());
    return area;
}

struct Channels {
    std::uint8_t blue, green, red;
};

Channels ChannelsOf(Color color) {
    return {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
            static_cast<std::uint8_t>(color)};
}

std::uint8_t* PixelAt(Picture& picture, std::int64_t x, std::int64_t y) {
    return picture.Row(static_cast<int>(y - picture.FirstRow())) +
           (x - picture.FirstColumn()) * (picture.BitsPerPixel() / 8);
}

// The spans FreeType's rasteriser gives for one part of an outline: rows counted up from the
// part's bottom row, columns from its left one. What lies beyond `drawable` is left out.
struct SpanTarget {
    Picture* picture;
    PixelArea drawable;
    std::int64_t left;
    std::int64_t bottom;
    Channels color;
};

std::uint8_t Mixed(std::uint8_t below, std::uint8_t over, unsigned coverage) {
    return static_cast<std::uint8_t>((below * (255 - coverage) + over * coverage + 127) / 255);
}

void PaintSpans(int y, int count, const FT_Span* spans, void* user) {
    const auto& target = *static_cast<const SpanTarget*>(user);
    const std::int64_t row = target.bottom - 1 - y;
    if (row < target.drawable.top || row >= target.drawable.bottom) {
        return;
    }
    const int bytes = target.picture->BitsPerPixel() / 8;
    for (const FT_Span& span : std::span(spans, count)) {
        const std::int64_t first = std::max(target.left + span.x, target.drawable.left);
        const std::int64_t end = std::min(target.left + span.x + span.len, target.drawable.right);
        std::uint8_t* pixel = first < end ? PixelAt(*target.picture, first, row) : nullptr;
        for (std::int64_t x = first; x < end; ++x, pixel += bytes) {
            pixel[0] = Mixed(pixel[0], target.color.blue, span.coverage);
            pixel[1] = Mixed(pixel[1], target.color.green, span.coverage);
            pixel[2] = Mixed(pixel[2], target.color.red, span.coverage);
        }
    }
}

// FreeType's spans count columns in 16 bits: a wide outline is drawn in parts.
constexpr std::int64_t PartWidth = 16384;
// Far more pixels than a letter of any size a wallpaper's reminders are drawn in.
constexpr std::int64_t MaxWholeOutline = 4096;

} // namespace

PixelArea OutlineArea(const FT_Outline& outline, std::int64_t originX, std::int64_t baseline) {
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    return {FloorPixels(originX + box.xMin), baseline - CeilPixels(box.yMax),
            CeilPixels(originX + box.xMax), baseline - FloorPixels(box.yMin)};
}

void FillArea(Picture& picture, PixelArea area, Color color) {
    area = InPart(picture, area);
    if (area.Empty()) {
        return;
    }
    const Channels channels = ChannelsOf(color);
    const int bytes = picture.BitsPerPixel() / 8;
    for (std::int64_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* pixel = PixelAt(picture, area.left, y);
        for (std::int64_t x = area.left; x < area.right; ++x, pixel += bytes) {
            pixel[0] = channels.blue;
            pixel[1] = channels.green;
            pixel[2] = channels.red;
        }
    }
}

void FillOutline(Picture& picture, FT_Library library, FT_Outline& outline, std::int64_t originX,
                 std::int64_t baseline, Color color) {
    const PixelArea box = OutlineArea(outline, originX, baseline);
    const PixelArea drawable = InPart(picture, {0, 0, picture.FullWidth(), picture.FullHeight()});
    if (InPart(picture, box).Empty()) {
        return;
    }
    // The rasteriser's sums come out a shade different where it is clipped elsewhere: an outline
    // is rendered whole, so that a part, or a picture of any size, gets the pixels the whole
    // picture gets. Only one larger than any letter of a reminder is clipped to the picture,
    // which saves rendering what no one sees.
    const bool whole =
        box.right - box.left <= MaxWholeOutline && box.bottom - box.top <= MaxWholeOutline;
    const PixelArea area = whole ? box : InPicture(picture, box);
    for (std::int64_t left = area.left; left < area.right; left += PartWidth) {
        const std::int64_t right = std::min(area.right, left + PartWidth);
        SpanTarget target{&picture, drawable, left, area.bottom, ChannelsOf(color)};
        // The part's bottom left corner becomes the outline's origin, its rows counted upwards.
        const FT_Pos dx = static_cast<FT_Pos>(originX - left * 64);
        const FT_Pos dy = static_cast<FT_Pos>((area.bottom - baseline) * 64);
        FT_Outline_Translate(&outline, dx, dy);
        FT_Raster_Params params{};
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = PaintSpans;
        params.user = &target;
        params.clip_box = {0, 0, static_cast<FT_Pos>(right - left),
                           static_cast<FT_Pos>(area.bottom - area.top)};
        FT_Outline_Render(library, &outline, &params);
        FT_Outline_Translate(&outline, -dx, -dy);
    }
}

} // namespace ternak::platform
