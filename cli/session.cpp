#include "cli/session.h"

#include <utility>

namespace ternak::cli {

Session::Session(std::string folder, LockMode lock, DateContext dates,
                 const std::string& defaultOutputPath)
    : files_(std::move(folder)), lock_(files_.Lock(lock)), dates_(std::move(dates)) {
    files_.Load(settings_, table_, defaultOutputPath, dates_);
}

void Session::SaveEvents() {
    files_.SaveEvents(table_, dates_);
}

void Session::SaveAll() {
    // Loading succeeded, so the stored events are in the table: no backup is ever needed here.
    files_.Save(settings_, table_, dates_);
}

} // namespace ternak::cli
