// A joined player plays the same game: every row is one action a player takes,
// played through the game's own passes (keys and buttons into the input phase,
// the controller's hooks, the held-item actions, the inventory screen's drop)
// by the host's own player alone and by a joined player, with a second guest
// watching. Both must leave the host's world alike, the witness must see the
// same, and the player must read the same line. The rows that are about what a
// guest sees have no alone half: the host's world is what the guests must see.

#include "JoinedPlayRows.h"

#include "ui/CatCreatorScreen.h"

#include "game/explosives/TntSystem.h"
#include "game/progression/ArkProgression.h"
#include "server/DimensionWiring.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"
#include "game/portalguns/JorvSample.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

// Named apart: the tests build in batches whose file-local names must not meet.
namespace joinedplay {

const char* nameOf(JoinedPlayRig& rig, const Session& s)
{
    return &s == &rig.host() ? "alone" : "joined";
}

bool gone(JoinedPlayRig& rig, uint32_t id)
{
    const Entity* e = rig.hostEntity(id);
    return e == nullptr || !e->alive;
}

// Where the player's own game shows the entity (the host's world for the host).
std::optional<Entity> seenBy(JoinedPlayRig& rig, Session& s, uint32_t id)
{
    if (&s == &rig.host()) {
        const Entity* e = rig.hostEntity(id);
        return e != nullptr && e->alive ? std::optional<Entity>(*e) : std::nullopt;
    }
    const int i = JoinedPlayRig::mirrorIndex(s, id);
    return i >= 0 ? std::optional<Entity>(s.frame.client->entities[static_cast<size_t>(i)]) : std::nullopt;
}

glm::vec3 centreOf(const Entity& e)
{
    return e.pos + glm::vec3(0.0f, 0.5f * e.size.y, 0.0f);
}

// The player walks up to the entity as its game shows it and looks at it.
bool faceUp(JoinedPlayRig& rig, Session& s, uint32_t id, float distance, float groundY)
{
    const std::optional<Entity> e = seenBy(rig, s, id);
    if (!e)
        return false;
    glm::vec3 back = s.world.player.pos - e->pos;
    back.y = 0.0f;
    back = glm::length(back) > 0.1f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 feet = e->pos + back * distance;
    feet.y = groundY;
    rig.walkTo(s, feet, centreOf(*e));
    rig.passes(4); // the host hears where the player went
    const std::optional<Entity> now = seenBy(rig, s, id);
    if (!now)
        return false;
    JoinedPlayRig::standAt(s, s.world.player.pos, centreOf(*now));
    return true;
}

// Swings with what is in hand until the entity is gone; the swings it took.
int swingUntilGone(JoinedPlayRig& rig, Session& s, uint32_t id, int most)
{
    const float ground = s.world.player.pos.y;
    int swings = 0;
    for (; swings < most && !gone(rig, id); ++swings) {
        rig.heal();
        if (!faceUp(rig, s, id, 1.8f, ground))
            break;
        rig.click(s, 0);
        rig.passes(40); // the blow lands and the weapon recharges
    }
    rig.passes(6);
    return swings;
}

std::string killedOrNot(JoinedPlayRig& rig, Session&, Target& t)
{
    return gone(rig, t.id) ? "killed" : "alive";
}

std::string hurtOrNot(JoinedPlayRig& rig, Session&, Target& t)
{
    const Entity* e = rig.hostEntity(t.id);
    if (e == nullptr || !e->alive)
        return "killed";
    return e->health < t.before ? "hurt" : "unhurt";
}

std::string witnessSeesIt(JoinedPlayRig& rig, Target& t)
{
    rig.passes(12);
    return JoinedPlayRig::mirrorIndex(rig.witness(), t.id) >= 0 ? "there" : "gone";
}

Target mobInFront(JoinedPlayRig& rig, Session& s, EntityType type, float ahead)
{
    Target t;
    t.id = rig.spawnOnHost(type, s.world.player.pos + glm::vec3(0.0f, 0.0f, -ahead));
    t.before = rig.hostEntity(t.id)->health;
    rig.passes(20); // both guests have it in their snapshots
    return t;
}

Row swordKills(const char* what, EntityType type)
{
    return Row{what,
               true,
               [type](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, type); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::DiamondSword, 1));
                   swingUntilGone(rig, s, t.id, 30);
               },
               killedOrNot,
               "killed",
               witnessSeesIt,
               "gone",
               ""};
}

// The watched creature falls to the player's sword: the world's journal hears
// of it, whoever struck the blow, and so does the journal of the one who did.
Row watchedCreatureFalls()
{
    constexpr uint32_t kWatchedCreatureFell = 0x100000u;
    return Row{"a sword kills the Vezava: the journal of the world hears of it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.host().world.level.journalSignals &= ~kWatchedCreatureFell;
                   s.world.level.journalSignals &= ~kWatchedCreatureFell;
                   s.world.worldState.journal.signals &= ~kWatchedCreatureFell;
                   return mobInFront(rig, s, EntityType::Vezava);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::DiamondSword, 1));
                   swingUntilGone(rig, s, t.id, 30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const bool heard = (rig.host().world.level.journalSignals & kWatchedCreatureFell) != 0;
                   const bool own = (s.world.level.journalSignals & kWatchedCreatureFell) != 0;
                   return killedOrNot(rig, s, t) + (heard ? ", in the journal" : ", not in the journal") +
                          (own ? ", in the striker's" : ", not in the striker's");
               },
               "killed, in the journal, in the striker's", nullptr, "", ""};
}

// One press of the use button at the entity from a few blocks away, then the shot's flight.
void shootAt(JoinedPlayRig& rig, Session& s, uint32_t id, ItemId weapon, float distance)
{
    JoinedPlayRig::hold(s, ItemStack(weapon, 16));
    rig.handOver(s, ItemStack(weapon, 16));
    rig.heal();
    // It stands still to be shot at: a hostile one would come for the shooter.
    if (Entity* e = rig.hostEntity(id)) {
        e->stunTime = 3.0f;
        e->wishDir = e->vel = glm::vec3(0.0f);
    }
    if (!faceUp(rig, s, id, distance, s.world.player.pos.y))
        return;
    rig.click(s, 1);
    rig.passes(60);
}

Row shotHurts(const char* what, ItemId weapon, EntityType type)
{
    return Row{what,
               true,
               [type](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, type, 5.0f); },
               [weapon](JoinedPlayRig& rig, Session& s, Target& t) { shootAt(rig, s, t.id, weapon, 5.0f); },
               hurtOrNot,
               "hurt",
               nullptr,
               "",
               ""};
}

// The Ultra arsenal's shots go through the controller's fire hook, as the
// moveset fires them.
void ultraFire(Session& s, UltraFireKind kind, float damage, bool frozen, glm::vec3 at)
{
    UltraFireEvent e;
    e.kind = kind;
    e.damage = damage;
    e.count = 1;
    e.frozen = frozen;
    const glm::vec3 eye = s.world.player.eyePos();
    s.controller->ultraFire(e, eye, glm::normalize(at - eye));
}

Target coinAndCow(JoinedPlayRig& rig, Session& s)
{
    rig.grantMode(s, GameMode::Ultra);
    Target t;
    t.other = rig.spawnOnHost(EntityType::Cow, s.world.player.pos + glm::vec3(3.0f, 0.0f, -7.0f));
    t.before = rig.hostEntity(t.other)->health;
    rig.passes(20);
    // A coin tossed up in front of the player, on its way up when the shot comes.
    const glm::vec3 coinAt = s.world.player.eyePos() + glm::vec3(0.0f, 0.0f, -3.0f);
    rig.hostEntities().spawnUltraProjectile(32, coinAt, glm::vec3(0.0f, 6.0f, 0.0f), 0.0f, 0);
    rig.hostEntities().flushPending();
    t.id = rig.hostEntities().entities().back().netId;
    rig.passes(12); // both guests draw it
    return t;
}

void revolverThroughCoin(JoinedPlayRig& rig, Session& s, Target& t)
{
    rig.hostEntity(t.other)->wishDir = glm::vec3(0.0f);
    const std::optional<Entity> coin = seenBy(rig, s, t.id);
    if (coin)
        ultraFire(s, UltraFireKind::Revolver, 5.0f, false, centreOf(*coin));
    rig.passes(10);
}

std::string coinAndCowOnHost(JoinedPlayRig& rig, Session&, Target& t)
{
    const Entity* cow = rig.hostEntity(t.other);
    return std::string(gone(rig, t.id) ? "coin used" : "coin left") +
           (cow != nullptr && cow->health < t.before ? ", cow hurt" : ", cow unhurt");
}

Target rocketAloft(JoinedPlayRig& rig, Session& s)
{
    rig.grantMode(s, GameMode::Ultra);
    rig.hostEntities().spawnUltraProjectile(39, s.world.player.pos + glm::vec3(0.0f, 14.0f, -6.0f),
                                            glm::vec3(1.5f, 0.0f, 0.0f), 1.0f, 0);
    rig.hostEntities().flushPending();
    Target t;
    t.id = rig.hostEntities().entities().back().netId;
    rig.passes(10);
    return t;
}

std::string rocketState(JoinedPlayRig& rig, Session&, Target& t)
{
    const Entity* rocket = rig.hostEntity(t.id);
    if (rocket == nullptr || !rocket->alive)
        return "gone";
    return glm::length(rocket->vel) < 1e-3f ? "frozen" : "flying";
}

// The player opens its inventory screen, picks the stack in the slot up with
// the pointer and lets it go outside the panes, then closes the screen again;
// the line the screen showed before it closed.
std::string throwFromScreen(JoinedPlayRig& rig, Session& s, int slot)
{
    const int key = s.settings.key(Bind::OpenInventory);
    rig.press(s, key);
    rig.passes(3);
    const ItemStack* stack = &s.world.inventory.slot(slot);
    const std::optional<glm::vec2> at =
        JoinedPlayRig::slotOnScreen(s, [stack](const InventoryScreen::SlotView& v) { return v.st == stack; });
    if (!at) {
        ADD_FAILURE() << "the inventory screen shows no slot " << slot;
        return "";
    }
    rig.pointAt(s, *at);
    rig.passes(2);
    rig.click(s, 0); // the stack goes to the pointer
    rig.passes(3);
    rig.pointAt(s, {8.0f, 8.0f}); // past the panes' corner
    rig.passes(2);
    rig.click(s, 0);
    rig.passes(3);
    const std::string shown = s.inventoryScreen->noticeAt(static_cast<float>(s.world.now));
    rig.press(s, key);
    rig.passes(2);
    return shown;
}

std::string dropsNear(JoinedPlayRig& rig, Session& s, ItemId item)
{
    int dropped = 0;
    for (const Entity& e : rig.hostEntities().entities())
        if (e.alive && e.type == EntityType::DroppedItem && e.itemId == item &&
            glm::distance(e.pos, s.world.player.pos) < 12.0f)
            dropped += e.itemCount;
    std::ostringstream out;
    out << (dropped > 0 ? "a drop of " + std::to_string(dropped) : std::string("no drop")) << "; "
        << s.world.inventory.count(item) << " kept";
    return out.str();
}

// The stack is thrown from the hand's slot, or from another slot while the
// hand holds a sword.
Row throwRow(const char* what, bool alone, ItemStack thrown, bool inHand, std::string expect, std::string seen,
             std::string line)
{
    auto shown = std::make_shared<std::string>();
    return Row{what,
               alone,
               [thrown, inHand, alone](JoinedPlayRig& rig, Session& s) {
                   s.world.inventory.clearAll();
                   // What lands as alone is what the player came by: a guest's pack holds it.
                   if (alone)
                       rig.handOver(s, thrown);
                   if (inHand) {
                       JoinedPlayRig::hold(s, thrown);
                   } else {
                       JoinedPlayRig::hold(s, ItemStack(items::DiamondSword, 1));
                       s.world.inventory.add(thrown.id, thrown.count);
                   }
                   rig.passes(4); // the host knows what is in hand
                   return Target{};
               },
               [thrown, inHand, shown](JoinedPlayRig& rig, Session& s, Target&) {
                   int slot = s.world.inventory.selectedHotbar();
                   if (!inHand)
                       for (int i = 0; i < 41; ++i)
                           if (s.world.inventory.slot(i).id == thrown.id)
                               slot = i;
                   *shown = throwFromScreen(rig, s, slot);
                   rig.passes(40);
               },
               // A refusal is told on the screen too, where the chat is hidden.
               [thrown, shown](JoinedPlayRig& rig, Session& s, Target&) {
                   return dropsNear(rig, s, thrown.id) + (shown->empty() ? "" : "; the screen said " + *shown);
               },
               std::move(expect),
               [thrown](JoinedPlayRig& rig, Target&) {
                   for (const Entity& e : rig.witness().frame.client->entities)
                       if (e.type == EntityType::DroppedItem && e.itemId == thrown.id)
                           return std::string("seen");
                   return std::string("none");
               },
               std::move(seen),
               std::move(line)};
}

// A use of the held item on the entity, from close by.
void useOn(JoinedPlayRig& rig, Session& s, uint32_t id, const ItemStack& held)
{
    JoinedPlayRig::hold(s, held);
    rig.handOver(s, held);
    rig.passes(4);
    if (faceUp(rig, s, id, 1.6f, s.world.player.pos.y))
        rig.click(s, 1);
    rig.passes(30);
}

Row animalRow(const char* what, ItemStack held, std::function<std::string(JoinedPlayRig&, Session&, Target&)> onHost,
              std::string expect, std::string seen, std::string line)
{
    return Row{what,
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::Cow);
                   rig.hostEntity(t.id)->age = 0.0f; // grown, and ready to breed
                   rig.hostEntity(t.id)->breedCooldown = 0.0f;
                   return t;
               },
               [held](JoinedPlayRig& rig, Session& s, Target& t) { useOn(rig, s, t.id, held); },
               std::move(onHost),
               std::move(expect),
               witnessSeesIt,
               std::move(seen),
               std::move(line)};
}

// The lines of the caller a picked-up retro phone speaks (not its asking or dead-line notes).
size_t callerLines(const Session& s)
{
    const std::vector<std::string>& lines = s.chat.transcript();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("[RETRO PHONE] ", 0) == 0 && l != "[RETRO PHONE] Answering through the host..." &&
               l != "[RETRO PHONE] The line is dead.";
    }));
}

// Picked up, the phone gives its gift and its caller speaks to whoever answered.
Row phoneAnswered()
{
    return Row{"a ringing retro phone picked up gives its gift and the caller speaks to its player",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::RetroPhone, 2.0f);
                   t.other = static_cast<uint32_t>(callerLines(rig.host()));
                   t.before = static_cast<float>(callerLines(s));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) { useOn(rig, s, t.id, ItemStack{}); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const Entity* phone = rig.hostEntity(t.id);
                   const bool hostHeard = &s != &rig.host() && callerLines(rig.host()) != t.other;
                   return std::string(phone != nullptr && phone->variant == 1 ? "answered" : "ringing") + "; " +
                          std::to_string(callerLines(s) - static_cast<size_t>(t.before)) + " caller line" +
                          (hostHeard ? "; the host's player heard it too" : "");
               },
               "answered; 1 caller line",
               nullptr,
               "",
               ""};
}

std::string cowCaged(JoinedPlayRig& rig, Session& s, Target& t)
{
    return std::string(gone(rig, t.id) ? "caged" : "free") + "; " +
           std::to_string(s.world.inventory.count(items::AnimalCage)) + " full cage, " +
           std::to_string(s.world.inventory.count(items::EmptyAnimalCage)) + " empty";
}

std::string cowFed(JoinedPlayRig& rig, Session& s, Target& t)
{
    const Entity* cow = rig.hostEntity(t.id);
    return std::string(cow != nullptr && cow->inLove > 0.0f ? "in love" : "not fed") + "; " +
           std::to_string(s.world.inventory.count(items::AnimalFeed)) + " feed left";
}

