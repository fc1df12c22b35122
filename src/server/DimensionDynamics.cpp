#include "server/DimensionDynamics.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/TornadoSystem.h"
#include "server/EntityPortals.h"
#include "server/GuestChecks.h"
#include "server/HostState.h"
#include "server/HostWorld.h"
#include "server/JournalFacts.h"
#include "server/ProgressionInPlay.h"
#include "server/DimensionTable.h"
#include "server/PortalDimensions.h"
#include "server/RemoteWorlds.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "game/progression/Achievements.h"
#include "game/explosives/TntSystem.h"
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

constexpr float kStillLimit = 15.0f;
constexpr double kCarGap = 8.0;

constexpr float kAsteroidReach = 14.0f;
constexpr float kStormWarnLead = 30.0f;
constexpr float kBurrowReach = 58.0f;
constexpr float kQueenWatch = 42.0f;
constexpr float kQueenHome = 14.0f;
constexpr float kTsunamiHit = 6.0f; // what the host's own tsunami deals a pulse
constexpr float kTsunamiThreshold = 0.34f, kTsunamiInterval = 0.75f;
constexpr float kQuakeThreshold = 0.7f, kQuakeInterval = 1.25f;
constexpr float kQuakeHit = 3.0f; // what the host's earthquake deals a pulse
constexpr float kAsteroidDamage = 28.0f;
constexpr uint8_t kNoSourceKind = 255;

// The local player goes by the guests' rule: no Creative, Spectator or flee mode, and alive.
bool dynamicsTargetable(const Player& p)
{
    return remoteTargetable(static_cast<uint8_t>(p.mode), p.health);
}

bool dimensionRaining(const WorldSession& w, const Dimension& d)
{
    return w.weather.rainIntensity > 0.4f || d.id == DimId::RevavAri;
}

// The remote players in the host's own world of this dimension.
std::vector<net::PlayerState> guestsHere(const WorldSession& w, const Dimension& d)
{
    std::vector<net::PlayerState> out;
    if (!w.host)
        return out;
    for (const net::PlayerState& p : w.host->clientStates())
        if (p.dimension == static_cast<uint8_t>(d.id) && w.host->sameClientWorld(0, p.id))
            out.push_back(p);
    return out;
}

// Fire once per sub-step, at the sub-step's time between the previous and the
// current simulation time.
void stepFire(WorldSession& w, Dimension& d, int32_t n)
{
    if (!d.fire)
        return;
    const WorldClock::Step& step = w.clockStep;
    const bool wet = dimensionRaining(w, d);
    for (int32_t i = 0; i < n; ++i) {
        const double t = step.previousWorldTime +
                         (step.worldTime - step.previousWorldTime) * static_cast<double>(i + 1) / static_cast<double>(n);
        d.fire->tick(t - step.offset, wet);
    }
}

// The Weed world's asteroids, aimed near the focus (the host's player or a
// guest's stand-in; null: no local body to hit); an impact hurts the remote
// players near it once.
void stepAsteroidsAround(WorldSession& w, Dimension& d, const glm::vec3& focus, Player* player)
{
    if (d.id != DimId::Weed || !d.asteroids)
        return;
    d.asteroids->tick(w.now, w.stepLength, focus, player);
    if (!w.host || !d.asteroids->impacting() || d.asteroids->impactNumber() == w.dynamics.lastAsteroidImpact)
        return;
    w.dynamics.lastAsteroidImpact = d.asteroids->impactNumber();
    std::vector<RemoteBody> bodies;
    for (const net::PlayerState& p : w.host->clientStates())
        bodies.push_back({p.id, p.dimension, p.pos});
    const glm::vec3 at = d.asteroids->impactPoint();
    for (const uint8_t id : asteroidVictims(bodies, at))
        w.host->sendHurt(id, kAsteroidDamage, at, kNoSourceKind);
}

