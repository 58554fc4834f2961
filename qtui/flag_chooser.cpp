#include "qtui/flag_chooser.h"

#include "events/event_table.h"
#include "qtui/object_names.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>

namespace ternak::qtui {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool MovesBetweenCells(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !key.modifiers().testFlag(Qt::AltModifier);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

FlagChooser::FlagChooser(QWidget* parent) : QComboBox(parent) {
    setObjectName(object_names::FlagChooser);
    addItems({ToQString(ActiveYes), ToQString(ActiveNo)});
    hide();
    connect(this, &QComboBox::activated, this,
            [this](int item) { emit committed(itemText(item)); });
}

void FlagChooser::Open(const QString& cellText, const QRect& cell) {
    setCurrentIndex(findText(cellText, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QString FlagChooser::Choice() const {
    return currentIndex() >= 0 ? currentText() : QString();
}

void FlagChooser::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The open list takes the focus, first for the popup and then for its items, and another
    // window may take it for a while: none of that leaves the chooser.
    const bool left = event->reason() != Qt::PopupFocusReason &&
                      event->reason() != Qt::ActiveWindowFocusReason && !view()->isVisible();
    if (left && isVisible()) {
        emit committed(Choice());
    }
}

void FlagChooser::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab goes on to the grid, which it leaves; the list would take it for a search. The keys
    // that move between cells move there too, instead of switching the flag: it changes only by
    // a choice in the open list (Space, Alt+Down) or a typed letter.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
        MovesBetweenCells(*event)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ternak::qtui
