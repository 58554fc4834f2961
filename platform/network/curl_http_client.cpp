/*
 * Sends HTTP requests with libcurl and turns its failures into Errors. One curl handle serves a
 * client's requests in turn, so calls on the same client must not overlap. Send follows redirects
 * itself, and SendOnce sets every option afresh, runs the transfer and reads the outcome. During
 * the transfer curl's callbacks fill a Reply on the stack and can end it early; flags there tell
 * SendOnce why. What a server accepts as authentication is remembered between requests.
 */
#include "platform/network/curl_http_client.h"

#include "common/errors.h"
#include "sync/url.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ternak::platform {
namespace {

// If initialisation throws, the once_flag stays unset and the next client tries again.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl cannot be initialised");
        }
    });
}

// 303 is left out because it asks for a GET, whereas Send repeats the same method and body.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 307 || status == 308;
}

// Some of these are local faults, such as a CA file that cannot be read
// (CURLE_SSL_CACERT_BADFILE); the detail passed with the error tells them apart.
bool IsTlsFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return true;
    default:
        return false;
    }
}

using Clock = std::chrono::steady_clock;

// What one transfer collects.
struct Reply {
    sync::HttpResponse response;
    std::size_t limit = 0;
    bool tooLarge = false;
    // The last time bytes moved either way, for the stall limit.
    std::chrono::milliseconds stallLimit{};
    Clock::time_point lastProgress = Clock::now();
    // No real count is negative, so the first progress call sees a change and starts the stall
    // clock, even at zero bytes.
    curl_off_t lastBytes = -1;
    bool stalled = false;
};

// curl calls this about once a second whatever happens: a transfer whose byte counts stood
// still for the whole stall limit is ended. (curl's own low-speed limit averages over several
// seconds, so a dead server would hold on for longer than the limit says.)
int WatchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* reply = static_cast<Reply*>(user);
    const curl_off_t bytes = downloaded + uploaded;
    const Clock::time_point now = Clock::now();
    if (bytes != reply->lastBytes) {
        reply->lastBytes = bytes;
        reply->lastProgress = now;
        return 0;
    }
    if (now - reply->lastProgress >= reply->stallLimit) {
        // The non-zero return makes curl stop with a general "aborted by callback" code, so the
        // flag is what identifies a stall afterwards.
        reply->stalled = true;
        return 1;
    }
    return 0;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const std::size_t bytes = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap, as adding the sizes
    // might. With a limit of 100 and 90 bytes held, a piece of 10 is taken and one of 11 refused.
    // Returning fewer bytes than were offered makes curl end the transfer.
    if (bytes > reply->limit - reply->response.body.size()) {
        reply->tooLarge = true;
        return 0;
    }
    reply->response.body.append(data, bytes);
    return bytes;
}

// Every response curl reads (an authentication challenge before the real one, say) starts with
// its status line: what came before belongs to another response.
std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        reply->response.headers.clear();
        reply->response.body.clear();
        return bytes;
    }
    sync::AddHeaderLine(reply->response.headers, line);
    return bytes;
}

// Owns the header lines. curl keeps only the pointer to the list, so this has to outlive the
// transfer.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void Add(const std::string& line) {
        // On failure the old list is untouched and still in list, so the destructor frees it.
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr) {
            throw std::bad_alloc();
        }
        list = longer;
    }
};

// At least 1, because curl reads a connect timeout of 0 as a request for its own default.
long Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(duration.count(), 1));
}

} // namespace

struct CurlHttpClient::Handle {
    CURL* easy = nullptr;
    // curl writes its message here during a transfer and holds on to the address, so the buffer
    // lives beside the handle.
    char error[CURL_ERROR_SIZE] = {};