void stepAsteroids(WorldSession& w, Dimension& d)
{
    stepAsteroidsAround(w, d, w.player.pos, &w.player);
}

// The hotbar and every storage page, then the armour and the offhand; the
// first storage page is part of the storage and counts once.
int relicsIn(const Inventory& inventory)
{
    int relics = inventory.count(items::PreFlushRelic);
    for (int i = Inventory::ARMOR_BASE; i < Inventory::kSlotCount; ++i)
        if (inventory.slot(i).id == items::PreFlushRelic)
            relics += inventory.slot(i).count;
    return relics;
}

// The most relics one player in the sea carries counts for the campaign: the
// host's player (own: its pack) by what it holds, a guest by the host's count
// of what it handed that guest, never by the guest's word.
void countCarriedRelics(WorldSession& w, const Inventory* own, const std::vector<net::PlayerState>& guests)
{
    int64_t most = own != nullptr ? relicsIn(*own) : 0;
    if (w.host)
        for (const net::PlayerState& g : guests)
            most = std::max<int64_t>(most, w.host->givenCount(g.id, items::PreFlushRelic));
    ScatlingCampaignState& campaign = w.level.scatlingCampaign;
    campaign.relicsRecovered =
        static_cast<uint8_t>(std::max<int64_t>(campaign.relicsRecovered, std::min<int64_t>(most, 255)));
}

// A campaign under way wakes the queen of the nearest burrow within reach of p
// whose chunk is loaded, unless she is up already.
void wakeQueenNear(Dimension& d, const ScatlingCampaignState& campaign, const glm::vec3& p)
{
    glm::ivec3 burrow;
    if (!ScatlingCampaign::started(campaign) || !d.entities ||
        !Structures::nearestDungwormBurrow(d.generator(), static_cast<int>(std::floor(p.x)),
                                           static_cast<int>(std::floor(p.z)), burrow) ||
        std::hypot(burrow.x + 0.5f - p.x, burrow.z + 0.5f - p.z) > kBurrowReach ||
        d.world.getChunk(ChunkPos{burrow.x >> 4, burrow.z >> 4}) == nullptr)
        return;
    const glm::vec3 home = glm::vec3(burrow) + glm::vec3(0.5f, 0.1f, 0.5f);
    for (const Entity& e : d.entities->entities())
        if (e.alive && e.type == EntityType::DungwormQueen && glm::distance(e.pos, home) <= kQueenWatch)
            return;
    Entity& queen = d.entities->spawn(EntityType::DungwormQueen, home);
    queen.homePos = home;
    queen.homeRadius = kQueenHome;
}

// The sewer world: the sea around its players.
void stepSewer(WorldSession& w, Dimension& d)
{
    if (!d.scatling)
        return;
    stepSeaAround(w, d, w.player, w.inventory, guestsHere(w, d), true);
}

// The tornado of the overworld, Revav Ari and the pockets, and the storms of
// Revav Ari, around the focus (player: the local body they push and hurt, null
// for none); fills the frame's tornado list. The host's own notices and camera
// come only with its player.
void stepStormsAround(WorldSession& w, Dimension& d, const glm::vec3& focus, Player* player,
                      std::vector<TornadoState>& tornadoes)
{
    const bool stormWorld = d.id == DimId::Overworld || d.id == DimId::RevavAri || d.id == DimId::JorvPocket;
    // Revav Ari's tornado is driven by its disaster scheduler.
    const bool scheduled = d.id == DimId::RevavAri && d.cataclysm;
    if (stormWorld && d.tornado && !scheduled) {
        const std::shared_ptr<const JorvGenome> genome = d.generator().jorvGenome();
        const uint8_t pocketStorm = genome ? genome->env.storm : 0;
        const float storminess = tornadoStorminess(w.level.worldGenMode, d.id == DimId::JorvPocket, pocketStorm,
                                                   w.weather.rainIntensity, w.level.playTime, w.weather.dayLength);
        d.tornado->tick(w.now, w.stepLength, storminess, focus, player);
    }
    if (d.id == DimId::RevavAri && d.cataclysm) {
        // "--stormwarn": a hurricane due in 30 s, once a run.
        if (player == &w.player && w.args.stormWarn && !w.dynamics.stormWarned &&
            !d.cataclysm->active(CataclysmKind::Hurricane)) {
            w.dynamics.stormWarned = true;
            d.cataclysm->setCountdown(CataclysmKind::Hurricane, kStormWarnLead);
        }
        d.cataclysm->tick(w.now, w.stepLength, focus, player);
        tornadoes = d.cataclysm->tornadoes();
        if (player == &w.player && d.cataclysm->cameraShake() > 0.0f)
            w.events.shake(d.cataclysm->cameraShake());
    }
}