// The Sol moveset's punch and the Ultra slam strike through the attack hook.
Row solPunch()
{
    return Row{"a Sol punch hurts a zombie", true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.grantMode(s, GameMode::Sol);
                   return mobInFront(rig, s, EntityType::Zombie);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   constexpr int kForward = 87; // W: the moveset faces where it walks
                   for (int i = 0; i < 3 && !gone(rig, t.id) && rig.hostEntity(t.id)->health >= t.before; ++i) {
                       if (!faceUp(rig, s, t.id, 2.2f, s.world.player.pos.y))
                           break;
                       rig.holdKey(s, kForward, true);
                       rig.passes(6);
                       rig.holdKey(s, kForward, false);
                       rig.click(s, 0);
                       rig.passes(30);
                   }
               },
               hurtOrNot, "hurt", nullptr, "", ""};
}

// A creature of the host's world where its player stands.
Entity* hostEntityHere(JoinedPlayRig& rig, uint32_t id)
{
    return currentDimension(rig.host().world)->entities->entityByNetId(id);
}

// A kill is the killer's: the Sol guest who punched the zombie down counts it
// towards its next life, and the host's Sol player counts nothing it did not
// kill. (The host's own Sol kills are the selftest's; one more overworld kill
// here would make the neighbour's hunters wary for the rows after.)
Row solKillCounted()
{
    return Row{"a Sol punch's kill counts towards the puncher's next life", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Session& h = rig.host();
                   Target t;
                   t.cell.x = static_cast<int>(h.world.player.mode);
                   t.cell.y = static_cast<int>(s.world.player.mode);
                   rig.grantMode(h, GameMode::Sol);
                   rig.grantMode(s, GameMode::Sol);
                   EntityManager& here = *currentDimension(h.world)->entities;
                   Entity& zombie = here.spawn(EntityType::Zombie, s.world.player.pos + glm::vec3(0.0f, 0.0f, -2.5f));
                   zombie.health = 1.0f;
                   zombie.stunTime = 5.0f; // it waits for the punch
                   t.id = zombie.netId;
                   here.flushPending();
                   rig.passes(20);
                   t.before = static_cast<float>(s.world.player.solKills);
                   t.other = static_cast<uint32_t>(h.world.player.solKills);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   constexpr int kForward = 87;
                   for (int i = 0; i < 3 && hostEntityHere(rig, t.id) && hostEntityHere(rig, t.id)->alive; ++i) {
                       if (!faceUp(rig, s, t.id, 2.2f, s.world.player.pos.y))
                           break;
                       rig.holdKey(s, kForward, true);
                       rig.passes(6);
                       rig.holdKey(s, kForward, false);
                       rig.click(s, 0);
                       rig.passes(30);
                   }
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   Session& h = rig.host();
                   const int mine = s.world.player.solKills - static_cast<int>(t.before);
                   const int hosts = h.world.player.solKills - static_cast<int>(t.other);
                   rig.grantMode(h, static_cast<GameMode>(t.cell.x));
                   rig.grantMode(s, static_cast<GameMode>(t.cell.y));
                   const Entity* e = hostEntityHere(rig, t.id);
                   std::ostringstream out;
                   out << (e == nullptr || !e->alive ? "killed" : "alive") << "; " << mine << " counted";
                   if (hosts != 0)
                       out << ", " << hosts << " by the host";
                   return out.str();
               },
               "killed; 1 counted", nullptr, "", ""};
}

std::string blockAt(Session& s, const glm::ivec3& c);

// The Sol grab: the right button held hoists the creature in front over the
// head, and letting go throws it forward. Where the host has it while it is
// held, measured from the player's feet, and how far off it came down.
Target solCow(JoinedPlayRig& rig, Session& s)
{
    rig.grantMode(s, GameMode::Sol);
    Target t = mobInFront(rig, s, EntityType::Cow, 2.2f);
    return t;
}

void solHoistAndThrow(JoinedPlayRig& rig, Session& s, Target& t)
{
    const float ground = s.world.player.pos.y;
    if (!faceUp(rig, s, t.id, 2.0f, ground))
        return;
    if (Entity* cow = rig.hostEntity(t.id))
        cow->wishDir = glm::vec3(0.0f);
    rig.holdButton(s, 1, true);
    rig.passes(40);
    if (const Entity* cow = rig.hostEntity(t.id))
        t.before = cow->pos.y - s.world.player.pos.y;
    // Up again, to throw it over the flat ground.
    JoinedPlayRig::standAt(s, s.world.player.pos, s.world.player.eyePos() + glm::vec3(0.0f, 0.6f, -4.0f));
    rig.passes(4);
    rig.holdButton(s, 1, false);
    rig.passes(50);
}

std::string hoistedAndThrown(JoinedPlayRig& rig, Session& s, Target& t)
{
    const Entity* cow = rig.hostEntity(t.id);
    if (cow == nullptr || !cow->alive)
        return "no cow";
    std::ostringstream out;
    out << (t.before > 1.5f ? "held overhead" : "not held") << ", ";
    glm::vec2 off(cow->pos.x - s.world.player.pos.x, cow->pos.z - s.world.player.pos.z);
    out << (glm::length(off) > 5.0f ? "thrown" : "not thrown") << (cow->heldByPlayer ? ", still held" : "");
    return out.str();
}

Row solGrabThrow()
{
    return Row{"a Sol grab hoists a cow overhead and throws it", true, solCow, solHoistAndThrow, hoistedAndThrown,
               "held overhead, thrown", nullptr, "", ""};
}

// An empty hand in a Sol mode rips the block ahead out of the ground and
// throws it: the hole is in the host's world, the block lands far off.
Target solBlock(JoinedPlayRig& rig, Session& s)
{
    rig.grantMode(s, GameMode::Sol);
    Target t;
    t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, -1, -2);
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    d.world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Dirt, 0);
    h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Dirt, 0, 0);
    rig.passesUntil([&] { return blockAt(s, t.cell) == "dirt"; }, 120);
    return t;
}

void solLiftAndThrow(JoinedPlayRig& rig, Session& s, Target& t)
{
    JoinedPlayRig::hold(s, ItemStack{});
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
    rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
    rig.holdButton(s, 1, true);
    rig.passes(20);
    // Up again, to throw it over the flat ground.
    JoinedPlayRig::standAt(s, s.world.player.pos, s.world.player.eyePos() + glm::vec3(0.0f, 0.6f, -4.0f));
    rig.passes(4);
    rig.holdButton(s, 1, false);
    rig.passes(90);
}

std::string liftedAndLanded(JoinedPlayRig& rig, Session& s, Target& t)
{
    std::ostringstream out;
    out << (blockAt(rig.host(), t.cell) == "air" ? "lifted" : "not lifted");
    float farthest = 0.0f;
    for (const Entity& e : rig.hostEntities().entities())
        if (e.alive && e.type == EntityType::DroppedItem && e.itemId == itemOfBlock(BlockId::Dirt))
            farthest = std::max(farthest, glm::distance(glm::vec2(e.pos.x, e.pos.z),
                                                        glm::vec2(s.world.player.pos.x, s.world.player.pos.z)));
    out << (farthest > 6.0f ? ", landed far off" : farthest > 0.0f ? ", dropped nearby" : ", nowhere");
    const int carried = s.world.inventory.count(itemOfBlock(BlockId::Dirt));
    if (carried > 0)
        out << ", " << carried << " in the pockets";
    return out.str();
}

Row solLiftThrow()
{
    return Row{"an empty Sol hand rips a block out of the ground and throws it", true, solBlock, solLiftAndThrow,
               liftedAndLanded, "lifted, landed far off",
               [](JoinedPlayRig& rig, Target& t) { return blockAt(rig.witness(), t.cell); }, "air", ""};
}

Row ultraSlam()
{
    return Row{"an Ultra slam strikes the creatures around the player", true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.grantMode(s, GameMode::Ultra);
                   return mobInFront(rig, s, EntityType::Cow, 2.0f);
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   s.controller->ultraHit(UltraAction::Slam, s.world.player.pos, 0.0f, 6.0f, 3.2f);
                   rig.passes(10);
               },
               hurtOrNot, "hurt", nullptr, "", ""};
}

// Placing and breaking, on the flat ground two cells ahead.
glm::ivec3 cellAhead(const Session& s)
{
    return glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, 0, -2);
}

std::string blockAt(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return "no world";
    const BlockId b = d->world.getBlock(c.x, c.y, c.z);
    return b == BlockId::Air ? "air" : b == BlockId::Dirt ? "dirt" : "another block";
}

// A cow caged the way a player cages one, then let out onto the ground ahead.
Row cageRelease()
{
    return Row{"a full cage used on the ground lets its cow out there", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::Cow);
                   useOn(rig, s, t.id, ItemStack(items::EmptyAnimalCage, 1));
                   t.cell = cellAhead(s);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.02f, 0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   int cows = 0;
                   for (const Entity& e : rig.hostEntities().entities())
                       if (e.alive && e.type == EntityType::Cow && glm::distance(e.pos, glm::vec3(t.cell)) < 2.0f) {
                           t.id = e.netId;
                           ++cows;
                       }
                   return std::to_string(cows) + " cow out; " + std::to_string(s.world.inventory.count(items::AnimalCage)) +
                          " full cage, " + std::to_string(s.world.inventory.count(items::EmptyAnimalCage)) + " empty";
               },
               "1 cow out; 0 full cage, 1 empty",
               witnessSeesIt,
               "there",
               ""};
}

Row placeDirt()
{
    return Row{"a dirt block placed on the ground stands there", true,
               [](JoinedPlayRig&, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(static_cast<ItemId>(BlockId::Dirt), 8));
                   rig.handOver(s, ItemStack(static_cast<ItemId>(BlockId::Dirt), 8));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.02f, 0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session&, Target& t) { return blockAt(rig.host(), t.cell); },
               "dirt",
               [](JoinedPlayRig& rig, Target& t) { return blockAt(rig.witness(), t.cell); },
               "dirt",
               ""};
}

Row stickLightsTorch()
{
    // Joined only: the pack is the host's count of a guest's.
    return Row{"a stick held to a torch lights it and is spent", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Torch, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Torch, 0, 0);
                   rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "torch"; }, 60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::Stick, 2));
                   rig.handOver(s, ItemStack(items::Stick, 2));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.3f, 0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   return blockSeenBy(rig.host(), t.cell) + ", " + std::to_string(s.world.inventory.count(items::Stick)) +
                          " stick in hand, " + std::to_string(rig.host().world.host->givenCount(playerIdOf(s), items::Stick)) +
                          " in the pack";
               },
               "lit torch, 1 stick in hand, 1 in the pack",
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               "lit torch",
               ""};
}

// "air", or the name the rows give the block there.
std::string airOrBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr && d->world.getBlock(c.x, c.y, c.z) == BlockId::Air ? "air" : blockSeenBy(s, c);
}

Row soapWashesGel()
{
    // Joined only: the pack is the host's count of a guest's.
    return Row{"soap on gel washes it away and is spent", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   for (const glm::ivec3& c : {t.cell, t.cell + glm::ivec3(1, 0, 0)}) {
                       currentDimension(h.world)->world.setBlockWithState(c.x, c.y, c.z, BlockId::GelPropulsion, 0);
                       h.world.edits.recordBlockEdit(h.world.activeDim, c, BlockId::GelPropulsion, 0, 0);
                   }
                   rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "propulsion gel"; }, 60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::Soap, 2));
                   rig.handOver(s, ItemStack(items::Soap, 2));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   return airOrBlock(rig.host(), t.cell) + " and " +
                          airOrBlock(rig.host(), t.cell + glm::ivec3(1, 0, 0)) + ", " +
                          std::to_string(s.world.inventory.count(items::Soap)) + " soap in hand, " +
                          std::to_string(rig.host().world.host->givenCount(playerIdOf(s), items::Soap)) +
                          " in the pack";
               },
               "air and air, 1 soap in hand, 1 in the pack",
               [](JoinedPlayRig& rig, Target& t) { return airOrBlock(rig.witness(), t.cell); },
               "air",
               "[SOAP] Squeaky clean. Your armour has its grip back."};
}

// The water parcels in the air of the host's world.
int hostWaterParcels(JoinedPlayRig& rig)
{
    const Dimension* d = currentDimension(rig.host().world);
    int n = 0;
    for (const FluidParcel& p : d->fluid->parcels())
        n += p.fluid == BlockId::Water && p.volume == 16 ? 1 : 0;
    return n;
}

Row liquidGunWater()
{
    // Joined only: the pack is the host's count of a guest's.
    return Row{"the liquid gun throws a water bucket's parcel and hands back the bucket", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   t.before = static_cast<float>(hostWaterParcels(rig));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::LiquidDispersalGun, 1));
                   rig.handOver(s, ItemStack(items::LiquidDispersalGun, 1));
                   s.world.inventory.addToStorage(ItemStack(items::WaterBucket, 1));
                   rig.handOver(s, ItemStack(items::WaterBucket, 1));
                   s.play.gunMode = 5;
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.0f, 0.5f));
                   rig.passes(4);
                   rig.holdButton(s, 1, true);
                   rig.passes(3);
                   rig.holdButton(s, 1, false);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const uint8_t me = playerIdOf(s);
                   const net::Host& h = *rig.host().world.host;
                   return std::to_string(s.world.inventory.count(items::WaterBucket)) + " water and " +
                          std::to_string(s.world.inventory.count(items::Bucket)) + " empty in hand, " +
                          std::to_string(h.givenCount(me, items::WaterBucket)) + " and " +
                          std::to_string(h.givenCount(me, items::Bucket)) + " in the pack, " +
                          std::to_string(hostWaterParcels(rig) - static_cast<int>(t.before)) +
                          " parcel thrown in the host's world";
               },
               "0 water and 1 empty in hand, 0 and 1 in the pack, 1 parcel thrown in the host's world",
               nullptr,
               "",
               ""};
}

// The dirt the three players carry between them.
int dirtHeldByAll(JoinedPlayRig& rig)
{
    const auto dirt = static_cast<ItemId>(BlockId::Dirt);
    return rig.host().world.inventory.count(dirt) + rig.actor().world.inventory.count(dirt) +
           rig.witness().world.inventory.count(dirt);
}

Row breakDirt()
{
    return Row{"a dirt block dug out is gone and drops itself", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Dirt, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Dirt, 0, 0);
                   rig.passesUntil([&] { return blockAt(rig.actor(), t.cell) == "dirt"; }, 60);
                   t.before = static_cast<float>(dirtHeldByAll(rig));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::DiamondShovel, 1));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passes(4);
                   rig.holdButton(s, 0, true);
                   rig.passesUntil([&] { return blockAt(s, t.cell) == "air"; }, 240);
                   rig.holdButton(s, 0, false);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   // The drop lies there, or a player has picked it up: the one
                   // who dug, or another standing nearer where it fell (for a
                   // guest, the host's grant of it may still be on its way).
                   const auto dirt = static_cast<ItemId>(BlockId::Dirt);
                   const bool dropped = rig.passesUntil(
                       [&] {
                           return dropsNear(rig, s, dirt).rfind("a drop", 0) == 0 ||
                                  static_cast<float>(dirtHeldByAll(rig)) > t.before;
                       },
                       60);
                   return blockAt(rig.host(), t.cell) + (dropped ? ", dirt dropped" : ", nothing dropped");
               },
               "air, dirt dropped",
               [](JoinedPlayRig& rig, Target& t) { return blockAt(rig.witness(), t.cell); },
               "air",
               ""};
}

// What a guest sees of the host's mobs

