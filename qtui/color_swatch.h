#pragma once

#include "settings/settings.h"

#include <QWidget>

namespace ternak::qtui {

// The box colour's swatch: a rectangle with a one-pixel black outline, filled with the box colour.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent = nullptr) : QWidget(parent) {}

    Color BrushColor() const { return color_; }
    void SetBrushColor(Color color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color color_ = 0;
};

} // namespace ternak::qtui
