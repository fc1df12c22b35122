// The joined-play rows of the world's difficulty, the dealership's heist lock
// and the test chambers' lift: the host's world decides each, and a guest's
// game shows it; played alone and joined by the table in test_joined_play.cpp.

#include "JoinedPlayRows.h"

#include "game/progression/Achievements.h"
#include "game/sidemodes/Heist.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GuestChambers.h"
#include "server/HeistWorld.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>

#include <memory>
#include <string>

namespace joinedplay {

namespace {

std::string difficultyOf(const Session& s)
{
    std::string out = difficultyName(s.world.player.difficulty);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + (s.world.level.nightmareLocked ? " locked" : " open");
}

// The host's difficulty and heist lock back as they were; a guest's follow.
void unlockEveryone(JoinedPlayRig& rig, int32_t level)
{
    for (Session* each : {&rig.host(), &rig.actor(), &rig.witness()}) {
        dealershipBeside(*each, false);
        each->world.level.nightmareLocked = false;
        each->world.level.difficulty = level;
        each->world.player.difficulty = static_cast<Difficulty>(level);
    }
    rig.passes(20);
}


// The showroom with only its first slot's car left, that car standing where
// the player stands, in the player's world and, joined, in the host's.
void showroomCarBeside(JoinedPlayRig& rig, Session& s)
{
    const glm::vec2 spot = dealershipCarOffset(0);
    const glm::vec3 feet = s.world.player.pos;
    const glm::ivec3 site(static_cast<int>(std::lround(feet.x - spot.x)), static_cast<int>(std::floor(feet.y)),
                          static_cast<int>(std::lround(feet.z - spot.y)));
    for (Session* each : {&s, &rig.host()}) {
        dealershipBeside(*each, true);
        each->world.worldState.dealershipSite = site;
        each->world.level.dealershipCarsTaken = 0x1E;
    }
    rig.host().world.cars.clear();
    JoinedPlayRig::hold(s, ItemStack{});
}

// The first slot's car as the host's world holds it.
const Car* showroomCarOnHost(JoinedPlayRig& rig)
{
    for (const Car& c : rig.host().world.cars)
        if (c.id == 256u)
            return &c;
    return nullptr;
}

// Where the showroom's first car went, in the host's world and the player's game.
std::string showroomCarTaken(JoinedPlayRig& rig, Session& s)
{
    Session& h = rig.host();
    std::string out = showroomCarOnHost(rig) != nullptr ? "the car out" : "no car";
    out += (h.world.level.dealershipCarsTaken & 1u) != 0 ? ", its slot empty" : ", its slot still full";
    out += s.vehicleSeat.drivenCar >= 0 ? ", the player at the wheel" : ", the player on foot";
    out += h.world.level.nightmareLocked ? "; the host's world locked" : "; the host's world open";
    return out;
}

// Out of the car, the showroom and its cars gone again.
void showroomCleared(JoinedPlayRig& rig, Session& s)
{
    if (s.vehicleSeat.drivenCar >= 0) {
        rig.press(s, 69); // E: out of the car
        rig.passesUntil([&] { return s.vehicleSeat.drivenCar < 0; }, 60);
    }
    rig.host().world.cars.clear();
    rig.passes(12);
}

} // namespace

// The host's difficulty is the player's, whatever its own copy had; the
// heist's lock on the host's world holds the player at Nightmare.
Row difficultyOfTheHost()
{
    return Row{"the host's difficulty and its heist lock are the player's", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   Session& h = rig.host();
                   t.before = static_cast<float>(h.world.level.difficulty);
                   h.world.player.difficulty = Difficulty::Hard;
                   h.world.level.difficulty = static_cast<int32_t>(Difficulty::Hard);
                   s.world.player.difficulty = Difficulty::Peaceful;
                   s.world.level.difficulty = 0;
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   rig.passes(30);
                   t.id = static_cast<uint32_t>(s.world.player.difficulty);
                   lockHeistDifficulty(rig.host().world, HeistTarget::Building);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   std::string out = std::string("first ") + difficultyName(static_cast<Difficulty>(t.id)) +
                                     "; then " + difficultyOf(s) + ", the witness " + difficultyOf(rig.witness());
                   unlockEveryone(rig, static_cast<int32_t>(t.before));
                   return out;
               },
               "first HARD; then nightmare locked, the witness nightmare locked",
               nullptr,
               "",
               ""};
}

