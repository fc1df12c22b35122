// Guests' blows, shots, cage, feed and phone intents: checked against the
// sender's world, held item, reach, rate and numeric sanity, then queued.

#include "net/Host.h"

#include "entity/Dislocator.h"
#include "game/sidemodes/Shotgun.h"
#include "net/HeldShots.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2::net {

namespace {

constexpr uint8_t kUltraMode = 8;
constexpr uint8_t kCreativeMode = 1;
constexpr uint8_t kUltraCoinVariant = 32;
constexpr uint16_t kBerryItem = 581;
constexpr uint16_t kEmptyCageItem = 743;
constexpr uint16_t kCagedAnimalItem = 744;
constexpr uint16_t kAnimalFeedItem = 745;
constexpr uint8_t kPebbleShot = 1;
constexpr double kBlowReach = 6.0;
constexpr float kEyeHeight = 1.62f;
// Shots of one kind may come bunched by the way: as many as two at once, then
// no faster than the held item fires.
constexpr double kShotBurst = 2.0;

// A gun's pellets strike as far as it reaches, and a shot lands them all at
// once: two shots fit in a second at most.
struct GunBlows {
    uint16_t item;
    double reach;
    uint32_t perSecond;
};
constexpr GunBlows kGunBlows[] = {
    {items::Shotgun, kShotgunRange, 2 * kShotgunPellets},
    {items::CervicalDislocator, kDislocatorRange, 2 * kDislocatorGlobs},
};

const GunBlows* gunBlows(uint16_t held)
{
    for (const GunBlows& g : kGunBlows)
        if (g.item == held)
            return &g;
    return nullptr;
}

bool combatFinite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double combatDistance(const glm::vec3& a, const glm::vec3& b)
{
    return glm::distance(glm::dvec3(a), glm::dvec3(b));
}

} // namespace

void Host::handleAttack(Conn& c, ByteReader& r, double now, const PlayerState& local)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    InAttack a;
    a.kind = r.u8();
    a.target = r.u32();
    a.damage = r.f32();
    a.knockback.x = r.f32();
    a.knockback.z = r.f32();
    a.flag = r.u8();
    c.lastHeard = now;
    if (epoch != c.worldEpoch || dim != c.dimension || c.transitionCountdown != 0)
        return;
    // A body the host sees dead strikes nothing (the creatures pass it by).
    if (!(c.state.health > 0.0f)) {
        noteRefusedIntent(c, "blow", "from a body the host sees dead", now);
        return;
    }
    if (now - c.attackWindowStart >= 1.0) {
        c.attackWindowStart = now;
        c.attackCount = 0;
    }
    const bool ultra = c.state.gameMode == kUltraMode;
    // A gun counts only when the pack the host gave holds it; the mob's feet sit
    // a body's size beyond where the guest's ray met it.
    const GunBlows* gun = packHolds(c, c.state.held) ? gunBlows(c.state.held) : nullptr;
    const double reach = ultra ? 104.0 : gun ? gun->reach + 2.0 : kBlowReach;
    bool found = false;
    bool inReach = false;
    uint32_t mob = 0;
    glm::vec3 at(0.0f);
    if (a.kind == 0 || (a.kind == 2 && ultra)) {
        for (const MobState& m : replicatedWorld(c).mobs)
            if (m.id == a.target && (a.kind == 0 || m.aux8 == kUltraCoinVariant)) {
                found = true;
                inReach = combatDistance(c.state.pos, m.pos) <= reach;
                mob = m.id;
                at = m.pos;
            }
    } else if (a.kind == 1) {
        const uint8_t hostDim = local.dimension > 14 ? 0 : local.dimension;
        if (a.target == 0 && hostDim == c.dimension && localBody_) {
            found = true;
            inReach = combatDistance(c.state.pos, local.pos) <= reach;
            at = local.pos;
        }
        for (const auto& [key, other] : conns_)
            if (other.playerId == a.target && other.dimension == c.dimension) {
                found = true;
                inReach = combatDistance(c.state.pos, other.state.pos) <= reach;
                at = other.state.pos;
            }
    }
    // A refused blow is answered by the host's own state of its target, which
    // the guest's next snapshot shows unharmed.
    if (!found) {
        noteRefusedIntent(c, "blow", "at no creature or player the host has there", now);
        return;
    }
    if (!inReach) {
        noteRefusedIntent(c, "blow", "out of its reach", now);
        return;
    }
    // Reach is no blow through a wall: the guest must see what it strikes.
    if (sightCheck && !sightCheck(c.state, c.grantedMode, mob, at, true)) {
        noteRefusedIntent(c, "blow", "out of its sight", now);
        return;
    }
    const uint32_t counted = c.attackCount++;
    if (counted >= (ultra ? 128u : gun ? std::max(gun->perSecond, 10u) : 10u)) {
        noteRefusedIntent(c, "blow", "faster than a hand strikes", now);
        return;
    }
    // The strength is judged by the held item where the world is known.
    if (!std::isfinite(a.damage) || !std::isfinite(a.knockback.x) || !std::isfinite(a.knockback.z)) {
        noteRefusedIntent(c, "blow", "a strength or push that is no number", now);
        return;
    }
    if (a.damage < 0.0f) {
        noteRefusedIntent(c, "blow", "a strength below nothing", now);
        return;
    }
    // A gun's pellets leave the hand's charge as it was.
    a.sinceLastBlow = c.lastBlowAt < 0.0 ? 1.0e9 : now - c.lastBlowAt;
    if (gun == nullptr)
        c.lastBlowAt = now;
    a.clientId = c.playerId;
    a.dimension = dim;
    attacks_.push_back(a);
}

