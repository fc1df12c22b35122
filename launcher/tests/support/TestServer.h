#pragma once
// An HTTPS server inside the test process on 127.0.0.1, with a certificate
// authority made at start-up, whose answers tests script: status, body cut
// off after N bytes, stalls, and a count of connections.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tevak2::launcher::test {

struct Route {
    int status = 200;
    std::string body;
    std::optional<std::filesystem::path> bodyFile;  // streamed from disk instead of `body`
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<size_t> cutAfter;                  // close the connection after this many body bytes
    std::chrono::milliseconds stallBeforeBody{0};    // wait after the headers
    std::chrono::milliseconds stallAfterCut{0};      // with cutAfter: stall there instead of closing
    std::chrono::milliseconds stallBeforeHeaders{0};
    size_t trickleBytes = 0;                         // when set: send this many bytes at a time...
    std::chrono::milliseconds trickleDelay{0};       // ...with this pause between them
    std::chrono::milliseconds interimFor{0};         // "100 Continue" answers, one per 20 ms, before the status
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void route(const std::string& path, Route r);
    std::string url(const std::string& path) const;
    int connections() const { return connections_.load(); }
    int port() const { return port_; }
    // Every later connection waits this long before its TLS handshake: a silent peer.
    void stallHandshakes(std::chrono::milliseconds d) { handshakeStall_ = d.count(); }
    // The test authority's certificate (PEM), which the client must trust.
    static const std::string& caPem();
    // Writes caPem() to a file and returns its path.
    static std::filesystem::path caFile(const std::filesystem::path& folder);
    // An address on a loopback port nobody listens on: a server that cannot be reached.
    static std::string unreachableUrl(const std::string& path);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<long long> handshakeStall_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;   // guarded by mutex_
    std::vector<std::thread> workers_;      // guarded by mutex_
    std::thread acceptor_;
};

}  // namespace tevak2::launcher::test
