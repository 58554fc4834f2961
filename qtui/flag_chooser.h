#pragma once

#include <QComboBox>

namespace ternak::qtui {

// The flag chooser: the list "Да" / "Нет" laid over an active-flag cell. It offers only its items,
// so a flag cell receives nothing else through it.
class FlagChooser : public QComboBox {
    Q_OBJECT
public:
    explicit FlagChooser(QWidget* parent);

    // Shows the chooser over `cell` and focuses it, with the cell's text chosen when it is an item.
    void Open(const QString& cellText, const QRect& cell);
    // The chosen item; empty when none is chosen.
    QString Choice() const;

signals:
    // The user is done with the chooser, by a choice or by leaving it; `choice` is empty when no
    // item is chosen.
    void committed(const QString& choice);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ternak::qtui
