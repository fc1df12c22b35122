#include "session/netplay/HostStorms.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "server/MobReplication.h"
#include "session/state/HostStepState.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr float kTsunamiHit = 6.0f; // what the host's own tsunami deals a pulse
constexpr float kTsunamiThreshold = 0.34f, kTsunamiInterval = 0.75f;
constexpr float kQuakeThreshold = 0.7f, kQuakeInterval = 1.25f;
constexpr float kQuakeHit = 3.0f; // what the host's earthquake deals a pulse

// The host's disasters hurt a guest as they hurt the host's own player: in
// every mode that takes damage (Scare too, which mobs leave alone), alive.
bool hurtByDisasters(const Player& p)
{
    return gmSurvivalRules(p.mode) && p.health > 0.0f;
}

} // namespace

void feelHostStorms(HostStormTarget& h, Dimension& d, std::vector<TornadoState>& tornadoes)
{
    net::Client& c = h.client;
    ClientStepState& cs = h.state;
    const float dt = h.dt;
    const bool hurtable = hurtByDisasters(h.player);
    const auto hurt = [&d](float damage, const glm::vec3& from) {
        if (d.entities && d.entities->onPlayerHurt)
            d.entities->onPlayerHurt(damage, from);
    };
    if (d.id != DimId::RevavAri) {
        const TornadoState t = fromNetTornado(c.tornado());
        TornadoSystem::applyPlayerWind(d.world, h.player, t, dt);
        if (t.phase != TornadoPhase::Idle)
            tornadoes.push_back(t);
        return;
    }
    if (!c.cataclysmFresh(h.now, static_cast<uint8_t>(DimId::RevavAri)))
        return;
    const HostDisasters& host = cs.disasters;
    // The host's own step hurts a guest in a funnel's core, as in every world:
    // the guest feels the wind only, or each second would hit it twice.
    for (size_t i = 0; i < host.tornadoes.size() && i < cs.tornadoPulses.size(); ++i) {
        const TornadoState& t = host.tornadoes[i];
        TornadoSystem::applyPlayerWind(d.world, h.player, t, dt);
        if (t.phase != TornadoPhase::Idle)
            tornadoes.push_back(t);
    }
    cs.tornadoPulses.fill(0.0f);
    if (host.hurricane.active)
        CataclysmSystem::applyPlayerForce(d.world, h.player, CataclysmSystem::forceForHurricane(host.hurricane), dt);
    // A disaster felt above its threshold hurts once per interval.
    const auto pulses = [&](float strength, float threshold, float interval, float& clock, float damage,
                            const glm::vec3& from) {
        const int hits = CataclysmSystem::damagePulses(strength, threshold, interval, dt, hurtable, clock);
        for (int k = 0; k < hits; ++k)
            hurt(damage, from);
    };
    if (host.tsunami.active) {
        const CataclysmForce f = CataclysmSystem::forceForTsunami(host.tsunami);
        CataclysmSystem::applyPlayerForce(d.world, h.player, f, dt);
        const float strength = sampleCataclysmForce(f, h.player.pos + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f).strength;
        pulses(strength, kTsunamiThreshold, kTsunamiInterval, cs.tsunamiPulse, kTsunamiHit, host.tsunami.front);
    } else {
        cs.tsunamiPulse = 0.0f;
    }
    if (host.earthquake.active) {
        const CataclysmForce f = CataclysmSystem::forceForEarthquake(host.earthquake);
        CataclysmSystem::applyPlayerForce(d.world, h.player, f, dt);
        const float strength = sampleCataclysmForce(f, h.player.pos, 1.0f).strength;
        pulses(strength, kQuakeThreshold, kQuakeInterval, cs.quakePulse, kQuakeHit, host.earthquake.epicenter);
    } else {
        cs.quakePulse = 0.0f;
    }
    h.cameraShake = std::max(h.cameraShake, CataclysmSystem::cameraShakeFor(host.tsunami, host.earthquake));
}

} // namespace tevak2
