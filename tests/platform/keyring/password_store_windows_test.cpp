// The Credential Manager of the Wine prefix the tests run in. Its credentials outlive the test,
// so each run keeps its passwords under addresses of its own.

#include "common/errors.h"
#include "platform/keyring/password_store.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using platform::StoredPassword;
using platform::StorePassword;

// An address no earlier run used.
std::string FreshAddress(const std::string& name) {
    static const auto run = std::chrono::system_clock::now().time_since_epoch().count();
    return "https://cal.example/" + std::to_string(run) + "/" + name + "/";
}

TEST(PasswordStoreTest, KeepsThePasswordOfEachUserAtEachAddress) {
    const std::string address = FreshAddress("each");
    EXPECT_EQ(StoredPassword(address, "alice"), std::nullopt);

    StorePassword(address, "alice", "first secret");
    EXPECT_EQ(StoredPassword(address, "alice"), "first secret");
    // Kept in place of the one before.
    StorePassword(address, "alice", "second");
    EXPECT_EQ(StoredPassword(address, "alice"), "second");

    EXPECT_EQ(StoredPassword(address, "bob"), std::nullopt);
    EXPECT_EQ(StoredPassword(FreshAddress("other"), "alice"), std::nullopt);
    EXPECT_EQ(StoredPassword(address + "x", "alice"), std::nullopt);
    EXPECT_EQ(StoredPassword(address, ""), std::nullopt);
}

// Names that the credential's target name must keep apart: an "@" in the user's name could
// otherwise move the line between user and address, and the Credential Manager ignores case.
TEST(PasswordStoreTest, UsersAndAddressesThatSpellAlikeStayApart) {
    const std::string address = FreshAddress("alike");
    const struct {
        std::string address;
        std::string user;
        std::string password;
    } pairs[] = {
        {address, "a@b", "one"},     {"b@" + address, "a", "two"},
        {address, "a%40b", "three"}, {address, "a", "four"},
        {address, "A", "five"},      {"HTTPS://CAL.EXAMPLE/" + address.substr(20), "a", "six"},
        {address, "юлия", "seven"},  {address, "Юлия", "eight"},
    };
    for (const auto& pair : pairs) {
        StorePassword(pair.address, pair.user, pair.password);
    }
    for (const auto& pair : pairs) {
        EXPECT_EQ(StoredPassword(pair.address, pair.user), pair.password)
            << pair.user << " at " << pair.address;
    }
}

TEST(PasswordStoreTest, CyrillicAndOddPasswordsSurvive) {
    const std::string address = FreshAddress("календарь");
    const struct {
        std::string user;
        std::string password;
    } cases[] = {
        {"алиса", "пароль:с пробелом"},          {"Юлия Петрова", "ёЁ"},
        {"bob", std::string("nul\0inside", 10)}, {"carol", ""},
        {"dave", std::string(2560, 'p')},
    };
    for (const auto& c : cases) {
        StorePassword(address, c.user, c.password);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(StoredPassword(address, c.user), c.password) << c.user;
    }
}

TEST(PasswordStoreTest, APasswordTooLongIsNotStoredAndNotShown) {
    const std::string address = FreshAddress("long");
    StorePassword(address, "alice", "kept");
    const std::string tooLong = "секрет" + std::string(2560, 's');
    try {
        StorePassword(address, "alice", tooLong);
        ADD_FAILURE() << "stored";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::PasswordNotStored);
        for (const Language language : {Language::English, Language::Russian}) {
            const std::string text = MessageText(error.Said(), language);
            EXPECT_EQ(text.find("секрет"), std::string::npos) << text;
            EXPECT_EQ(text.find("ssssssss"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(StoredPassword(address, "alice"), "kept");
}

} // namespace
} // namespace ternak::testing