void stepStorms(WorldSession& w, Dimension& d, std::vector<TornadoState>& tornadoes)
{
    stepStormsAround(w, d, w.player.pos, &w.player, tornadoes);
}

// A grounded tornado hurts the exposed remote players in its core, each at
// most once a second; it joins the frame's list.
void tornadoOnGuests(WorldSession& w, Dimension& d, const std::vector<net::PlayerState>& guests,
                     std::vector<TornadoState>& tornadoes)
{
    if (!d.tornado)
        return;
    const TornadoState& t = d.tornado->state();
    if (t.phase != TornadoPhase::Idle)
        tornadoes.push_back(t);
    if (!w.host || t.phase != TornadoPhase::Active)
        return;
    for (const net::PlayerState& p : guests) {
        if (!d.tornado->exposed(d.world, p.pos) || !TornadoSystem::inDamagingCore(t, p.pos + glm::vec3(0.0f, 0.9f, 0.0f)))
            continue;
        if (w.dynamics.tornadoHurts.take(p.id, w.now))
            w.host->sendHurt(p.id, tornadoCategoryDef(t.category).contactDamage, t.pos, kNoSourceKind);
    }
}

// What the host's world does to its guests reaches them through the host: the
// blows and bites of its creatures, the blasts, a guest's own backlash.
void aimRemoteHurtsAtHost(WorldSession& w, EntityManager& em)
{
    if (!w.host)
        return;
    WorldSession* ws = &w; // the world outlives its dimensions; its host may not
    em.onRemotePlayerHit = [ws](uint8_t id, float amount, const glm::vec3& at, uint8_t kind) {
        if (ws->host)
            ws->host->sendHurt(id, amount, at, kind);
    };
    em.onLeafBacklash = [ws](uint8_t id, float amount, const glm::vec3& at) {
        if (ws->host)
            ws->host->sendHurt(id, -std::fabs(amount), at, kNoSourceKind);
    };
    // What a creature may take from a guest is what the host counts in its
    // pack; what it takes leaves that count and the guest's game.
    em.remotePack = [ws](uint8_t id) {
        std::vector<ItemStack> pack;
        if (ws->host)
            for (const auto& [item, count] : ws->host->givenCounts(id))
                if (count > 0)
                    pack.emplace_back(item, static_cast<int32_t>(std::min<uint32_t>(count, 1u << 20)));
        return pack;
    };
    em.onRemoteTaken = [ws](uint8_t id, ItemId item, int count) {
        if (!ws->host || count <= 0)
            return;
        ws->host->noteItemLeft(id, item, static_cast<uint32_t>(count));
        ws->host->sendAdminAction(id, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Take), item,
                                                       std::min(count, 0xFFFF), 0});
    };
    em.onRemoteChatLine = [ws](uint8_t id, const std::string& line) {
        if (ws->host)
            ws->host->tellChatLine(id, line);
    };
}

