/*
 * Advances the active dimension by one frame and turns the result into sound, chat and particles.
 * activeDimensionDynamics is the entry and splits in two: a joined client applies the storm forces
 * its host reports, while a single player or host runs fire, asteroids, sewer, storms, entities
 * and explosives itself. Both paths fill one list of tornadoes for the frame, which the notices
 * and the ambience read afterwards, and both raise the shared camera shake by maximum. The small
 * clocks and rules at the end keep their state between frames and take plain values, without the
 * session.
 */
#include "session/sim/WorldDynamics.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "session/travel/SessionPortals.h"
#include "session/netplay/HostState.h"
#include "server/MobReplication.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "game/progression/Achievements.h"
#include "game/explosives/TntSystem.h"
#include "server/PortalDimensions.h"
#include "server/RemoteWorlds.h"
#include "world/dynamics/Fluid.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "session/story/DealershipHeist.h"
#include "server/ProgressionInPlay.h"
#include "net/Client.h"
#include "net/Host.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FireSystem.h"
#include "world/themed/ScatlingCampaign.h"
#include "dimension/ScatlingSystem.h"
#include "world/structures/Structures.h"
#include "inventory/Inventory.h"
#include "world/dynamics/Tornado.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Seconds of standing still before a car comes in the Weed world.
constexpr float kStillLimit = 15.0f;
constexpr float kFoamStrength = 24.0f;
constexpr float kFoamReach = 90.0f;
constexpr double kFoamSoundGap = 1.5;
constexpr float kPortalAmbienceReach = 48.0f;
constexpr double kCarGap = 8.0;

// Used both for the mobs' choice of target and for the damage a client takes from its host's
// storms, so creative, spectating and dead players are left out of both.
bool targetable(const Player& p)
{
    return p.mode != GameMode::Creative && p.mode != GameMode::Spectator && p.health > 0.0f;
}

constexpr float kAsteroidReach = 14.0f;
constexpr float kStormWarnLead = 30.0f;
constexpr float kBurrowReach = 58.0f;
constexpr float kQueenWatch = 42.0f;
constexpr float kQueenHome = 14.0f;
constexpr float kTsunamiHit = 6.0f; // what the host's own tsunami deals a pulse
// The threshold is compared with the force's sampled strength; the interval is the time between
// two hits while it stays above.
constexpr float kTsunamiThreshold = 0.34f, kTsunamiInterval = 0.75f;
constexpr float kQuakeThreshold = 0.7f, kQuakeInterval = 1.25f;
constexpr float kQuakeHit = 3.0f; // what the host's earthquake deals a pulse
constexpr float kAsteroidDamage = 28.0f;
constexpr uint8_t kNoSourceKind = 255;

bool raining(const Session& s, const Dimension& d)
{
    return s.world.weather.rainIntensity > 0.4f || d.id == DimId::RevavAri;
}

// The remote players in the host's own world of this dimension.
std::vector<net::PlayerState> remotesHere(const Session& s, const Dimension& d)
{
    // Without a host the list is empty, so callers loop over nothing. A matching dimension id is
    // not enough: a guest can be in a different world with the same id, which sameClientWorld
    // sorts out.
    std::vector<net::PlayerState> out;
    if (!s.world.host)
        return out;
    for (const net::PlayerState& p : s.world.host->remoteStates())
        if (p.dimension == static_cast<uint8_t>(d.id) && s.world.host->sameClientWorld(0, p.playerId))
            out.push_back(p);
    return out;
}

// Fire once per sub-step, at the sub-step's time between the previous and the
// current simulation time.
void stepFire(Session& s, Dimension& d, int32_t n)
{
    if (!d.fire)
        return;
    const WorldClock::Step& step = s.world.clockStep;
    const bool wet = raining(s, d);
    for (int32_t i = 0; i < n; ++i) {
        // Spreads the sub-steps evenly and ends exactly on the current time: from 10.0 to 10.2 in
        // four steps gives 10.05, 10.10, 10.15 and 10.20. The clock's offset is then taken off for
        // the fire's own time.
        const double t = step.previousWorldTime +
                         (step.worldTime - step.previousWorldTime) * static_cast<double>(i + 1) / static_cast<double>(n);
        d.fire->tick(t - step.offset, wet);
    }
}

