#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerSkin.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

net::PlayerSkinData skinSuiteRecord(const PlayerSkin& skin)
{
    net::PlayerSkinData d;
    d.owner = 0;
    d.hash = skin.hash();
    d.model = static_cast<uint8_t>(skin.model);
    std::copy(skin.pixels.begin(), skin.pixels.end(), d.pixels.begin());
    return d;
}

size_t countHash(const std::vector<net::PlayerSkinData>& received, const PlayerSkin& skin)
{
    const std::array<uint8_t, 16> hash = skin.hash();
    return static_cast<size_t>(
        std::count_if(received.begin(), received.end(), [&](const net::PlayerSkinData& d) { return d.hash == hash; }));
}

} // namespace

// Skins over a direct loopback session of a host and two clients: each one
// reaches every other participant exactly once and never its owner, and a
// skin changed mid-session does the same.
void testNetPlayerSkins()
{
    selftest::describe("reliable multiplayer player skins");
    const PlayerSkin hostSkin = PlayerSkin::makeDefault();
    PlayerSkin aliceSkin = hostSkin;
    aliceSkin.pixels[3120] = 0x17;
    aliceSkin.pixels[3121] = 0xC9;
    aliceSkin.model = PlayerSkin::Model::Slim;
    aliceSkin.normalizeBaseAlpha();
    PlayerSkin bobSkin = hostSkin;
    bobSkin.pixels[3382] = 239;
    bobSkin.normalizeBaseAlpha();

    net::Host host;
    host.setLocalSkin(skinSuiteRecord(hostSkin));
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 910)) {
        selftest::skip("could not bind skin test port");
        return;
    }
    const uint16_t port = host.transport().localPort();
    net::Client alice, bob;
    alice.setLocalSkin(skinSuiteRecord(aliceSkin));
    bob.setLocalSkin(skinSuiteRecord(bobSkin));
    CHECK(alice.connect(selftest::kLoopbackAddress, port, "Alice"));
    CHECK(bob.connect(selftest::kLoopbackAddress, port, "Bob"));
    double now = 0.0;
    selftest::LoopbackPump pump(now, host, {&alice, &bob});
    pump.step = 0.02;
    pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
    pump.clientStates = {selftest::fixturePlayerState({2.0f, 80.0f, 0.0f}),
                         selftest::fixturePlayerState({4.0f, 80.0f, 0.0f})};
    pump.waitFor([&] { return alice.connected() && bob.connected(); }, 800, true);
    CHECK(alice.connected());
    CHECK(bob.connected());

    pump.frames(500);
    const std::vector<net::PlayerSkinData> hostReceived = host.drainSkins(), aliceReceived = alice.drainSkins(),
                                           bobReceived = bob.drainSkins();
    CHECK(countHash(hostReceived, aliceSkin) == 1);
    CHECK(countHash(hostReceived, bobSkin) == 1);
    CHECK(countHash(aliceReceived, hostSkin) == 1);
    CHECK(countHash(aliceReceived, bobSkin) == 1);
    CHECK(countHash(aliceReceived, aliceSkin) == 0);
    CHECK(countHash(bobReceived, hostSkin) == 1);
    CHECK(countHash(bobReceived, aliceSkin) == 1);
    CHECK(countHash(bobReceived, bobSkin) == 0);

    aliceSkin.pixels[3641] = 77;
    aliceSkin.normalizeBaseAlpha();
    alice.setLocalSkin(skinSuiteRecord(aliceSkin));
    pump.frames(500);
    CHECK(countHash(host.drainSkins(), aliceSkin) == 1);
    CHECK(countHash(bob.drainSkins(), aliceSkin) == 1);
    CHECK(alice.drainSkins().empty());

    alice.disconnect();
    bob.disconnect();
    host.stop();
}

} // namespace tevak2