void Host::handleProjectile(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    InProjectile p;
    p.kind = r.u8();
    p.origin = readVec3(r);
    p.velocity = readVec3(r);
    p.damage = r.f32();
    p.flag = r.u8() != 0;
    c.lastHeard = now;
    if (epoch != c.worldEpoch || dim != c.dimension || c.transitionCountdown != 0)
        return;
    if (!(c.state.health > 0.0f)) {
        noteRefusedIntent(c, "shot", "from a body the host sees dead", now);
        return;
    }
    const bool ultra = c.state.gameMode == kUltraMode;
    const bool ultraKind = ultra && (p.kind == 63 || (p.kind >= 32 && p.kind <= 42));
    if (!ultraKind && (p.kind >= kHeldShotKinds || c.state.held != kHeldShots[p.kind].item)) {
        noteRefusedIntent(c, "shot", "one its held item does not fire", now);
        return;
    }
    if (!ultraKind && !packHolds(c, c.state.held)) {
        noteRefusedIntent(c, "shot", "from an item its pack does not hold", now);
        return;
    }
    if (!combatFinite(p.origin) || !combatFinite(p.velocity) || !std::isfinite(p.damage) || p.damage < 0.0f ||
        p.damage > (ultra ? 40.0f : 25.0f))
        return;
    if (glm::length(glm::dvec3(p.velocity)) > 80.0)
        return;
    // Its hand is within a body's reach of its eyes; an Ultra weapon's shot starts up to 16 away.
    const glm::vec3 eye = c.state.pos + glm::vec3(0.0f, kEyeHeight, 0.0f);
    if (combatDistance(p.origin, eye) > (ultraKind ? 16.0 : kBlowReach)) {
        noteRefusedIntent(c, "shot", "starting out of its reach", now);
        return;
    }
    // A shot starts where the guest's hand can reach: not behind a wall from it.
    if (sightCheck && !sightCheck(c.state, c.grantedMode, 0, p.origin, false)) {
        noteRefusedIntent(c, "shot", "starting out of its sight", now);
        return;
    }
    if (!ultraKind && !takeShot(c, p.kind, now)) {
        noteRefusedIntent(c, "shot", "faster than its held item fires", now);
        return;
    }
    // A held item's shot flies as its use launches it: no faster, no harder.
    if (!ultraKind) {
        const HeldShot& shot = kHeldShots[p.kind];
        p.damage = std::min(p.damage, shot.power);
        const double speed = glm::length(glm::dvec3(p.velocity));
        if (speed > shot.speed)
            p.velocity *= static_cast<float>(shot.speed / speed);
    }
    // A thrown pebble leaves the hand, as it does in the guest's game.
    if (p.kind == kPebbleShot && c.grantedMode != kCreativeMode)
        countGiven(c, kHeldShots[kPebbleShot].item, -1);
    p.clientId = c.playerId;
    p.dimension = dim;
    projectiles_.push_back(p);
}

bool Host::packHolds(const Conn& c, uint16_t item)
{
    return c.grantedMode == kCreativeMode || c.givenCounts.count(item) != 0;
}

void Host::cagedGiven(Conn& c, const CagedAnimalData& animal)
{
    // Far more cages than a pack holds: the oldest record goes first.
    constexpr size_t kMostCagedKept = 4096;
    if (!animal.occupied())
        return;
    c.cagedGiven.push_back(animal);
    if (c.cagedGiven.size() > kMostCagedKept)
        c.cagedGiven.erase(c.cagedGiven.begin());
}

void Host::cagedLeft(Conn& c, const CagedAnimalData& animal)
{
    const auto it = std::find(c.cagedGiven.begin(), c.cagedGiven.end(), animal);
    if (it != c.cagedGiven.end())
        c.cagedGiven.erase(it);
}

bool Host::holdsCaged(const Conn& c, const std::vector<CagedAnimalData>& animals)
{
    if (c.grantedMode == kCreativeMode)
        return true;
    std::vector<CagedAnimalData> known = c.cagedGiven;
    size_t unseen = 0;
    for (const CagedAnimalData& a : animals) {
        if (!a.occupied())
            continue;
        const auto it = std::find(known.begin(), known.end(), a);
        if (it != known.end())
            known.erase(it);
        else
            ++unseen;
    }
    if (unseen == 0)
        return true;
    // A cage it counts beyond the animals it saw holds one the host never
    // knew (an earlier session's): whatever the guest says is in it.
    const auto counted = c.givenCounts.find(kCagedAnimalItem);
    const size_t cages = counted != c.givenCounts.end() ? counted->second : 0;
    return cages > c.cagedGiven.size() && unseen <= cages - c.cagedGiven.size();
}