// A swing at a block of the dealership opens the security notice; taking it
// anyway locks the world at Nightmare. Joined, the host's world is the one
// locked, and every game in it plays locked.
Row dealershipPieceTorn()
{
    return Row{"a piece of the dealership struck and the warning taken locks the world", true,
               [](JoinedPlayRig& rig, Session& s) {
                   dealershipBeside(s, true);
                   if (&s != &rig.host())
                       dealershipBeside(rig.host(), true);
                   JoinedPlayRig::hold(s, ItemStack{});
                   Target t;
                   t.before = static_cast<float>(rig.host().world.level.difficulty);
                   t.cell = cellAhead(s) + glm::ivec3(0, 1, 0);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Stone, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Stone, 0, 0);
                   rig.passesUntil([&] { return blockSeenBy(s, t.cell) == blockSeenBy(h, t.cell); }, 120);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.holdButton(s, 0, true);
                   rig.passesUntil([&] { return s.play.screens.heist.pending; }, 30);
                   rig.holdButton(s, 0, false);
                   rig.passes(2);
                   rig.press(s, 89); // Y: take it anyway
                   rig.passesUntil([&] { return rig.host().world.level.nightmareLocked && s.world.level.nightmareLocked; },
                                   120);
                   rig.passes(10);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   Session& h = rig.host();
                   std::string out = h.world.level.nightmareLocked ? "the host's world locked" : "the host's world open";
                   out += "; the player " + difficultyOf(s) + ", the witness " + difficultyOf(rig.witness());
                   unlockEveryone(rig, static_cast<int32_t>(t.before));
                   return out;
               },
               "the host's world locked; the player nightmare locked, the witness nightmare locked",
               nullptr,
               "",
               heistLockMessage(HeistTarget::Building)};
}

// Asks for the lock the host cannot see a reason for: of a cell with nothing
// there, of a block far off across the grounds, of a stock cabinet that is a
// plain block, of a target this ask does not name. Each is refused and told.
Row heistLocksForged()
{
    return Row{"heist locks asked of nothing, far off or of the wrong target are refused",
               false,
               [](JoinedPlayRig& rig, Session& s) {
                   dealershipBeside(s, true);
                   dealershipBeside(rig.host(), true);
                   Target t;
                   t.before = static_cast<float>(rig.host().world.level.difficulty);
                   t.cell = cellAhead(s) + glm::ivec3(0, 1, 0);
                   Session& h = rig.host();
                   const glm::ivec3 site = h.world.worldState.dealershipSite;
                   const glm::ivec3 far(site.x + kDealershipMinX, t.cell.y, site.z + kDealershipMinZ);
                   for (const glm::ivec3& c : {t.cell, far}) {
                       currentDimension(h.world)->world.setBlockWithState(c.x, c.y, c.z, BlockId::Stone, 0);
                       h.world.edits.recordBlockEdit(h.world.activeDim, c, BlockId::Stone, 0, 0);
                   }
                   t.other = static_cast<uint32_t>(glm::distance(glm::vec3(far), s.world.player.pos));
                   rig.passes(10);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const glm::ivec3 site = rig.host().world.worldState.dealershipSite;
                   const glm::ivec3 far(site.x + kDealershipMinX, t.cell.y, site.z + kDealershipMinZ);
                   const std::pair<HeistTarget, glm::ivec3> asks[] = {
                       {HeistTarget::Building, t.cell + glm::ivec3(0, 1, 0)}, // air
                       {HeistTarget::Building, far},
                       {HeistTarget::Stock, t.cell},
                       {HeistTarget::Car, t.cell},
                   };
                   for (const auto& [target, cell] : asks) {
                       s.frame.client->requestGameplay(net::GameplayActionKind::HeistLock, static_cast<uint8_t>(target),
                                                       0, ItemStack(), glm::vec3(cell), glm::vec3(0.0f), 0.0f);
                       rig.passes(6);
                   }
                   rig.passes(20);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   std::string out = rig.host().world.level.nightmareLocked ? "the host's world locked" : "the host's world open";
                   out += difficultyOf(s) == difficultyOf(rig.host()) ? "; the player as the host" : "; the player otherwise";
                   if (t.other <= kGuestHeistReach + 2.0f)
                       out += "; the far block is not far";
                   unlockEveryone(rig, static_cast<int32_t>(t.before));
                   return out;
               },
               "the host's world open; the player as the host",
               nullptr,
               "",
               "[EVCO] The host kept its world unlocked: nothing of the dealership stood by you."};
}

