/*
 * Exercises relay encryption, invite links and proxied client addresses through direct calls, with
 * no server or socket started. The first test derives one key from both ends of a key exchange,
 * seals a message and opens it under right and wrong conditions, then parses and builds invites in
 * many spellings. The second feeds forwarded address text to the WebSocket server's static helper
 * and inspects the address it rewrites. The two tests share no state.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Crypto.h"
#include "net/SessionCode.h"
#include "net/WebSocketServer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tevak2 {

namespace {

bool relayCryptoContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

net::Address proxiedFixture(uint32_t ip)
{
    // Port 7 is arbitrary but checked later, to show that rewriting the host leaves the port
    // alone. The two bytes set below mark the fixture as an address that already came in through
    // the WebSocket side.
    net::Address a = net::Address::fromV4(ip, 7);
    a.bytes[0] = 0xFD;
    a.bytes[1] = 0x57;
    return a;
}

} // namespace

void testRelayCrypto()
{
    selftest::describe("relay crypto + invite parsing");
    const net::KeyPair a = net::makeKeyPair();
    const net::KeyPair b = net::makeKeyPair();
    // Each side mixes its own secret with the other side's public key under the same context, so
    // both must reach the same key without ever exchanging it.
    const net::Key32 ab = net::derivePeerKey(a.secret, b.publicKey, net::kRelayKeyContext);
    const net::Key32 ba = net::derivePeerKey(b.secret, a.publicKey, net::kRelayKeyContext);
    CHECK(ab == ba);
    const char secret[] = "gameplay payload";
    net::SecureChannel tx, rx, clean, wrong;
    // tx and rx share a subkey label. clean has the same key but never opens the genuine packet,
    // so its later refusal can't be blamed on a repeat. wrong differs only in its label.
    tx.reset(net::deriveSubkey(ab, "test"));
    rx.reset(net::deriveSubkey(ba, "test"));
    clean.reset(net::deriveSubkey(ba, "test"));
    wrong.reset(net::deriveSubkey(ba, "testing"));
    const uint8_t* plainBytes = reinterpret_cast<const uint8_t*>(secret);
    // sizeof counts the terminating zero, so 17 bytes are sealed for 16 visible characters. The
    // trailing 7 must be handed to open as well.
    const std::vector<uint8_t> cipher = tx.seal(plainBytes, sizeof secret, 7);
    CHECK(!cipher.empty());
    // Looks for the whole plaintext as one run inside the sealed bytes; reaching end() means it
    // isn't there.
    CHECK(std::search(cipher.begin(), cipher.end(), plainBytes, plainBytes + sizeof secret) == cipher.end());
    std::vector<uint8_t> plain;
    CHECK(rx.open(cipher.data(), cipher.size(), plain, 7));
    // The size test comes first so that memcmp can't read past a short result. Extra bytes after
    // the 17 are accepted.
    CHECK(plain.size() >= sizeof secret && std::memcmp(plain.data(), secret, sizeof secret) == 0);
    std::vector<uint8_t> again;
    // Same bytes, same receiver, second time: a replay has to be refused.
    CHECK(!rx.open(cipher.data(), cipher.size(), again, 7));
    std::vector<uint8_t> tampered = cipher;
    if (!tampered.empty())
        tampered.back() ^= 1;
    // One flipped bit in the last byte must be enough to make open fail.
    CHECK(!clean.open(tampered.data(), tampered.size(), again, 7));
    CHECK(!wrong.open(cipher.data(), cipher.size(), again, 7));

    // The parser must turn the lower-case, hyphenated form into this 12-character upper-case one.
    const std::string code = "02KMNPQRSTVW";
    const std::string messy = "02km-npqr-stvw";
    const std::string compactHost = "relay.compact.test";
    const std::string bundled = "relay.bundled.test";
    const std::string custom = "relay.custom.test";
    const std::string web = std::string(net::kInviteLinkBase);
    const std::string deepLink = "tevak2://join/" + code;

    // The fallback port is 1, so 28000 can only have come from the text.
    const auto full = net::parseInvite(compactHost + ":28000#" + messy, "", 1);
    CHECK(full && full->code == code && full->relayPort == 28000);
    const auto bare = net::parseInvite(code, "127.0.0.1", 25667);
    CHECK(bare && !bare->explicitRelay);
    // A deep link without a relay takes the fallback host, and explicitRelay stays false to record
    // that.
    const auto deep = net::parseInvite(deepLink, bundled, 25667);
    CHECK(deep && deep->code == code);
    CHECK(deep && deep->relayHost == bundled && !deep->explicitRelay);
    const auto webLink = net::parseInvite(web + "/j/" + code, bundled, 25667);
    CHECK(webLink && webLink->code == code && webLink->relayHost == bundled);
    std::string shouted = web;
    const size_t scheme = shouted.find("://");
    // Raises the whole scheme, then every even index beyond the first host character. With "https"
    // find gives 5: indexes 0 to 4 change, 5 to 8 stay, then 10, 12 and so on change. The unsigned
    // char cast matters because toupper is undefined for negative values.
    for (size_t i = 0; i < shouted.size(); ++i) {
        if (i < scheme)
            shouted[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(shouted[i])));
        else if (i > scheme + 3 && i % 2 == 0)
            shouted[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(shouted[i])));
    }
    const auto messyLink = net::parseInvite("  <" + shouted + "/j/" + messy + ">  ", bundled, 25667);
    CHECK(messyLink && messyLink->code == code);
    const auto customRelay = net::parseInvite(deepLink + "?r=" + custom + ":28000", bundled, 25667);
    CHECK(customRelay && customRelay->relayHost == custom && customRelay->relayPort == 28000);
    CHECK(customRelay && customRelay->explicitRelay);
    // The extra utm parameter must not leak into the relay's port.
    const auto customWeb =
        net::parseInvite("https://w.test/j/" + code + "?r=" + custom + ":28000&utm=chat", bundled, 25667);
    CHECK(customWeb && customWeb->relayHost == custom && customWeb->relayPort == 28000);
    // %3A is a percent-encoded colon, so host and port must be split after decoding.
    const auto encoded = net::parseInvite(deepLink + "?r=" + custom + "%3A28000", bundled, 25667);
    CHECK(encoded && encoded->relayHost == custom && encoded->relayPort == 28000);
    CHECK(!net::parseInvite(web + "/release/manifest.json", bundled, 25667));
    CHECK(!net::parseInvite("tevak2://join/NOTACODE", bundled, 25667));
    // 99999 doesn't fit in 16 bits. The whole invite is refused instead of quietly using the
    // bundled relay.
    CHECK(!net::parseInvite(deepLink + "?r=" + custom + ":99999", bundled, 25667));

    // When the session's relay equals the bundled one, the link is just the code, with no r
    // parameter; any other relay has to be spelled out.
    const std::string onBundled = net::inviteLink(code, bundled, 25667, bundled, 25667);
    CHECK(onBundled == web + "/j/" + code);
    const std::string offBundled = net::inviteLink(code, custom, 28000, bundled, 25667);
    CHECK(relayCryptoContains(offBundled, "?r=") && relayCryptoContains(offBundled, custom) &&
          relayCryptoContains(offBundled, ":28000"));
    const auto roundTrip = net::parseInvite(offBundled, bundled, 25667);
    CHECK(roundTrip && roundTrip->code == code && roundTrip->relayHost == custom && roundTrip->relayPort == 28000);
    const auto roundTripBundled = net::parseInvite(onBundled, bundled, 25667);
    CHECK(roundTripBundled && roundTripBundled->relayHost == bundled);
    const std::string noBundled = net::inviteLink(code, custom, 28000, "", 25667);
    CHECK(relayCryptoContains(noBundled, "?r=") && relayCryptoContains(noBundled, custom) &&
          relayCryptoContains(noBundled, ":28000"));
    CHECK(net::inviteLink("NOTACODE", bundled, 25667, bundled, 25667).empty());
}

void testRelayProxiedClients()
{
    selftest::describe("relay WebSocket client addresses behind a proxy");
    using net::WebSocketServer;
    // The proxies the relay was told about: 172.19.0.2, 127.0.0.1 and 10.0.0.1.
    const std::vector<uint32_t> proxies = {0xAC130002u, 0x7F000001u, 0x0A000001u};
    // a and b arrive from the same listed proxy, so only the forwarded text can tell them apart.
    net::Address a = proxiedFixture(0xAC130002u), b = proxiedFixture(0xAC130002u);
    net::Address v6a = proxiedFixture(0x7F000001u), v6b = proxiedFixture(0x7F000001u),
                 v6c = proxiedFixture(0x7F000001u);
    net::Address direct = proxiedFixture(0xCB007101u), bad = proxiedFixture(0x0A000001u);
    CHECK(WebSocketServer::proxiedClient(a, proxies, "203.0.113.9", ""));
    // The IPv4 client ends up in the last four bytes of the 16-byte address.
    CHECK(a.bytes[12] == 203 && a.bytes[13] == 0 && a.bytes[14] == 113 && a.bytes[15] == 9);
    CHECK(WebSocketServer::synthetic(a) && a.port == 7);
    CHECK(WebSocketServer::proxiedClient(b, proxies, "", " 198.51.100.4 , 10.0.0.1"));
    CHECK(!(a.hostOnly() == b.hostOnly()));
    CHECK(WebSocketServer::proxiedClient(v6a, proxies, "2001:db8:1:2::10", ""));
    CHECK(WebSocketServer::proxiedClient(v6b, proxies, "2001:db8:1:2::99", ""));
    CHECK(WebSocketServer::proxiedClient(v6c, proxies, "2001:db8:1:3::10", ""));
    CHECK(WebSocketServer::synthetic(v6a) && v6a.bytes[2] == 6);
    // Both ::10 and ::99 lie in 2001:db8:1:2 and count as one host, while 2001:db8:1:3 is another.
    // Comparison thus works on the first 64 bits, not the full address.
    CHECK(v6a.sameHost(v6b) && !v6a.sameHost(v6c));
    const net::Address before = direct;
    CHECK(!WebSocketServer::proxiedClient(direct, proxies, "198.51.100.4", ""));
    // A refused call must leave the caller's address exactly as it was.
    CHECK(direct == before);
    CHECK(!WebSocketServer::proxiedClient(bad, proxies, "not-an-ip", ""));
    CHECK(!WebSocketServer::proxiedClient(bad, proxies, "", ""));
}

} // namespace tevak2
