#include "runtime/Http.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <mutex>

extern "C" {
extern const char tevak2_ca_bundle[];
extern const char tevak2_ca_bundle_end[];
}

namespace tevak2::launcher {

using Clock = std::chrono::steady_clock;

std::string_view builtinTrustAnchors() {
    return std::string_view(tevak2_ca_bundle, static_cast<size_t>(tevak2_ca_bundle_end - tevak2_ca_bundle));
}

struct HttpClientState {
    CURLM* multi = nullptr;
    Limits limits;
    std::shared_ptr<const std::string> trustAnchors;
    ~HttpClientState() {
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

// Above this much unread body the transfer is paused until the reader catches up.
constexpr size_t kPauseAt = 256 * 1024;

struct Transfer {
    std::shared_ptr<HttpClientState> client;
    CURL* easy = nullptr;
    std::string pending;
    size_t pendingOff = 0;
    bool paused = false;
    bool headersDone = false;
    bool finished = false;
    bool timedOut = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    char errbuf[CURL_ERROR_SIZE] = {};
    Clock::time_point lastActivity = Clock::now();

    ~Transfer() {
        if (easy) {
            curl_multi_remove_handle(client->multi, easy);
            curl_easy_cleanup(easy);
        }
    }

    size_t unread() const { return pending.size() - pendingOff; }

    std::string errorText() const {
        if (timedOut)
            return "Operation timed out: no data received for " +
                   std::to_string(client->limits.readTimeout.count()) + " milliseconds";
        if (errbuf[0]) return errbuf;
        return curl_easy_strerror(result);
    }

    template <class Pred>
    void drive(Pred done) {
        while (!done() && !finished) {
            int running = 0;
            const CURLMcode mc = curl_multi_perform(client->multi, &running);
            if (mc != CURLM_OK) {
                std::snprintf(errbuf, sizeof errbuf, "%s", curl_multi_strerror(mc));
                result = CURLE_RECV_ERROR;
                finished = true;
                return;
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(client->multi, &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                    finished = true;
                    result = msg->data.result;
                }
            }
            if (done() || finished) return;
            const auto quiet = Clock::now() - lastActivity;
            if (quiet > client->limits.readTimeout) {
                timedOut = true;
                finished = true;
                return;
            }
            const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                client->limits.readTimeout - quiet);
            const int wait = static_cast<int>(std::clamp<long long>(left_ms.count() + 1, 1, 100));
            curl_multi_poll(client->multi, nullptr, 0, wait, nullptr);
        }
    }

    Result<size_t> read(char* buf, size_t cap) {
        if (unread() == 0 && !finished) {
            pending.clear();
            pendingOff = 0;
            if (paused) {
                paused = false;
                lastActivity = Clock::now();
                curl_easy_pause(easy, CURLPAUSE_CONT);
            }
            drive([&] { return unread() > 0; });
        }
        if (unread() > 0) {
            const size_t n = std::min(cap, unread());
            std::memcpy(buf, pending.data() + pendingOff, n);
            pendingOff += n;
            return n;
        }
        if (timedOut || result != CURLE_OK) return makeError(errorText());
        return size_t{0};
    }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastActivity = Clock::now();
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line: interim answers (1xx) come before the real one.
        t->headers.clear();
        t->headersDone = false;
        const size_t sp = line.find(' ');
        t->status = sp == line.npos ? 0 : std::atol(std::string(line.substr(sp + 1, 3)).c_str());
    } else if (line.empty()) {
        if (t->status >= 200) t->headersDone = true;
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        t->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastActivity = Clock::now();
    if (t->unread() >= kPauseAt) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (t->pendingOff > 0 && t->pendingOff == t->pending.size()) {
        t->pending.clear();
        t->pendingOff = 0;
    }
    t->pending.append(data, n);
    return n;
}

void configure(Transfer& t, const std::string& url) {
    CURL* e = t.easy;
    const HttpClientState& c = *t.client;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A direct connection whatever the environment says about proxies.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(c.limits.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only the authorities given here: never the system's store.
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    const std::string_view anchors = c.trustAnchors ? std::string_view(*c.trustAnchors) : builtinTrustAnchors();
    curl_blob blob{const_cast<char*>(anchors.data()), anchors.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "tevak2-launcher/0.1.196");
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 65536L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
}

}  // namespace

HttpClient::HttpClient(const Runtime& runtime) : state(std::make_shared<HttpClientState>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    state->multi = curl_multi_init();
    state->limits = runtime.limits;
    state->trustAnchors = runtime.trustAnchors;
}

HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

Result<Response> get(HttpClient& client, std::string_view url) {
    if (!url.starts_with("https://")) return makeError("The update URL must use HTTPS");
    if (!client.state || !client.state->multi)
        return makeError("The update server is unavailable", "the HTTPS client could not be created");

    auto t = std::make_shared<Transfer>();
    t->client = client.state;
    t->easy = curl_easy_init();
    if (!t->easy) return makeError("The update server is unavailable", "the HTTPS client could not be created");
    configure(*t, std::string(url));
    curl_multi_add_handle(client.state->multi, t->easy);
    t->lastActivity = Clock::now();
    t->drive([&] { return t->headersDone; });

    if (!t->headersDone) {
        std::string cause = t->finished ? t->errorText() : "no answer";
        if (!t->timedOut && t->result == CURLE_OK) cause = "the server sent no complete answer";
        return makeError("The update server is unavailable", cause);
    }
    if (t->status >= 400)
        return makeError("The update server is unavailable", "HTTP status " + std::to_string(t->status));
    if (t->status != 200) return makeError("Unexpected update server response");

    Response r;
    r.status = t->status;
    r.headers = t->headers;
    r.body.read = [t](char* buf, size_t cap) { return t->read(buf, cap); };
    return r;
}

}  // namespace tevak2::launcher