// A guest standing in the host's blood soaks as the host's own player does;
// the host tells it when the curse takes, once until it has lain dead.
void soakGuestsInBlood(WorldSession& w, Dimension& d, float dt)
{
    DimensionDynamicsState& st = w.dynamics;
    if (!w.host) {
        st.guestCurseSoaks.clear();
        st.guestsCursed.clear();
        return;
    }
    std::map<uint8_t, CurseSoak> soaks;
    std::map<uint8_t, bool> cursed;
    for (const net::PlayerState& p : w.host->clientStates()) {
        if (p.health <= 0.0f)
            continue; // a death ends the curse
        soaks[p.id] = st.guestCurseSoaks[p.id];
        cursed[p.id] = st.guestsCursed[p.id];
    }
    for (const net::PlayerState& p : guestsHere(w, d)) {
        if (p.health <= 0.0f || !gmSurvivalRules(static_cast<GameMode>(p.gameMode)))
            continue;
        const bool inBlood = d.entities && d.entities->bloodPools().standingIn(p.pos);
        if (!soaks[p.id].tick(inBlood, dt, cursed[p.id]))
            continue;
        cursed[p.id] = true;
        w.host->sendHurt(p.id, 0.0f, p.pos, EntityManager::kRemoteHitRabbitCurse);
    }
    st.guestCurseSoaks = std::move(soaks);
    st.guestsCursed = std::move(cursed);
}

// Every sub-step of the frame: the entity store of the active dimension, with
// the remote players of the host's own world as anchors.
void stepEntities(WorldSession& w, Dimension& d, int32_t subSteps, float subDt, const std::vector<AABB>* portalHoles)
{
    if (!d.entities)
        return;
    std::vector<EntityManager::ActivityAnchor> anchors;
    for (const net::PlayerState& p : guestsHere(w, d))
        anchors.push_back({p.pos, p.id, p.gameMode, p.health, w.host ? packedHand(*w.host, p) : p.held, p.vel,
                           w.host ? packedHead(*w.host, p) : ITEM_NONE});
    aimRemoteHurtsAtHost(w, *d.entities);
    // Nobody plays a dedicated host's own player: where it stands it takes no
    // drop or orb from the guests beside it and no creature goes for it.
    Player nobody;
    if (w.args.dedicated) {
        nobody = w.player;
        nobody.health = 0.0f;
        nobody.mode = GameMode::Spectator;
    }
    Player& local = w.args.dedicated ? nobody : w.player;
    d.entities->portalHoles = portalHoles; // the current dimension's, as the player's
    for (int32_t i = 0; i < subSteps; ++i)
        d.entities->update(local, w.inventory, subDt, w.now, w.weather.isNight(), dynamicsTargetable(local),
                           dimensionRaining(w, d), anchors, w.weather.timeOfDay);
    d.entities->portalHoles = nullptr;
    soakGuestsInBlood(w, d, static_cast<float>(std::max(subSteps, 1)) * subDt);
}

void stepExplosives(WorldSession& w, Dimension& d, int32_t n, float subDt)
{
    if (!d.tnt)
        return;
    for (int32_t i = 0; i < n; ++i)
        d.tnt->update(w.player, subDt);
    if (d.tnt->cameraShake() > 0.0f)
        w.events.shake(d.tnt->cameraShake());
}

void tornadoNotices(WorldSession& w, const std::vector<TornadoState>& tornadoes)
{
    const TornadoState* first = tornadoes.empty() ? nullptr : &tornadoes.front();
    const TornadoNoticeStep n =
        tornadoNoticeStep(w.dynamics.tornadoNotices, first, w.player.pos, w.now, w.player.health > 0.0f);
    if (!n.line.empty())
        w.events.say(n.line);
    if (n.watchTones) {
        w.events.tone(220.0f, 0.55f, 0.45f);
        w.events.tone(165.0f, 0.85f, 0.34f);
    }
    if (n.touchdown)
        w.events.sound(SoundId::TornadoGust, 0.75f);
    if (n.achievement)
        unlockAchievement(45);
    if (n.roar && first)
        w.events.soundAt(SoundId::TornadoGust, first->pos, n.roarVolume);
}