// An hour of the host's world with farm animals in it, stepped fast: only
// the host's own entity step runs, at a quarter of a second a step.
void farmHour(JoinedPlayRig& rig, const glm::vec3& around)
{
    static const EntityType kFarm[] = {EntityType::Cow, EntityType::Pig, EntityType::Sheep, EntityType::Chicken};
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 0.3927f;
        rig.spawnOnHost(kFarm[i % 4], around + glm::vec3(6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)));
    }
    Session& h = rig.host();
    std::vector<EntityManager::ActivityAnchor> anchors;
    for (Session* g : {&rig.actor(), &rig.witness()}) {
        EntityManager::ActivityAnchor a;
        a.pos = g->world.player.pos;
        a.playerId = g->frame.client->myId();
        anchors.push_back(a);
    }
    const float step = 0.25f;
    for (int i = 0; i < static_cast<int>(3600.0f / step); ++i)
        rig.hostEntities().update(h.world.player, h.world.inventory, step, h.world.now + i * step, true, false, false,
                                  anchors, 0.95f);
}

std::string everyMobSeenBy(JoinedPlayRig& rig, Session& guest)
{
    int near = 0, missing = 0, drops = 0;
    for (const Entity& e : rig.hostEntities().entities()) {
        drops += e.alive && e.type == EntityType::DroppedItem ? 1 : 0;
        if (!e.alive || !isMobType(e.type) || glm::distance(e.pos, guest.world.player.pos) > 24.0f)
            continue;
        ++near;
        missing += JoinedPlayRig::mirrorIndex(guest, e.netId) < 0 ? 1 : 0;
    }
    if (missing == 0)
        return "every mob seen";
    return std::to_string(missing) + " of " + std::to_string(near) + " mobs unseen among " + std::to_string(drops) +
           " drops";
}

Row sightAfterAnHour()
{
    return Row{"after an hour with farm animals a guest sees every mob near it",
               false,
               [](JoinedPlayRig& rig, Session& s) {
                   farmHour(rig, s.world.player.pos + glm::vec3(0.0f, 0.0f, -4.0f));
                   for (EntityType type : {EntityType::Cow, EntityType::Zombie, EntityType::Slime})
                       rig.spawnOnHost(type, s.world.player.pos + glm::vec3(0.0f, 0.0f, -2.5f));
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(30); },
               [](JoinedPlayRig& rig, Session& s, Target&) { return everyMobSeenBy(rig, s); },
               "every mob seen",
               [](JoinedPlayRig& rig, Target&) { return everyMobSeenBy(rig, rig.witness()); },
               "every mob seen",
               ""};
}

// A world played long: the old drops lie far off in the order they fell, a
// crowd of creatures stands round the players, and a few items lie by the
// guest. The drops by it are the ones its snapshot carries.
Target itemsByThePlayer(JoinedPlayRig& rig, Session& s)
{
    const glm::vec3 at = s.world.player.pos;
    const auto drop = [&rig](const glm::vec3& p) {
        rig.hostEntities().spawnDrop(p, items::DiamondSword, 1); // swords never merge
    };
    for (int i = 0; i < 150; ++i)
        drop(at + glm::vec3(-20.0f - 1.5f * static_cast<float>(i % 8), 0.5f, -10.0f + 1.5f * static_cast<float>(i / 8)));
    for (int i = 0; i < 70; ++i) {
        const float a = static_cast<float>(i) * 0.0898f;
        rig.hostEntities().spawn(EntityType::Cow, at + (9.0f + static_cast<float>(i % 3)) *
                                                           glm::vec3(std::cos(a), 0.0f, std::sin(a)));
    }
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        drop(at + glm::vec3(4.0f * std::cos(a), 0.5f, 4.0f * std::sin(a)));
    }
    rig.hostEntities().flushPending();
    for (Entity& e : rig.hostEntities().mutableEntities()) {
        e.pickupDelay = e.type == EntityType::DroppedItem ? 1e6f : e.pickupDelay; // lying there for good
        e.wishDir = glm::vec3(0.0f);
    }
    return Target{};
}

std::string itemsSeenBy(JoinedPlayRig& rig, Session& guest)
{
    int near = 0, missing = 0;
    for (const Entity& e : rig.hostEntities().entities()) {
        if (!e.alive || e.type != EntityType::DroppedItem || glm::distance(e.pos, guest.world.player.pos) > 6.0f)
            continue;
        ++near;
        missing += JoinedPlayRig::mirrorIndex(guest, e.netId) < 0 ? 1 : 0;
    }
    if (near == 0)
        return "no item by it";
    return missing == 0 ? "every item by it seen" : std::to_string(missing) + " of " + std::to_string(near) + " unseen";
}

Row itemsAfterALongPlay()
{
    return Row{"after a long play a guest sees the items lying by it",
               false,
               itemsByThePlayer,
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(30); },
               [](JoinedPlayRig& rig, Session& s, Target&) { return itemsSeenBy(rig, s); },
               "every item by it seen",
               [](JoinedPlayRig& rig, Target&) { return itemsSeenBy(rig, rig.witness()); },
               "every item by it seen",
               ""};
}

// What a player's own game makes of the host's creatures around it: a boss's
// music and the sparks of a burning one.
Row bossTheme()
{
    return Row{"a sleepy star nearby plays its boss theme", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::SleepyStar, 14.0f);
                   if (Entity* e = rig.hostEntity(t.id))
                       e->wishDir = glm::vec3(0.0f);
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(6); },
               [](JoinedPlayRig&, Session& s, Target&) {
                   ViewRefs view = viewRefs(s);
                   musicThemeStep(view);
                   return s.frame.musicTheme.theme == 3 ? std::string("its theme") : std::string("no theme");
               },
               "its theme", nullptr, "", ""};
}

// F8 at the cow in front: the read-out follows that creature of the host's.
Row inspectKey()
{
    constexpr int kKeyF8 = 297;
    return Row{"F8 at a cow in front inspects it", true,
               [](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, EntityType::Cow); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   s.debugSuite.inspectedEntity = 0;
                   if (!faceUp(rig, s, t.id, 2.5f, s.world.player.pos.y))
                       return;
                   rig.press(s, kKeyF8);
                   rig.passes(1);
                   // The frame loop's story step reads the key of the pass.
                   StoryRefs story = storyRefs(s);
                   storyStep(story);
               },
               [](JoinedPlayRig&, Session& s, Target& t) {
                   const bool pinned = s.debugSuite.inspectedEntity == t.id;
                   return pinned ? std::string("inspected") : std::string("not inspected");
               },
               "inspected", nullptr, "", ""};
}

// A sneaking Jorv shot at the ground by a cow: the sample names the creatures
// around the place, the host's.
Row jorvSampleByACow()
{
    return Row{"a sneaking Jorv shot at the ground samples the cow beside it", true,
               [](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, EntityType::Cow); },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   s.world.level.jorvSamples.clear();
                   JoinedPlayRig::hold(s, ItemStack(items::JorvsPortalGun, 1));
                   const glm::ivec3 floor = cellAhead(s) + glm::ivec3(0, -1, 0);
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(floor) + glm::vec3(0.5f, 0.9f, 0.5f));
                   const int sneak = s.settings.keys[static_cast<size_t>(Bind::Sneak)];
                   rig.holdKey(s, sneak, true);
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == floor; }, 30);
                   rig.click(s, 0);
                   rig.passes(3);
                   rig.holdKey(s, sneak, false);
               },
               [](JoinedPlayRig&, Session& s, Target&) {
                   const std::vector<JorvSample>& taken = s.world.level.jorvSamples;
                   if (taken.empty())
                       return std::string("no sample");
                   const auto cow = static_cast<uint8_t>(static_cast<int>(EntityType::Cow) + 1);
                   const auto& mobs = taken.back().mobs;
                   return std::find(mobs.begin(), mobs.end(), cow) != mobs.end() ? std::string("the cow in it")
                                                                                 : std::string("no cow in it");
               },
               "the cow in it", nullptr, "", ""};
}

// In the Ark, the Zuvovoz of the host's world is the fight the player's own
// game presents.
Row arkBossSighted()
{
    return Row{"the Ark's Zuvovoz starts the fight", true,
               [](JoinedPlayRig& rig, Session& s) {
                   EntityManager& ark = *currentDimension(rig.host().world)->entities;
                   Entity& boss = ark.spawn(EntityType::Zuvovoz, s.world.player.pos + glm::vec3(0.0f, 0.0f, -14.0f));
                   boss.stunTime = 30.0f;
                   Target t;
                   t.id = boss.netId;
                   ark.flushPending();
                   rig.passes(20); // both guests have it in their snapshots
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   rig.passes(3);
                   StoryRefs story = storyRefs(s);
                   storyStep(story);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const bool on = s.story.fight;
                   leaveArkFight(s.story);
                   if (Entity* e = currentDimension(rig.host().world)->entities->entityByNetId(t.id))
                       e->alive = false;
                   return on ? std::string("the fight on") : std::string("no fight");
               },
               "the fight on", nullptr, "", ""};
}

Row burningSparks()
{
    return Row{"a burning zombie throws sparks", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::Zombie, 5.0f);
                   if (Entity* e = rig.hostEntity(t.id))
                       e->burnTime = 30.0f;
                   rig.passes(6);
                   s.particles.particles.clear();
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(3); },
               [](JoinedPlayRig&, Session& s, Target&) {
                   return s.particles.particles.empty() ? std::string("no sparks") : std::string("sparks");
               },
               "sparks", nullptr, "", ""};
}

// A charge going off beside the player hurts it, as the host's own blast.
Row tntBeside()
{
    return Row{"a TNT block going off beside the player hurts it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(3, 0, 0);
                   t.before = s.world.player.health;
                   Session& h = rig.host();
                   Dimension& d = *currentDimension(h.world);
                   d.world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Tnt, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Tnt, 0, 0);
                   rig.passes(6);
                   d.tnt->ignite(t.cell, 0.3f);
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(60); },
               [](JoinedPlayRig&, Session& s, Target& t) {
                   return s.world.player.health < t.before ? std::string("hurt") : std::string("unhurt");
               },
               "hurt", nullptr, "", ""};
}

// A zombie beside the player goes for it and hurts it, as it goes for the host's player.
Row zombieBites()
{
    return Row{"a zombie beside the player attacks it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   // The others stand off: it goes for the nearest.
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                       if (g != &s)
                           JoinedPlayRig::standAt(*g, g->world.player.pos + glm::vec3(0.0f, 0.0f, 10.0f),
                                                  g->world.player.pos);
                   rig.passes(6);
                   Target t = mobInFront(rig, s, EntityType::Zombie, 1.5f);
                   t.before = s.world.player.health;
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(120); },
               [](JoinedPlayRig&, Session& s, Target& t) {
                   return s.world.player.health < t.before ? std::string("hurt") : std::string("unhurt");
               },
               "hurt", nullptr, "", ""};
}

// A cow put inside the player's body is shoved out ahead of it, as the host's
// player shoves it; the player's own game moves only the player.
Row cowShovedOut()
{
    return Row{"a cow inside the player's body is shoved out of it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                       if (g != &s)
                           JoinedPlayRig::standAt(*g, g->world.player.pos + glm::vec3(0.0f, 0.0f, 10.0f),
                                                  g->world.player.pos);
                   rig.passes(6);
                   Target t;
                   t.before = s.world.player.pos.z - 0.3f;
                   t.id = rig.spawnOnHost(EntityType::Cow, s.world.player.pos + glm::vec3(0.0f, 0.0f, -0.3f));
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(8); },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   const Entity* cow = rig.hostEntity(t.id);
                   return cow != nullptr && cow->pos.z < t.before - 0.3f ? std::string("shoved")
                                                                          : std::string("not shoved");
               },
               "shoved", nullptr, "", ""};
}

// A player dropped onto a dough springs up off it in its own game, the host
// keeps it up there, and the dough takes the bounce as the host's own.
Row doughBounce()
{
    return Row{"a player landing on a dough bounces off it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::DealDough, 2.0f);
                   t.before = static_cast<float>(rig.hostEntity(t.id)->variant);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const Entity* dough = rig.hostEntity(t.id);
                   if (dough == nullptr)
                       return;
                   const float top = dough->pos.y + dough->size.y;
                   testing::internal::CaptureStderr();
                   rig.walkTo(s, glm::vec3(dough->pos.x, top + 0.3f, dough->pos.z), dough->pos);
                   float highest = s.world.player.pos.y;
                   for (int i = 0; i < 30; ++i) {
                       rig.passes(1);
                       highest = std::max(highest, s.world.player.pos.y);
                   }
                   const std::string log = testing::internal::GetCapturedStderr();
                   const bool setBack = log.find("net: client " + std::to_string(playerIdOf(s)) + " set back to") !=
                                        std::string::npos;
                   t.other = highest > top + 1.2f && !setBack ? 1u : 0u;
               },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   const Entity* dough = rig.hostEntity(t.id);
                   const bool stepped = dough != nullptr && static_cast<float>(dough->variant) != t.before;
                   return std::string(t.other != 0 ? "bounced" : "not bounced") +
                          (stepped ? ", the dough squashed" : ", the dough untouched");
               },
               "bounced, the dough squashed", nullptr, "", ""};
}

// A creature's missile flies at the player with the other two standing
// behind it in its line: the player is the first body it meets and takes what
// the host's player takes alone.
enum class Missile { Arrow, Fireball, WaterCurse };

Row missileAtThePlayer(const char* what, Missile m, std::string expect)
{
    return Row{what, true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.heal();
                   float behind = 2.0f;
                   for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()}) {
                       if (g == &s)
                           continue;
                       JoinedPlayRig::standAt(*g, s.world.player.pos + glm::vec3(0.0f, 0.0f, behind),
                                              s.world.player.pos);
                       behind += 1.5f;
                   }
                   s.world.player.burnTime = 0.0f;
                   s.world.player.clearEffects();
                   rig.passes(8); // the host hears where everyone went
                   Target t;
                   t.before = s.world.player.health;
                   return t;
               },
               [m](JoinedPlayRig& rig, Session& s, Target&) {
                   const glm::vec3 from = s.world.player.pos + glm::vec3(0.0f, 1.0f, -6.0f);
                   EntityManager& em = rig.hostEntities();
                   if (m == Missile::Arrow)
                       em.spawnArrow(from, glm::vec3(0.0f, 1.0f, 22.0f), 0, 0, 1.0f, false);
                   else
                       em.spawnFireball(from, glm::vec3(0.0f, 0.0f, 13.0f), m == Missile::Fireball ? 0 : 11, 0, false);
                   rig.passes(50);
               },
               [m](JoinedPlayRig&, Session& s, Target& t) {
                   Player& p = s.world.player;
                   std::string out = p.health < t.before ? "hurt" : "unhurt";
                   if (m == Missile::Fireball)
                       out += p.burnTime > 0.0f ? ", alight" : ", not alight";
                   if (m == Missile::WaterCurse)
                       out += p.hasEffect(EffectType::DungeonWater) ? ", cursed" : ", not cursed";
                   p.burnTime = 0.0f; // nothing of it lasts into the next rows
                   p.clearEffects();
                   return out;
               },
               expect, nullptr, "", ""};
}

// The player's pack is emptied as the host's clear command empties it: the
// host counts what a guest holds by what it handed it and saw go.
void emptyPack(JoinedPlayRig& rig, Session& s)
{
    if (!s.frame.client) {
        s.world.inventory.clearAll();
        return;
    }
    // A stick of the rig's own goes with everything else once the clear is there.
    s.world.inventory.addToStorage(items::Stick, 1);
    rig.host().world.host->sendAdminAction(playerIdOf(s),
                                           net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Clear), 0, 0, 0});
    rig.passesUntil([&] { return s.world.inventory.count(items::Stick) == 0; }, 120);
}