// The Weed world's asteroids; an impact hurts the remote players near it once.
void stepAsteroids(Session& s, Dimension& d)
{
    if (d.id != DimId::Weed || !d.asteroids)
        return;
    d.asteroids->tick(s.world.now, s.world.stepLength, s.world.player.pos, &s.world.player);
    // An impact can last several frames. Comparing its number with the last one handled lets it
    // hurt the guests a single time; the number is stored even when nobody was in reach, so
    // walking in later does no harm.
    if (!s.world.host || !d.asteroids->impacting() || d.asteroids->impactNumber() == s.play.lastAsteroidImpact)
        return;
    s.play.lastAsteroidImpact = d.asteroids->impactNumber();
    std::vector<RemoteBody> bodies;
    for (const net::PlayerState& p : s.world.host->remoteStates())
        bodies.push_back({p.playerId, p.dimension, p.pos});
    const glm::vec3 at = d.asteroids->impactPoint();
    for (const uint8_t id : asteroidVictims(bodies, at))
        s.world.host->sendHurt(id, kAsteroidDamage, at, kNoSourceKind);
}

// The sewer world: the relics carried count for the campaign, a campaign under
// way wakes the queen of the nearest burrow, then the settlement's step.
void stepSewer(Session& s, Dimension& d)
{
    if (!d.scatling)
        return;
    ScatlingCampaignState& campaign = s.world.level.scatlingCampaign;
    int relics = 0;
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        if (s.world.inventory.slot(i).id == items::PreFlushRelic)
            relics += s.world.inventory.slot(i).count;
    for (const ItemStack& st : s.world.inventory.storage())
        if (st.id == items::PreFlushRelic)
            relics += st.count;
    // The count can rise but not fall: with 5 recorded and 3 carried it stays 5. It is capped at
    // 255 before the cast, as 256 would wrap to 0.
    campaign.relicsRecovered = static_cast<uint8_t>(std::max<int>(campaign.relicsRecovered, std::min(relics, 255)));
    d.scatling->setCampaign(campaign);
    glm::ivec3 burrow;
    const glm::vec3 p = s.world.player.pos;
    // The tests run from cheap to costly, and the last one requires the burrow's chunk to be
    // loaded before a queen is put there. The shift by 4 rounds down for negative blocks too: -17
    // lies in chunk -2.
    if (ScatlingCampaign::started(campaign) && d.entities &&
        Structures::nearestDungwormBurrow(d.generator(), static_cast<int>(std::floor(p.x)),
                                          static_cast<int>(std::floor(p.z)), burrow) &&
        std::hypot(burrow.x + 0.5f - p.x, burrow.z + 0.5f - p.z) <= kBurrowReach &&
        d.world.getChunk(ChunkPos{burrow.x >> 4, burrow.z >> 4}) != nullptr) {
        const glm::vec3 home = glm::vec3(burrow) + glm::vec3(0.5f, 0.1f, 0.5f);
        bool awake = false;
        // A living queen within 42 blocks of the burrow counts as awake. She is given a home
        // radius of 14, well inside that, so a queen who keeps to her home is not doubled on the
        // next frame.
        for (const Entity& e : d.entities->entities())
            if (e.alive && e.type == EntityType::DungwormQueen && glm::distance(e.pos, home) <= kQueenWatch)
                awake = true;
        if (!awake) {
            Entity& queen = d.entities->spawn(EntityType::DungwormQueen, home);
            queen.homePos = home;
            queen.homeRadius = kQueenHome;
        }
    }
    d.scatling->tick(s.world.now, s.world.stepLength, s.world.player, s.world.inventory);
}

