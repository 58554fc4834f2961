/*
 * Checks the order in which UserConfigHome looks for the configuration folder. Each case sets or
 * removes XDG_CONFIG_HOME and HOME through two ScopedVariable objects, which put the old values
 * back at the end of the loop's pass.
 */
#include "platform/system/config_home.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// Sets an environment variable, or removes it, for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // A copy, since the later setenv or unsetenv may invalidate what getenv points to.
            saved_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Not copied: the text must outlive the object, as the literals passed below do.
    const char* name_;
    // Empty when the variable was unset, which differs from one set to "".
    std::optional<std::string> saved_;
};

TEST(UserConfigHome, TakesXdgConfigHomeThenHomeThenThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Built before UserConfigHome runs, as a later getpwuid call may overwrite the entry.
    const std::string fromDatabase = std::string(entry->pw_dir) + "/.config";
    struct Case {
        // In both variables null means unset, while "" means set but empty.
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/config", "/home/u", "/srv/config"},
        {"/srv/config", nullptr, "/srv/config"},
        // Only an absolute XDG_CONFIG_HOME counts.
        {"config", "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u", "/home/u/.config"},
        // A session without HOME, or with an empty one, still has its user's home.
        {nullptr, "", fromDatabase},
        {nullptr, nullptr, fromDatabase},
        {"config", nullptr, fromDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(UserConfigHome(), c.expected);
    }
}

} // namespace
} // namespace ternak::platform
