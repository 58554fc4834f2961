#include "common/running_process.h"

#include <windows.h>

namespace ternak {

bool ProcessMayBeRunning(std::uint64_t processId) {
    if (processId == 0 || processId > MAXDWORD) {
        return true; // no process of this system wrote it; not ours to judge
    }
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    // A process that has ended keeps its id while a handle to it is open.
    DWORD exitCode = 0;
    const bool ended = GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
    CloseHandle(process);
    return !ended;
}

} // namespace ternak