// The tornado of the overworld, Revav Ari and the pockets, and the storms of
// Revav Ari; fills the frame's tornado list.
void stepStorms(Session& s, Dimension& d, std::vector<TornadoState>& tornadoes)
{
    const bool stormWorld = d.id == DimId::Overworld || d.id == DimId::RevavAri || d.id == DimId::JorvPocket;
    // Revav Ari's tornado is driven by its disaster scheduler.
    const bool scheduled = d.id == DimId::RevavAri && d.cataclysm;
    if (stormWorld && d.tornado && !scheduled) {
        const std::shared_ptr<const JorvGenome> genome = d.generator().jorvGenome();
        // A world without a genome counts as storm 0, which for a pocket yields a storminess of
        // -1.
        const uint8_t pocketStorm = genome ? genome->env.storm : 0;
        const float storminess = tornadoStorminess(s.world.level.worldGenMode, d.id == DimId::JorvPocket, pocketStorm,
                                                   s.world.weather.rainIntensity, s.world.level.playTime, s.world.weather.dayLength);
        d.tornado->tick(s.world.now, s.world.stepLength, storminess, s.world.player.pos, &s.world.player);
    }
    if (d.id == DimId::RevavAri && d.cataclysm) {
        // "--stormwarn": a hurricane due in 30 s, once a run.
        if (s.world.args.stormWarn && !s.frame.stormWarned && !d.cataclysm->active(CataclysmKind::Hurricane)) {
            s.frame.stormWarned = true;
            d.cataclysm->setCountdown(CataclysmKind::Hurricane, kStormWarnLead);
        }
        d.cataclysm->tick(s.world.now, s.world.stepLength, s.world.player.pos, &s.world.player);
        // This assignment replaces the frame's list, so it has to run before tornadoOnRemotes
        // appends to it.
        tornadoes = d.cataclysm->tornadoes();
        s.play.cameraShake = std::max(s.play.cameraShake, d.cataclysm->cameraShake());
    }
}

// A joined game: the host's storms of this dimension push the local player,
// and in Revav Ari its tornadoes, tsunami and earthquake hurt in pulses.
void hostStormForces(Session& s, Dimension& d, std::vector<TornadoState>& tornadoes)
{
    net::Client& c = *s.frame.client;
    ClientStepState& cs = s.hostState.client;
    const float dt = s.world.stepLength;
    const bool hurtable = targetable(s.world.player);
    // The damage goes through the entity store's player-hurt hook, the same way as other hits on
    // the player; without a store or a hook it is dropped.
    const auto hurt = [&d](float damage, const glm::vec3& from) {
        if (d.entities && d.entities->onPlayerHurt)
            d.entities->onPlayerHurt(damage, from);
    };
    // Outside Revav Ari the client applies the wind alone. Contact damage to guests is sent by the
    // host in tornadoOnRemotes.
    if (d.id != DimId::RevavAri) {
        const TornadoState t = fromNetTornado(c.hostTornado());
        TornadoSystem::applyPlayerWind(d.world, s.world.player, t, dt);
        if (t.phase != 0)
            tornadoes.push_back(t);
        return;
    }
    // Outdated disaster states are ignored, so storms stop pushing the player when the host's
    // updates dry up.
    if (!c.cataclysmFresh(s.world.now, static_cast<uint8_t>(DimId::RevavAri)))
        return;
    const HostDisasters& host = cs.disasters;
    size_t i = 0;
    // The damage clocks belong to list positions, and the loop stops at the shorter of the two
    // lists. The clocks left over are zeroed below, so a tornado that later takes such a position
    // starts afresh.
    for (; i < host.tornadoes.size() && i < cs.tornadoPulses.size(); ++i) {
        const TornadoState& t = host.tornadoes[i];
        TornadoSystem::applyPlayerWind(d.world, s.world.player, t, dt);
        const bool exposed = d.tornado && d.tornado->exposed(d.world, s.world.player.pos);
        const int hits = TornadoSystem::contactDamagePulses(t, s.world.player.pos, exposed, hurtable, dt, cs.tornadoPulses[i]);
        for (int k = 0; k < hits; ++k)
            hurt(TornadoSystem::baseContactDamage(t.category), t.pos);
        if (t.phase != 0)
            tornadoes.push_back(t);
    }
    for (; i < cs.tornadoPulses.size(); ++i)
        cs.tornadoPulses[i] = 0.0f;
    if (host.hurricane.active)
        CataclysmSystem::applyPlayerForce(d.world, s.world.player, CataclysmSystem::forceForHurricane(host.hurricane), dt);
    // A disaster felt above its threshold hurts once per interval.
    const auto pulses = [&](float strength, float threshold, float interval, float& clock, float damage,
                            const glm::vec3& from) {
        const int hits = CataclysmSystem::damagePulses(strength, threshold, interval, dt, hurtable, clock);
        for (int k = 0; k < hits; ++k)
            hurt(damage, from);
    };
    if (host.tsunami.active) {
        const CataclysmForce f = CataclysmSystem::forceForTsunami(host.tsunami);
        CataclysmSystem::applyPlayerForce(d.world, s.world.player, f, dt);
        // The tsunami is sampled 0.9 blocks above the player's position, at body height, while the
        // earthquake further down is sampled at the position itself.
        const float strength = sampleCataclysmForce(f, s.world.player.pos + glm::vec3(0.0f, 0.9f, 0.0f), 1.0f).strength;
        pulses(strength, kTsunamiThreshold, kTsunamiInterval, cs.tsunamiPulse, kTsunamiHit, host.tsunami.front);
    } else {
        // Without a tsunami the clock goes back to zero, so no time left from an earlier wave
        // brings the first hit of the next one forward.
        cs.tsunamiPulse = 0.0f;
    }
    if (host.earthquake.active) {
        const CataclysmForce f = CataclysmSystem::forceForEarthquake(host.earthquake);
        CataclysmSystem::applyPlayerForce(d.world, s.world.player, f, dt);
        const float strength = sampleCataclysmForce(f, s.world.player.pos, 1.0f).strength;
        pulses(strength, kQuakeThreshold, kQuakeInterval, cs.quakePulse, kQuakeHit, host.earthquake.epicenter);
    } else {
        cs.quakePulse = 0.0f;
    }
    s.play.cameraShake =
        std::max(s.play.cameraShake, CataclysmSystem::cameraShakeFor(host.tsunami, host.earthquake));
}

