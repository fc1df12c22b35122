/*
 * Turns the host's state into one line of JSON and puts it in the status file each time the
 * returned writer is called. hostStatusOf reads the host, statusFileJson formats what it found,
 * and replaceStatusFile writes the line. A failed write ends in a log line, which a shared flag
 * keeps from repeating.
 */
#include "session/run/StatusFile.h"

#include "server/Args.h"
#include "net/Host.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace tevak2 {

HostStatus hostStatusOf(const net::Host* host)
{
    HostStatus s;
    if (host == nullptr)
        return s;
    s.online = host->transportValid() && (host->relaySessionLive() || host->directSessionLive());
    // The host counts as a player: 3 remote players give 4, and a host alone gives 1.
    s.players = static_cast<int32_t>(host->connectedRemotePlayers()) + 1;
    s.code = host->sessionCode();
    return s;
}

std::string escapeStatusText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 128 up, as in UTF-8 letters, would be negative without
        // the cast and be dropped as control bytes.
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
    // Joined from the raw parts and escaped once below; escaping the parts first would double
    // their backslashes.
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
    // The folder is the operator's to make: a misspelt one is reported, not created.
    const std::string parent = std::filesystem::path(path).parent_path().string();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        // ENOENT serves when the check says no without an error code, as for a parent that is a
        // plain file.
        if (why)
            *why = std::strerror(ec ? ec.value() : ENOENT);
        return false;
    }
    // A line cut short must never reach the readers: the old file stays.
    return atomicFileWrite(path, std::vector<uint8_t>(contents.begin(), contents.end()), {}, why);
}

std::function<void()> makeStatusFileWriter(const std::string& path, const std::unique_ptr<net::Host>& host,
                                           const Args& args, const std::string& relayEndpoint)
{
    // One warning per run, not one a second; it comes again once a write has worked.
    auto warned = std::make_shared<bool>(false);
    // Holds the host's slot and not the host, so each call sees the host of that moment, or none.
    // Copies of the function share one flag.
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
