#include "common/errors.h"
#include "platform/keyring/password_store.h"

#include <gtest/gtest.h>

namespace ternak::platform {
namespace {

// Run on a session bus of its own with a Secret Service whose default keyring is open
// (with_keyring.sh).
TEST(PasswordStore, KeepsEachUsersPasswordForItsAddress) {
    const std::string address = "https://dav.example.org/ann/ternak/";
    EXPECT_EQ(StoredPassword(address, "ann"), std::nullopt);
    StorePassword(address, "ann", "первый пароль");
    StorePassword(address, "Борис", "boris");
    EXPECT_EQ(StoredPassword(address, "ann"), "первый пароль");
    EXPECT_EQ(StoredPassword(address, "Борис"), "boris");
    EXPECT_EQ(StoredPassword("https://dav.example.org/other/", "ann"), std::nullopt);
    StorePassword(address, "ann", "второй");
    EXPECT_EQ(StoredPassword(address, "ann"), "второй");
}

// Run with no session bus: a sync then goes on without a stored password, and a window says why
// it cannot keep one.
TEST(PasswordStoreWithoutKeyring, FindsNothingAndSaysWhyItKeepsNothing) {
    EXPECT_EQ(StoredPassword("https://dav.example.org/ann/ternak/", "ann"), std::nullopt);
    try {
        StorePassword("https://dav.example.org/ann/ternak/", "ann", "secret");
        ADD_FAILURE() << "stored without a keyring";
    } catch (const Error& error) {
        EXPECT_EQ(error.Said().id, MessageId::PasswordNotStored);
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
    }
}

} // namespace
} // namespace ternak::platform