    Handle() : easy(curl_easy_init()) {
        if (easy == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~Handle() { curl_easy_cleanup(easy); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // curl_easy_setopt is variadic and converts nothing: Value has to be exactly the type the
    // option expects, hence 0L rather than 0 and the casts to curl_off_t.
    template <typename Value>
    void Set(CURLoption option, Value value) {
        if (curl_easy_setopt(easy, option, value) != CURLE_OK) {
            throw std::runtime_error("libcurl refused an option");
        }
    }
};

CurlHttpClient::CurlHttpClient(HttpCredentials credentials, HttpClientOptions options)
    : credentials_(std::move(credentials)), options_(std::move(options)) {
    // Has to run before Handle's constructor calls curl_easy_init, so handle_ is made in the body.
    InitialiseCurlOnce();
    handle_ = std::make_unique<Handle>();
}

// Defined here because destroying handle_ needs the complete Handle type.
CurlHttpClient::~CurlHttpClient() = default;

sync::HttpResponse CurlHttpClient::Send(const sync::HttpRequest& request) {
    const sync::Url first = sync::CheckedUrl(request.url);
    sync::HttpRequest current = request;
    sync::Url at = first;
    for (int redirects = 0;; ++redirects) {
        sync::HttpResponse response = SendOnce(current, at.Server());
        // Checked after sending, so a maxRedirects of 3 allows four requests, and the last
        // redirect is handed back as it is.
        if (!IsRedirect(response.status) || redirects == options_.maxRedirects) {
            return response;
        }
        // A relative Location is resolved against the address just asked, but the server is
        // compared with the first one. A redirect that leads elsewhere, or has no usable Location,
        // is returned to the caller.
        const std::optional<sync::Url> target = sync::Resolve(at, response.Header("Location"));
        if (!target || !sync::SameServer(*target, first)) {
            return response;
        }
        at = *target;
        current.url = at.Text();
    }
}

sync::HttpResponse CurlHttpClient::SendOnce(const sync::HttpRequest& request,
                                            const std::string& server) {
    Handle& h = *handle_;
    // A reset keeps the open connection, so the next request goes over it.
    curl_easy_reset(h.easy);
    h.error[0] = '\0';
    Reply reply;
    reply.limit = options_.maxResponseBytes;

    h.Set(CURLOPT_URL, request.url.c_str());
    h.Set(CURLOPT_PROTOCOLS_STR, "http,https");
    h.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Send follows redirects, so that it can check the server before each one.
    h.Set(CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    h.Set(CURLOPT_NOSIGNAL, 1L);
    h.Set(CURLOPT_ERRORBUFFER, h.error);
    h.Set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeout));
    reply.stallLimit = options_.stallTimeout;
    h.Set(CURLOPT_NOPROGRESS, 0L);
    h.Set(CURLOPT_XFERINFOFUNCTION, WatchProgress);
    h.Set(CURLOPT_XFERINFODATA, &reply);
    h.Set(CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl require that the certificate names the host asked for.
    h.Set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) {
        h.Set(CURLOPT_CAINFO, options_.caFile.c_str());
    }
    if (!credentials_.user.empty()) {
        h.Set(CURLOPT_USERNAME, credentials_.user.c_str());
        h.Set(CURLOPT_PASSWORD, credentials_.password.c_str());
        // Until the server has said which it wants, curl asks without credentials first.
        const auto known = authentication_.find(server);
        // With a single method set, curl sends the credentials at once; with both it first has to
        // see the server's challenge.
        h.Set(CURLOPT_HTTPAUTH, known != authentication_.end()
                                    ? known->second
                                    : static_cast<unsigned long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }
    h.Set(CURLOPT_UNRESTRICTED_AUTH, 0L);
    h.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
    // A compressed reply is limited by its decoded size, in CollectBody.
    h.Set(CURLOPT_ACCEPT_ENCODING, "");
    h.Set(CURLOPT_USERAGENT, "ternak");
    h.Set(CURLOPT_WRITEFUNCTION, CollectBody);
    h.Set(CURLOPT_WRITEDATA, &reply);
    h.Set(CURLOPT_HEADERFUNCTION, CollectHeader);
    h.Set(CURLOPT_HEADERDATA, &reply);

    HeaderList headers;
    for (const auto& [name, value] : request.headers) {
        headers.Add(name + ": " + value);
    }
    // No "Expect: 100-continue" round trip before a large body.
    headers.Add("Expect:");
    h.Set(CURLOPT_HTTPHEADER, headers.list);
    // An empty PUT or POST takes the other branch, so it still goes out with a body length of 0.
    if (request.body.empty() && request.method != "PUT" && request.method != "POST") {
        h.Set(CURLOPT_HTTPGET, 1L);
    } else {
        // The explicit size lets the body contain zero bytes. curl does not copy the body, so
        // request has to stay unchanged until the transfer ends.
        h.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        h.Set(CURLOPT_POSTFIELDS, request.body.data());
    }
    // Replaces only the verb; the options above decide whether a body is sent.
    h.Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());

    const CURLcode code = curl_easy_perform(h.easy);
    const std::string detail = h.error[0] != '\0' ? h.error : curl_easy_strerror(code);
    // The flags come before the code, because a transfer ended by a callback reports only a
    // general write or abort error. The shift turns bytes into MiB: 67108864 becomes 64.
    if (reply.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw Error(MessageId::ServerReplyTooLarge,
                    {server, std::to_string(options_.maxResponseBytes >> 20)});
    }
    if (reply.stalled) {
        throw Error(MessageId::ServerTimedOut, {server});
    }
    switch (code) {
    case CURLE_OK:
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        throw Error(MessageId::ServerUnreachable, {server});
    case CURLE_OPERATION_TIMEDOUT:
        throw Error(MessageId::ServerTimedOut, {server});
    case CURLE_UNSUPPORTED_PROTOCOL:
        throw Error(MessageId::UnsupportedServerAddress, {request.url});
    default:
        if (IsTlsFailure(code)) {
            throw Error(MessageId::ServerTlsFailed, {server, detail});
        }
        throw Error(MessageId::ServerTransportFailed, {server, detail});
    }
    long status = 0;
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &status);
    // A server that takes basic authentication gets the credentials with every later request,
    // rather than each request twice (a body too); digest, which wants a fresh challenge, is
    // asked for each time.
    long offered = 0;
    curl_easy_getinfo(h.easy, CURLINFO_HTTPAUTH_AVAIL, &offered);
    // A status other than 401 after an offer of basic alone means the credentials were taken.
    // Later requests meet no challenge, so offered is 0 and the entry simply stays.
    if (!credentials_.user.empty() && status != 401 && (offered & CURLAUTH_BASIC) != 0 &&
        (offered & CURLAUTH_DIGEST) == 0) {
        authentication_[server] = CURLAUTH_BASIC;
    }
    // The callbacks gather only headers and body, so the status is filled in here.
    reply.response.status = static_cast<int>(status);
    return std::move(reply.response);
}

std::unique_ptr<sync::HttpClient> MakeHttpClient(HttpCredentials credentials,
                                                 HttpClientOptions options) {
    return std::make_unique<CurlHttpClient>(std::move(credentials), std::move(options));
}

} // namespace ternak::platform
