#include "session/run/StatusFile.h"

#include "server/Args.h"
#include "net/Host.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace tevak2 {

HostStatus hostStatusOf(const net::Host* host)
{
    HostStatus s;
    if (host == nullptr)
        return s;
    s.online = host->transportValid() && (host->relaySessionLive() || host->directSessionLive());
    s.players = static_cast<int32_t>(host->connectedRemotePlayers()) + 1;
    s.code = host->sessionCode();
    return s;
}

std::string escapeStatusText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32)
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string statusFileJson(const HostStatus& status, const std::string& serverName, int32_t capacity,
                           const std::string& relayEndpoint)
{
    const std::string invite = status.code.empty() ? std::string() : relayEndpoint + "#" + status.code;
    std::string json = "{\"online\":";
    json += status.online ? "true" : "false";
    json += ",\"name\":\"" + escapeStatusText(serverName) + "\"";
    json += ",\"players\":" + std::to_string(status.players);
    json += ",\"capacity\":" + std::to_string(capacity);
    json += ",\"relay\":\"" + escapeStatusText(relayEndpoint) + "\"";
    json += ",\"code\":\"" + escapeStatusText(status.code) + "\"";
    json += ",\"invite\":\"" + escapeStatusText(invite) + "\"}\n";
    return json;
}

bool replaceStatusFile(const std::string& path, const std::string& contents, std::string* why)
{
    if (path.empty())
        return false;
    auto failed = [why](int err) {
        if (why)
            *why = std::strerror(err);
        return false;
    };
    const std::string tmp = path + ".tmp";
    removeLinkedTemp(tmp);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(errno);
    size_t done = 0;
    bool ok = true;
    int err = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A line cut short must never reach the readers: the old file stays.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return failed(err);
    }
    return true;
}

std::function<void()> makeStatusFileWriter(const std::string& path, const std::unique_ptr<net::Host>& host,
                                           const Args& args, const std::string& relayEndpoint)
{
    // One warning per run, not one a second; it comes again once a write has worked.
    auto warned = std::make_shared<bool>(false);
    return [&path, &host, &args, &relayEndpoint, warned] {
        if (path.empty())
            return;
        const std::string json = statusFileJson(hostStatusOf(host.get()), args.serverName, args.maxPlayers, relayEndpoint);
        std::string why;
        if (replaceStatusFile(path, json, &why)) {
            *warned = false;
            return;
        }
        if (!*warned)
            logWarn("status: the status file %s cannot be written: %s", path.c_str(), why.c_str());
        *warned = true;
    };
}

} // namespace tevak2
