#include "common/errors.h"
#include "platform/keyring/password_store.h"
#include "platform/system/windows_text.h"

#include <cstddef>
#include <string_view>

#include <windows.h>

#include <wincred.h>

namespace ternak::platform {
namespace {

// The Credential Manager compares names without regard to case, so each byte besides lower case
// letters, digits and the punctuation of an address is written %XX: "Alice" and "alice", or an
// "@" in the user's name, cannot make two pairs share a name.
std::string Escaped(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            std::string_view("-._~:/?=&+,;!*'()[]").find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0xf];
        }
    }
    return escaped;
}

// "ternak:USER@ADDRESS", one generic credential for each user at each address.
std::wstring TargetName(const std::string& address, const std::string& user) {
    return WideFromUtf8("ternak:" + Escaped(user) + "@" + Escaped(address));
}

// What Windows 10 and later keep; the MinGW headers still say 512, the limit of older ones.
constexpr std::size_t MaxPasswordBytes = 5 * 512;

} // namespace

std::optional<std::string> StoredPassword(const std::string& address, const std::string& user) {
    CREDENTIALW* credential = nullptr;
    if (!CredReadW(TargetName(address, user).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        return std::nullopt;
    }
    // The password is kept as its UTF-8 bytes.
    std::optional<std::string> password(std::in_place,
                                        reinterpret_cast<const char*>(credential->CredentialBlob),
                                        credential->CredentialBlobSize);
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return password;
}

void StorePassword(const std::string& address, const std::string& user,
                   const std::string& password) {
    if (password.size() > MaxPasswordBytes) {
        throw Error(MessageId::PasswordNotStored,
                    {"the password is longer than " + std::to_string(MaxPasswordBytes) + " bytes"});
    }
    std::wstring target = TargetName(address, user);
    std::wstring userName = WideFromUtf8(user);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = userName.data();
    credential.CredentialBlobSize = static_cast<DWORD>(password.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(password.data()));
    // Kept across logons on this computer, not roamed to others.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&credential, 0)) {
        throw Error(MessageId::PasswordNotStored, {ErrorCodeText(GetLastError())});
    }
}

} // namespace ternak::platform
