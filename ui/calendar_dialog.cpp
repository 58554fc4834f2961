/*
 * Asks for a day in a modal calendar dialog that opens on a given date. Dates are converted to
 * Qt's type on the way in and back on the way out. Dismissing the dialog returns the given date,
 * so a caller cannot tell that from choosing the same day again.
 */
#include "ui/calendar_dialog.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ternak::ui {
namespace {

QDate ToQDate(Date date) {
    // The std::chrono parts convert to plain numbers only explicitly, hence the casts.
    return QDate(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                 static_cast<unsigned>(date.day()));
}

Date FromQDate(const QDate& date) {
    return Date{std::chrono::year{date.year()},
                std::chrono::month{static_cast<unsigned>(date.month())},
                std::chrono::day{static_cast<unsigned>(date.day())}};
}

} // namespace

Date PickDate(QWidget* parent, Date initial) {
    // Lives on the stack and owns the widgets created below, which are deleted with it.
    QDialog dialog(parent);

    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    // Dates outside the years 1 to 9999 have no place in the event table.
    calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    calendar->setSelectedDate(ToQDate(initial));
    // Activating a day, by double click or Enter, accepts at once. The day is selected first
    // because the result is read from the calendar's selection, not from this signal.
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

} // namespace ternak::ui