// A car of the showroom paid for with drug credits: the price leaves the
// player's pack, the car is the player's to drive, the world stays open and
// the player earns the joyride, joined as alone.
Row showroomCarBought()
{
    auto bound = std::make_shared<std::unique_ptr<AchievementBinding>>();
    return Row{"a showroom car paid for with drug credits is the player's and the world stays open", true,
               [bound](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.before = static_cast<float>(rig.host().world.level.difficulty);
                   showroomCarBeside(rig, s);
                   s.world.inventory.add(items::PCP, 64);
                   rig.handOver(s, ItemStack(items::PCP, 64));
                   s.world.level.achievements &= ~(uint64_t{1} << kJoyrideAchievement);
                   *bound = std::make_unique<AchievementBinding>(
                       AchievementWorld{&s.world.level.achievements, &s.world.level.achievementsHigh, {}, {}, {}});
                   rig.passes(4);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.click(s, 1);
                   rig.passesUntil([&] { return s.play.screens.heist.pending; }, 30);
                   rig.press(s, 80); // P: pay the drug credits
                   rig.passesUntil([&] { return showroomCarOnHost(rig) != nullptr && s.vehicleSeat.drivenCar >= 0; }, 120);
                   rig.passes(10);
               },
               [bound](JoinedPlayRig& rig, Session& s, Target& t) {
                   std::string out = showroomCarTaken(rig, s) + "; " +
                                     std::to_string(s.world.inventory.count(items::PCP)) + " pcp left";
                   out += (s.world.level.achievements >> kJoyrideAchievement) & 1u ? ", the joyride earned"
                                                                                   : ", no joyride";
                   bound->reset();
                   showroomCleared(rig, s);
                   unlockEveryone(rig, static_cast<int32_t>(t.before));
                   return out;
               },
               "the car out, its slot empty, the player at the wheel; the host's world open; 0 pcp left, the joyride earned",
               nullptr,
               "",
               "[EVCO] Payment accepted. The car is yours and Nightmare was not activated."};
}

// A car of the showroom driven off unpaid: the world locks at Nightmare, and
// the player who took it reads so, joined as alone.
Row showroomCarStolen()
{
    return Row{"a showroom car driven off unpaid locks the world and the player reads it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.before = static_cast<float>(rig.host().world.level.difficulty);
                   showroomCarBeside(rig, s);
                   rig.passes(4);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.click(s, 1);
                   rig.passesUntil([&] { return s.play.screens.heist.pending; }, 30);
                   rig.press(s, 89); // Y: steal it
                   rig.passesUntil([&] { return rig.host().world.level.nightmareLocked && s.world.level.nightmareLocked; },
                                   120);
                   rig.passes(10);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   std::string out = showroomCarTaken(rig, s) + "; the player " + difficultyOf(s);
                   showroomCleared(rig, s);
                   unlockEveryone(rig, static_cast<int32_t>(t.before));
                   return out;
               },
               "the car out, its slot empty, the player at the wheel; the host's world locked; the player nightmare locked",
               nullptr,
               "",
               heistLockMessage(HeistTarget::Car)};
}