// A grounded tornado hurts the exposed remote players in its core, each at
// most once a second; it joins the frame's list.
void tornadoOnRemotes(Session& s, Dimension& d, std::vector<TornadoState>& tornadoes)
{
    if (!d.tornado)
        return;
    const TornadoState& t = d.tornado->state;
    if (t.phase != 0)
        tornadoes.push_back(t);
    // Phase 2 is a tornado on the ground, as the notices below word it. Earlier phases are listed
    // for drawing but hurt nobody here.
    if (!s.world.host || t.phase != 2)
        return;
    for (const net::PlayerState& p : remotesHere(s, d)) {
        if (!d.tornado->exposed(d.world, p.pos) || !TornadoSystem::inDamagingCore(t, p.pos + glm::vec3(0.0f, 0.9f, 0.0f)))
            continue;
        // take starts the player's one-second pause, so it is asked last, after shelter and
        // distance have been checked. Otherwise a player out of reach would use up the pause
        // without being hit.
        if (s.play.tornadoHurts.take(p.playerId, s.world.now))
            s.world.host->sendHurt(p.playerId, tornadoCategoryDef(t.category).contactDamage, t.pos, kNoSourceKind);
    }
}

// Every sub-step of the frame: the entity store of the active dimension, with
// the remote players of the host's own world as anchors.
void stepEntities(Session& s, Dimension& d, int32_t subSteps, float subDt)
{
    if (!d.entities)
        return;
    // Built once for the frame: the sub-steps all see the guests at the same positions.
    std::vector<EntityManager::ActivityAnchor> anchors;
    for (const net::PlayerState& p : remotesHere(s, d))
        anchors.push_back({p.pos, p.playerId, p.gameMode, p.health, p.held});
    d.entities->portalHoles = &s.activeWorld.portalHoles; // the current dimension's, as the player's
    for (int32_t i = 0; i < subSteps; ++i)
        d.entities->update(s.world.player, s.world.inventory, subDt, s.world.now, s.world.weather.isNight(), targetable(s.world.player),
                           raining(s, d), anchors, s.world.weather.timeOfDay);
    // The store is lent the pointer for these updates alone; clearing it keeps the active
    // dimension's holes from affecting a later update of this store.
    d.entities->portalHoles = nullptr;
}

void stepExplosives(Session& s, Dimension& d, int32_t n, float subDt)
{
    if (!d.tnt)
        return;
    for (int32_t i = 0; i < n; ++i)
        d.tnt->update(s.world.player, subDt);
    // The strongest source wins; shakes are not added up.
    s.play.cameraShake = std::max(s.play.cameraShake, d.tnt->cameraShake());
}

