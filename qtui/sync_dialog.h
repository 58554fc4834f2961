#pragma once

#include "program/program_screen.h"

#include <optional>

#include <QDialog>

class QLineEdit;

namespace ternak::qtui {

// "Синхронизация": where the events are synced, as whom, and a password for the keyring. The
// password field starts empty whatever is kept: a password once stored is never shown again.
class SyncDialog : public QDialog {
    Q_OBJECT
public:
    SyncDialog(const program::SyncDialogValues& current, QWidget* parent);

    // The values as the fields hold them now.
    program::SyncDialogValues Values() const;

    // Shows the dialog modally: the values the user confirmed, nothing when cancelled.
    static std::optional<program::SyncDialogValues> Ask(QWidget* parent,
                                                        const program::SyncDialogValues& current);

private:
    QLineEdit* address_;
    QLineEdit* user_;
    QLineEdit* password_;
};

} // namespace ternak::qtui
