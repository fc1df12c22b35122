#include "support/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tevak2::launcher::test {

namespace {

// Holds raw OpenSSL pointers without a destructor: the one instance lives in a static until the
// process ends, and each connection's SSL object is made from ctx.
struct Authority {
    EVP_PKEY* caKey = nullptr;
    X509* caCert = nullptr;
    EVP_PKEY* leafKey = nullptr;
    X509* leafCert = nullptr;
    std::string caPem;
    SSL_CTX* ctx = nullptr;
};

// Takes the value in OpenSSL's configuration syntax. The context names both certificates because
// "hash" is computed from the subject's key and "keyid" is taken from the issuer, so the key must
// be set before this runs. X509_add_ext stores a copy, hence the free afterwards.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
    if (!ext) throw std::runtime_error("test certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes a self-signed authority, and issuerKey must then be the certificate's own
// key. Otherwise the result is a server certificate signed by the issuer. The caller owns what is
// returned.
X509* makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, so a slightly late clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (!issuer) {
        addExt(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExt(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExt(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        // Clients connect by address, so the address has to be an IP entry here; the common name
        // alone does not satisfy a modern host check.
        addExt(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        addExt(cert, signer, NID_ext_key_usage, "serverAuth");
        // Copies the issuer's subject key identifier, which the branch above gave the authority.
        addExt(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers every field and extension set before it.
    X509_sign(cert, issuerKey, EVP_sha256());
    return cert;
}

// The static's initialiser runs once even when several threads call this. Inside it the
// authority's certificate must exist before the leaf, which takes its issuer name and key
// identifier from it.
Authority& authority() {
    static Authority a = [] {
        Authority r;
        r.caKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        r.leafKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        r.caCert = makeCert(r.caKey, "tevak2 loopback test authority", nullptr, r.caKey, 1);
        r.leafCert = makeCert(r.leafKey, "127.0.0.1", r.caCert, r.caKey, 2);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, r.caCert);
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, so the text is copied before the BIO is
        // freed.
        const long len = BIO_get_mem_data(bio, &data);
        r.caPem.assign(data, static_cast<size_t>(len));
        BIO_free(bio);
        r.ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(r.ctx, r.leafCert);
        SSL_CTX_use_PrivateKey(r.ctx, r.leafKey);
        return r;
    }();
    return a;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    default: return "Status";
    }
}

// Sleeps in slices so that a stopping server is never held up for long.
void pause(std::chrono::milliseconds total, const std::atomic<bool>& stop) {
    // A total of zero returns without sleeping, so stalls a route leaves unset cost nothing.
    const auto until = std::chrono::steady_clock::now() + total;
    while (!stop.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// SSL_write takes an int, so each call is limited to 1 MiB. False means the connection failed or
// closed, and nothing more should be sent on it.
bool sslWriteAll(SSL* ssl, const char* p, size_t n) {
    while (n > 0) {
        const int w = SSL_write(ssl, p, static_cast<int>(std::min<size_t>(n, 1 << 20)));
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

const std::string& TestServer::caPem() { return authority().caPem; }

std::filesystem::path TestServer::caFile(const std::filesystem::path& folder) {
    const auto path = folder / "test-ca.pem";
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << caPem();
    return path;
}

// Making the authority first keeps key generation out of the first connection's time. The accept
// thread starts last because it uses the listening socket at once.
TestServer::TestServer() {
    authority();
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so servers can run side by side; getsockname below
    // tells which it was.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first, so no worker can be added afterwards. The workers are then
// moved out and joined without the lock, because a worker takes the same mutex to look up its
// route and would otherwise deadlock with this join.
TestServer::~TestServer() {
    stop_ = true;
    acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
    ::close(listenFd_);
}

// Replaces an earlier route for the same path, also while the server runs. A request already
// looked up keeps its own copy of the old one.
void TestServer::route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
}

std::string TestServer::unreachableUrl(const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // A port the system just gave out and took back: nothing listens there.
    ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + path;
}

std::string TestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice the stop flag; a blocking accept could keep the
        // destructor waiting forever.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted before the handshake, so a client that rejects the certificate still counts.
        connections_.fetch_add(1);
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestServer::serve(int fd) {
    SSL* ssl = SSL_new(authority().ctx);
    SSL_set_fd(ssl, fd);
    std::string request;
    pause(std::chrono::milliseconds(handshakeStall_.load()), stop_);
    if (SSL_accept(ssl) == 1) {
        char buf[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for. The
        // size limit stops a peer that never sends that line.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
    }
    // For "GET /m.json HTTP/1.1" the spaces are at 3 and 11, so the path is the 7 characters from
    // 4. A query string stays part of the key. After a failed handshake the request is empty, no
    // space is found and the 404 route is used.
    const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    std::optional<Route> route;
    if (sp1 != std::string::npos && sp2 != std::string::npos) {
        std::lock_guard lock(mutex_);
        // The route is copied so that the lock is not held through the stalls and the sending.
        if (auto it = routes_.find(request.substr(sp1 + 1, sp2 - sp1 - 1)); it != routes_.end()) route = it->second;
    }
    if (!route) {
        route = Route{};
        route->status = 404;
        route->body = "not here";
    }

    pause(route->stallBeforeHeaders, stop_);
    for (const auto until = std::chrono::steady_clock::now() + route->interimFor;
         std::chrono::steady_clock::now() < until && !stop_;) {
        static constexpr char kInterim[] = "HTTP/1.1 100 Continue\r\n\r\n";
        // One less than the array's size leaves out the terminating zero.
        if (!sslWriteAll(ssl, kInterim, sizeof kInterim - 1)) break;
        pause(std::chrono::milliseconds(20), stop_);
    }
    std::ifstream file;
    size_t length = route->body.size();
    if (route->bodyFile) {
        file.open(*route->bodyFile, std::ios::binary);
        length = static_cast<size_t>(std::filesystem::file_size(*route->bodyFile));
    }
    const bool noBody = route->status == 204 || route->status == 304;
    std::string head = "HTTP/1.1 " + std::to_string(route->status) + " " + reason(route->status) + "\r\n";
    // Announces the full length even when cutAfter ends the body sooner, which is how a client can
    // tell that bytes are missing.
    if (!noBody) head += "Content-Length: " + std::to_string(length) + "\r\n";
    for (const auto& [k, v] : route->headers) head += k + ": " + v + "\r\n";
    head += "Connection: close\r\n\r\n";
    bool ok = sslWriteAll(ssl, head.data(), head.size());
    pause(route->stallBeforeBody, stop_);

    size_t sent = 0;
    std::vector<char> chunk(65536);
    while (ok && !noBody && sent < length && !stop_) {
        size_t n = std::min(chunk.size(), length - sent);
        // With a body of 100000 and cutAfter 70000, the pieces are 65536 and 4464 bytes; the next
        // is 0, which ends the loop. As sent never passes the cut, the subtraction cannot wrap.
        if (route->cutAfter) n = std::min(n, *route->cutAfter - sent);
        if (route->trickleBytes) {
            n = std::min(n, route->trickleBytes);
            if (sent > 0) pause(route->trickleDelay, stop_);
        }
        if (n == 0) break;
        if (route->bodyFile) {
            file.read(chunk.data(), static_cast<std::streamsize>(n));
        } else {
            std::copy_n(route->body.data() + sent, n, chunk.data());
        }
        ok = sslWriteAll(ssl, chunk.data(), n);
        sent += n;
    }
    // A cut beyond the end of the body is never reached, so it brings no stall.
    if (route->cutAfter && sent == *route->cutAfter) pause(route->stallAfterCut, stop_);
    // A cut-off body ends without a TLS close, like a dropped connection.
    if (!route->cutAfter) SSL_shutdown(ssl);
    SSL_free(ssl);
    ::close(fd);
}

}  // namespace tevak2::launcher::test

namespace {
// A client that hangs up mid-body must not end the test process.
[[maybe_unused]] const bool kPipeIgnored = [] {
    ::signal(SIGPIPE, SIG_IGN);
    // The constant exists so that the signal call runs during static initialisation. With SIGPIPE
    // ignored, writing to a closed connection fails and sslWriteAll returns false.
    return true;
}();
}  // namespace
