/*
 * Asks the user for a sync address, a user name and a password in one modal form. Ask builds the
 * dialog on its stack from the current values, runs it, and reads the fields through Values only
 * after a confirmation. The text is handed over as typed: nothing here trims or checks it.
 */
#include "qtui/sync_dialog.h"

#include "program/sync_dialog_texts.h"
#include "qtui/object_names.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ternak::qtui {
namespace {

// The edit belongs to `parent`, which deletes it; `name` becomes its Qt object name, by which it
// can be found or styled.
QLineEdit* NewEdit(const std::string& text, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(name);
    return edit;
}

// A calendar's address on a hosted server runs long: the field has room for one such, and a few
// letters more for its frame and margins, so that the user sees what they pasted whole.
int AddressFieldWidth(const QLineEdit& field) {
    const QFontMetrics metrics = field.fontMetrics();
    return metrics.horizontalAdvance(QStringLiteral(
               "https://cloud.example.org/remote.php/dav/calendars/user/personal/")) +
           4 * metrics.averageCharWidth();
}

} // namespace

// The edits are made in the initialiser list, where `this` can already be their parent because the
// QDialog base is complete. The password edit gets no text from `current`, so an empty password in
// Values does not tell whether one is stored.
SyncDialog::SyncDialog(const program::SyncDialogValues& current, QWidget* parent)
    : QDialog(parent), address_(NewEdit(current.address, object_names::SyncAddressEdit, this)),
      user_(NewEdit(current.user, object_names::SyncUserEdit, this)),
      password_(NewEdit({}, object_names::SyncPasswordEdit, this)) {
    setObjectName(object_names::SyncDialog);
    setWindowTitle(QString::fromUtf8(program::SyncDialogTitle));
    address_->setMinimumWidth(AddressFieldWidth(*address_));
    password_->setEchoMode(QLineEdit::Password);

    // The form has no parent until addLayout below puts it into the dialog's own layout.
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(program::SyncAddressLabel), address_);
    form->addRow(QString::fromUtf8(program::SyncUserLabel), user_);
    form->addRow(QString::fromUtf8(program::SyncPasswordLabel), password_);

    auto* note = new QLabel(QString::fromUtf8(program::SyncDialogNote), this);
    note->setObjectName(object_names::SyncNote);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(object_names::SyncButtons);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(program::SyncOkButton));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromUtf8(program::SyncCancelButton));
    // The button box only emits signals; these two connections are what end exec in Ask, with
    // Accepted or Rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// The order of the braces is the order of the fields in SyncDialogValues; swapping two strings
// would still compile.
program::SyncDialogValues SyncDialog::Values() const {
    return {address_->text().toStdString(), user_->text().toStdString(),
            password_->text().toStdString()};
}

std::optional<program::SyncDialogValues> SyncDialog::Ask(QWidget* parent,
                                                         const program::SyncDialogValues& current) {
    SyncDialog dialog(current, parent);
    // Escape and the window's close button count as a cancel too, since both reject the dialog.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Values();
}

} // namespace ternak::qtui
