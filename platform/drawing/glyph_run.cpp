#include "platform/drawing/glyph_run.h"

#include <algorithm>
#include <climits>
#include <hb.h>
#include <memory>
#include <new>

namespace ternak::platform {
namespace {

struct DestroyBuffer {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using Buffer = std::unique_ptr<hb_buffer_t, DestroyBuffer>;

Buffer NewBuffer() {
    Buffer buffer(hb_buffer_create());
    if (!hb_buffer_allocation_successful(buffer.get())) {
        throw std::bad_alloc();
    }
    return buffer;
}

void AddText(hb_buffer_t* buffer, std::string_view line, unsigned start, unsigned end) {
    const int length = static_cast<int>(std::min<std::size_t>(line.size(), INT_MAX));
    hb_buffer_add_utf8(buffer, line.data(), length, start, static_cast<int>(end - start));
    if (!hb_buffer_allocation_successful(buffer)) {
        throw std::bad_alloc();
    }
}

// Blanks, digits, punctuation and marks belong to no script of their own.
bool Neutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// A stretch of the line, bytes `start` to `end` − 1, shaped in one font and one script.
struct Item {
    unsigned start;
    unsigned end;
    FontFace* face;
    hb_script_t script;
};

// The line cut where the font or the script changes. A character of no script stays with the
// one before it, in its font where that has it: blanks do not break a right-to-left phrase, and
// marks stay on their letters. Those at the line's start run left to right, as the line does.
std::vector<Item> Itemize(std::string_view line, FontFallbacks& fonts) {
    const Buffer decoded = NewBuffer();
    AddText(decoded.get(), line, 0,
            static_cast<unsigned>(std::min<std::size_t>(line.size(), INT_MAX)));
    unsigned count = 0;
    const hb_glyph_info_t* characters = hb_buffer_get_glyph_infos(decoded.get(), &count);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<Item> items;
    for (unsigned i = 0; i < count; ++i) {
        const char32_t character = characters[i].codepoint;
        hb_script_t script = hb_unicode_script(unicode, character);
        Item* last = items.empty() ? nullptr : &items.back();
        FontFace* face = nullptr;
        if (Neutral(script)) {
            script = last != nullptr ? last->script : HB_SCRIPT_COMMON;
            if (last != nullptr && last->face->Covers(character)) {
                face = last->face;
            }
        }
        if (face == nullptr) {
            face = fonts.FaceFor(character);
        }
        const unsigned start = characters[i].cluster;
        if (last != nullptr && last->face == face && last->script == script) {
            continue;
        }
        if (last != nullptr) {
            last->end = start;
        }
        items.push_back({start, 0, face, script});
    }
    if (!items.empty()) {
        items.back().end = static_cast<unsigned>(std::min<std::size_t>(line.size(), INT_MAX));
    }
    return items;
}

} // namespace

GlyphRun ShapeLine(std::string_view line, FontFallbacks& fonts) {
    GlyphRun run;
    if (fonts.Primary() == nullptr) {
        return run;
    }
    const Buffer buffer = NewBuffer();
    for (const Item& item : Itemize(line, fonts)) {
        hb_buffer_clear_contents(buffer.get());
        AddText(buffer.get(), line, item.start, item.end);
        hb_buffer_set_script(buffer.get(), item.script);
        const hb_direction_t direction = hb_script_get_horizontal_direction(item.script);
        hb_buffer_set_direction(buffer.get(),
                                direction == HB_DIRECTION_RTL ? direction : HB_DIRECTION_LTR);
        hb_buffer_set_language(buffer.get(), hb_language_get_default());
        hb_shape(item.face->Shaper(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        for (unsigned i = 0; i < count; ++i) {
            run.glyphs.push_back({item.face, glyphs[i].codepoint,
                                  run.advance + positions[i].x_offset, positions[i].y_offset});
            if (positions[i].x_advance != 0) {
                run.advance += positions[i].x_advance + item.face->AdvanceAdded();
            }
        }
    }
    return run;
}

} // namespace ternak::platform
