/*
 * Keeps and looks up passwords in the Secret Service with libsecret's blocking calls. Both
 * functions name an item by the same schema and the same two attributes, which is how a lookup
 * finds what a store wrote. They treat failure differently: a lookup gives nothing, a store throws
 * with libsecret's message.
 */
#include "common/errors.h"
#include "platform/keyring/password_store.h"

#include <libsecret/secret.h>
#include <memory>

namespace ternak::platform {
namespace {

// Each password is found by the collection's address and the user's name.
const SecretSchema& SyncSchema() {
    // The entry with a null name ends the attribute list. With SECRET_SCHEMA_NONE the schema's
    // name is matched too, so renaming it or an attribute would leave passwords already kept
    // unfindable.
    static const SecretSchema schema = {"org.ternak.Sync",
                                        SECRET_SCHEMA_NONE,
                                        {{"address", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return schema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

} // namespace

std::optional<std::string> StoredPassword(const std::string& address, const std::string& user) {
    GError* failure = nullptr;
    gchar* password = secret_password_lookup_sync(&SyncSchema(), nullptr, &failure, "address",
                                                  address.c_str(), "user", user.c_str(), nullptr);
    // Owned only so that it is freed: a failed lookup and an absent password both show as a null
    // password below.
    const OwnedError error(failure);
    if (password == nullptr) {
        return std::nullopt;
    }
    std::string found(password);
    // This wipes libsecret's copy before freeing it, so the text has to be copied out first.
    secret_password_free(password);
    return found;
}

void StorePassword(const std::string& address, const std::string& user,
                   const std::string& password) {
    const std::string label = "ternak: " + user + " (" + address + ")";
    GError* failure = nullptr;
    secret_password_store_sync(&SyncSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                               password.c_str(), nullptr, &failure, "address", address.c_str(),
                               "user", user.c_str(), nullptr);
    const OwnedError error(failure);
    if (error) {
        throw Error(MessageId::PasswordNotStored, {error->message});
    }
}

} // namespace ternak::platform