bool Host::holdsCagedAnimals(uint8_t player, const std::vector<CagedAnimalData>& animals) const
{
    const Conn* c = connForPlayer(player);
    return c != nullptr && holdsCaged(*c, animals);
}

void Host::noteCagedGiven(uint8_t player, const CagedAnimalData& animal)
{
    if (Conn* c = connForPlayer(player))
        cagedGiven(*c, animal);
}

void Host::noteCagedLeft(uint8_t player, const CagedAnimalData& animal)
{
    if (Conn* c = connForPlayer(player))
        cagedLeft(*c, animal);
}

bool Host::takeShot(Conn& c, uint8_t kind, double now)
{
    const double interval = kHeldShots[kind].interval;
    double& credit = c.shotCredit[kind];
    double& at = c.shotCreditAt[kind];
    credit = at < 0.0 ? kShotBurst : std::min(kShotBurst, credit + (now - at) / interval);
    at = now;
    if (credit < 1.0)
        return false;
    credit -= 1.0;
    return true;
}

void Host::handleEntityRequest(Conn& c, uint8_t type, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t netId = r.u32();
    c.lastHeard = now;
    if (epoch != c.worldEpoch || dim != c.dimension || c.transitionCountdown != 0)
        return;
    EntityRequest e;
    e.clientId = c.playerId;
    e.dimension = dim;
    e.mobNetId = netId;
    const uint16_t held = c.state.held;
    // Refused here, it is answered as the game refuses it: the guest keeps its
    // cage or its food. What the hand holds comes out of the pack.
    if (type == packet::CageCapture) {
        if (held == kEmptyCageItem && packHolds(c, held)) {
            cageCaptures_.push_back(e);
        } else {
            noteRefusedIntent(c, "capture",
                              held == kEmptyCageItem ? "its pack holds no empty cage" : "its hand holds no empty cage",
                              now);
            sendCageCapture(c.playerId, false, CagedAnimalData{});
        }
    } else if (type == packet::AnimalFeed) {
        const bool food = held == kAnimalFeedItem || held == kBerryItem;
        if (food && packHolds(c, held)) {
            e.item = held;
            animalFeeds_.push_back(e);
        } else {
            noteRefusedIntent(c, "feeding", food ? "its pack holds no such food" : "its hand holds no food an animal takes",
                              now);
            sendAnimalFeedResult(c.playerId, 0);
        }
    } else {
        phoneAnswers_.push_back({c.playerId, dim, netId});
    }
}

void Host::handleCageRelease(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    InCageRelease rel;
    rel.pos = readVec3(r);
    const bool animalRead = readCagedAnimal(r, rel.animal);
    if (animalRead)
        c.lastHeard = now;
    const bool here = epoch == c.worldEpoch && dim == c.dimension && c.transitionCountdown == 0;
    const char* why = !animalRead                                  ? "an animal record that does not read"
                      : !here                                      ? "from a world the host does not see it in"
                      : !combatFinite(rel.pos)                     ? "at no place"
                      : combatDistance(rel.pos, c.state.pos) > 7.0 ? "out of its reach"
                      : c.state.held != kCagedAnimalItem            ? "its hand holds no caged animal"
                      : !packHolds(c, kCagedAnimalItem)             ? "its pack holds no caged animal"
                      : !holdsCaged(c, {rel.animal})                ? "an animal the host never handed it"
                                                                    : nullptr;
    if (why != nullptr) {
        // Answered: the guest's game waits for it before another release, and
        // keeps the animal caged.
        noteRefusedIntent(c, "release", why, now);
        sendCageReleaseResult(c.playerId, false);
        return;
    }
    rel.clientId = c.playerId;
    rel.dimension = dim;
    cageReleases_.push_back(rel);
}

void Host::noteRefusedIntent(Conn& c, const char* what, const char* why, double now)
{
    // One line per interval and reason however often a guest tries.
    Conn::IntentLog& log = c.intentLogs[{what, why}];
    ++log.refused;
    if (now - log.loggedAt < 5.0)
        return;
    logInfo("net: client %u's %s refused: %s (%u refused since the last line)", c.playerId, what, why, log.refused);
    log.refused = 0;
    log.loggedAt = now;
}

std::vector<InAttack> Host::drainAttacks()
{
    return std::exchange(attacks_, {});
}

std::vector<InProjectile> Host::drainProjectiles()
{
    return std::exchange(projectiles_, {});
}

std::vector<InCageCapture> Host::drainCageCaptures()
{
    return std::exchange(cageCaptures_, {});
}

std::vector<InCageRelease> Host::drainCageReleases()
{
    return std::exchange(cageReleases_, {});
}

std::vector<InAnimalFeed> Host::drainAnimalFeeds()
{
    return std::exchange(animalFeeds_, {});
}

std::vector<InPhoneAnswer> Host::drainPhoneAnswers()
{
    return std::exchange(phoneAnswers_, {});
}

} // namespace tevak2::net
