/*
 * Cuts address text into a host and a port by string search alone; nothing is resolved or checked
 * for existence.
 */
#include "net/NetAddress.h"

#include <cstdlib>

namespace tevak2 {

void splitRelayEndpoint(const std::string& text, std::string& host, uint16_t& port)
{
    port = kDefaultRelayPort;
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        host = text;
        return;
    }
    host = text.substr(0, colon);
    // The number the port text starts with, as the bundled relay's line is read.
    const long v = std::strtol(text.c_str() + colon + 1, nullptr, 10);
    // Out of range keeps the default set above: "a:70000" gives "a" and 25667.
    if (v >= 1 && v <= 65535)
        port = static_cast<uint16_t>(v);
}

void splitJoinAddress(const std::string& text, int32_t defaultPort, std::string& address, int32_t& port)
{
    address = text;
    port = defaultPort;
    if (const size_t colon = address.find(':'); colon != std::string::npos) {
        port = std::atoi(address.c_str() + colon + 1);
        // Cut last, because atoi reads the port from this same string.
        address.resize(colon);
    }
}

} // namespace tevak2