// In the test wing, on the lift of chamber 1: the lift's departure takes the
// player to chamber 2's start. Joined, the host places it there, as its
// command moves a guest, and never sets it back; a lift the witness asks for
// off its lift is refused and moves nothing.
std::string chamberLiftOfAGuest(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    Session& w = rig.witness();
    const crucible::Chamber& one = crucible::chamber(1);
    const glm::vec3 pad = glm::vec3(one.lift) + glm::vec3(0.5f, 1.0f, 0.5f);
    if (!rig.game(h).play->travelTo(DimId::Crucible, one.start, false, 0, true))
        return "the host stayed";
    const auto solidUnder = [&](Session& s, const glm::vec3& feet) {
        const Dimension* d = currentDimension(s.world);
        const glm::ivec3 c(glm::floor(feet - glm::vec3(0.0f, 0.5f, 0.0f)));
        return d != nullptr && s.world.activeDim == DimId::Crucible && d->world.isSolid(c.x, c.y, c.z);
    };
    if (!rig.passesUntil([&] { return solidUnder(h, one.start) && solidUnder(h, pad); }, 600))
        return "the wing never loaded";
    JoinedPlayRig::standAt(h, one.start, one.start + glm::vec3(4.0f, 1.6f, 0.0f));
    const uint8_t actorId = a.frame.client->myId(), witnessId = w.frame.client->myId();
    if (!h.world.host->transitionClient(witnessId, static_cast<uint8_t>(DimId::Crucible), one.start) ||
        !h.world.host->transitionClient(actorId, static_cast<uint8_t>(DimId::Crucible), pad - glm::vec3(0.0f, 0.0f, 2.0f)))
        return "the host could not place the guests";
    if (!rig.passesUntil([&] { return solidUnder(a, pad) && solidUnder(w, one.start); }, 900))
        return "the guests never arrived";
    rig.passes(30);
    testing::internal::CaptureStderr();
    rig.walkTo(a, pad, pad + glm::vec3(4.0f, 1.6f, 0.0f));
    const glm::vec3 next = crucible::chamber(2).start;
    const auto hostSees = [&](uint8_t id) -> std::optional<glm::vec3> {
        for (const net::PlayerState& p : h.world.host->clientStates())
            if (p.id == id && p.dimension == static_cast<uint8_t>(DimId::Crucible))
                return p.pos;
        return std::nullopt;
    };
    const auto atNext = [&] {
        const std::optional<glm::vec3> seen = hostSees(actorId);
        return glm::distance(a.world.player.pos, next) < 1.0f && seen && glm::distance(*seen, next) < 1.0f;
    };
    const bool lifted = rig.passesUntil(atNext, 600);
    // The witness, settled at the chamber's start, asks for the lift it never rode.
    const glm::vec3 witnessAt = w.world.player.pos;
    w.frame.client->requestGameplay(net::GameplayActionKind::ChamberLift, 1, 0, ItemStack(), w.world.player.pos,
                                    glm::vec3(0.0f), 0.0f);
    rig.passes(120); // two seconds on, it still stands there
    const std::string log = testing::internal::GetCapturedStderr();
    std::string out = lifted ? "lifted to chamber 2" : "still in chamber 1";
    if (lifted && !atNext())
        out += ", then moved off its start";
    // Told of the chamber it cleared once the host placed it, as a lift alone tells.
    if (lifted && (a.world.activeWorld.run.clearedChamber != 1 || a.world.activeWorld.run.liftAsked != -1))
        out += ", never told it cleared chamber 1";
    for (const uint8_t id : {actorId, witnessId})
        if (log.find("net: client " + std::to_string(id) + " set back to") != std::string::npos)
            out += ", client " + std::to_string(id) + " set back";
    const std::optional<glm::vec3> witnessSeen = hostSees(witnessId);
    const bool stays = glm::distance(w.world.player.pos, witnessAt) < 1.0f && witnessSeen &&
                       glm::distance(*witnessSeen, witnessAt) < 1.0f;
    out += stays ? "; the witness stays" : "; the witness moved";
    if (log.find("net: client " + std::to_string(witnessId) + "'s chamber move refused") == std::string::npos)
        out += ", its ask not refused";
    return out;
}

// In chamber 2, put by the host onto the chamber's roof, out of its bounds:
// the player's game asks to go back to its last safe spot, and the host puts
// it there, never setting it back.
std::string chamberReturnOfAGuest(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    const crucible::Chamber& two = crucible::chamber(2);
    const glm::vec3 safe = a.world.activeWorld.lastSafeSpot;
    if (a.world.activeDim != DimId::Crucible || crucible::chamberAt(safe) != 2 || !a.world.activeWorld.containmentArmed)
        return "not standing safe in chamber 2";
    const glm::vec3 roof(safe.x, static_cast<float>(two.hi.y + 1), safe.z);
    if (glm::distance(roof, safe) > kGuestReturnReach)
        return "the roof is out of reach";
    const uint8_t id = a.frame.client->myId();
    testing::internal::CaptureStderr();
    // The witness, standing in chamber 1, asks to be put into its side wall
    // and into the next chamber: neither is a spot it left.
    Session& w = rig.witness();
    const glm::vec3 witnessAt = w.world.player.pos;
    for (const glm::vec3& to : {witnessAt - glm::vec3(0.0f, 0.0f, 6.0f), safe}) {
        w.frame.client->requestGameplay(net::GameplayActionKind::ChamberReturn, 0, 0, ItemStack(), to, glm::vec3(0.0f),
                                        0.0f);
        rig.passes(5);
    }
    if (!h.world.host->transitionClient(id, static_cast<uint8_t>(DimId::Crucible), roof))
        return "the host could not place the player";
    const bool wentUp = rig.passesUntil([&] { return glm::distance(a.world.player.pos, roof) < 1.5f; }, 120);
    const auto back = [&] {
        for (const net::PlayerState& p : h.world.host->clientStates())
            if (p.id == id)
                return glm::distance(a.world.player.pos, safe) < 0.5f && glm::distance(p.pos, safe) < 0.5f;
        return false;
    };
    const bool returned = rig.passesUntil(back, 600);
    rig.passes(120);
    const std::string log = testing::internal::GetCapturedStderr();
    std::string out = !wentUp ? "never on the roof" : returned ? "back at its safe spot" : "left on the roof";
    if (returned && !back())
        out += ", then moved off it";
    if (log.find("net: client " + std::to_string(id) + " set back to") != std::string::npos)
        out += ", set back";
    const std::string refused = "net: client " + std::to_string(w.frame.client->myId()) + "'s chamber move refused";
    size_t refusals = 0;
    for (size_t at = log.find(refused); at != std::string::npos; at = log.find(refused, at + 1))
        ++refusals;
    out += "; the witness refused " + std::to_string(refusals) + " times";
    if (glm::distance(w.world.player.pos, witnessAt) > 0.5f)
        out += ", moved";
    return out;
}