// The homeroom raid ends with its last raider: every player there earns the shard.
Row raidShard()
{
    return Row{"the last raider of a homeroom raid falls: the player earns the shard", true,
               [](JoinedPlayRig& rig, Session& s) {
                   emptyPack(rig, s); // none yet, not even one an earlier turn gave
                   Target t = mobInFront(rig, s, EntityType::HomeroomRaider, 6.0f);
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   if (Entity* e = rig.hostEntity(t.id))
                       e->alive = false;
                   rig.passes(20);
               },
               [](JoinedPlayRig&, Session& s, Target&) {
                   return s.world.inventory.count(items::ZuvovozShardOverworld) > 0 ? std::string("shard earned")
                                                                                    : std::string("no shard");
               },
               "shard earned", nullptr, "", "[HOMEROOM] The last raider drops. Overworld Zuvovoz Shard earned."};
}

// A raid's end gives none to a player carrying the shard of an earlier raid
// (a guest's, as the host knows it: it handed it over and saw it stay).
Row raidShardOnce()
{
    const auto raidEnds = [](JoinedPlayRig& rig, Session& s) {
        const Target t = mobInFront(rig, s, EntityType::HomeroomRaider, 6.0f);
        if (Entity* e = rig.hostEntity(t.id))
            e->alive = false;
        rig.passes(20);
    };
    return Row{"the last raider of a second raid falls: the player keeps its one shard", true,
               [raidEnds](JoinedPlayRig& rig, Session& s) {
                   emptyPack(rig, s);
                   raidEnds(rig, s);
                   Target t;
                   t.before = static_cast<float>(s.world.inventory.count(items::ZuvovozShardOverworld));
                   return t;
               },
               [raidEnds](JoinedPlayRig& rig, Session& s, Target&) { raidEnds(rig, s); },
               [](JoinedPlayRig&, Session& s, Target& t) {
                   return std::to_string(static_cast<int>(t.before)) + " shard, then " +
                          std::to_string(s.world.inventory.count(items::ZuvovozShardOverworld));
               },
               "1 shard, then 1", nullptr, "", ""};
}

// A grandparent walks stiffly: the guests' renderers are told which cow is one.
Row grandparentSeen()
{
    return Row{"a grandparent cow is a grandparent on a guest's screen",
               false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t = mobInFront(rig, s, EntityType::Cow, 3.0f);
                   rig.hostEntity(t.id)->grandparent = true;
                   t.other = rig.spawnOnHost(EntityType::Cow, s.world.player.pos + glm::vec3(2.0f, 0.0f, -3.0f));
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(12); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const std::optional<Entity> old = seenBy(rig, s, t.id), young = seenBy(rig, s, t.other);
                   if (!old || !young)
                       return std::string("not seen");
                   return std::string(old->grandparent ? "grandparent" : "plain") + ", " +
                          (young->grandparent ? "grandparent" : "plain");
               },
               "grandparent, plain",
               [](JoinedPlayRig& rig, Target& t) {
                   const std::optional<Entity> old = seenBy(rig, rig.witness(), t.id);
                   return std::string(old && old->grandparent ? "grandparent" : "plain");
               },
               "grandparent",
               ""};
}

// The largest step of a fleeing cow between two passes, as the host moves it
// and as the guest's renderer is given it.
std::string smoothFlight(JoinedPlayRig& rig, Session& s, Target& t)
{
    Entity* cow = rig.hostEntity(t.id);
    const int i = rig.hostEntities().indexOfNetId(t.id);
    if (cow == nullptr || i < 0)
        return "no cow";
    rig.hostEntities().damageEntity(i, 0.01f, glm::vec3(0.0f, 0.0f, -1.0f), false, 0);
    float hostMost = 0.0f, drawnMost = 0.0f;
    std::optional<glm::vec3> hostLast, drawnLast;
    for (int pass = 0; pass < 150; ++pass) {
        rig.pass();
        const Entity* h = rig.hostEntity(t.id);
        const std::optional<Entity> drawn = seenBy(rig, s, t.id);
        if (h != nullptr && hostLast)
            hostMost = std::max(hostMost, glm::distance(h->pos, *hostLast));
        if (drawn && drawnLast)
            drawnMost = std::max(drawnMost, glm::distance(drawn->pos, *drawnLast));
        hostLast = h != nullptr ? std::optional<glm::vec3>(h->pos) : std::nullopt;
        drawnLast = drawn ? std::optional<glm::vec3>(drawn->pos) : std::nullopt;
    }
    if (hostMost < 0.02f)
        return "the cow never ran";
    if (drawnMost <= hostMost * 1.05f + 0.002f)
        return "smooth";
    std::ostringstream out;
    out << "a drawn step of " << drawnMost << " where the host moves it at most " << hostMost << " a pass";
    return out.str();
}

Row smoothMobs()
{
    return Row{"a fleeing cow glides on a guest's screen",
               false,
               [](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, EntityType::Cow, 4.0f); },
               [](JoinedPlayRig&, Session&, Target&) {},
               smoothFlight,
               "smooth",
               nullptr,
               "",
               ""};
}

// Blows and shots on another player

// The player of that id as the striker's own game has its body: what its pick runs over.
std::optional<Entity> playerBodySeenBy(Session& s, uint8_t id)
{
    for (const ProxyEntity& p : s.hostState.proxies)
        if (p.kind == 1 && p.id == id)
            return p.entity;
    return std::nullopt;
}

uint8_t playerIdOf(Session& s)
{
    return s.frame.client ? s.frame.client->myId() : 0;
}

// Whole ground from the striker's cell to four ahead, where a blow knocks the
// target back: earlier rows dig and place in front of the players.
void groundAhead(JoinedPlayRig& rig, const Session& striker)
{
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    const glm::ivec3 feet(glm::floor(striker.world.player.pos));
    const BlockId ground = d.world.getBlock(feet.x, feet.y - 1, feet.z);
    for (int dz = -6; dz <= 0; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const glm::ivec3 c = feet + glm::ivec3(dx, dy, dz);
                const BlockId b = dy < 0 ? ground : BlockId::Air;
                d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                h.world.edits.recordBlockEdit(h.world.activeDim, c, b, 0, 0);
            }
}

// The target stands two cells ahead of the striker, who looks at its chest.
bool facePlayer(JoinedPlayRig& rig, Session& striker, Session& target)
{
    groundAhead(rig, striker);
    const glm::vec3 at = striker.world.player.pos + glm::vec3(0.0f, 0.0f, -1.8f);
    rig.walkTo(target, at, at + glm::vec3(0.0f, 1.6f, 4.0f));
    rig.heal();
    // The striker's game has the target where it stands.
    const auto seen = [&] {
        const std::optional<Entity> b = playerBodySeenBy(striker, playerIdOf(target));
        return b && glm::distance(b->pos, target.world.player.pos) < 0.2f;
    };
    if (!rig.passesUntil(seen, 240))
        return false;
    const std::optional<Entity> body = playerBodySeenBy(striker, playerIdOf(target));
    JoinedPlayRig::standAt(striker, striker.world.player.pos, centreOf(*body));
    rig.passes(2);
    return true;
}

struct PlayerBlow {
    const char* what;
    GameMode mode;
    ItemStack held;
    bool pvp;
    bool onTheHost; // the joined striker hits the host's player; else both strike the witness
    std::string expect;
};

// A blow of each kind: the held item's swing, a Sol punch, an Ultra revolver shot.
void strike(JoinedPlayRig& rig, Session& s, Session& target, GameMode mode)
{
    if (mode == GameMode::Ultra) {
        const std::optional<Entity> body = playerBodySeenBy(s, playerIdOf(target));
        if (body)
            ultraFire(s, UltraFireKind::Revolver, 5.0f, false, centreOf(*body));
    } else {
        rig.click(s, 0);
    }
    rig.passes(30); // the blow, the host's judgement and the hurt on their way
}

Row playerBlow(const PlayerBlow& b)
{
    const auto targetOf = [b](JoinedPlayRig& rig) -> Session& { return b.onTheHost ? rig.host() : rig.witness(); };
    return Row{b.what,
               !b.onTheHost,
               [b](JoinedPlayRig& rig, Session& s) {
                   if (b.mode != GameMode::Survival)
                       rig.grantMode(s, b.mode);
                   rig.host().play.pvp = b.pvp;
                   JoinedPlayRig::hold(s, b.held);
                   return Target{};
               },
               [targetOf, b](JoinedPlayRig& rig, Session& s, Target& t) {
                   Session& target = targetOf(rig);
                   if (!facePlayer(rig, s, target))
                       return;
                   // A bare hand takes one point, which the target's own
                   // regeneration must not give back before it is read.
                   target.world.player.healTimer = 0.0f;
                   t.before = target.world.player.health;
                   strike(rig, s, target, b.mode);
               },
               [targetOf](JoinedPlayRig& rig, Session&, Target& t) {
                   Session& target = targetOf(rig);
                   const std::string out = target.world.player.health < t.before ? "hurt" : "unhurt";
                   rig.host().play.pvp = false;
                   return out;
               },
               b.expect,
               nullptr,
               "",
               ""};
}

std::vector<Row> playerBlowRows()
{
    const ItemStack sword(items::DiamondSword, 1);
    const PlayerBlow blows[] = {
        {"a sword blow hurts another player while players may hurt each other", GameMode::Survival, sword, true,
         false, "hurt"},
        {"a sword blow leaves another player unhurt while they may not", GameMode::Survival, sword, false, false,
         "unhurt"},
        {"a bare hand hurts another player", GameMode::Survival, ItemStack{}, true, false, "hurt"},
        {"a Sol punch hurts another player", GameMode::Sol, ItemStack{}, true, false, "hurt"},
        {"an Ultra revolver shot hurts another player", GameMode::Ultra, ItemStack{}, true, false, "hurt"},
        {"a joined player's sword blow hurts the host's player", GameMode::Survival, sword, true, true, "hurt"},
        {"a joined player's sword blow leaves the host's player unhurt while players may not hurt each other",
         GameMode::Survival, sword, false, true, "unhurt"},
    };
    std::vector<Row> rows;
    for (const PlayerBlow& b : blows)
        rows.push_back(playerBlow(b));
    return rows;
}

// Tools used on a block: the Jade dimension's saturator and tiller, the shovel

// The highest solid cell of the host's world in the column; -1 for none.
int groundCell(JoinedPlayRig& rig, int x, int z)
{
    const Dimension* d = currentDimension(rig.host().world);
    for (int y = 200; d != nullptr && y > 0; --y)
        if (d->world.isSolid(x, y, z))
            return y;
    return -1;
}

// All three go to the dimension: the host's player travels there, the host
// moves its guests, who follow; true once everyone stands on its ground at x, z.
bool everyoneTo(JoinedPlayRig& rig, DimId where, float x, float z)
{
    Session& h = rig.host();
    if (!rig.game(h).play->travelTo(where, glm::vec3(x, 120.0f, z), false, 0, true))
        return false;
    if (!rig.passesUntil([&] { return groundCell(rig, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z))) > 0; },
                         600))
        return false;
    const int ground = groundCell(rig, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z)));
    const glm::vec3 feet(x, static_cast<float>(ground + 1), z);
    // A flat floor where they play, with nothing growing on it, made as the
    // host's own edits reach its guests.
    const glm::ivec3 at(glm::floor(feet));
    Dimension& d = *currentDimension(h.world);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dz = -5; dz <= 2; ++dz)
            for (int dy = -1; dy <= 3; ++dy) {
                const glm::ivec3 c = at + glm::ivec3(dx, dy, dz);
                const BlockId b = dy < 0 ? BlockId::Stone : BlockId::Air;
                d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                h.world.edits.recordBlockEdit(where, c, b, 0, 0);
            }
    JoinedPlayRig::standAt(h, feet, feet + glm::vec3(0.0f, 1.6f, -4.0f));
    for (Session* g : {&rig.actor(), &rig.witness()})
        if (!h.world.host->transitionClient(g->frame.client->myId(), static_cast<uint8_t>(where), feet))
            return false;
    const auto arrived = [&](Session& g) {
        const Dimension* d = currentDimension(g.world);
        const auto chunk = d ? d->world.getChunk(ChunkPos{static_cast<int32_t>(std::floor(x)) >> 4,
                                                          static_cast<int32_t>(std::floor(z)) >> 4})
                             : nullptr;
        return g.world.activeDim == where && chunk && chunk->state() >= Chunk::State::Generated &&
               g.hostState.client.lastEpoch == g.frame.client->transitionEpoch();
    };
    if (!rig.passesUntil([&] { return arrived(rig.actor()) && arrived(rig.witness()); }, 1200))
        return false;
    // They stand beside the host, and nobody fell on the way.
    JoinedPlayRig::standAt(rig.actor(), feet + glm::vec3(1.0f, 0.0f, 0.0f), feet + glm::vec3(1.0f, 1.6f, -4.0f));
    JoinedPlayRig::standAt(rig.witness(), feet + glm::vec3(-1.0f, 0.0f, 0.0f), feet + glm::vec3(-1.0f, 1.6f, -4.0f));
    rig.passes(30);
    rig.heal();
    return true;
}

// The Ark's boss falls to a guest's sword while the host's own player stands
// in the overworld, with the Ark's own kill handler rather than the altar's
// fight (a boss the world made, a fight the altar did not start in this run):
// the host's world has won the fight, saved once.
Row arkBossFallsToAGuestWithTheHostAway(glm::vec3 away)
{
    return Row{"a guest's sword fells the Ark's Zuvovoz while the host is away", false,
               [away](JoinedPlayRig& rig, Session& s) {
                   Session& h = rig.host();
                   WorldSession* world = &h.world;
                   EntityManager& ark = *currentDimension(h.world)->entities;
                   ark.onMobKilled = [world](EntityType type, const glm::vec3& at, int source) {
                       mobDied(*world, DimId::NoahsArk, type, at, source);
                   };
                   ArkProgression::beginEncounter(h.world.level.progression);
                   Entity& boss = ark.spawn(EntityType::Zuvovoz, s.world.player.pos + glm::vec3(0.0f, 0.0f, -3.0f));
                   boss.health = 1.0f;
                   boss.stunTime = 30.0f; // it waits for the blow
                   ark.flushPending();
                   Target t;
                   t.id = boss.netId;
                   t.other = h.world.level.progression.revision;
                   const int x = static_cast<int>(std::floor(away.x)), z = static_cast<int>(std::floor(away.z));
                   if (rig.game(h).play->travelTo(DimId::Overworld, glm::vec3(away.x, 120.0f, away.z), false, 0, true) &&
                       rig.passesUntil([&] { return groundCell(rig, x, z) > 0; }, 600))
                       JoinedPlayRig::standAt(h, glm::vec3(away.x, static_cast<float>(groundCell(rig, x, z) + 1), away.z),
                                              away + glm::vec3(0.0f, 1.6f, -4.0f));
                   rig.passes(20); // the guest's snapshots come from the Ark without the host
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::DiamondSword, 1));
                   EntityManager& ark = *rig.host().world.dimensions[static_cast<size_t>(DimId::NoahsArk)]->entities;
                   const auto felled = [&] {
                       const Entity* e = ark.entityByNetId(t.id);
                       return e == nullptr || !e->alive;
                   };
                   const float ground = s.world.player.pos.y;
                   for (int i = 0; i < 6 && !felled(); ++i) {
                       rig.heal();
                       if (!faceUp(rig, s, t.id, 1.8f, ground))
                           break;
                       rig.click(s, 0);
                       rig.passes(40);
                   }
               },
               [](JoinedPlayRig& rig, Session&, Target& t) {
                   Session& h = rig.host();
                   const ArkProgression::State& p = h.world.level.progression;
                   const Entity* boss = h.world.dimensions[static_cast<size_t>(DimId::NoahsArk)]->entities->entityByNetId(t.id);
                   std::ostringstream out;
                   out << (h.world.activeDim == DimId::NoahsArk ? "the host in the Ark" : "the host away") << "; "
                       << (boss == nullptr || !boss->alive ? "felled" : "standing") << "; "
                       << (p.encounter == static_cast<uint8_t>(ArkProgression::Encounter::Complete) ? "won" : "not won")
                       << ", saved " << (p.revision - t.other) << " time(s)";
                   return out.str();
               },
               "the host away; felled; won, saved 1 time(s)", nullptr, "", ""};
}

