#pragma once

#include "settings/color.h"

#include <array>
#include <optional>

class QWidget;

namespace ternak::qtui {

// The box colour's chooser, offering the sixteen custom colours of the design.
class BoxColorDialog {
public:
    // The custom colours the chooser offers at start, as 0x00BBGGRR.
    static constexpr std::array<Color, 16> CustomColors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

    // Puts the custom colours in place. All colour dialogs of the program share them, and what
    // the user changes there lasts for the run.
    BoxColorDialog();

    // Shows the modal colour dialog, starting at `current`: the chosen colour, or nothing when
    // the user cancelled.
    std::optional<Color> Exec(QWidget* parent, Color current) const;
};

} // namespace ternak::qtui
