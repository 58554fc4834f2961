/*
 * Sends HTTP requests through WinHTTP and works out how to sign in to each server. Send follows
 * redirects and hands each address to SendOnce, which picks the authentication from what
 * basicServers_ and probedServers_ remember and runs Exchange one to three times. Exchange makes
 * one request on a handle from Connection and reads the whole reply. Transport failures leave as
 * exceptions, while an HTTP status, 401 included, is returned. The remembered servers and
 * connections change without a lock, so one client must not be used by two threads at once.
 */
#include "platform/network/winhttp_http_client.h"

#include "common/errors.h"
#include "platform/system/windows_text.h"
#include "sync/url.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <windows.h>

#include <winhttp.h>

namespace ternak::platform {
namespace {

// 303 is not among them: Send repeats the same method and body at the new address, while a 303
// asks for a GET, so it goes back to the caller.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 307 || status == 308;
}

// The codes that Exchange reports as ServerTlsFailed instead of a general transport failure.
bool IsTlsFailure(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
        return true;
    default:
        return false;
    }
}

// What went wrong with the certificate, as the status callback tells it; WinHttpSendRequest
// itself says only ERROR_WINHTTP_SECURE_FAILURE.
std::string CertificateProblems(DWORD flags) {
    // The flags are bits and several may be set; the order here is the order in the text. An
    // untrusted issuer and a wrong host name together give "the certificate's issuer is not
    // trusted; the certificate is for another host name".
    const struct {
        DWORD flag;
        const char* text;
    } problems[] = {
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA, "the certificate's issuer is not trusted"},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID, "the certificate is for another host name"},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID, "the certificate has expired"},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED, "the certificate is revoked"},
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT, "the certificate is invalid"},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_WRONG_USAGE, "the certificate is not for a server"},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED, "the revocation could not be checked"},
        {WINHTTP_CALLBACK_STATUS_FLAG_SECURITY_CHANNEL_ERROR, "the secure channel failed"},
    };
    std::string text;
    for (const auto& problem : problems) {
        if ((flags & problem.flag) != 0) {
            text += (text.empty() ? "" : "; ") + std::string(problem.text);
        }
    }
    return text;
}

// The certificate problems of the request whose context this is, collected by the callback.
struct RequestContext {
    // Zero means that the callback reported nothing; the error then carries the text of the code
    // itself.
    DWORD certificateProblems = 0;
};

// WinHTTP passes back the context value that Exchange set on the request, here the address of its
// RequestContext. For a secure failure the information is a DWORD of flags, added with OR so that
// a second report does not wipe out the first.
void CALLBACK WatchRequest(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                           DWORD length) {
    if (status == WINHTTP_CALLBACK_STATUS_SECURE_FAILURE && context != 0 &&
        information != nullptr && length >= sizeof(DWORD)) {
        reinterpret_cast<RequestContext*>(context)->certificateProblems |=
            *static_cast<const DWORD*>(information);
    }
}

// WinHTTP takes its timeouts as int and reads 0 as no limit, so the value is kept between 1 and
// the largest int: 0 ms becomes 1, 30 s becomes 30000.
int Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, 0x7fffffff));
}

// Each three bytes make a 24-bit value that is cut into four 6-bit digits. "a:" is 61 3A, filled
// up to 613A00, which gives the digits 24, 19 and 40 and one filler: "YTo=".
std::string Base64(std::string_view bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        unsigned value = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            // The cast keeps a byte above 0x7f, as UTF-8 has them, from being sign-extended over
            // the bytes already gathered. Missing bytes count as zero, so the shifts below hold
            // for a short group too.
            value = (value << 8) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of n bytes fills n + 1 digits: one byte gives two digits and "==".
            text += i <= count ? digits[(value >> (18 - 6 * i)) & 0x3f] : '=';
        }
    }
    return text;
}

// Basic alone: digest, when offered too, is answered on the challenge's own request.
bool OnlyBasic(unsigned long schemes) {
    return (schemes & WINHTTP_AUTH_SCHEME_BASIC) != 0 &&
           (schemes & WINHTTP_AUTH_SCHEME_DIGEST) == 0;
}

} // namespace

// Owns one WinHTTP handle and closes it once, which is why it cannot be copied. It may hold null
// after a failed open; whoever makes one checks for that.
struct WinHttpClient::Handle {
    HINTERNET handle = nullptr;