const char* blockName(BlockId b)
{
    switch (b) {
    case BlockId::LavenderMarble: return "lavender marble";
    case BlockId::SoftLavenderMarble: return "soft lavender marble";
    case BlockId::SakuraWood: return "sakura log";
    case BlockId::RubberWood: return "rubber log";
    case BlockId::SakuraGrass: return "sakura grass";
    case BlockId::TilledSakuraGrass: return "tilled sakura grass";
    case BlockId::Grass: return "grass";
    case BlockId::DirtPath: return "dirt path";
    case BlockId::CampfireLit: return "lit campfire";
    case BlockId::Torch: return "torch";
    case BlockId::TorchLit: return "lit torch";
    case BlockId::GelPropulsion: return "propulsion gel";
    case BlockId::BucketBlock: return "bucket";
    case BlockId::YogaBall: return "yoga ball";
    default: return "something else";
    }
}

std::string blockSeenBy(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? blockName(d->world.getBlock(c.x, c.y, c.z)) : "no world";
}

// The block two cells ahead of the player, at its feet level, made the row's
// block on the host and sent to the guests as any of the host's edits.
Target blockAhead(JoinedPlayRig& rig, Session& s, BlockId block)
{
    Target t;
    t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, -1, -2);
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    d.world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, block, 0);
    d.world.setBlockWithState(t.cell.x, t.cell.y + 1, t.cell.z, BlockId::Air, 0);
    h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, block, 0, 0);
    h.world.edits.recordBlockEdit(h.world.activeDim, t.cell + glm::ivec3(0, 1, 0), BlockId::Air, 0, 0);
    rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == blockName(block); }, 120);
    return t;
}

// One press of the use button on the top of the cell with the tool in hand.
void useOnTop(JoinedPlayRig& rig, Session& s, const glm::ivec3& cell, ItemId tool)
{
    JoinedPlayRig::hold(s, ItemStack(tool, 1));
    rig.handOver(s, ItemStack(tool, 1));
    s.world.inventory.offhand() = ItemStack(items::Berry, 10);
    rig.handOver(s, ItemStack(items::Berry, 10)); // the saturator's extract, in the pack the host counts
    JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(cell) + glm::vec3(0.5f, 1.0f, 0.5f));
    // The player's own world shows the block under the cross-hair before the press.
    rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == cell; }, 60);
    rig.passes(2);
    rig.click(s, 1);
    rig.passes(30);
}

Row toolOnBlock(const char* what, BlockId from, ItemId tool, const char* to, std::string line)
{
    return Row{what,
               true,
               [from](JoinedPlayRig& rig, Session& s) { return blockAhead(rig, s, from); },
               [tool](JoinedPlayRig& rig, Session& s, Target& t) { useOnTop(rig, s, t.cell, tool); },
               [](JoinedPlayRig& rig, Session&, Target& t) { return blockSeenBy(rig.host(), t.cell); },
               to,
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               to,
               std::move(line)};
}

// The Jade cat creator used, its screen's CREATE pressed for a melee cat: the
// cat is the host's, and the player reads that it is online, as its own game
// made it or as the host answered.
int hologramCatsOf(const std::vector<Entity>& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Entity& e) {
        return e.alive && e.type == EntityType::HologramCat;
    }));
}

Row catCreated()
{
    return Row{"the cat creator brings a hologram cat online",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   // The rig clears the overworld's creatures; the cat of the row before is in Jade.
                   for (Entity& e : currentDimension(rig.host().world)->entities->mutableEntities())
                       e.alive = e.alive && e.type != EntityType::HologramCat;
                   rig.passes(12);
                   Target t = blockAhead(rig, s, BlockId::JadeCityCatCreator);
                   t.other = static_cast<uint32_t>(s.chat.transcript().size());
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack{});
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.passes(2);
                   rig.click(s, 1);
                   rig.passesUntil([&] { return s.play.screens.catCreator.isOpen(); }, 30);
                   // A yarn block the host handed, loaded as the screen's yarn box loads it.
                   const ItemId yarn = itemOfBlock(BlockId::YarnBlock);
                   rig.handOver(s, ItemStack(yarn, 1));
                   CatCreatorScreen& screen = s.play.screens.catCreator;
                   if (screen.isOpen() && screen.slot != nullptr) {
                       *screen.slot = ItemStack(yarn, 1);
                   }
                   // What the screen's CREATE button runs, with its colour and the melee style.
                   if (screen.isOpen() && screen.onCreate)
                       screen.onCreate(0x66F7FFFFu, false);
                   screen.close();
                   rig.passes(40);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const bool joined = s.frame.client != nullptr;
                   const std::string want = joined ? "[CAT CREATOR] Your Hologram Cat is online."
                                                   : "[CAT CREATOR] Melee Hologram Cat online.";
                   const std::vector<std::string> lines = JoinedPlayRig::linesSince(s, t.other);
                   const bool told = std::find(lines.begin(), lines.end(), want) != lines.end();
                   const ItemId yarn = itemOfBlock(BlockId::YarnBlock);
                   const bool packPaid = !joined || rig.host().world.host->givenCount(s.frame.client->myId(), yarn) == 0;
                   return std::to_string(hologramCatsOf(currentDimension(rig.host().world)->entities->entities())) +
                          " cat on the host" + (told ? ", online line read" : ", no online line") + ", " +
                          std::to_string(s.world.inventory.count(yarn)) + " yarn in the bag" +
                          (packPaid ? "" : ", yarn left in the pack");
               },
               "1 cat on the host, online line read, 0 yarn in the bag",
               [](JoinedPlayRig& rig, Target&) {
                   return std::to_string(hologramCatsOf(rig.witness().frame.client->entities)) + " cat seen";
               },
               "1 cat seen",
               ""};
}

// Two hands and the hotbar fused at a shiny moon crystal: the player uses the
// crystal with them as its own game shows it.
struct MoonFusion {
    const char* what;
    ItemId hand, offhand;
    std::vector<ItemId> relics; // in the hotbar beside the hand
    std::string expect;
    std::string fused; // what the witness sees in the player's hand
    std::string line;
};

std::string heldName(ItemId id)
{
    return id == ITEM_NONE ? "nothing" : ItemRegistry::get(id).name;
}

std::string handsOf(Session& s)
{
    const Inventory& inv = s.world.inventory;
    int relics = 0;
    for (int i = 0; i < 9; ++i)
        relics += i != inv.selectedHotbar() && !inv.slot(i).empty() ? inv.slot(i).count : 0;
    return heldName(inv.slot(inv.selectedHotbar()).empty() ? ITEM_NONE : inv.slot(inv.selectedHotbar()).id) +
           " in hand, " + heldName(inv.offhand().empty() ? ITEM_NONE : inv.offhand().id) + " in the other, " +
           std::to_string(relics) + " in the hotbar";
}

// What the witness's game shows the player of that id holding.
std::string heldSeenByWitness(JoinedPlayRig& rig, uint8_t id)
{
    for (const net::RemotePlayer& r : rig.witness().frame.client->remotePlayers)
        if (r.id == id)
            return heldName(r.heldItem);
    return "not seen";
}

// The pale blue sparks a fusion throws around the player.
std::string moonSparksOf(const Session& s)
{
    for (const ParticleSystem::P& p : s.particles.particles)
        if (p.color.z > 0.0f && p.color.x >= 0.75f * p.color.z && p.color.y >= 0.75f * p.color.z &&
            p.color.x < p.color.z && p.color.y < p.color.z)
            return "sparks";
    return "no sparks";
}

Row moonFusion(const MoonFusion& f)
{
    return Row{f.what,
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(0, -1, -2);
                   t.other = playerIdOf(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z,
                                                                      BlockId::ShinyMoonCrystal, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::ShinyMoonCrystal, 0, 0);
                   rig.passesUntil([&] {
                       return currentDimension(s.world)->world.getBlock(t.cell.x, t.cell.y, t.cell.z) ==
                              BlockId::ShinyMoonCrystal;
                   }, 120);
                   return t;
               },
               [f](JoinedPlayRig& rig, Session& s, Target& t) {
                   Inventory& inv = s.world.inventory;
                   JoinedPlayRig::hold(s, ItemStack(f.hand, 1));
                   inv.offhand() = ItemStack(f.offhand, 1);
                   int slot = 0;
                   for (const ItemId relic : f.relics) {
                       slot += slot == inv.selectedHotbar() ? 1 : 0;
                       inv.slot(slot++) = ItemStack(relic, 1);
                   }
                   // A joined player's fusion comes out of its pack.
                   for (const ItemId part : {f.hand, f.offhand})
                       rig.handOver(s, ItemStack(part, 1));
                   for (const ItemId relic : f.relics)
                       rig.handOver(s, ItemStack(relic, 1));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.passes(2);
                   s.particles.particles.clear();
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig&, Session& s, Target&) { return handsOf(s) + ", " + moonSparksOf(s); },
               f.expect,
               [](JoinedPlayRig& rig, Target& t) {
                   rig.passes(6);
                   return heldSeenByWitness(rig, static_cast<uint8_t>(t.other));
               },
               f.fused,
               f.line};
}

std::vector<Row> moonFusionRows()
{
    return {
        moonFusion({"wire strippers and rose flint shears fuse at a moon crystal", items::WireStrippers,
                    items::RoseFlintShears, {}, "lunar_pliers in hand, nothing in the other, 0 in the hotbar, sparks",
                    "lunar_pliers", "[MOON] The strippers and Rose Flint Shears fuse into Lunar Pliers."}),
        moonFusion({"the heart swords and the hotbar relics fuse into the Gift at a moon crystal", items::DawnSword,
                    items::DuskSword, {items::WolfSpiritTome, items::FoxbladeSword, items::MintSpear},
                    "lunar_trinitys_gift in hand, nothing in the other, 0 in the hotbar, sparks", "lunar_trinitys_gift",
                    "[MOON] The dual hearts and your hotbar relics fuse into the Lunar Trinity's Gift."}),
    };
}

// Raw food on a lit campfire: the host's fire takes it, a full one leaves it with the player.
Row campfireFood(const char* what, int alreadyOn, std::string expect)
{
    return Row{what,
               true,
               [alreadyOn](JoinedPlayRig& rig, Session& s) {
                   // On the ground two cells ahead, where the player's ray reaches it.
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::CampfireLit, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::CampfireLit, 0, 0);
                   rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "lit campfire"; }, 120);
                   ContainerStore::Slots& fire = currentDimension(rig.host().world)->containers.at(t.cell);
                   fire = ContainerStore::Slots{};
                   fire[0] = ItemStack(items::Coal, 600); // ten minutes of fire left
                   for (int i = 0; i < alreadyOn; ++i)
                       Campfire::addFood(fire, items::RawFish);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::RawBeef, 3));
                   rig.handOver(s, ItemStack(items::RawBeef, 3));
                   // A campfire stands low in its cell.
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 0.2f, 0.5f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.passes(2);
                   rig.click(s, 1);
                   rig.passes(40); // the host's answer, and a refund on its way back
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const ContainerStore::Slots* fire = currentDimension(rig.host().world)->containers.get(t.cell);
                   int beef = 0, food = 0;
                   for (int i = Campfire::kFoodSlotBase; fire != nullptr && i < Campfire::kFoodSlotBase + 4; ++i) {
                       food += (*fire)[static_cast<size_t>(i)].count > 0 ? 1 : 0;
                       beef += (*fire)[static_cast<size_t>(i)].id == items::RawBeef ? 1 : 0;
                   }
                   return std::to_string(food) + " on the fire, " + std::to_string(beef) + " of them beef; " +
                          std::to_string(s.world.inventory.count(items::RawBeef)) + " kept";
               },
               std::move(expect),
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               "lit campfire",
               ""};
}

// The host's storms as the player's own pass shows them: its tornado alert and
// the storm banner's line.

std::string stormsShownTo(JoinedPlayRig&, Session& s, Target&)
{
    ViewRefs view = viewRefs(s);
    disasterStep(view);
    const DisasterView& v = s.frame.disasters;
    Dimension* d = currentDimension(s.world);
    static const char* const kAlerts[3] = {"no tornado", "tornado watch", "tornado on the ground"};
    std::string out = kAlerts[std::min<int>(static_cast<int>(v.tornado.phase), 2)];
    if (d != nullptr && d->cataclysm) {
        // The banner as the screens over the world draw it.
        ScreenRefs screens = screenRefs(s);
        std::string banner;
        screens.hudSay = [&banner](int32_t panel, float, float, float, const glm::vec4&, const std::string& text) {
            if (panel == kScreenStorm && banner.empty())
                banner = text;
        };
        s.hud.width = 1280;
        s.hud.height = 720;
        drawScreensOverWorld(screens);
        out += banner.empty() ? "; no banner" : "; " + banner;
    }
    return out;
}

Row tornadoWatch()
{
    return Row{"the host's tornado watch is the player's tornado alert",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Dimension& d = *currentDimension(rig.host().world);
                   d.tornado->forceStart(s.world.player.pos + glm::vec3(90.0f, 0.0f, 0.0f), 1, 600.0f,
                                         TornadoKind::Rope);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(20); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const std::string out = stormsShownTo(rig, s, t);
                   currentDimension(rig.host().world)->tornado->state() = TornadoState{};
                   return out;
               },
               "tornado watch",
               nullptr,
               "",
               ""};
}

// A grounded funnel of the host's stormy world hits the player in its core
// once a second, joined as alone: the host's step deals a guest's hits, and
// the guest's own game adds none between them.
Row revavTornadoHits()
{
    return Row{"a grounded funnel in the stormy world hits the player once a second",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Dimension& d = *currentDimension(rig.host().world);
                   d.tornado->forceStart(s.world.player.pos, 0, 0.0f, TornadoKind::Cone, 0.0f);
                   d.tornado->state().ageSeconds = 15.0f; // grown, on the player
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   // t.other counts the hits, t.cell.x those closer than 0.9 s to
                   // the last or bigger than one hit.
                   const float hit = tornadoCategoryDef(0).contactDamage;
                   int last = -1000;
                   for (int i = 0; i < 156; ++i) { // 2.6 s
                       const float was = s.world.player.health;
                       rig.passes(1);
                       const float lost = was - s.world.player.health;
                       if (lost <= 0.01f)
                           continue;
                       ++t.other;
                       if (i - last < 54 || lost > hit * 1.05f)
                           ++t.cell.x;
                       last = i;
                   }
                   currentDimension(rig.host().world)->tornado->state() = TornadoState{};
                   rig.passes(2);
               },
               [](JoinedPlayRig&, Session&, Target& t) {
                   if (t.other == 0)
                       return std::string("never hit");
                   return t.cell.x == 0 ? std::string("hit once a second")
                                        : std::to_string(t.cell.x) + " hits on top of the others";
               },
               "hit once a second",
               nullptr,
               "",
               ""};
}

Row revavHurricane()
{
    return Row{"a hurricane of the host is the storm banner's",
               true,
               [](JoinedPlayRig& rig, Session& s) {
                   Dimension& d = *currentDimension(rig.host().world);
                   if (!d.cataclysm->active(CataclysmKind::Hurricane))
                       d.cataclysm->startHurricane(s.world.player.pos);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(20); },
               stormsShownTo,
               "no tornado; HURRICANE: STAY LOW AND SHELTERED",
               nullptr,
               "",
               ""};
}