void tornadoNotices(Session& s, const std::vector<TornadoState>& tornadoes)
{
    // Notices follow the first tornado in the list. Further ones are drawn and can hurt, but are
    // not announced.
    const TornadoState* first = tornadoes.empty() ? nullptr : &tornadoes.front();
    const TornadoNoticeStep n =
        tornadoNoticeStep(s.play.tornadoNotices, first, s.world.player.pos, s.world.now, s.world.player.health > 0.0f);
    if (!n.line.empty())
        s.chat.addLine(n.line);
    if (n.watchTones) {
        s.audio.playTone(220.0f, 0.55f, 0.45f);
        s.audio.playTone(165.0f, 0.85f, 0.34f);
    }
    if (n.touchdown)
        s.audio.play(SoundId::TornadoGust, 0.75f);
    if (n.achievement)
        unlockAchievement(45);
    if (n.roar && first)
        s.audio.play3D(SoundId::TornadoGust, first->pos, n.roarVolume);
}

// The homeroom raid ends with its last raider: one overworld shard.
void raidEnd(Session& s, const Dimension& d)
{
    if (!d.entities)
        return;
    int living = 0;
    for (const Entity& e : d.entities->entities())
        living += e.alive && e.type == EntityType::HomeroomRaider ? 1 : 0;
    // True on the one frame in which the count drops to zero after a raid, so the reward below is
    // not given again while no raiders are about.
    if (!s.play.raid.step(living))
        return;
    bool carried = false;
    for (int i = 0; i < Inventory::kSlotCount && !carried; ++i)
        carried = s.world.inventory.slot(i).id == items::ZuvovozShardOverworld && s.world.inventory.slot(i).count > 0;
    if (!carried) {
        s.world.inventory.add(items::ZuvovozShardOverworld, 1);
        s.chat.addLine("[HOMEROOM] The last raider drops. Overworld Zuvovoz Shard earned.");
    }
    // The journal is updated even when the player already carried a shard and got no new one.
    journalUpdate(s.world, true, s.frame.gameState == GameState::Playing);
}

// A host sends each remote player the loot credited to it and the stacks it
// picked up.
void sendRemoteLoot(Session& s, Dimension& d)
{
    if (!s.world.host || !d.entities)
        return;
    // Draining empties the list whether or not an entry is sent. Ids must lie in 1 to 255 because
    // they are sent as one byte, where 256 would become 0; counts are capped at 65535 for the same
    // reason.
    for (const EntityManager::CreditedLoot& l : d.entities->drainCreditedLoot())
        if (l.player > 0 && l.player < 256 && l.count > 0)
            s.world.host->sendLoot(static_cast<uint8_t>(l.player), l.item,
                                   static_cast<uint16_t>(std::min(l.count, 65535)), l.experience);
    for (const EntityManager::RemotePickup& p : d.entities->drainRemotePickups())
        if (p.playerId > 0 && p.playerId < 256 && !p.stack.empty())
            s.world.host->sendStackGrant(static_cast<uint8_t>(p.playerId), p.stack);
}

// The funnels of the frame's tornadoes, and a waterspout where one stands on water.
void tornadoAmbience(Session& s, const Dimension& d, const std::vector<TornadoState>& tornadoes)
{
    for (const TornadoState& t : tornadoes) {
        if (t.phase == 0)
            continue;
        s.particles.spawnTornadoFunnel(t, s.world.now);
        // Floor and not a plain cast, which would round -0.3 to block 0 in place of -1.
        const glm::ivec3 base(static_cast<int>(std::floor(t.pos.x)), static_cast<int>(std::floor(t.pos.y)),
                              static_cast<int>(std::floor(t.pos.z)));
        // The block below is tested too: a funnel standing on a water surface has its base in the
        // air just above. The spout widens with the category, 3.5 for category 3.
        if (t.phase == 2 && (d.world.getBlock(base.x, base.y, base.z) == BlockId::Water ||
                             d.world.getBlock(base.x, base.y - 1, base.z) == BlockId::Water))
            s.particles.spawnWaterspout(t.pos, 2.0f + 0.5f * t.category, 1.0f, 1.0f, s.world.stepLength);
    }
}