    explicit Handle(HINTERNET opened) : handle(opened) {}
    ~Handle() {
        if (handle != nullptr) {
            WinHttpCloseHandle(handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

WinHttpClient::WinHttpClient(HttpCredentials credentials, HttpClientOptions options)
    : credentials_(std::move(credentials)), options_(std::move(options)) {
    // Refused before anything is opened, so no request can go out with the CA file silently
    // ignored.
    if (!options_.caFile.empty()) {
        throw Error(MessageId::CaFileUnsupported, {options_.caFile});
    }
    // The last argument, 0, asks for synchronous calls: each one in Exchange returns when its step
    // is done.
    session_ =
        std::make_unique<Handle>(WinHttpOpen(L"ternak", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session_->handle == nullptr) {
        throw std::runtime_error("WinHTTP cannot be opened: " +
                                 ErrorCodeText(GetLastError(), L"winhttp.dll"));
    }
    // Handles made from the session inherit the callback, so it is set before the first connection
    // is opened. Only the wording of certificate errors depends on it.
    WinHttpSetStatusCallback(session_->handle, WatchRequest, WINHTTP_CALLBACK_FLAG_SECURE_FAILURE,
                             0);
}

WinHttpClient::~WinHttpClient() {
    // The connections belong to the session: they go first.
    connections_.clear();
}

sync::HttpResponse WinHttpClient::Send(const sync::HttpRequest& request) {
    // The first address is kept apart: a relative Location is resolved against the current
    // address, but the server is compared with the first.
    const sync::Url first = sync::CheckedUrl(request.url);
    sync::Url at = first;
    for (int redirects = 0;; ++redirects) {
        sync::HttpResponse response = SendOnce(request, at);
        // With a limit of 5 up to six requests go out, and a redirect in the sixth reply is
        // returned as it is. A limit of 0 returns the first redirect.
        if (!IsRedirect(response.status) || redirects == options_.maxRedirects) {
            return response;
        }
        const std::optional<sync::Url> target = sync::Resolve(at, response.Header("Location"));
        // SendOnce would offer the same credentials to the new address, so another server, or a
        // Location that cannot be resolved, ends the chain here.
        if (!target || !sync::SameServer(*target, first)) {
            return response;
        }
        at = *target;
    }
}

// The handle stays the property of connections_ and callers must not close it. It is returned as
// void*, so the header needs no Windows types.
void* WinHttpClient::Connection(const sync::Url& url) {
    const std::string server = url.Server();
    auto found = connections_.find(server);
    if (found == connections_.end()) {
        // This does not reach the network yet; a server that is down shows up only when Exchange
        // sends.
        auto connection = std::make_unique<Handle>(
            WinHttpConnect(session_->handle, WideFromUtf8(url.host).c_str(),
                           static_cast<INTERNET_PORT>(url.port), 0));
        if (connection->handle == nullptr) {
            throw Error(MessageId::ServerTransportFailed,
                        {server, ErrorCodeText(GetLastError(), L"winhttp.dll")});
        }
        // Stored only after the null check, so a failed handle is not kept and the next call tries
        // again.
        found = connections_.emplace(server, std::move(connection)).first;
    }
    return found->second->handle;
}

// On the first upload to a server that takes only basic, the probe gets a 401, the probe with
// credentials passes, and then the body is sent once. Later requests find the server in
// basicServers_ and go out directly with the credentials.
sync::HttpResponse WinHttpClient::SendOnce(const sync::HttpRequest& request, const sync::Url& url) {
    const std::string server = url.Server();
    if (credentials_.user.empty()) {
        return Exchange(url, request, Auth::None).response;
    }
    if (basicServers_.contains(server)) {
        return Exchange(url, request, Auth::Basic).response;
    }
    // A server that refuses a request before reading its body, and closes the connection
    // (Radicale does), resets it: the refusal and its challenge may be lost on the way. So the
    // first request with a body asks without one what the server wants, and whether it takes the
    // user, before sending it.
    if (!request.body.empty() && probedServers_.insert(server).second) {
        // Depth 0 asks about the addressed resource alone; only the status and the offered schemes
        // of the reply are used. The server already counts as probed here, even if the probe
        // throws.
        const sync::HttpRequest probe{"PROPFIND", request.url, {{"Depth", "0"}}, {}};
        if (const Exchanged asked = Exchange(url, probe, Auth::None);
            asked.response.status == 401 && OnlyBasic(asked.schemes)) {
            Exchanged signedIn = Exchange(url, probe, Auth::Basic);
            // Still 401 means the credentials were refused: that reply stands in for the request's
            // own and the body is never sent. Another status, even an error such as 404, counts as
            // signed in.
            if (signedIn.response.status == 401) {
                // The move is needed, since a member of a local object would otherwise be copied,
                // body and all.
                return std::move(signedIn.response);
            }
            basicServers_.insert(server);
            return Exchange(url, request, Auth::Basic).response;
        }
    }
    // Until the server has said which authentication it wants, the request goes without.
    Exchanged first = Exchange(url, request, Auth::DigestIfAsked);
    // A 401 that offers digest is final, because Exchange answers digest itself; the password is
    // not sent by basic instead.
    if (first.response.status != 401 || !OnlyBasic(first.schemes)) {
        return std::move(first.response);
    }
    Exchanged again = Exchange(url, request, Auth::Basic);
    if (again.response.status != 401) {
        // Then every later request takes the credentials along, rather than each going twice.
        basicServers_.insert(server);
    }
    return std::move(again.response);
}

WinHttpClient::Exchanged WinHttpClient::Exchange(const sync::Url& url,
                                                 const sync::HttpRequest& request, Auth auth) {
    const std::string server = url.Server();
    // Declared before the request handle and so destroyed after it: the callback writes through
    // its address.
    RequestContext context;
    // Builds the error and leaves the throw to the caller. It takes the code as an argument
    // because later system calls may overwrite GetLastError.
    const auto fail = [&](DWORD code) {
        // Wine's WinHTTP passes some of the socket's own errors through as they are.
        if (code == ERROR_WINHTTP_CANNOT_CONNECT || code == ERROR_WINHTTP_NAME_NOT_RESOLVED ||
            code == WSAECONNREFUSED) {
            return Error(MessageId::ServerUnreachable, {server});
        }
        if (code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT) {
            return Error(MessageId::ServerTimedOut, {server});
        }
        if (code == ERROR_WINHTTP_UNRECOGNIZED_SCHEME || code == ERROR_WINHTTP_INVALID_URL) {
            return Error(MessageId::UnsupportedServerAddress, {url.Text()});
        }
        if (IsTlsFailure(code)) {
            const std::string problems = CertificateProblems(context.certificateProblems);
            return Error(
                MessageId::ServerTlsFailed,
                {server, problems.empty() ? ErrorCodeText(code, L"winhttp.dll") : problems});
        }
        return Error(MessageId::ServerTransportFailed,
                     {server, ErrorCodeText(code, L"winhttp.dll")});
    };

    // The escape flags below make WinHTTP send this text as it stands, so path and query must
    // already be escaped.
    const std::wstring object =
        WideFromUtf8(url.query.empty() ? url.path : url.path + "?" + url.query);
    const Handle handle(
        WinHttpOpenRequest(Connection(url), WideFromUtf8(request.method).c_str(), object.c_str(),
                           nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                           (url.scheme == "https" ? WINHTTP_FLAG_SECURE : 0) |
                               WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY));
    HINTERNET h = handle.handle;
    if (h == nullptr) {
        throw fail(GetLastError());
    }
    // This limit holds separately for looking up the name and for connecting, the stall limit for
    // sending and for receiving.
    const int connectMs = Milliseconds(options_.connectTimeout);
    const int stallMs = Milliseconds(options_.stallTimeout);
    // A receive that waits longer than the stall limit for the next bytes ends the request.
    WinHttpSetTimeouts(h, connectMs, connectMs, stallMs, stallMs);
    // Redirects that WinHTTP followed itself would bypass the same-server check and the count in
    // Send.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // The Windows logon never goes to a calendar server.
    DWORD noLogon = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
    WinHttpSetOption(h, WINHTTP_OPTION_AUTOLOGON_POLICY, &noLogon, sizeof noLogon);
    DWORD_PTR contextValue = reinterpret_cast<DWORD_PTR>(&context);
    WinHttpSetOption(h, WINHTTP_OPTION_CONTEXT_VALUE, &contextValue, sizeof contextValue);

    std::wstring headers;
    for (const auto& [name, value] : request.headers) {
        headers += WideFromUtf8(name + ": " + value + "\r\n");
    }
    if (auth == Auth::Basic) {
        // Encoded here, in UTF-8 as RFC 7617 has it, rather than left to the system's code page.
        headers += L"Authorization: Basic " +
                   WideFromUtf8(Base64(credentials_.user + ":" + credentials_.password)) + L"\r\n";
    }
    // Added to the request rather than given with each send, so that a send again after a
    // digest challenge does not repeat them.
    if (!headers.empty() &&
        !WinHttpAddRequestHeaders(h, headers.c_str(), static_cast<DWORD>(headers.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD)) {
        throw fail(GetLastError());
    }
    const DWORD bodySize = static_cast<DWORD>(request.body.size());
    // WinHttpSendRequest wants a non-const pointer but only reads from it. The body is the
    // caller's and stays in place for a second send.
    void* body = bodySize == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    // Sends, waits for the reply's headers and reads the status; the body is left unread. It can
    // run twice on the same request handle, as the digest answer needs.
    const auto send = [&] {
        if (!WinHttpSendRequest(h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, bodySize, bodySize, 0) ||
            !WinHttpReceiveResponse(h, nullptr)) {
            throw fail(GetLastError());
        }
        DWORD code = 0;
        DWORD size = sizeof code;
        if (!WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &code, &size,
                                 WINHTTP_NO_HEADER_INDEX)) {
            throw fail(GetLastError());
        }
        Exchanged exchanged;
        exchanged.response.status = static_cast<int>(code);
        DWORD first = 0;
        DWORD target = 0;
        // If the schemes cannot be read, none count as offered, and the 401 goes back without
        // another try.
        if (code == 401 && !WinHttpQueryAuthSchemes(h, &exchanged.schemes, &first, &target)) {
            exchanged.schemes = 0;
        }
        return exchanged;
    };

    Exchanged exchanged = send();
    // WinHTTP works out the digest answer from the challenge kept in this request handle, so the
    // second send must use the same one. If the credentials cannot be set, the first 401 stands.
    if (exchanged.response.status == 401 && auth == Auth::DigestIfAsked &&
        (exchanged.schemes & WINHTTP_AUTH_SCHEME_DIGEST) != 0 &&
        WinHttpSetCredentials(h, WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_DIGEST,
                              WideFromUtf8(credentials_.user).c_str(),
                              WideFromUtf8(credentials_.password).c_str(), nullptr)) {
        exchanged = send();
    }

    sync::HttpResponse& response = exchanged.response;
    DWORD headerBytes = 0;
    // This call is meant to fail: without a buffer it only reports the bytes needed. The second
    // call sets the length without the terminator, to which the text is then cut.
    WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &headerBytes, WINHTTP_NO_HEADER_INDEX);
    std::wstring raw(headerBytes / sizeof(wchar_t) + 1, L'\0');
    headerBytes = static_cast<DWORD>(raw.size() * sizeof(wchar_t));
    if (!WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                             raw.data(), &headerBytes, WINHTTP_NO_HEADER_INDEX)) {
        throw fail(GetLastError());
    }
    raw.resize(headerBytes / sizeof(wchar_t));
    const std::string lines = Utf8FromWide(raw);
    // The first line is the status line.
    std::size_t start = lines.find('\n');
    // start is the line break before the next line. In "HTTP/1.1 200 OK\r\nETag: x\r\n\r\n" it is
    // 16, then 25, and the line handed over is "ETag: x\r", with its carriage return; the last one
    // is "\r" alone.
    while (start != std::string::npos && start + 1 < lines.size()) {
        const std::size_t end = lines.find('\n', start + 1);
        const std::string_view line = std::string_view(lines).substr(
            start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        sync::AddHeaderLine(response.headers, line);
        start = end;
    }

    const auto tooLarge = [&] {
        return Error(MessageId::ServerReplyTooLarge,
                     {server, std::to_string(options_.maxResponseBytes >> 20)});
    };
    const std::string announced(response.Header("Content-Length"));
    // An announced size over the limit is refused before the body is read. Nineteen digits still
    // fit in 64 bits, while a longer number could make stoull throw. A missing or malformed length
    // is passed over, as the loop below counts for itself.
    if (!announced.empty() && announced.find_first_not_of("0123456789") == std::string::npos &&
        (announced.size() > 19 ||
         std::stoull(announced) > static_cast<unsigned long long>(options_.maxResponseBytes))) {
        throw tooLarge();
    }
    // In pieces of a bounded size: what WinHTTP says is available is no promise (Wine says
    // 4294967295 of a reply whose connection was reset).
    std::string piece;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(h, &available)) {
            throw fail(GetLastError());
        }
        if (available == 0) {
            break;
        }
        piece.resize(std::min<DWORD>(available, 1 << 16));
        DWORD read = 0;
        if (!WinHttpReadData(h, piece.data(), static_cast<DWORD>(piece.size()), &read)) {
            throw fail(GetLastError());
        }
        if (read == 0) {
            break;
        }
        // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a piece of 3 is refused, since only 2 are left.
        if (read > options_.maxResponseBytes - response.body.size()) {
            throw tooLarge();
        }
        response.body.append(piece.data(), read);
    }
    return exchanged;
}

// The constructor runs here, so a CA file or a session that cannot be opened throws from this
// call.
std::unique_ptr<sync::HttpClient> MakeHttpClient(HttpCredentials credentials,
                                                 HttpClientOptions options) {
    return std::make_unique<WinHttpClient>(std::move(credentials), std::move(options));
}

} // namespace ternak::platform