// Schist held under the button with a wooden pickaxe: it stands a while yet,
// and the player reads why nothing will come of it.
Row schistWithAWoodenPickaxe()
{
    return Row{"schist mined with a wooden pickaxe says it needs an iron one", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Schist, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Schist, 0, 0);
                   rig.passesUntil([&] { return blockAt(rig.actor(), t.cell) == "another block"; }, 60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::WoodPickaxe, 1));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passes(4);
                   rig.holdButton(s, 0, true);
                   rig.passes(30);
                   rig.holdButton(s, 0, false);
                   rig.passes(2);
               },
               [](JoinedPlayRig& rig, Session&, Target& t) { return blockAt(rig.host(), t.cell); },
               "another block",
               nullptr,
               "",
               "[MINING] Schist drops nothing without an iron pickaxe or better, and breaks slowly without one."};
}

// Hunger run out in the player's own game: health goes, and the chat says why.
Row starving()
{
    return Row{"hunger run out takes health and says why", true,
               [](JoinedPlayRig&, Session& s) {
                   Target t;
                   s.world.player.hunger = 0.0f;
                   s.world.player.health = 10.0f;
                   t.before = s.world.player.health;
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(200); },
               [](JoinedPlayRig&, Session& s, Target& t) {
                   const bool hurt = s.world.player.health < t.before;
                   s.world.player.hunger = 20.0f;
                   return std::string(hurt ? "losing health" : "health kept");
               },
               "losing health",
               nullptr,
               "",
               "[HEALTH] You are starving and losing health. Eat something."};
}

void playRow(JoinedPlayRig& rig, const Row& row, Session& player)
{
    SCOPED_TRACE(std::string(row.what) + " (" + nameOf(rig, player) + ")");
    restoreGroundAhead(rig, player);
    rig.clearHostEntities();
    rig.heal();
    player.world.inventory.clearAll();
    if (player.world.player.mode != GameMode::Survival)
        rig.grantMode(player, GameMode::Survival);
    rig.passes(2);
    // The log keeps its last lines only: read from an emptied one, lines the
    // earlier rows left never push this row's lines out from under its mark.
    player.chat.lines.clear();
    const size_t mark = player.chat.transcript().size();
    Target t = row.setUp(rig, player);
    row.act(rig, player, t);
    EXPECT_EQ(row.onHost(rig, player, t), row.expect);
    if (row.seen) {
        EXPECT_EQ(row.seen(rig, t), row.expectSeen) << "what the witness sees";
    }
    if (!row.line.empty()) {
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(player, mark);
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.line), lines.end()) << "the player reads " << row.line;
    }
}

void playRows(JoinedPlayRig& rig, const std::vector<Row>& rows)
{
    // Where each plays from; a row's world is laid out around its player.
    const glm::vec3 hostAt = rig.host().world.player.pos;
    Session& w = rig.witness();
    for (const Row& row : rows) {
        for (Session* player : {&rig.host(), &rig.actor()}) {
            if (player == &rig.host() && !row.alone)
                continue;
            // The witness watches from its own place, once a row stood it off
            // it, at a walk its host believes (only across: a walk up or down
            // could go through the ground).
            const glm::vec3 post = hostAt + glm::vec3(-1.0f, 0.0f, 0.0f);
            if (glm::distance(glm::vec2(w.world.player.pos.x, w.world.player.pos.z), glm::vec2(post.x, post.z)) > 2.0f)
                rig.walkTo(w, post, post + glm::vec3(0.0f, 1.6f, -4.0f));
            const glm::vec3 at = hostAt + glm::vec3(player == &rig.host() ? 0.0f : 1.0f, 0.0f, 0.0f);
            rig.walkTo(*player, at, at + glm::vec3(0.0f, 1.6f, -4.0f));
            // Only watching, it is never placed by its host; a placement would
            // mean a move of it the host did not believe.
            const uint32_t placed = w.frame.client->transitionEpoch();
            playRow(rig, row, *player);
            EXPECT_EQ(w.frame.client->transitionEpoch(), placed)
                << "the witness was set back in " << row.what << " (" << nameOf(rig, *player) << ")";
        }
    }
}

// The rows, table by table: one world each, since one needs flat ground, one
// the Jade dimension and one a real village with its quest.
std::vector<Row> flatWorldRows()
{
    return {
        swordKills("a sword kills a zombie", EntityType::Zombie),
        swordKills("a sword kills a skeleton", EntityType::Skeleton),
        swordKills("a sword kills a slime", EntityType::Slime),
        swordKills("a sword kills a spider", EntityType::Spider),
        watchedCreatureFalls(),
        Row{"a bare hand hurts a cow", true,
            [](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, EntityType::Cow); },
            [](JoinedPlayRig& rig, Session& s, Target& t) {
                JoinedPlayRig::hold(s, ItemStack{});
                if (faceUp(rig, s, t.id, 1.8f, s.world.player.pos.y))
                    rig.click(s, 0);
                rig.passes(10);
            },
            hurtOrNot, "hurt", nullptr, "", ""},
        solPunch(),
        solKillCounted(),
        solGrabThrow(),
        solLiftThrow(),
        shotHurts("a bow's arrow hurts a zombie", items::Bow, EntityType::Zombie),
        shotHurts("a thrown pebble hurts a cow", items::Pebble, EntityType::Cow),
        Row{"a revolver shot through an Ultra coin uses it and strikes the cow beside it", true, coinAndCow,
            revolverThroughCoin, coinAndCowOnHost, "coin used, cow hurt", nullptr, "", ""},
        Row{"TIME STOP freezes the rockets in flight", true, rocketAloft,
            [](JoinedPlayRig& rig, Session& s, Target&) {
                ultraFire(s, UltraFireKind::FreezeRockets, 0.0f, true, s.world.player.eyePos() + glm::vec3(0, 0, -1));
                rig.passes(10);
            },
            rocketState, "frozen", nullptr, "", "[ULTRA] ROCKETS FROZEN"},
        ultraSlam(),
        ultraParry(),
        shovelPath(),
        shovelPathUnderATorch(),
        placeDirt(),
        stickLightsTorch(),
        breakDirt(),
        soapWashesGel(),
        liquidGunWater(),
        schistWithAWoodenPickaxe(),
        starving(),
        animalRow("an empty cage takes a cow", ItemStack(items::EmptyAnimalCage, 1), cowCaged,
                  "caged; 1 full cage, 0 empty", "gone",
                  "[CAGE] Animal secured. Hover the cage in your inventory to inspect its traits."),
        cageRelease(),
        phoneAnswered(),
        animalRow("animal feed puts a cow in love", ItemStack(items::AnimalFeed, 3), cowFed, "in love; 2 feed left",
                  "there", ""),
        throwRow("a stack thrown out of the inventory screen lands in the world", true,
                 ItemStack(static_cast<ItemId>(BlockId::Cobblestone), 5), true, "a drop of 5; 0 kept", "seen", ""),
        throwRow("a stack not in hand thrown out of the screen lands in the world", true,
                 ItemStack(static_cast<ItemId>(BlockId::Cobblestone), 5), false, "a drop of 5; 0 kept", "seen", ""),
        throwRow("a spawn egg thrown out of the screen stays with a joined player, who is told", false,
                 ItemStack(items::ZombieSpawnEgg, 1), false,
                 "no drop; 1 kept; the screen said [DROP] The host rejected the item drop; nothing was removed.", "none",
                 "[DROP] The host rejected the item drop; nothing was removed."),
        campfireFood("raw food used on a lit campfire goes onto the fire", 0, "1 on the fire, 1 of them beef; 2 kept"),
        campfireFood("a full campfire takes no more food", 4, "4 on the fire, 0 of them beef; 3 kept"),
        moonFusionRows()[0],
        moonFusionRows()[1],
        orbRows()[0],
        orbRows()[1],
        magnetReach(),
        tornadoWatch(),
        chestTaken(),
        furnaceIngot(),
        villagerTrade(),
        donkeyRide(),
        busPlacedAndBoarded(),
        carDriven(),
        shotgunFromItsCase(),
        sightAfterAnHour(),
        itemsAfterALongPlay(),
        grandparentSeen(),
        bossTheme(),
        inspectKey(),
        jorvSampleByACow(),
        burningSparks(),
        zombieBites(),
        cowShovedOut(),
        doughBounce(),
        missileAtThePlayer("a skeleton's arrow flying at the player hurts it", Missile::Arrow, "hurt"),
        missileAtThePlayer("a fireball flying at the player sets it alight", Missile::Fireball, "hurt, alight"),
        missileAtThePlayer("a water curse flying at the player curses it", Missile::WaterCurse, "hurt, cursed"),
        raidShard(),
        raidShardOnce(),
        smoothMobs(),
        lightningOfTheHost(),
        difficultyOfTheHost(),
        dealershipPieceTorn(),
        heistLocksForged(),
        showroomCarBought(),
        showroomCarStolen(),
        vezavaTheft(),
        bloodPoolsDrawn(),
        bloodCurse(),
        Row{"a bare hand on the Firehouse employee makes his hostile twin, who tells the player", true,
            [](JoinedPlayRig& rig, Session& s) { return mobInFront(rig, s, EntityType::FirehouseEmployee); },
            [](JoinedPlayRig& rig, Session& s, Target& t) {
                JoinedPlayRig::hold(s, ItemStack{});
                if (faceUp(rig, s, t.id, 1.8f, s.world.player.pos.y))
                    rig.click(s, 0);
                rig.passes(10);
            },
            [](JoinedPlayRig& rig, Session&, Target& t) {
                int twins = 0;
                for (const Entity& e : rig.hostEntities().entities())
                    twins += e.alive && e.type == EntityType::HostileFirehouseEmployee ? 1 : 0;
                return std::string(gone(rig, t.id) ? "replaced" : "still there") + ", " + std::to_string(twins) +
                       " twin";
            },
            "replaced, 1 twin", nullptr, "", "<Firehouse Employee> No fighting in the store. Fine. Mustard time."},
    };
}

std::vector<Row> jadeRows()
{
    return {
        toolOnBlock("the saturator softens lavender marble", BlockId::LavenderMarble, items::Saturator,
                 "soft lavender marble", "[SATURATOR] Berry extract softens the Lavender Marble."),
        // The log it makes is the one trees grow and a wooden axe fells, not the retired block of that name.
        toolOnBlock("the saturator turns a sakura log into rubber wood", BlockId::SakuraWood, items::Saturator,
                 "rubber log", "[SATURATOR] The Sakura log vulcanizes into Rubber Wood."),
        toolOnBlock("the flint tiller tills sakura grass", BlockId::SakuraGrass, items::FlintTiller, "tilled sakura grass",
                 ""),
        jadeMachineInput(),
        catCreated(),
    };
}

// The Scatling sea pushes, hurts and feeds every player in it, and goes on
// with only guests there.

// The cells round the player's feet made the block, as the host's own edits.
void seaFloorAround(JoinedPlayRig& rig, Session& s, int dy, BlockId block, int half = 1)
{
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    const glm::ivec3 feet(glm::floor(s.world.player.pos));
    std::vector<glm::ivec3> cells;
    for (int dz = -half; dz <= half; ++dz)
        for (int dx = -half; dx <= half; ++dx)
            cells.push_back(feet + glm::ivec3(dx, dy, dz));
    for (const glm::ivec3& c : cells) {
        d.world.setBlockWithState(c.x, c.y, c.z, block, 0);
        h.world.edits.recordBlockEdit(h.world.activeDim, c, block, 0, 0);
    }
    const Dimension* own = currentDimension(s.world);
    rig.passesUntil([&] { return own->world.getBlock(cells[0].x, cells[0].y, cells[0].z) == block; }, 120);
}

// Where the host has the player: its own place, or the guest's replicated one.
std::optional<glm::vec3> hostHas(JoinedPlayRig& rig, Session& s)
{
    if (&s == &rig.host())
        return s.world.player.pos;
    for (const net::PlayerState& p : rig.host().world.host->clientStates())
        if (p.id == playerIdOf(s))
            return p.pos;
    return std::nullopt;
}

Row seaCurrent()
{
    return Row{"the sea's current carries a player standing in it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   seaFloorAround(rig, s, 0, BlockId::WateryStool, 2);
                   seaFloorAround(rig, s, 1, BlockId::WateryStool, 2);
                   Target t;
                   t.cell = glm::ivec3(glm::floor(s.world.player.pos));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const glm::vec3 from = s.world.player.pos;
                   rig.passes(120);
                   t.before = glm::length(glm::vec2(s.world.player.pos.x - from.x, s.world.player.pos.z - from.z));
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const std::optional<glm::vec3> at = hostHas(rig, s);
                   std::string out = t.before > 0.3f ? "carried" : "still";
                   if (!at || glm::distance(*at, s.world.player.pos) > 1.0f)
                       out += ", where the host does not have it";
                   for (int dy = 0; dy <= 1; ++dy)
                       seaFloorAround(rig, s, dy, BlockId::Air, 4);
                   return out;
               },
               "carried", nullptr, "", ""};
}

Row seaCompactor()
{
    return Row{"a garbage compactor under the feet hurts the player", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.before = s.world.player.health;
                   seaFloorAround(rig, s, -1, BlockId::GarbageCompactor, 0);
                   return t;
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(30); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const std::string out = s.world.player.health < t.before ? "hurt" : "unhurt";
                   seaFloorAround(rig, s, -1, BlockId::Stone, 0);
                   return out;
               },
               "hurt", nullptr, "", ""};
}

Row seaPopcorn()
{
    return Row{"a popcorn geyser under a creative player pops corn into its hands", true,
               [](JoinedPlayRig& rig, Session& s) {
                   rig.grantMode(s, GameMode::Creative);
                   // The host's player stands off: the popcorn by a guest is not its to take.
                   if (&s != &rig.host())
                       JoinedPlayRig::standAt(rig.host(), s.world.player.pos + glm::vec3(-2.0f, 0.0f, -4.0f),
                                              s.world.player.pos);
                   seaFloorAround(rig, s, -1, BlockId::PopcornGeyser, 0);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session&, Target&) { rig.passes(120); },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   const int popcorn = s.world.inventory.count(items::Popcorn);
                   seaFloorAround(rig, s, -1, BlockId::Stone, 0);
                   return popcorn > 0 ? std::string("popcorn in hand") : std::string("no popcorn");
               },
               "popcorn in hand", nullptr, "", ""};
}

// The drop of the item nearest the player in the host's world of it; none when there is none.
std::optional<glm::vec3> dropOnHost(JoinedPlayRig& rig, Session& s, ItemId item)
{
    std::optional<glm::vec3> out;
    for (const Entity& e : currentDimension(rig.host().world)->entities->entities())
        if (e.alive && e.type == EntityType::DroppedItem && e.itemId == item &&
            (!out || glm::distance(e.pos, s.world.player.pos) < glm::distance(*out, s.world.player.pos)))
            out = e.pos;
    return out;
}

// The player walks onto the drop of the item and waits until it carries that many.
bool walkOntoDrop(JoinedPlayRig& rig, Session& s, ItemId item, int carried)
{
    const std::optional<glm::vec3> at = dropOnHost(rig, s, item);
    if (!at)
        return false;
    const glm::vec3 feet(at->x, s.world.player.pos.y, at->z);
    rig.walkTo(s, feet, feet + glm::vec3(0.0f, 1.6f, -4.0f));
    return rig.passesUntil([&] { return s.world.inventory.count(item) == carried; }, 240);
}