constexpr const char* kRaidShardLine = "[HOMEROOM] The last raider drops. Overworld Zuvovoz Shard earned.";

int livingRaiders(const Dimension& d)
{
    int living = 0;
    for (const Entity& e : d.entities->entities())
        living += e.alive && e.type == EntityType::HomeroomRaider ? 1 : 0;
    return living;
}

// Each guest there earns the shard too, unless the host handed it one that it
// has not seen leave (what the guest says of its pockets counts for nothing).
void raidShardsForGuests(WorldSession& w, const std::vector<net::PlayerState>& guests)
{
    if (!w.host)
        return;
    for (const net::PlayerState& g : guests) {
        if (w.host->givenCount(g.id, items::ZuvovozShardOverworld) > 0)
            continue;
        w.host->sendStackGrant(g.id, ItemStack(items::ZuvovozShardOverworld, 1));
        w.host->tellChatLine(g.id, kRaidShardLine);
    }
}

// The homeroom raid ends with its last raider: one overworld shard for every
// player in that world.
void raidEnd(WorldSession& w, const Dimension& d)
{
    if (!d.entities || !w.dynamics.raid.step(livingRaiders(d)))
        return;
    // Every storage page counts, not only the first.
    const ItemStack& off = w.inventory.offhand();
    const bool carried = w.inventory.count(items::ZuvovozShardOverworld) > 0 ||
                         (off.id == items::ZuvovozShardOverworld && off.count > 0);
    if (!carried) {
        w.inventory.add(items::ZuvovozShardOverworld, 1);
        w.events.say(kRaidShardLine);
    }
    grantChapterRewards(w, true, true, false); // the dynamics run only while playing, never joined
    raidShardsForGuests(w, guestsHere(w, d));
}

// A raid in a world only guests stand in ends for them alone.
void raidEndForGuests(WorldSession& w, const Dimension& d, const std::vector<net::PlayerState>& guests)
{
    if (d.entities && w.dynamics.guestRaids[static_cast<int>(d.id)].step(livingRaiders(d)))
        raidShardsForGuests(w, guests);
}

// A host sends each remote player the loot and kills credited to it and the
// stacks it picked up.
void sendRemoteLoot(WorldSession& w, Dimension& d)
{
    if (w.host && d.entities)
        sendCredits(*w.host, *d.entities);
}

constexpr const char* kWeedCarLine = "[WEED] A car tears across the grass. Move.";

// A car across the grass at a body that stood still, from against its right.
void sendWeedCar(Dimension& d, const glm::vec3& at, const glm::vec3& right)
{
    glm::vec3 start, vel;
    weedCarStart(at, right, start, vel);
    Entity& car = d.entities->spawn(EntityType::WeedCar, start);
    car.vel = vel;
    car.alert = 20.0f;
}

void weedCar(WorldSession& w, Dimension& d)
{
    const Player& p = w.player;
    const bool allowed = d.id == DimId::Weed && gmSurvivalRules(p.mode) && p.difficulty != Difficulty::Peaceful;
    if (!w.dynamics.weedCar.step(p.pos, w.stepLength, w.now, allowed) || !d.entities)
        return;
    sendWeedCar(d, p.pos, p.camera.right());
    w.events.say(kWeedCarLine);
}

// The same car for each guest that stands still in the Weed world, at the
// world's difficulty; the guest reads the line.
void weedCarsForGuests(WorldSession& w, Dimension& d, const std::vector<net::PlayerState>& guests)
{
    if (d.id != DimId::Weed || !d.entities || !w.host)
        return;
    for (const net::PlayerState& g : guests) {
        if (!finiteVec(g.pos))
            continue;
        const bool allowed = gmSurvivalRules(gameModeFrom(g.gameMode, GameMode::Adventure)) &&
                             w.player.difficulty != Difficulty::Peaceful && g.health > 0.0f;
        if (!w.dynamics.guestWeedCars[g.id].step(g.pos, w.stepLength, w.now, allowed))
            continue;
        const float yaw = std::isfinite(g.yaw) ? glm::radians(g.yaw) : 0.0f;
        sendWeedCar(d, g.pos, glm::vec3(-std::sin(yaw), 0.0f, std::cos(yaw)));
        w.host->tellChatLine(g.id, kWeedCarLine);
    }
}

} // namespace

