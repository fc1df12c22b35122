// The invite parser on any text: an accepted invite always names a relay and a
// valid normalised code with a port in range; a link built from a plain result
// parses back to it.
#include "FuzzCheck.h"
#include "net/Crypto.h"
#include "net/SessionCode.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tevak2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseInvite(text, "relay.default", 25667);
    if (!parsed)
        return 0;
    FUZZ_REQUIRE(!parsed->relayHost.empty());
    FUZZ_REQUIRE(parsed->relayPort != 0);
    FUZZ_REQUIRE(parsed->code.size() == 12 && validSessionCode(parsed->code));
    FUZZ_REQUIRE(normalizeSessionCode(parsed->code) == parsed->code);
    FUZZ_REQUIRE(parsed->fingerprint.empty() || normalizeFingerprint(parsed->fingerprint) == parsed->fingerprint);
    bool plainHost = true;
    for (char c : parsed->relayHost)
        plainHost = plainHost && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '.' || c == '-');
    if (plainHost && parsed->relayHost.front() != '-') {
        const std::string link =
            inviteLink(parsed->code, parsed->relayHost, parsed->relayPort, "", 0, parsed->fingerprint);
        const auto back = parseInvite(link, "", 0);
        FUZZ_REQUIRE(back.has_value());
        FUZZ_REQUIRE(back->code == parsed->code && back->relayHost == parsed->relayHost &&
                     back->relayPort == parsed->relayPort && back->fingerprint == parsed->fingerprint);
    }
    return 0;
}