// Two relics found lying in the sea count for the campaign as soon as the
// player carries them; thrown and picked up again, they are still two.
Row seaRelics()
{
    return Row{"relics the player picks up in the sea count for the campaign, once", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Session& h = rig.host();
                   emptyPack(rig, s);
                   h.world.inventory.remove(items::PreFlushRelic, 64); // the host's own, of its turn alone
                   h.world.level.scatlingCampaign.relicsRecovered = 0;
                   // The host's player stands off, behind: what the player throws is not its to take.
                   if (&s != &h)
                       JoinedPlayRig::standAt(h, s.world.player.pos + glm::vec3(-2.0f, 0.0f, 2.0f), s.world.player.pos);
                   JoinedPlayRig::hold(s, ItemStack(items::DiamondSword, 1));
                   currentDimension(h.world)->entities->spawnDrop(s.world.player.pos + glm::vec3(0.0f, 0.3f, -2.5f),
                                                                  items::PreFlushRelic, 2);
                   rig.passes(6);
                   return Target{};
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   if (!walkOntoDrop(rig, s, items::PreFlushRelic, 2))
                       return;
                   rig.passes(4);
                   t.before = rig.host().world.level.scatlingCampaign.relicsRecovered;
                   int slot = -1;
                   for (int i = 0; i < Inventory::kSlotCount && slot < 0; ++i)
                       slot = s.world.inventory.slot(i).id == items::PreFlushRelic ? i : -1;
                   if (slot < 0)
                       return;
                   throwFromScreen(rig, s, slot);
                   rig.passesUntil([&] { return dropOnHost(rig, s, items::PreFlushRelic).has_value(); }, 60);
                   rig.passes(60); // it lands
                   walkOntoDrop(rig, s, items::PreFlushRelic, 2);
                   rig.passes(4);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const int counted = rig.host().world.level.scatlingCampaign.relicsRecovered;
                   std::string out = std::to_string(static_cast<int>(t.before)) + " counted on pickup, " +
                                     std::to_string(counted) + " after the throw; " +
                                     std::to_string(s.world.inventory.count(items::PreFlushRelic)) + " carried";
                   emptyPack(rig, s);
                   return out;
               },
               "2 counted on pickup, 2 after the throw; 2 carried", nullptr, "", ""};
}

// The open container's screen: the player's stack of the item goes to an empty
// slot of the container with two clicks of the pointer; the screen stays open.
void moveIntoOpenContainer(JoinedPlayRig& rig, Session& s, ItemId item)
{
    const auto mine = JoinedPlayRig::slotOnScreen(s, [item](const InventoryScreen::SlotView& v) {
        return (v.region == InventoryScreen::RegHotbar || v.region == InventoryScreen::RegMain) && v.st->count > 0 &&
               v.st->id == item;
    });
    const auto empty = JoinedPlayRig::slotOnScreen(s, [](const InventoryScreen::SlotView& v) {
        return v.region == InventoryScreen::RegContainer && v.st->empty();
    });
    if (!mine || !empty) {
        ADD_FAILURE() << "the container's screen shows no stack to put or no room for it";
        return;
    }
    for (const glm::vec2 at : {*mine, *empty}) {
        rig.pointAt(s, at);
        rig.passes(2);
        rig.click(s, 0);
        rig.passes(3);
    }
    rig.passes(20); // the contents reach the host
}

// Two relics taken out of a chest in the sea count for the campaign; put back
// and taken out again, they are still two.
Row seaRelicsFromAChest()
{
    return Row{"relics taken out of a chest in the sea count for the campaign, once", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Session& h = rig.host();
                   emptyPack(rig, s);
                   h.world.inventory.remove(items::PreFlushRelic, 64);
                   h.world.level.scatlingCampaign.relicsRecovered = 0;
                   return containerAhead(rig, s, BlockId::Chest, {{4, ItemStack(items::PreFlushRelic, 2)}});
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   moveOutOfContainer(rig, s, t.cell, items::PreFlushRelic);
                   t.before = rig.host().world.level.scatlingCampaign.relicsRecovered;
                   // Open again: back into the chest, then out once more.
                   rig.click(s, 1);
                   if (!rig.passesUntil([&] { return s.inventoryScreen->isOpen(); }, 120))
                       return;
                   rig.passes(20);
                   moveIntoOpenContainer(rig, s, items::PreFlushRelic);
                   rig.press(s, kKeyEscape);
                   rig.passes(20);
                   moveOutOfContainer(rig, s, t.cell, items::PreFlushRelic);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   const int counted = rig.host().world.level.scatlingCampaign.relicsRecovered;
                   std::string out = std::to_string(static_cast<int>(t.before)) + " counted on the take, " +
                                     std::to_string(counted) + " after the put; " +
                                     containerAndCarried(rig.host(), t.cell, items::PreFlushRelic, &s);
                   emptyPack(rig, s);
                   return out;
               },
               "2 counted on the take, 2 after the put; 0 inside; 2 carried", nullptr, "", ""};
}

std::vector<Row> seaRows()
{
    return {seaRelics(), seaRelicsFromAChest(), seaCurrent(), seaCompactor(), seaPopcorn(), tntBeside()};
}

// With the host's player gone from the sea, the sea goes on around the guests:
// its current carries a raft floating by them, and the relics lying by a guest
// are its to pick up and count for the campaign.
std::string seaByTheGuestsAlone(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    emptyPack(rig, a);
    h.world.level.scatlingCampaign.relicsRecovered = 0;
    seaFloorAround(rig, a, 0, BlockId::WateryStool, 3);
    seaFloorAround(rig, a, 1, BlockId::WateryStool, 3);
    Dimension& sea = *h.world.dimensions[static_cast<size_t>(DimId::Poop)];
    const uint32_t raft = sea.entities->spawn(EntityType::ScatlingRaft, a.world.player.pos + glm::vec3(2.0f, 0.5f, 0.0f)).netId;
    sea.entities->flushPending();
    rig.passes(10);
    if (!rig.game(h).play->travelTo(DimId::Overworld, h.world.player.pos, false, 0, true))
        return "the host stayed";
    const Entity* e = sea.entities->entityByNetId(raft);
    const glm::vec3 from = e != nullptr ? e->pos : glm::vec3(0.0f);
    sea.entities->spawnDrop(a.world.player.pos + glm::vec3(0.0f, 0.3f, 0.0f), items::PreFlushRelic, 2);
    rig.passes(120);
    e = sea.entities->entityByNetId(raft);
    const float moved = e != nullptr ? glm::length(glm::vec2(e->pos.x - from.x, e->pos.z - from.z)) : 0.0f;
    const std::string relics = std::to_string(a.world.inventory.count(items::PreFlushRelic)) + " relics picked up, " +
                               std::to_string(h.world.level.scatlingCampaign.relicsRecovered) + " counted";
    rig.game(h).play->travelTo(DimId::Poop, a.world.player.pos, false, 0, true);
    rig.passes(30);
    for (int dy = 0; dy <= 1; ++dy)
        seaFloorAround(rig, a, dy, BlockId::Air, 4);
    return std::string(e == nullptr ? "no raft" : moved > 0.3f ? "drifted" : "still") + "; " + relics;
}

// The Weed world runs a car at a player who stands still for fifteen seconds.
Row weedCarAtTheStill()
{
    return Row{"a player standing still in the Weed world has a car run at it", true,
               [](JoinedPlayRig& rig, Session& s) {
                   // The others keep walking: the car is the player's. An earlier car is gone.
                   for (Entity& e : currentDimension(rig.host().world)->entities->mutableEntities())
                       e.alive = e.alive && e.type != EntityType::WeedCar;
                   rig.passes(6);
                   Target t;
                   t.cell = glm::ivec3(glm::floor(s.world.player.pos));
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   for (int i = 0; i < 1000; ++i) {
                       for (Session* g : {&rig.host(), &rig.actor(), &rig.witness()})
                           if (g != &s)
                               JoinedPlayRig::standAt(*g, g->world.player.pos + glm::vec3(i % 40 < 20 ? 0.1f : -0.1f, 0.0f, 0.0f),
                                                      g->world.player.eyePos() + glm::vec3(0.0f, 0.0f, -4.0f));
                       rig.pass();
                   }
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   const Dimension& weed = *rig.host().world.dimensions[static_cast<size_t>(DimId::Weed)];
                   for (const Entity& e : weed.entities->entities())
                       if (e.alive && e.type == EntityType::WeedCar && glm::distance(e.pos, s.world.player.pos) < 40.0f)
                           return std::string("a car came");
                   return std::string("no car");
               },
               "a car came", nullptr, "", "[WEED] A car tears across the grass. Move."};
}

// Portals that join two dimensions: each player shoots blue in the overworld
// and orange in Revav Ari, and later walks through its blue opening.

// A stone wall across x - 3 .. x + 3 at cell z, from the floor to three above
// it, made as the host's own edits.
void wallAcross(JoinedPlayRig& rig, const glm::vec3& feet, int z)
{
    Session& h = rig.host();
    Dimension& d = *currentDimension(h.world);
    const glm::ivec3 at(glm::floor(feet));
    for (int x = at.x - 3; x <= at.x + 3; ++x)
        for (int y = at.y - 1; y <= at.y + 3; ++y) {
            d.world.setBlockWithState(x, y, z, BlockId::Stone, 0);
            h.world.edits.recordBlockEdit(h.world.activeDim, {x, y, z}, BlockId::Stone, 0, 0);
        }
}

PortalPair& gunPair(Session& s)
{
    return s.world.portalGun.pairs[static_cast<size_t>(s.world.inventory.selectedHotbar())];
}

// The player shoots one opening of its gun at the wall ahead (0 blue, 1 orange).
bool shootPortal(JoinedPlayRig& rig, Session& s, int which, int wallZ)
{
    JoinedPlayRig::hold(s, ItemStack(items::PortalGun, 1));
    const glm::vec3 feet = s.world.player.pos;
    JoinedPlayRig::standAt(s, feet, glm::vec3(feet.x, feet.y + 1.3f, static_cast<float>(wallZ) + 1.0f));
    const World& own = currentDimension(s.world)->world;
    rig.passesUntil([&] { return own.getBlock(static_cast<int>(std::floor(feet.x)), static_cast<int>(feet.y) + 1, wallZ) ==
                                 BlockId::Stone; },
                    240);
    rig.passes(4);
    rig.click(s, which);
    return rig.passesUntil([&] { return gunPair(s).p[which].open != 0; }, 60);
}

// Walks ahead into the blue opening: where the player is four seconds after its
// game reached Revav Ari, for its own game and the host.
std::string walkIntoBlue(JoinedPlayRig& rig, Session& s)
{
    const PortalOpening orange = gunPair(s).p[1];
    // A joined game crosses once the host has shown it the far side.
    if (s.frame.client)
        rig.passesUntil([&] { return s.frame.client->portalPrepared(gunPair(s).p[0], orange); }, 600);
    rig.holdKey(s, 87, true);
    rig.passesUntil([&] { return s.world.activeDim == DimId::RevavAri; }, 180);
    const uint8_t id = s.frame.client ? s.frame.client->myId() : 0;
    const auto hostHasIt = [&]() -> std::optional<glm::vec3> {
        if (id == 0)
            return rig.host().world.activeDim == DimId::RevavAri ? std::optional<glm::vec3>(s.world.player.pos)
                                                                 : std::nullopt;
        for (const net::PlayerState& p : rig.host().world.host->clientStates())
            if (p.id == id && p.dimension == static_cast<uint8_t>(DimId::RevavAri))
                return p.pos;
        return std::nullopt;
    };
    // Four seconds from the crossing on, walking out for the first sixth of one.
    int flips = 0;
    float strayed = 0.0f;
    DimId last = s.world.activeDim;
    for (int i = 0; i < 240; ++i) {
        if (i == 10)
            rig.holdKey(s, 87, false);
        rig.pass();
        flips += s.world.activeDim != last ? 1 : 0;
        last = s.world.activeDim;
        if (s.world.activeDim == DimId::RevavAri)
            strayed = std::max(strayed, glm::distance(s.world.player.pos, orange.center));
    }
    std::ostringstream out;
    const std::optional<glm::vec3> onHost = hostHasIt();
    if (s.world.activeDim != DimId::RevavAri)
        out << "back in dimension " << static_cast<int>(s.world.activeDim);
    else if (strayed > 3.0f)
        out << "in Revav Ari, up to " << strayed << " from orange";
    else if (!onHost || glm::distance(*onHost, s.world.player.pos) > 1.0f)
        out << "out of orange, where the host does not have it";
    else
        out << "out of orange";
    if (flips > 0)
        out << " after " << flips << " changes of dimension";
    return out.str();
}

// With the host's player in another world, what lies by each guest is its own:
// an orb's experience and a stack, the first guest's (whom the host's step
// stands in for) as the other's.
std::string takenByTheGuestsAlone(JoinedPlayRig& rig)
{
    Session* const guests[2] = {&rig.actor(), &rig.witness()};
    rig.clearHostEntities();
    rig.heal();
    const glm::vec3 at = rig.actor().world.player.pos;
    rig.walkTo(rig.witness(), at + glm::vec3(8.0f, 0.0f, 0.0f), at + glm::vec3(8.0f, 1.6f, -4.0f));
    rig.passes(10);
    int32_t xpBefore[2];
    EntityManager& over = *rig.host().world.dimensions[0]->entities;
    const auto cobble = static_cast<ItemId>(BlockId::Cobblestone);
    for (int i = 0; i < 2; ++i) {
        Session& g = *guests[i];
        g.world.inventory.clearAll();
        if (i == 0)
            JoinedPlayRig::hold(g, ItemStack(cobble, 5)); // more of what is in hand
        xpBefore[i] = g.world.player.xp;
        over.spawnXp(g.world.player.pos + glm::vec3(0.0f, 0.6f, -1.0f), 7);
        over.spawnDrop(g.world.player.pos + glm::vec3(0.0f, 0.3f, 0.0f), cobble, 3);
    }
    over.flushPending();
    const auto took = [&](int i) {
        return guests[i]->world.player.xp > xpBefore[i] && guests[i]->world.inventory.count(cobble) > (i == 0 ? 5 : 0);
    };
    rig.passesUntil([&] { return took(0) && took(1); }, 300);
    rig.passes(10);
    std::ostringstream out;
    for (int i = 0; i < 2; ++i)
        out << (i == 0 ? "actor +" : "; witness +") << guests[i]->world.player.xp - xpBefore[i] << " xp, "
            << guests[i]->world.inventory.count(cobble) << " cobblestone";
    return out.str();
}

// With the host's player gone from the overworld, the world goes on around
// the guests: a sapling on untilled ground falls back to a seed, what lies by
// them is theirs, and a tornado on the ground hurts them in its core.
std::string overworldWithTheGuestsAlone(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    rig.heal();
    Dimension& over = *h.world.dimensions[0];
    const glm::ivec3 grass = glm::ivec3(glm::floor(a.world.player.pos)) + glm::ivec3(2, 0, 2);
    for (const auto& [cell, block] : {std::pair{grass + glm::ivec3(0, -1, 0), BlockId::Stone}, std::pair{grass, BlockId::BerrySapling}}) {
        over.world.setBlockWithState(cell.x, cell.y, cell.z, block, 0);
        h.world.edits.recordBlockEdit(DimId::Overworld, cell, block, 0, 0);
    }
    if (!rig.game(h).play->travelTo(DimId::Jade, glm::vec3(8.5f, 120.0f, 8.5f), false, 0, true) ||
        !rig.passesUntil([&] { return groundCell(rig, 8, 8) > 0; }, 600))
        return "the host stayed";
    JoinedPlayRig::standAt(h, glm::vec3(8.5f, static_cast<float>(groundCell(rig, 8, 8) + 1), 8.5f),
                           glm::vec3(8.5f, 100.0f, 0.0f));
    const bool fell = rig.passesUntil([&] { return over.world.getBlock(grass.x, grass.y, grass.z) != BlockId::BerrySapling; }, 900);
    EXPECT_EQ(takenByTheGuestsAlone(rig), "actor +7 xp, 8 cobblestone; witness +7 xp, 3 cobblestone");
    TornadoSystem& tornado = *over.tornado;
    tornado.forceStart(a.world.player.pos, 3, 0.0f, TornadoKind::Cone, 0.0f);
    tornado.state().ageSeconds = 15.0f; // grown, on the guest
    const float before = a.world.player.health;
    rig.passes(120);
    tornado.state() = TornadoState{};
    return std::string(fell ? "the sapling fell to seed" : "the sapling stood") + ", " +
           (a.world.player.health < before ? "hurt" : "unhurt");
}