bool WeedCarClock::step(const glm::vec3& pos, float dt, double now, bool allowed)
{
    const bool first = !hasLast;
    const float moved = glm::length(glm::vec2(pos.x - lastPos.x, pos.z - lastPos.z));
    lastPos = pos;
    hasLast = true;
    if (!allowed || first) {
        still = 0.0f;
        return false;
    }
    still = moved < 0.08f ? still + dt : 0.0f;
    if (still < kStillLimit || now - lastCar <= kCarGap)
        return false;
    lastCar = now;
    still = 0.0f;
    return true;
}

void weedCarStart(const glm::vec3& player, const glm::vec3& cameraRight, glm::vec3& start, glm::vec3& velocity)
{
    glm::vec3 dir(cameraRight.x, 0.0f, cameraRight.z);
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : glm::vec3(1.0f, 0.0f, 0.0f);
    start = player - dir * 18.0f;
    const glm::vec3 goal = player + dir * 24.0f;
    velocity = glm::normalize(goal - start) * 16.0f;
}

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
    for (const RemoteBody& p : players)
        if (p.dim == static_cast<uint8_t>(DimId::Weed) && glm::length(p.pos - impact) <= kAsteroidReach)
            out.push_back(p.id);
    return out;
}

bool TornadoHurtClock::take(uint8_t id, double now)
{
    if (now < until[id])
        return false;
    until[id] = now + 1.0;
    return true;
}

TornadoNoticeStep tornadoNoticeStep(TornadoNotices& n, const TornadoState* first, const glm::vec3& player,
                                    double now, bool alive)
{
    TornadoNoticeStep out;
    const uint8_t phase = first ? static_cast<uint8_t>(first->phase) : 0;
    const TornadoKind kind = first ? first->kind : TornadoKind::Cone;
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
        if (n.lastPhase == 2 && phase != 2) {
            out.line = "[WEATHER] The tornado has lifted.";
            out.achievement = n.wasClose && alive;
            n.wasClose = false;
        }
        n.lastPhase = phase;
    }
    if (phase != 2)
        return out;
    const float reach = tornadoReach(*first);
    const float dist = glm::length(glm::vec2(player.x - first->pos.x, player.z - first->pos.z));
    if (dist <= reach)
        n.wasClose = true;
    const float limit = std::max(reach * 1.15f, 150.0f);
    const double gap = std::max(1.55 - 0.11 * first->category, 0.72);
    if (dist <= limit && now - n.lastRoar >= gap) {
        n.lastRoar = now;
        out.roar = true;
        out.roarVolume = std::clamp(1.0f - dist / limit, 0.1f, 1.0f);
    }
    return out;
}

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

