#pragma once

#include "settings/settings.h"

#include <array>

class QWidget;

namespace ternak::ui {

// ColorDialog1: the box colour's chooser. It keeps its own current colour, black until set,
// which a confirmed dialog replaces and a cancelled one keeps.
class ColorDialog1 {
public:
    // The sixteen custom colours the chooser offers at start, as 0x00BBGGRR.
    static constexpr std::array<Color, 16> CustomColors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

    // Puts the custom colours in place; they are shared by all colour dialogs of the program.
    ColorDialog1();

    void SetCurrentColor(Color color) { current_ = color; }
    Color CurrentColor() const { return current_; }

    // Shows the modal colour dialog, starting at the current colour.
    void Exec(QWidget* parent);

private:
    Color current_ = 0;
};

} // namespace ternak::ui
