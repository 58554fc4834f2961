#include "qtui/font_dialog.h"

#include "qtui/qt_conversions.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ternak::qtui {
namespace {

// Qt's font dialog finds a face's style by name and often misses: a plain face would open as
// "Oblique" or "Condensed Italic". So it is told the style that fits: the shortest name among
// the styles of the right weight and slant, which passes over the condensed variants.
QString FittingStyle(const QFont& font) {
    const QString family = font.family();
    QString fitting;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, font.pointSize());
        const bool sameSlant = (candidate.style() != QFont::StyleNormal) == font.italic();
        if (candidate.weight() == font.weight() && sameSlant &&
            (fitting.isEmpty() || style.size() < fitting.size())) {
            fitting = style;
        }
    }
    return fitting;
}

// The dialog's starting font, with a style name it will not misread.
QFont StartingFont(const TextFont& font) {
    QFont result = ToQFont(font);
    if (const QString style = FittingStyle(result); !style.isEmpty()) {
        result.setStyleName(style);
    }
    return result;
}

// The button shows the colour it opens with.
void ShowColor(QPushButton& button, Color color) {
    QPixmap swatch(24, 12);
    swatch.fill(ToQColor(color));
    button.setIcon(swatch);
    button.setIconSize(swatch.size());
}

} // namespace

bool EditTextFont(QWidget* parent, TextFont& font) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Шрифт"));

    // Qt's font dialog knows no colour, so it is embedded as a plain widget beside a colour
    // button, and this dialog's own buttons confirm both.
    auto* chooser = new QFontDialog(StartingFont(font), &dialog);
    chooser->setObjectName(QStringLiteral("fontChooser"));
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    // Being a dialog, the chooser answers Escape by closing itself, which would leave this one
    // empty: its answer closes this dialog instead.
    QObject::connect(chooser, &QDialog::finished, &dialog, &QDialog::done);
    // What the dialog made of the font: a face the system lacks shows as another one.
    const QFont shown = chooser->currentFont();

    Color color = font.color; // stays DefaultColor unless the user picks one
    auto* colorButton = new QPushButton(QStringLiteral("Цвет..."), &dialog);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    ShowColor(*colorButton, color);
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(ToQColor(color), &dialog, QString(),
                                                     QColorDialog::DontUseNativeDialog);
        if (chosen.isValid()) {
            color = FromQColor(chosen);
            ShowColor(*colorButton, color);
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(chooser);
    layout->addWidget(colorButton, 0, Qt::AlignLeft);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Only what the user changed is taken: the stand-in face of a missing one, or the face and
    // size the platform default stands for, must not replace the setting.
    const QFont chosen = chooser->currentFont();
    const auto takeChanged = [](auto& setting, const auto& before, const auto& after) {
        if (after != before) {
            setting = after;
        }
    };
    if (chosen.family() != shown.family()) {
        font.name = chosen.family().toStdString();
    }
    takeChanged(font.size, shown.pointSize(), chosen.pointSize());
    takeChanged(font.bold, shown.bold(), chosen.bold());
    takeChanged(font.italic, shown.italic(), chosen.italic());
    takeChanged(font.underline, shown.underline(), chosen.underline());
    takeChanged(font.strikeOut, shown.strikeOut(), chosen.strikeOut());
    font.color = color;
    return true;
}

} // namespace ternak::qtui
