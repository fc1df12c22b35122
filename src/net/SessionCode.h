#pragma once

// Session codes (12 symbols of Crockford's base-32 alphabet) and the invite
// forms that carry them: the bare code, "host:port#code", "tevak2://join/CODE"
// and a link service's "https://.../j/CODE", each with an optional "?r=host:port"
// and an optional "k=" host identity fingerprint; and the copied direct address
// "address:port" with the same optional "?k=".

#include <cstdint>
#include <optional>
#include <string>

namespace tevak2::net {

inline constexpr const char* kSessionCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr const char* kInviteLinkBase = "https://join.tevak2.invalid";

struct ParsedInvite {
    std::string relayHost;
    uint16_t relayPort = 0;
    std::string code;
    bool explicitRelay = false;
    // The host identity the invite names, normalised; empty when it names none.
    std::string fingerprint;
};

std::string normalizeSessionCode(const std::string& text);
bool validSessionCode(const std::string& text);
// Empty for an invalid code; names the relay unless it is the default one.
// A fingerprint, when given, follows as "k=": joiners then check the host against it.
std::string inviteLink(const std::string& code, const std::string& relayHost, uint16_t relayPort,
                       const std::string& defaultHost, uint16_t defaultPort,
                       const std::string& fingerprint = std::string());
std::optional<ParsedInvite> parseInvite(const std::string& text, const std::string& defaultHost,
                                        uint16_t defaultPort);
// The text a direct host hands out: "address:port", then "?k=" and its fingerprint when it has one.
std::string directAddressText(const std::string& address, uint16_t port, const std::string& fingerprint);
// Cuts a "?k=..." part off a direct address text (trimmed of white space) and
// returns the fingerprint normalised, or empty when there is none; text keeps "address:port".
std::string takeHostFingerprint(std::string& text);

} // namespace tevak2::net