// Foam over the strong drains near the player, with a gurgle now and then.
void drainAmbience(Session& s, const Dimension& d)
{
    if (!d.fluid)
        return;
    for (const FluidDrain& drain : d.fluid->drains()) {
        if (drain.rate < kFoamStrength || glm::length(drain.pos - s.world.player.pos) > kFoamReach)
            continue;
        s.particles.spawnWhirlpoolFoam(drain.pos, drain.surfaceY, drain.radius(), drain.rotation, drain.rate,
                                       s.world.stepLength);
        // The sound clock is shared by the drains, so several close together give one splash per
        // 1.5 seconds, at the first in the list that is strong and near enough.
        if (s.world.now - s.play.lastFoamSound >= kFoamSoundGap) {
            s.audio.play3D(SoundId::Splash, drain.pos, 0.3f);
            s.play.lastFoamSound = s.world.now;
        }
    }
}

// A faint shimmer at the open openings of this world near the player.
void portalAmbience(Session& s, const Dimension& d)
{
    for (size_t i = 0; i < s.portalGun.pairs.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& o = s.portalGun.pairs[i].p[side];
            if (!o.open || !openingInDimension(o, d, s.world.dimensionRuns) ||
                glm::length(o.center - s.world.player.pos) > kPortalAmbienceReach)
                continue;
            const glm::vec3 colour = side == 0 ? glm::vec3(0.30f, 0.68f, 1.0f) : glm::vec3(1.0f, 0.56f, 0.12f);
            // Staggers the sparks: an opening emits on one frame in six, shifted by its pair and
            // side. On frame 12, pair 0's first side gives 12 and emits, while its second gives 13
            // and waits.
            if ((s.frame.frameCounter + i * 2 + static_cast<size_t>(side)) % 6 == 0)
                s.particles.spawnBurst(o.center + o.normal * 0.1f, colour, 1, 0.3f);
        }
}

// Step 16: the ambient effects, then the particles and bullet holes age.
void ambience(Session& s, Dimension& d, const std::vector<TornadoState>& tornadoes, int32_t n, float subDt)
{
    tornadoAmbience(s, d, tornadoes);
    drainAmbience(s, d);
    portalAmbience(s, d);
    // Particles age in sub-steps like the entities, while the bullet holes take the whole frame at
    // once; both cover the same span.
    for (int32_t i = 0; i < n; ++i)
        s.particles.update(d.world, subDt);
    s.bulletHoles.update(s.world.stepLength);
    if (d.id == DimId::Overworld)
        resolveDealershipSite(s.world.worldState, d);
}

// The engine loop stops once no vehicle is driven.
void engineUpkeep(Session& s)
{
    // The sound is shared by cars and the bus, so it stops when neither is being driven. The flag
    // keeps the stop from being sent again on later frames.
    if (s.play.enginePlaying && s.vehicleSeat.drivenCar < 0 && !s.bus.driving) {
        s.audio.setEngine(false, 1.0f, 0.0f);
        s.play.enginePlaying = false;
    }
}

void weedCar(Session& s, Dimension& d)
{
    const Player& p = s.world.player;
    const bool allowed = d.id == DimId::Weed && gmSurvivalRules(p.mode) && p.difficulty != Difficulty::Peaceful;
    // The clock is stepped before the other tests and also where no car is allowed, so its last
    // position stays current and arriving in the Weed world does not count old standing time.
    if (!s.play.weedCar.step(p.pos, s.world.stepLength, s.world.now, allowed) || !d.entities)
        return;
    glm::vec3 start, vel;
    weedCarStart(p.pos, p.camera.right(), start, vel);
    Entity& car = d.entities->spawn(EntityType::WeedCar, start);
    car.vel = vel;
    car.alert = 20.0f;
    s.chat.addLine("[WEED] A car tears across the grass. Move.");
}

} // namespace

