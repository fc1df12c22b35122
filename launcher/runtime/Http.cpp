#include "runtime/Http.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>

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
    // Sockets the client has open, each with the serial number of its opening;
    // kept here because the client may close them after a transfer is gone.
    std::vector<std::pair<curl_socket_t, unsigned>> sockets;
    unsigned openings = 0;
    Limits limits;
    std::shared_ptr<const std::string> trustAnchors;
    ~HttpClientState() {
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

std::string msText(Clock::duration d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " milliseconds";
}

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
    Clock::time_point started = Clock::now();
    Clock::time_point wholeDeadline = Clock::time_point::max();
    std::string timeoutText;
    unsigned firstOpening = 0;  // sockets opened from this serial on belong to this transfer
    std::optional<Clock::time_point> connectedAt;

    ~Transfer() {
        if (easy) {
            curl_multi_remove_handle(client->multi, easy);
            curl_easy_cleanup(easy);
        }
    }

    size_t unread() const { return pending.size() - pendingOff; }

    std::string errorText() const {
        if (timedOut) return timeoutText;
        if (errbuf[0]) return errbuf;
        return curl_easy_strerror(result);
    }

    // The reason a deadline of the current phase has passed, or nothing.
    std::optional<std::string> overdue(Clock::time_point now) {
        const Limits& l = client->limits;
        if (now >= wholeDeadline)
            return "the whole request took longer than " + msText(wholeDeadline - started);
        if (headersDone) {
            if (now - lastActivity > l.readTimeout) return "no data received for " + msText(l.readTimeout);
            return std::nullopt;
        }
        // The client's own connect timer waits for the TLS handshake too: the socket says when it is connected.
        if (!connectedAt) {
            for (const auto& [fd, opening] : client->sockets) {
                if (opening < firstOpening) continue;
                sockaddr_storage peer{};
                socklen_t len = sizeof peer;
                if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0) connectedAt = now;
            }
        }
        curl_off_t tlsUs = 0;
        curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &tlsUs);
        if (tlsUs <= 0) {
            if (!connectedAt) {
                if (now - started > l.connectTimeout) return "no connection within " + msText(l.connectTimeout);
                return std::nullopt;
            }
            if (now - *connectedAt > l.tlsTimeout) return "no TLS handshake within " + msText(l.tlsTimeout);
            return std::nullopt;
        }
        // Interim answers (100 Continue) do not move this deadline.
        const Clock::time_point secured = started + std::chrono::microseconds(tlsUs);
        if (now - secured > l.headersTimeout) return "no complete answer headers within " + msText(l.headersTimeout);
        return std::nullopt;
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
            if (std::optional<std::string> late = overdue(Clock::now())) {
                timeoutText = "Operation timed out: " + *late;
                timedOut = true;
                finished = true;
                return;
            }
            curl_multi_poll(client->multi, nullptr, 0, 50, nullptr);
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

curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* addr) {
    auto* c = static_cast<HttpClientState*>(user);
    const curl_socket_t fd = ::socket(addr->family, addr->socktype | SOCK_CLOEXEC, addr->protocol);
    if (fd != CURL_SOCKET_BAD) c->sockets.emplace_back(fd, c->openings++);
    return fd;
}

int onCloseSocket(void* user, curl_socket_t fd) {
    auto* c = static_cast<HttpClientState*>(user);
    std::erase_if(c->sockets, [fd](const auto& s) { return s.first == fd; });
    return ::close(fd);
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
    // A backstop only: the phase deadlines above end a slow connection first, with their reason.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>((c.limits.connectTimeout + c.limits.tlsTimeout).count() + 1000));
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
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.client.get());
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, t.client.get());
    // A connection of its own for each request, so each one's phases run and are timed.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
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
    return get(client, url, client.state ? client.state->limits.requestTimeout : std::chrono::milliseconds(0));
}

Result<Response> get(HttpClient& client, std::string_view url, std::chrono::milliseconds whole) {
    if (!url.starts_with("https://")) return makeError("The update URL must use HTTPS");
    if (!client.state || !client.state->multi)
        return makeError("The update server is unavailable", "the HTTPS client could not be created");

    auto t = std::make_shared<Transfer>();
    t->client = client.state;
    t->easy = curl_easy_init();
    if (!t->easy) return makeError("The update server is unavailable", "the HTTPS client could not be created");
    configure(*t, std::string(url));
    t->firstOpening = client.state->openings;
    curl_multi_add_handle(client.state->multi, t->easy);
    t->started = t->lastActivity = Clock::now();
    t->wholeDeadline = t->started + whole;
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