// While the host's player lies dead, its world goes on for the guests in it:
// a zombie by a guest still bites it.
std::string worldWhileTheHostLiesDead(JoinedPlayRig& rig)
{
    Session& h = rig.host();
    Session& a = rig.actor();
    rig.heal();
    JoinedPlayRig::standAt(h, a.world.player.pos + glm::vec3(0.0f, 0.0f, 12.0f), a.world.player.pos);
    // The witness stands off too: the zombie goes for the nearest guest.
    Session& w = rig.witness();
    JoinedPlayRig::standAt(w, w.world.player.pos + glm::vec3(0.0f, 0.0f, 10.0f), w.world.player.pos);
    rig.passes(2);
    if (!rig.passesUntil([&] {
            if (h.frame.gameState == GameState::Playing)
                h.world.player.health = 0.0f;
            return h.frame.gameState == GameState::Dead;
        }, 240))
        return "the host never died";
    rig.spawnOnHost(EntityType::Zombie, a.world.player.pos + glm::vec3(0.0f, 0.0f, -1.5f));
    const float before = a.world.player.health;
    rig.passes(120);
    const std::string out = a.world.player.health < before ? "bitten" : "untouched";
    rig.heal();
    rig.clearHostEntities();
    return out;
}

// Each half of the door whose lower half is the cell: open or shut.
std::string doorSeenBy(Session& s, const glm::ivec3& lower)
{
    const Dimension* d = currentDimension(s.world);
    std::string out;
    for (int half = 0; half < 2; ++half) {
        const glm::ivec3 c = lower + glm::ivec3(0, half, 0);
        const bool door = d != nullptr && d->world.getBlock(c.x, c.y, c.z) == BlockId::ZodazedSchoolDoor;
        out += std::string(half == 0 ? "" : ", ") +
               (!door ? "no door" : (d->world.getBlockState(c.x, c.y, c.z) & 4) != 0 ? "open" : "shut");
    }
    return out;
}

// A jade spade digs the dirt ahead and shatters: gone from the hand and, for
// a guest, from the pack the host counts.
Row jadeSpadeDigs()
{
    return Row{"a jade spade digs dirt out and shatters", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::Dirt, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::Dirt, 0, 0);
                   rig.passesUntil([&] { return blockAt(rig.actor(), t.cell) == "dirt"; }, 60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::JadeSpade, 1));
                   rig.handOver(s, ItemStack(items::JadeSpade, 1));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passes(4);
                   rig.holdButton(s, 0, true);
                   rig.passesUntil([&] { return blockAt(s, t.cell) == "air"; }, 240);
                   rig.holdButton(s, 0, false);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   return blockAt(rig.host(), t.cell) + ", " + std::to_string(s.world.inventory.count(items::JadeSpade)) +
                          " spade in hand, " +
                          std::to_string(rig.host().world.host->givenCount(playerIdOf(s), items::JadeSpade)) +
                          " in the pack";
               },
               "air, 0 spade in hand, 0 in the pack",
               [](JoinedPlayRig& rig, Target& t) { return blockAt(rig.witness(), t.cell); },
               "air",
               "[JADE SPADE] The brittle shovel shattered and cut you for 5 damage."};
}

// A yoga ball used on a bucket block settles into it, one ball spent.
Row yogaBallIntoBucket()
{
    // Joined only: the pack is the host's count of a guest's.
    const ItemId ball = itemOfBlock(BlockId::YogaBall);
    return Row{"a yoga ball used on a bucket settles into it and is spent", false,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   currentDimension(h.world)->world.setBlockWithState(t.cell.x, t.cell.y, t.cell.z, BlockId::BucketBlock, 0);
                   h.world.edits.recordBlockEdit(h.world.activeDim, t.cell, BlockId::BucketBlock, 0, 0);
                   rig.passesUntil([&] { return blockSeenBy(rig.actor(), t.cell) == "bucket"; }, 60);
                   return t;
               },
               [ball](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(ball, 2));
                   rig.handOver(s, ItemStack(ball, 2));
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passes(4);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [ball](JoinedPlayRig& rig, Session& s, Target& t) {
                   return blockSeenBy(rig.host(), t.cell) + ", " + std::to_string(s.world.inventory.count(ball)) +
                          " ball in hand, " + std::to_string(rig.host().world.host->givenCount(playerIdOf(s), ball)) +
                          " in the pack";
               },
               "yoga ball, 1 ball in hand, 1 in the pack",
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               "yoga ball",
               ""};
}

// The saturator used again and again on lavender marble: now and then a use
// takes one of the berries in the off-hand, and the player holds as many as
// the host counts.
Row saturatorBerries()
{
    // Joined only: the pack is the host's count of a guest's.
    return Row{"the saturator's uses take berries out of the hand and the pack alike", false,
               [](JoinedPlayRig& rig, Session& s) { return blockAhead(rig, s, BlockId::LavenderMarble); },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack(items::Saturator, 1));
                   rig.handOver(s, ItemStack(items::Saturator, 1));
                   s.world.inventory.offhand() = ItemStack(items::Berry, 40);
                   rig.handOver(s, ItemStack(items::Berry, 40));
                   for (int use = 0; use < 40; ++use) {
                       t = blockAhead(rig, s, BlockId::LavenderMarble);
                       JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f, 1.0f, 0.5f));
                       rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                       rig.passes(2);
                       rig.click(s, 1);
                       rig.passesUntil([&] { return blockSeenBy(rig.host(), t.cell) == "soft lavender marble"; }, 60);
                       rig.passes(3);
                   }
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session& s, Target&) {
                   const int held = s.world.inventory.offhand().count + s.world.inventory.count(items::Berry);
                   const auto counted =
                       static_cast<int>(rig.host().world.host->givenCount(playerIdOf(s), items::Berry));
                   return std::string(held == counted ? "as many in hand as in the pack" : "the hand and pack differ") +
                          (held < 40 ? ", some used" : ", none used") + (held > 20 ? ", most kept" : ", most used");
               },
               "as many in hand as in the pack, some used, most kept",
               [](JoinedPlayRig& rig, Target& t) { return blockSeenBy(rig.witness(), t.cell); },
               "soft lavender marble",
               ""};
}

// A school door two cells ahead, used: both halves swing open.
Row schoolDoorOpens()
{
    return Row{"a school door used swings open, both halves", true,
               [](JoinedPlayRig& rig, Session& s) {
                   Target t;
                   t.cell = cellAhead(s);
                   Session& h = rig.host();
                   Dimension& d = *currentDimension(h.world);
                   for (int half = 0; half < 2; ++half) {
                       const glm::ivec3 c = t.cell + glm::ivec3(0, half, 0);
                       d.world.setBlockWithState(c.x, c.y, c.z, BlockId::ZodazedSchoolDoor, half == 0 ? 0 : 8);
                       h.world.edits.recordBlockEdit(h.world.activeDim, c, BlockId::ZodazedSchoolDoor, half == 0 ? 0 : 8, 0);
                   }
                   const Dimension* own = currentDimension(rig.actor().world);
                   rig.passesUntil(
                       [&] { return own->world.getBlock(t.cell.x, t.cell.y + 1, t.cell.z) == BlockId::ZodazedSchoolDoor; },
                       60);
                   return t;
               },
               [](JoinedPlayRig& rig, Session& s, Target& t) {
                   JoinedPlayRig::hold(s, ItemStack{});
                   JoinedPlayRig::standAt(s, s.world.player.pos, glm::vec3(t.cell) + glm::vec3(0.5f));
                   rig.passesUntil([&] { return s.play.hit.hit && s.play.hit.cell == t.cell; }, 60);
                   rig.passes(2);
                   rig.click(s, 1);
                   rig.passes(30);
               },
               [](JoinedPlayRig& rig, Session&, Target& t) { return doorSeenBy(rig.host(), t.cell); },
               "open, open",
               [](JoinedPlayRig& rig, Target& t) { return doorSeenBy(rig.witness(), t.cell); },
               "open, open",
               ""};
}

} // namespace joinedplay

TEST(JoinedPlay, EveryActionOfAJoinedPlayerActsAsAlone)
{
    using namespace joinedplay;
    {
        // Away from the world's origin, where no check of the host is met by chance.
        JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
        ASSERT_TRUE(rig.join());
        playRows(rig, flatWorldRows());
        // Knocked back and lying, the struck players are never set back.
        testing::internal::CaptureStderr();
        playRows(rig, playerBlowRows());
        const std::string log = testing::internal::GetCapturedStderr();
        for (Session* s : {&rig.actor(), &rig.witness()}) {
            const std::string line = "net: client " + std::to_string(playerIdOf(*s)) + " set back to";
            EXPECT_EQ(log.find(line), std::string::npos) << log.substr(log.find(line), 160);
        }
        const glm::vec3 hostAt = rig.host().world.player.pos;
        ASSERT_TRUE(everyoneTo(rig, DimId::Jade, 8.5f, 8.5f));
        playRows(rig, jadeRows());
        ASSERT_TRUE(everyoneTo(rig, DimId::Poop, 8.5f, 8.5f));
        playRows(rig, seaRows());
        EXPECT_EQ(seaByTheGuestsAlone(rig), "drifted; 2 relics picked up, 2 counted");
        ASSERT_TRUE(everyoneTo(rig, DimId::Weed, 8.5f, 8.5f));
        playRows(rig, {weedCarAtTheStill()});
        rig.host().world.level.progression.deposited = 63; // the Ark is open
        ASSERT_TRUE(everyoneTo(rig, DimId::NoahsArk, 8.5f, 8.5f));
        // In the fight, the Ark's kills are the fight's to reward, as its start sets them.
        currentDimension(rig.host().world)->entities->onMobKilled = storyRefs(rig.host()).gateFightKill;
        playRows(rig, {arkBossSighted(), solKillCounted(), arkBossFallsToAGuestWithTheHostAway(hostAt)});
        ASSERT_TRUE(everyoneTo(rig, DimId::Overworld, hostAt.x, hostAt.z));
        // Blue in the overworld, on a wall beyond the floor the trips make.
        rig.walkTo(rig.actor(), hostAt + glm::vec3(1.0f, 0.0f, -6.0f), hostAt + glm::vec3(1.0f, 1.6f, -10.0f));
        rig.walkTo(rig.host(), hostAt + glm::vec3(0.0f, 0.0f, -6.0f), hostAt + glm::vec3(0.0f, 1.6f, -10.0f));
        const int blueWall = static_cast<int>(std::floor(hostAt.z)) - 9;
        wallAcross(rig, rig.host().world.player.pos, blueWall);
        EXPECT_TRUE(shootPortal(rig, rig.host(), 0, blueWall));
        EXPECT_TRUE(shootPortal(rig, rig.actor(), 0, blueWall));
        // Orange in Revav Ari.
        ASSERT_TRUE(everyoneTo(rig, DimId::RevavAri, 8.5f, 8.5f));
        const float floorY = rig.host().world.player.pos.y;
        rig.walkTo(rig.actor(), {9.5f, floorY, 6.5f}, {9.5f, floorY + 1.6f, 0.0f});
        rig.walkTo(rig.host(), {8.5f, floorY, 6.5f}, {8.5f, floorY + 1.6f, 0.0f});
        const int orangeWall = 2;
        wallAcross(rig, rig.host().world.player.pos, orangeWall);
        EXPECT_TRUE(shootPortal(rig, rig.host(), 1, orangeWall));
        EXPECT_TRUE(shootPortal(rig, rig.actor(), 1, orangeWall));
        EXPECT_TRUE(gunPair(rig.host()).linked() && gunPair(rig.actor()).linked());
        ASSERT_TRUE(everyoneTo(rig, DimId::Overworld, hostAt.x, hostAt.z));
        for (Session* s : {&rig.host(), &rig.actor()}) {
            SCOPED_TRACE(std::string("through blue into Revav Ari (") + nameOf(rig, *s) + ")");
            // Square in front of its blue opening.
            const glm::vec3 blue = gunPair(*s).p[0].center;
            rig.walkTo(*s, {blue.x, hostAt.y, blue.z + 2.0f}, {blue.x, blue.y, blue.z});
            EXPECT_EQ(walkIntoBlue(rig, *s), "out of orange");
        }
        ASSERT_TRUE(everyoneTo(rig, DimId::RevavAri, 8.5f, 8.5f));
        playRows(rig, {revavHurricane()});
        playRows(rig, {revavTornadoHits()});
        ASSERT_TRUE(everyoneTo(rig, DimId::Overworld, hostAt.x, hostAt.z));
        EXPECT_EQ(worldWhileTheHostLiesDead(rig), "bitten");
        EXPECT_EQ(overworldWithTheGuestsAlone(rig), "the sapling fell to seed, hurt");
    }
    {
        // The test wing, away from the storms the rows above leave in the host's worlds.
        JoinedPlayRig wing(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
        ASSERT_TRUE(wing.join());
        EXPECT_EQ(chamberLiftOfAGuest(wing), "lifted to chamber 2; the witness stays");
        EXPECT_EQ(chamberReturnOfAGuest(wing), "back at its safe spot; the witness refused 2 times");
    }
    constexpr uint32_t kSeed = 1337; // its underwater village lies near the origin
    glm::ivec3 v{0};
    {
        const WorldGen gen(kSeed, GenMode::Overworld, SuperflatConfig{});
        ASSERT_TRUE(Structures::nearestBoymoderVillage(gen, 0, 0, v));
    }
    JoinedPlayRig rig(kSeed, GenMode::Overworld, glm::vec3(v) + glm::vec3(0.5f, 1.0f, 8.5f));
    ASSERT_TRUE(rig.join());
    playRows(rig, {coralClue(v), petRescue(v)});
}

// Dead in a test chamber, a guest restarts it at its start as a player alone
// does, put there by the host and whole only there.
TEST(JoinedPlay, AGuestDeadInAChamberRestartsItWhereTheHostPutsIt)
{
    using namespace joinedplay;
    JoinedPlayRig wing(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(wing.join());
    ASSERT_EQ(chamberLiftOfAGuest(wing), "lifted to chamber 2; the witness stays");
    EXPECT_EQ(chamberRespawnOfAGuest(wing), "at the chamber's start");
}

// Block uses and breaks act for a joined player as alone, and what they spend
// of the hand comes out of the pack the host counts as it leaves the hand.
TEST(JoinedPlay, ABlockUseOrBreakActsAsAloneAndMovesThePackAsItMovesTheHand)
{
    using namespace joinedplay;
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    playRows(rig, {jadeSpadeDigs(), yogaBallIntoBucket(), schoolDoorOpens()});
    ASSERT_TRUE(everyoneTo(rig, DimId::Jade, 8.5f, 8.5f));
    playRows(rig, {saturatorBerries()});
}

// A cube on a chamber's button is journal progress for a guest in that
// chamber as for a player alone, though the cube and the press are the host's.
TEST(JoinedPlay, TheHostsCubeOnAButtonCountsInTheJournalOfAGuestInThatChamber)
{
    using namespace joinedplay;
    JoinedPlayRig wing(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(wing.join());
    ASSERT_EQ(chamberLiftOfAGuest(wing), "lifted to chamber 2; the witness stays");
    EXPECT_EQ(cubeOnAButtonBesideAGuest(wing), "noted in the guest's journal");
}
