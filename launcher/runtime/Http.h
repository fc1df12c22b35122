#pragma once
// The HTTPS client of an update run and its guarded GET: HTTPS only, no
// redirects, no proxy, certificates checked against the built-in authorities,
// and a deadline on every phase of a request.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Runtime.h"

namespace tevak2::launcher {

// Pulls the body of a response; 0 bytes means the body is complete.
struct BodyReader {
    std::function<Result<size_t>(char* buf, size_t cap)> read;
    // Lets go of the connection (also done when the reader is destroyed).
    void release() { read = nullptr; }
};

struct Response {
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    BodyReader body;
};

struct HttpClientState;

// One per update run; used for the manifest and then for the archive.
class HttpClient {
public:
    explicit HttpClient(const Runtime& runtime);
    ~HttpClient();
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;

    std::shared_ptr<HttpClientState> state;
};

// Every phase has its deadline (connect, TLS, headers, each piece of the body)
// and so has the whole request: `whole`, or the limits' request time-out.
Result<Response> get(HttpClient& client, std::string_view url);
Result<Response> get(HttpClient& client, std::string_view url, std::chrono::milliseconds whole);

// The PEM authorities built into the launcher.
std::string_view builtinTrustAnchors();

}  // namespace tevak2::launcher