void stepSeaAround(WorldSession& w, Dimension& d, Player& anchor, Inventory& inventory,
                   const std::vector<net::PlayerState>& guests, bool hostHere)
{
    ScatlingSystem& sea = *d.scatling;
    countCarriedRelics(w, hostHere ? &inventory : nullptr, guests);
    const ScatlingCampaignState& campaign = w.level.scatlingCampaign;
    sea.setCampaign(campaign);
    wakeQueenNear(d, campaign, anchor.pos);
    for (const net::PlayerState& g : guests)
        wakeQueenNear(d, campaign, g.pos);
    sea.remoteRafts.clear();
    for (const auto& [guest, ride] : w.hostPlayers.rides)
        if (ride.dim == static_cast<uint8_t>(d.id))
            sea.remoteRafts.push_back(ride.netId);

    // Without the host's player the anchor is the first guest's stand-in: its
    // hurt is that guest's, and what the sea says goes to the guests alone.
    net::Host* host = w.host.get();
    const auto savedHurt = sea.hurtHook;
    const auto savedEvent = sea.eventHook;
    if (!hostHere && host != nullptr && !guests.empty()) {
        const uint8_t first = guests.front().id;
        sea.hurtHook = [host, first](float damage, const glm::vec3& at) { host->sendHurt(first, damage, at, kNoSourceKind); };
    }
    sea.eventHook = [&](ScatlingSystem::Event e, bool announce, const glm::vec3& at) {
        if (hostHere && savedEvent)
            savedEvent(e, announce, at);
        const char* line = ScatlingSystem::eventLine(e);
        if (announce && line != nullptr && host != nullptr)
            for (const net::PlayerState& g : guests)
                host->tellChatLine(g.id, line);
    };
    sea.tick(w.now, w.stepLength, anchor, inventory);
    if (host != nullptr) {
        for (size_t i = hostHere ? 0 : 1; i < guests.size(); ++i) {
            const net::PlayerState& g = guests[i];
            if (!(g.health > 0.0f))
                continue;
            const uint8_t id = g.id;
            sea.bodyEffects(w.now, g.pos, gameModeFrom(g.gameMode, GameMode::Adventure), w.dynamics.seaBodies[id],
                            [host, id](float damage, const glm::vec3& at) { host->sendHurt(id, damage, at, kNoSourceKind); });
        }
    }
    sea.hurtHook = savedHurt;
    sea.eventHook = savedEvent;
}

void stepGuestOnlyDynamics(WorldSession& w, Dimension& d, Player& standIn, const std::vector<net::PlayerState>& guests)
{
    if (guests.empty())
        return;
    // The stand-in aims them; what hurts a guest reaches it by its own record.
    stepAsteroidsAround(w, d, standIn.pos, nullptr);
    std::vector<TornadoState> tornadoes;
    stepStormsAround(w, d, standIn.pos, nullptr, tornadoes);
    tornadoOnGuests(w, d, guests, tornadoes);
    weedCarsForGuests(w, d, guests);
    raidEndForGuests(w, d, guests);
}

void stepActiveDimension(WorldSession& w, Dimension& d, const WorldStepFacts& facts, RemoteStandIns& standIns,
                         const std::vector<AABB>* portalHoles, std::vector<TornadoState>& tornadoes)
{
    const WorldClock::Step& step = w.clockStep;
    const int32_t n = std::max(step.subSteps, 1);
    const float subDt = step.subSteps > 0 ? step.subStepLength : w.stepLength;
    if (!facts.joined) {
        stepFire(w, d, n);
        stepAsteroids(w, d);
        stepSewer(w, d);
        stepStorms(w, d, tornadoes);
        tornadoOnGuests(w, d, guestsHere(w, d), tornadoes);
        stepEntities(w, d, n, subDt, portalHoles);
        if (facts.portalPairs) {
            DimensionTable t = dimensionTable(w);
            moveEntitiesThroughPortals(t, *facts.portalPairs, w.level.jadeBound, false);
        }
        remoteRidesAndPickups(w, d, guestsHere(w, d), w.stepLength);
        stepExplosives(w, d, n, subDt);
    }
    // The worlds only guests stand in follow the host's own world's step.
    simulateRemoteDimensions(w, standIns, w.stepLength);
    tornadoNotices(w, tornadoes);
    if (!facts.joined) {
        weedCar(w, d);
        weedCarsForGuests(w, d, guestsHere(w, d));
        raidEnd(w, d);
        sendRemoteLoot(w, d);
    }
    // The heist holds the world in NIGHTMARE for good.
    if (w.level.nightmareLocked)
        w.player.difficulty = Difficulty::Nightmare;
}

} // namespace tevak2
