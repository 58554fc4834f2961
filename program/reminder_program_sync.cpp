// The window's sync with a CalDAV server, run off the window's thread.
#include "common/errors.h"
#include "common/trimmed.h"
#include "program/reminder_program.h"
#include "program/sync_reports.h"
#include "settings/sync_settings.h"

#include <exception>
#include <string_view>

namespace ternak::program {
namespace {

std::string RussianMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return FailureMessage(error, Language::Russian);
    }
}

} // namespace

bool ReminderProgram::Syncing() const {
    return backgroundSync_.Running();
}

bool ReminderProgram::FolderSyncs() const {
    if (!environment_.syncEvents) {
        return false;
    }
    try {
        return !ReadSyncSettings(files_.AppDir()).address.empty();
    } catch (const std::exception&) {
        // A settings file that cannot be read: the sync says so, as any failure of its own.
        return true;
    }
}

void ReminderProgram::HourPassed() {
    RequestSync({.updateAfter = true});
}

void ReminderProgram::SyncChosen() {
    if (!FolderSyncs()) {
        SyncSettingsChosen();
        return;
    }
    RequestSync({.tell = true});
}

void ReminderProgram::SyncSettingsChosen() {
    SyncSettings current;
    try {
        current = ReadSyncSettings(files_.AppDir());
    } catch (const std::exception& failure) {
        Report(failure);
        return;
    }
    const std::optional<SyncDialogValues> values =
        screen_.AskSyncSettings({current.address, current.user, ""});
    if (!values) {
        return;
    }
    SyncSettings chosen{std::string(Trimmed(values->address)), std::string(Trimmed(values->user)),
                        ""};
    // The certificate belongs to the server it was given for.
    if (chosen.address == current.address) {
        chosen.caFile = current.caFile;
    }
    if (chosen != current) {
        try {
            const FileLock lock = LockFiles(LockMode::Exclusive);
            WriteSyncSettings(files_.AppDir(), chosen);
        } catch (const std::exception& failure) {
            Report(failure);
            return;
        }
    }
    if (chosen.address.empty()) {
        return;
    }
    if (!values->password.empty() && environment_.storePassword) {
        try {
            environment_.storePassword(chosen.address, chosen.user, values->password);
        } catch (const std::exception& failure) {
            // The sync may still find a password elsewhere (the environment, ~/.netrc).
            screen_.ShowMessage(FailureMessage(failure, Language::Russian));
        }
    }
    RequestSync({.tell = true});
}

void ReminderProgram::RequestSync(SyncWish wish) {
    if (!FolderSyncs()) {
        if (wish.updateAfter) {
            UpdateDesktop();
        }
        return;
    }
    if (backgroundSync_.Running()) {
        // One more sync after the running one does all that was asked meanwhile.
        const SyncWish asked = nextSync_.value_or(SyncWish{});
        nextSync_ = SyncWish{asked.updateAfter || wish.updateAfter, asked.tell || wish.tell};
        return;
    }
    backgroundSync_.Run(
        [syncEvents = environment_.syncEvents, dates = Dates()] { return syncEvents(dates); },
        [this, wish](BackgroundSync::Outcome outcome) { SyncEnded(wish, std::move(outcome)); });
}

void ReminderProgram::SyncEnded(SyncWish wish, BackgroundSync::Outcome outcome) {
    bool eventsChanged = false;
    if (const auto* report = std::get_if<sync::SyncReport>(&outcome)) {
        lastSyncFailure_.reset();
        eventsChanged = report->tableChanged;
        // The sync wrote the event file as another program does.
        EventFileMayHaveChanged();
        if (wish.tell) {
            screen_.ShowMessage(SyncReportText(*report, eventsChanged && eventsEdited_));
        }
    } else {
        std::string failure = RussianMessage(std::get<std::exception_ptr>(outcome));
        // Told once: the same failure hour after hour is no news until a sync goes through.
        const bool told = !wish.tell && lastSyncFailure_ == failure;
        lastSyncFailure_ = failure;
        if (!told) {
            screen_.ShowMessage(SyncFailureText(std::move(failure)));
        }
    }
    if (wish.updateAfter || eventsChanged) {
        UpdateDesktop();
    }
    if (nextSync_ && !backgroundSync_.Running()) {
        const SyncWish next = *nextSync_;
        nextSync_.reset();
        RequestSync(next);
    }
}

} // namespace ternak::program