// Counts how long the player has hardly moved and returns true when a car is due. Height is
// ignored, so jumping on the spot still counts as standing still.
bool WeedCarClock::step(const glm::vec3& pos, float dt, double now, bool allowed)
{
    const bool first = !hasLast;
    const float moved = glm::length(glm::vec2(pos.x - lastPos.x, pos.z - lastPos.z));
    lastPos = pos;
    hasLast = true;
    // The first call has no earlier position to compare with, so it only records one.
    if (!allowed || first) {
        still = 0.0f;
        return false;
    }
    // Less than 0.08 blocks per call counts as still, and one larger move starts the count over.
    // With calls of 0.05 seconds the limit of 15 is reached after about 300.
    still = moved < 0.08f ? still + dt : 0.0f;
    if (still < kStillLimit || now - lastCar <= kCarGap)
        return false;
    lastCar = now;
    still = 0.0f;
    return true;
}

// Places the car 18 blocks to one side of the player, driving at 16 blocks per second through the
// player's position to a goal 24 blocks beyond. With the player at (0, 64, 0) and the camera's
// right along x, it starts at (-18, 64, 0) with velocity (16, 0, 0).
void weedCarStart(const glm::vec3& player, const glm::vec3& cameraRight, glm::vec3& start, glm::vec3& velocity)
{
    glm::vec3 dir(cameraRight.x, 0.0f, cameraRight.z);
    const float len = glm::length(dir);
    // A right vector with almost no horizontal part cannot be normalised, so the x axis is taken
    // instead.
    dir = len > 1e-4f ? dir / len : glm::vec3(1.0f, 0.0f, 0.0f);
    start = player - dir * 18.0f;
    const glm::vec3 goal = player + dir * 24.0f;
    velocity = glm::normalize(goal - start) * 16.0f;
}

void activeDimensionDynamics(Session& s)
{
    if (s.frame.gameState != GameState::Playing)
        return;
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const WorldClock::Step& step = s.world.clockStep;
    // A frame without sub-steps still runs one, with the whole step length, so the systems below
    // do not stall.
    const int32_t n = std::max(step.subSteps, 1);
    const float subDt = step.subSteps > 0 ? step.subStepLength : s.world.stepLength;
    // The shake starts anew from what the input side asked for since the last frame. The steps
    // below can raise it, and it has to be set before them.
    s.play.cameraShake = s.play.inputShake;
    s.play.inputShake = 0.0f;
    if (s.world.host || s.frame.client)
        s.remotePlayers.evictStale(s.world.now, 1.5);
    std::vector<TornadoState> tornadoes;
    // A joined game's forces come from the host's states.
    if (s.frame.client)
        hostStormForces(s, *d, tornadoes);
    if (!s.frame.client) {
        // The order carries data: the storms move before their harm to guests is worked out, and
        // entities move before they are taken through portals and before rides and pickups are
        // settled.
        stepFire(s, *d, n);
        stepAsteroids(s, *d);
        stepSewer(s, *d);
        stepStorms(s, *d, tornadoes);
        tornadoOnRemotes(s, *d, tornadoes);
        stepEntities(s, *d, n, subDt);
        moveEntitiesThroughPortals(s);
        remoteRidesAndPickups(s.world, *d, remotesHere(s, *d), s.world.stepLength);
        stepExplosives(s, *d, n, subDt);
    }
    // The worlds only guests stand in follow the host's own world's step.
    simulateRemoteDimensions(s.world, s.world.hostState.standIns, s.world.stepLength);
    // Runs after either path has filled the list. An empty list counts as phase 0, which is how
    // the end of a tornado is noticed.
    tornadoNotices(s, tornadoes);
    if (!s.frame.client) {
        weedCar(s, *d);
        raidEnd(s, *d);
    }
    // Sent after the entity, explosive and pickup steps, so what those credited in this frame goes
    // out in the same frame.
    if (!s.frame.client)
        sendRemoteLoot(s, *d);
    ambience(s, *d, tornadoes, n, subDt);
    // The heist holds the world in NIGHTMARE for good.
    if (s.world.level.nightmareLocked)
        s.world.player.difficulty = Difficulty::Nightmare;
    engineUpkeep(s);
}

// The world mode is tested first, so modes 11 to 14 and 16 give -1 whatever the weather. A pocket
// gives 1 with storm mode 2 and rain above 0.65, else -1: rain of 0.7 gives 1, rain of 0.5 gives
// -1. Other worlds follow the overworld's rule.
float tornadoStorminess(uint32_t genMode, bool pocket, uint8_t pocketStormMode, float rain, float playTime,
                        float dayLength)
{
    if ((genMode >= 11 && genMode <= 14) || genMode == 16)
        return -1.0f;
    if (pocket)
        return pocketStormMode != 2 ? -1.0f : (rain > 0.65f ? 1.0f : -1.0f);
    return TornadoSystem::overworldStorminess(true, playTime, dayLength, rain);
}

