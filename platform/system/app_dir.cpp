/*
 * Decides whether the program's files live beside it or in the user's folder. AppDir and
 * DefaultOutputPath ask the same question anew on each call, so a change on disk can change the
 * answer.
 */
#include "platform/system/app_dir.h"

#include "common/files.h"
#include "platform/system/app_dir_system.h"
#include "platform/system/executable_path.h"

namespace ternak::platform {
namespace {

constexpr std::string_view OutputFileName = "rs.bmp";

// The folder must end in its separator, since names are appended directly. An existing file
// settles it even where the folder cannot be written.
bool KeepsFilesBeside(const std::string& programFolder) {
    return !IsInstallFolder(programFolder) &&
           (IsRegularFile(programFolder + "ternak.ini") ||
            IsRegularFile(programFolder + "ternak.dat") || FolderWritable(programFolder));
}

} // namespace

// The separator is kept: "C:\x\ternak.exe" gives "C:\x\", "C:ternak.exe" gives "C:", and a bare
// name gives an empty string.
std::string FolderOfPath(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string AppDir() {
    const std::string programFolder = FolderOfPath(ExecutablePath());
    return KeepsFilesBeside(programFolder) ? programFolder : UserFilesFolder();
}

std::string DefaultOutputPath() {
    return KeepsFilesBeside(FolderOfPath(ExecutablePath()))
               ? WorkingFolderOutputPath()
               : UserFilesFolder() + std::string(OutputFileName);
}

} // namespace ternak::platform
