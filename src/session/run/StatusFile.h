#pragma once

// The status file of a dedicated host: one JSON line that a supervisor polls,
// named by TEVAK2_STATUS_FILE and replaced whole about once a second.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tevak2 {

struct Args;
namespace net {
class Host;
}

// What the file says of the host; all empty without one.
struct HostStatus {
    bool online = false; // transport up, and the relay session live or the direct port open
    int32_t players = 0; // connected remote players plus the host
    std::string code;    // the relay session code
};

HostStatus hostStatusOf(const net::Host* host);

// Control bytes dropped, quote and backslash escaped, every other byte as it is.
std::string escapeStatusText(const std::string& text);

// The line with its newline: online, name, players, capacity, relay, code, invite.
std::string statusFileJson(const HostStatus& status, const std::string& serverName, int32_t capacity,
                           const std::string& relayEndpoint);

// Replaces path whole through the atomic writer, in a folder that must exist.
// Nothing when path is empty; a failure leaves the old file. True when the
// file was replaced; otherwise why, when given, has the reason.
bool replaceStatusFile(const std::string& path, const std::string& contents, std::string* why = nullptr);

// The frame head's writer, bound to the status path, the host slot, the options
// and the public relay endpoint (all by reference; they outlive it). A file that
// cannot be written is named in one warning line.
std::function<void()> makeStatusFileWriter(const std::string& path, const std::unique_ptr<net::Host>& host,
                                           const Args& args, const std::string& relayEndpoint);

} // namespace tevak2