// Near chamber 2's departure lift, far from its start: the guest dies, answers
// the death screen, and wakes at the chamber's start where the host puts it,
// whole only there, never set back.
std::string cubeOnAButtonBesideAGuest(JoinedPlayRig& rig)
{
    constexpr uint32_t kCubeOnButton = 1u << 28;
    Session& h = rig.host();
    Session& a = rig.actor();
    const crucible::Chamber& two = crucible::chamber(2);
    if (two.buttons.empty())
        return "no button in chamber 2";
    a.world.level.journalSignals &= ~kCubeOnButton;
    a.world.worldState.journal.signals &= ~kCubeOnButton;
    const auto noted = [&] { return (a.world.level.journalSignals & kCubeOnButton) != 0; };
    rig.passes(10);
    if (noted())
        return "noted before any cube";
    Dimension* wing = h.world.dimensions[static_cast<size_t>(DimId::Crucible)].get();
    if (wing == nullptr || !wing->entities)
        return "no wing on the host";
    const glm::ivec3 b = two.buttons[0].pos;
    Entity& cube = wing->entities->spawn(EntityType::CrucibleCube, glm::vec3(b.x + 0.5f, static_cast<float>(b.y), b.z + 0.5f));
    cube.size = glm::vec3(0.9f);
    return rig.passesUntil(noted, 300) ? "noted in the guest's journal" : "not in the guest's journal";
}

std::string chamberRespawnOfAGuest(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    const crucible::Chamber& two = crucible::chamber(2);
    const glm::vec3 diedAt = glm::vec3(two.lift) + glm::vec3(-2.5f, 1.0f, 0.5f);
    const uint8_t id = a.frame.client->myId();
    if (crucible::chamberAt(diedAt) != 2 || glm::distance(diedAt, two.start) < 20.0f)
        return "no spot far from the start in chamber 2";
    if (!h.world.host->transitionClient(id, static_cast<uint8_t>(DimId::Crucible), diedAt))
        return "the host could not place the player";
    if (!rig.passesUntil([&] { return glm::distance(a.world.player.pos, diedAt) < 1.0f; }, 120))
        return "never by the lift";
    rig.passes(10);
    testing::internal::CaptureStderr();
    a.world.player.health = 0.0f;
    rig.passesUntil([&] { return a.frame.gameState == GameState::Dead; }, 60);
    rig.passes(120);
    ScreenRefs screens = screenRefs(a);
    deathAnswer(screens, MenuAction::Resume);
    bool wholeElsewhere = false;
    const auto atStart = [&] {
        const bool there = glm::distance(a.world.player.pos, two.start) < 0.5f;
        wholeElsewhere = wholeElsewhere || (!there && a.world.player.health > 0.0f);
        for (const net::PlayerState& p : h.world.host->clientStates())
            if (p.id == id)
                return there && glm::distance(p.pos, two.start) < 0.5f && a.world.player.health > 0.0f;
        return false;
    };
    const bool restarted = rig.passesUntil(atStart, 600);
    rig.passes(60);
    const std::string log = testing::internal::GetCapturedStderr();
    std::string out = restarted ? "at the chamber's start" : "not at the chamber's start";
    if (restarted && !atStart())
        out += ", then moved off it";
    if (wholeElsewhere)
        out += ", whole before the host put it there";
    if (log.find("net: client " + std::to_string(id) + " set back to") != std::string::npos)
        out += ", set back";
    return out;
}

} // namespace joinedplay
