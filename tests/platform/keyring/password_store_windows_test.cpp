// The Credential Manager of the Wine prefix the tests run in (or of the user, on Windows). Its
// credentials outlive the process, so each run keeps its passwords under addresses of its own and
// removes them at the end.

#include "common/errors.h"
#include "platform/keyring/password_store.h"

#include <chrono>
#include <string>
#include <string_view>

#include <windows.h>

#include <wincred.h>

#include <gtest/gtest.h>

namespace ternak::testing {
namespace {

using platform::StoredPassword;
using platform::StorePassword;

const std::string& RunNumber() {
    static const std::string run =
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    return run;
}

// An address no earlier run used.
std::string FreshAddress(const std::string& name) {
    return "https://cal.example/" + RunNumber() + "/" + name + "/";
}

class PasswordStoreTest : public ::testing::Test {
protected:
    // This run's credentials only: their names hold the run's number as it is.
    static void TearDownTestSuite() {
        DWORD count = 0;
        CREDENTIALW** credentials = nullptr;
        if (!CredEnumerateW(L"ternak:*", 0, &count, &credentials)) {
            return;
        }
        const std::wstring mark =
            L"/" + std::wstring(RunNumber().begin(), RunNumber().end()) + L"/";
        for (DWORD i = 0; i < count; ++i) {
            if (std::wstring_view(credentials[i]->TargetName).find(mark) != std::wstring::npos) {
                CredDeleteW(credentials[i]->TargetName, CRED_TYPE_GENERIC, 0);
            }
        }
        CredFree(credentials);
    }
};

TEST_F(PasswordStoreTest, KeepsThePasswordOfEachUserAtEachAddress) {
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
TEST_F(PasswordStoreTest, UsersAndAddressesThatSpellAlikeStayApart) {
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

TEST_F(PasswordStoreTest, CyrillicAndOddPasswordsSurvive) {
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

TEST_F(PasswordStoreTest, APasswordTooLongIsNotStoredAndNotShown) {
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
