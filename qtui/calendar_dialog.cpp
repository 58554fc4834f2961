#include "qtui/calendar_dialog.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ternak::qtui {
namespace {

QDate ToQDate(Date date) {
    return QDate(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                 static_cast<unsigned>(date.day()));
}

Date FromQDate(const QDate& date) {
    return Date{std::chrono::year{date.year()},
                std::chrono::month{static_cast<unsigned>(date.month())},
                std::chrono::day{static_cast<unsigned>(date.day())}};
}

// Enter in the year field belongs to the field: it takes the year and goes back to the days,
// where the dialog's OK button would have closed the dialog without it.
class YearFieldEnter : public QObject {
public:
    YearFieldEnter(QCalendarWidget& calendar, QObject* parent)
        : QObject(parent), calendar_(calendar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Leaving the field makes the calendar take its year.
                calendar_.setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QCalendarWidget& calendar_;
};

// The calendar shows the year typed into its year field; the chosen day moves into that year.
void ChooseInTypedYear(QCalendarWidget& calendar, QDialog& dialog) {
    auto* yearField = calendar.findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (yearField == nullptr) {
        return;
    }
    yearField->installEventFilter(new YearFieldEnter(calendar, &dialog));
    // Connected after the calendar's own handler, which shows the typed year.
    QObject::connect(yearField, &QSpinBox::editingFinished, &dialog, [&calendar] {
        const QDate selected = calendar.selectedDate();
        calendar.setSelectedDate(selected.addYears(calendar.yearShown() - selected.year()));
    });
}

} // namespace

Date PickDate(QWidget* parent, Date initial) {
    QDialog dialog(parent);

    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    // Month and day names in Russian, as the rest of the window, whatever the user's locale.
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // Dates outside the years 1 to 9999 have no place in the event table.
    calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    calendar->setSelectedDate(ToQDate(initial));
    ChooseInTypedYear(*calendar, dialog);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, [&](QDate day) {
        calendar->setSelectedDate(day);
        dialog.accept();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) {
        return initial;
    }
    return FromQDate(calendar->selectedDate());
}

} // namespace ternak::qtui