std::vector<uint8_t> asteroidVictims(const std::vector<RemoteBody>& players, const glm::vec3& impact)
{
    std::vector<uint8_t> out;
    // The distance includes height, and exactly 14 blocks still counts. The dimension is checked
    // because the caller passes guests from other worlds as well.
    for (const RemoteBody& p : players)
        if (p.dim == static_cast<uint8_t>(DimId::Weed) && glm::length(p.pos - impact) <= kAsteroidReach)
            out.push_back(p.id);
    return out;
}

// Grants a hit and blocks that player for a second. A hit at 10.0 blocks until 11.0: a call at
// 10.9 is refused, one at 11.0 is granted. Refused calls do not lengthen the wait.
bool TornadoHurtClock::take(uint8_t id, double now)
{
    if (now < until[id])
        return false;
    until[id] = now + 1.0;
    return true;
}

// Works out what to announce by comparing the tornado's phase with that of the last call, so lines
// and tones come on the change and are not repeated while a phase lasts. The caller plays them;
// the memory between calls is in n.
TornadoNoticeStep tornadoNoticeStep(TornadoNotices& n, const TornadoState* first, const glm::vec3& player,
                                    double now, bool alive)
{
    TornadoNoticeStep out;
    // No tornado is treated as phase 0, so one that vanishes from the list and one that fades out
    // are handled alike.
    const uint8_t phase = first ? first->phase : 0;
    const auto kind = static_cast<TornadoKind>(first ? first->kind : 1);
    if (phase != n.lastPhase) {
        if (phase == 1) {
            out.line = std::string("[WEATHER] TORNADO WATCH: ") + tornadoKindDisplayName(kind) +
                       " circulation detected. Find underground shelter.";
            out.watchTones = true;
        } else if (phase == 2) {
            out.line = "[WEATHER] EF" + std::to_string(first->category) + " " + tornadoKindDisplayName(kind) +
                       " tornado on the ground. A roof may not survive.";
            out.touchdown = true;
        }
        // Leaving phase 2 comes after the lines above and overrides them, so going from the ground
        // back to phase 1 reports the lift. The achievement needs the player to have been within
        // reach at some time in that touchdown and to be alive now.
        if (n.lastPhase == 2 && phase != 2) {
            out.line = "[WEATHER] The tornado has lifted.";
            out.achievement = n.wasClose && alive;
            n.wasClose = false;
        }
        n.lastPhase = phase;
    }
    if (phase != 2)
        return out;
    // first cannot be null here, because phase 2 can come from an existing tornado alone.
    const float reach = tornadoReach(*first);
    const float dist = glm::length(glm::vec2(player.x - first->pos.x, player.z - first->pos.z));
    if (dist <= reach)
        n.wasClose = true;
    // The roar carries a little beyond the tornado's reach, but at least 150 blocks: a reach of
    // 100 gives 150, a reach of 200 gives 230.
    const float limit = std::max(reach * 1.15f, 150.0f);
    // Stronger tornadoes roar more often: every 1.55 seconds at category 0, every 1.0 at category
    // 5, and not below 0.72.
    const double gap = std::max(1.55 - 0.11 * first->category, 0.72);
    if (dist <= limit && now - n.lastRoar >= gap) {
        n.lastRoar = now;
        out.roar = true;
        // Fades in a straight line with distance: 75 of 150 blocks gives 0.5. The floor of 0.1
        // keeps it audible at the edge.
        out.roarVolume = std::clamp(1.0f - dist / limit, 0.1f, 1.0f);
    }
    return out;
}

// Reports the end of a raid once. Counts of 3, 1, 0, 0 return false, false, true, false; without
// raiders seen before, zero returns false.
bool RaidWatch::step(int livingRaiders)
{
    if (livingRaiders > 0) {
        running = true;
        return false;
    }
    const bool ended = running;
    running = false;
    return ended;
}

} // namespace tevak2
