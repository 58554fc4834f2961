/*
 * Runs small shell scripts through RunDesktopCommand and checks what comes back: the standard
 * output when the tool ends well, or an Error whose text names the command when it hangs or
 * crashes. Each script lies in its own temporary folder; two of them leave a process id there,
 * which the test reads to kill or look for that process. Time limits are measured on the steady
 * clock, far below the 60 seconds the scripts sleep.
 */
#include "common/errors.h"
#include "common/temp_folder.h"
#include "platform/desktop/desktop_command.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A shell script in a fresh folder, run as a desktop's tool.
class ToolScript {
public:
    explicit ToolScript(const std::string& body) {
        path_ = folder_.Write("tool", "#!/bin/sh\n" + body);
        // The script is started by its path, so it needs the execute bit.
        fs::permissions(path_, fs::perms::owner_all);
    }

    const std::string& Path() const { return path_; }
    std::string Folder(const std::string& name) const { return folder_.Path(name); }
    std::string Read(const std::string& name) const { return folder_.Read(name); }

private:
    testing::TempFolder folder_;
    std::string path_;
};

// Signal 0 delivers nothing and just tests the process id. A refusal such as EPERM still means the
// process is there; ESRCH alone means it is gone.
bool ProcessExists(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

struct OutputCase {
    std::string what;
    std::string body;
    std::string said;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.what;
}

class DesktopCommandOutputTest : public ::testing::TestWithParam<OutputCase> {};

// Each of these would hold up a runner that waits for the pipes' end, reads them one after the
// other, or hands the tool the program's own input.
TEST_P(DesktopCommandOutputTest, GivesWhatTheToolWroteWhenItEnds) {
    const ToolScript tool(GetParam().body);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(RunDesktopCommand(tool.Path(), {}), GetParam().said);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // Only the first case leaves this file. Its background sleep outlives the script, so the test
    // ends it here.
    if (fs::exists(tool.Folder("helper"))) {
        kill(std::stoi(tool.Read("helper")), SIGKILL);
    }
}

// 1 << 20 is 1048576, the number of bytes the script asks of head and turns into x.
const std::string kMegabyte(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    Tools, DesktopCommandOutputTest,
    ::testing::Values(
        OutputCase{"helper holding the pipes",
                   "sleep 60 &\necho $! >\"$(dirname \"$0\")/helper\"\necho started\n",
                   "started\n"},
        OutputCase{"reading its input", "cat\necho read all\n", "read all\n"},
        OutputCase{"more than a pipe holds on both outputs",
                   "head -c 1048576 /dev/zero | tr '\\0' x\n"
                   "head -c 1048576 /dev/zero >&2\n",
                   kMegabyte},
        OutputCase{"nothing", "true\n", ""}));

TEST(RunDesktopCommand, KillsAndReapsAToolThatDoesNotEnd) {
    // The exec keeps the shell's process id, so the number written is that of the sleep the runner
    // has to kill.
    const ToolScript tool("echo $$ >\"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
    const Clock::time_point start = Clock::now();
    try {
        RunDesktopCommand(tool.Path(), {}, std::chrono::seconds(1));
        FAIL() << "the tool's hang went unnoticed";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The command \"" + tool.Path() + "\" did not finish within 1 seconds");
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // A zombie would still be there to signal.
    EXPECT_FALSE(ProcessExists(std::stoi(tool.Read("pid"))));
}

TEST(RunDesktopCommand, SaysTheToolCrashed) {
    const ToolScript tool("kill -SEGV $$\n");
    try {
        RunDesktopCommand(tool.Path(), {});
        FAIL() << "the crash went unnoticed";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "The command \"" + tool.Path() + "\" crashed");
    }
}

// The folder's lock is one such descriptor: a tool that lives on must not hold it.
TEST(RunDesktopCommand, HandsTheToolNoDescriptorOfItsOwn) {
    // Prints a line for a descriptor that links to the file named by the first argument. The
    // closing exit 0 hides the failed comparison the loop may end on.
    const ToolScript tool("for fd in /proc/$$/fd/*; do\n"
                          "    [ \"$(readlink \"$fd\")\" = \"$1\" ] && echo \"inherited $fd\"\n"
                          "done\n"
                          "exit 0\n");
    const std::string held = tool.Folder("held");
    // Opened without O_CLOEXEC, so a plain fork and exec would pass it on.
    const int fd = open(held.c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(RunDesktopCommand(tool.Path(), {held}), "");
    close(fd);
}

} // namespace
} // namespace ternak::platform
