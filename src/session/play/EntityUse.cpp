/*
 * Finds the entity under the view ray and carries out a use press on it, as two hooks on the
 * player controller. The two share an index into one list, the client's mirror in a joined game
 * and the dimension's own entities otherwise, so both have to choose the list the same way. A
 * press passes through the quest characters, then the entity's kind and the held item, and ends at
 * the entity manager's own interaction. Steps that return an optional pass the press on when it is
 * empty; a set value ends the press, even when it is false. Whether s.frame.client is set decides
 * between asking the host and acting on this world directly.
 */
#include "session/play/EntityUse.h"

#include "session/play/PlayerTargets.h"

#include "audio/AudioManager.h"
#include "block/BlockId.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "session/play/PlayRefs.h"
#include "platform/Window.h"
#include "player/PlayerController.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "net/SessionRecords.h"
#include "server/GuestJobs.h"
#include "dimension/Dimension.h"
#include "game/progression/WinterQuest.h"
#include "session/play/WinterQuestTrail.h"
#include "block/ItemRegistry.h"
#include "game/portalguns/PortalGun.h"
#include "render/ParticleSystem.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/themed/ScatlingCampaign.h"
#include "player/Raycast.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace tevak2 {

namespace {

using K = EntityType;

// Gameplay request kinds this hook sends.
enum : uint8_t { kRequestRide = 2, kRequestBindWolf = 4, kRequestCats = 6, kRequestPetCat = 7, kRequestBall = 8,
                 kRequestTrinity = 10, kRequestLead = 14 };

// Kind 25 is handled as a ToskoCube by the uses below. Code that reads e.type itself, such as
// askHost and winterCharacter, still sees 25.
K mapped(K type)
{
    return type == static_cast<K>(25) ? K::ToskoCube : type;
}

// Tests raw enum numbers with inclusive ranges, so reordering EntityType would change which
// creatures take a lead without an error from the compiler. ToskoCube has its own rule in
// askHostForCreature, with other items.
bool leadable(K t)
{
    const int v = static_cast<int>(t);
    return (v >= 0 && v <= 3) || (v >= 6 && v <= 9) || v == 13 || (v >= 39 && v <= 73) || v == 76 || v == 77 ||
           v == 97 || v == 99 || v == 113 || (v >= 132 && v <= 135);
}

// Every number here is also accepted by leadable, so for these animals the held item decides
// between cage, feed and lead. The two lists have to be kept in step when kinds are added.
bool farmAnimal(K t)
{
    const int v = static_cast<int>(t);
    return (v >= 0 && v <= 3) || v == 8 || v == 97 || v == 113 || (v >= 132 && v <= 135);
}

// Expects the mapped type; a raw 25 would not be recognised as a ToskoCube.
bool mount(K t)
{
    return t == K::ToskoCube || t == K::Dungworm || t == K::ScatlingRaft || t == K::Donkey;
}

// Null when there is no current dimension or it has no entity manager. A joined game can be in
// that state and still have entities to use, since those come from the client.
EntityManager* activeEntities(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    return d && d->entities ? d->entities.get() : nullptr;
}

// Asks the host; the chat tells which way it went. False when the queue refused.
bool askHost(PlayRefs& s, uint8_t kind, const Entity& e, float yaw, const char* asked, const char* pending)
{
    net::GameplayRequest r;
    r.kind = kind;
    r.dimension = static_cast<uint8_t>(s.world.activeDim);
    // Dimension and type travel as one byte each, so their values have to stay within 0 to 255.
    // The entity is named by its netId and not by its list index, which means something on this
    // side alone.
    r.entityType = static_cast<uint8_t>(e.type);
    r.entityNetId = e.netId;
    r.pos = e.pos;
    r.yaw = yaw;
    const bool queued = s.frame.client->requestGameplay(r);
    // A null text keeps that outcome silent: leads pass none for a queued request, mounts none for
    // a refused one.
    const char* line = queued ? asked : pending;
    if (line)
        s.chat.addLine(line);
    return queued;
}

// A spirit or cat summon: asked of the host on a client, else done here.
struct SummonRule {
    ItemId item;
    uint8_t request;
    // The first two lines belong to the request, for queued and refused; the last two to the
    // summon made here, for success and failure.
    const char *asked, *pending, *done, *refused;
    float volume;
};

constexpr SummonRule kWolfTome{items::WolfSpiritTome, kRequestBindWolf,
                               "[WOLF SPIRIT] Asking the host to bind a spirit to this target...",
                               "[WOLF SPIRIT] The previous request is still pending.",
                               "[WOLF SPIRIT] A white wolf hunts the selected creature for 30 seconds.",
                               "[WOLF SPIRIT] That creature cannot be bound.", 0.68f};
constexpr SummonRule kTrinity{items::LunarTrinityGift, kRequestTrinity,
                              "[LUNAR TRINITY] Asking the host to unleash the spirit pack...",
                              "[LUNAR TRINITY] The previous request is still pending.",
                              "[LUNAR TRINITY] Wolf, cat and fox spirits hunt the selected creature.",
                              "[LUNAR TRINITY] That creature cannot be bound.", 0.72f};
constexpr SummonRule kTeaser{items::TeaserWand, kRequestCats, "[TEASER WAND] Sending your cats after that target...",
                             "[TEASER WAND] The previous request is still pending.",
                             "[TEASER WAND] Your Hologram Cats lock onto the target.",
                             "[TEASER WAND] You have no available Hologram Cats here.", 0.52f};

// Where summoned spirits appear: beside the player along the view.
glm::vec3 summonPoint(const PlayRefs& s)
{
    // Only the heading counts, so the spirit appears 1.25 away however steeply the player looks. A
    // view of (0.6, -0.8, 0) is flattened to (0.6, 0, 0) and gives an offset of (1.25, 0, 0).
    glm::vec3 front = s.world.player.camera.front();
    front.y = 0.0f;
    const float len2 = front.x * front.x + front.z * front.z;
    // Below a flat length of 0.1, about 84 degrees up or down, the heading is too short to
    // normalise reliably, and at zero it would divide by zero. A fixed offset along x takes its
    // place.
    const glm::vec3 offset = len2 < 0.01f ? glm::vec3(1.25f, 0.0f, 0.0f) : glm::normalize(front) * 1.25f;
    return s.world.player.pos + glm::vec3(0.0f, 0.1f, 0.0f) + offset;
}

// Returns true whatever comes of it, so a refused summon still uses up the press and does not fall
// through to the creature's own interaction. The sound plays in both cases too.
bool summon(PlayRefs& s, EntityManager* em, const Entity& e, const SummonRule& rule)
{
    if (s.frame.client || em == nullptr) {
        askHost(s, rule.request, e, s.world.player.camera.yaw, rule.asked, rule.pending);
    } else {
        // The rule's item picks the call: the wolf call reports failure as 0, the other two return
        // how many spirits or cats took part. The last branch takes whatever is neither tome nor
        // gift, so a further rule needs a branch of its own.
        bool ok = false;
        if (rule.item == items::WolfSpiritTome)
            ok = em->summonSpiritWolf(summonPoint(s), e.netId, 0) != 0;
        else if (rule.item == items::LunarTrinityGift)
            ok = em->summonSpiritTrinity(summonPoint(s), e.netId, 0) > 0;
        else
            ok = em->commandHologramCats(e.netId, 0) > 0;
        s.chat.addLine(ok ? rule.done : rule.refused);
    }
    s.audio.play(SoundId::Pickup, rule.volume);
    return true;
}

// A uniform number in [0, 1) from two outputs of the game's generator, the
// second as the high half.
double uniform64(std::mt19937& rng)
{
    // Two statements fix the order of the draws; inside one expression the compiler could choose
    // either order and the same seed could give other results. A high half of 0x80000000 with a
    // low half of 0 gives 0.5.
    const uint64_t lo = rng();
    const uint64_t hi = rng();
    return static_cast<double>((hi << 32) | lo) * 0x1p-64;
}

// The caller has already checked that the selected slot holds a berry.
bool feedKith73(PlayRefs& s, const Entity& e)
{
    // The guest's inventory is left alone here, since the request names just the animal.
    if (s.frame.client) {
        s.frame.client->requestAnimalFeed(e.netId);
        s.chat.addLine("[KITH73] Offering the berry through the host...");
        return true;
    }
    // The berry goes before the draw, so it is spent whether or not a balloon comes of it, in
    // Creative mode too.
    s.world.inventory.removeOne(s.world.inventory.selectedHotbar());
    if (uniform64(s.world.dropRandom) < 0.5) {
        s.world.inventory.addCollected(items::Kith73Balloon, 1);
        s.chat.addLine("[KITH73] It ties a buoyant balloon for you. Put it in your offhand for four midair jumps.");
        s.audio.play(SoundId::Pickup, 0.75f);
    } else {
        s.chat.addLine("[KITH73] It happily eats the berry, but does not make a balloon this time.");
        s.audio.play(SoundId::Eat, 0.55f);
    }
    return true;
}

// A Scatling trader offers the settlements' current job, or names the main
// goal while no campaign runs; an emerald goes on to its trade.
bool useScatlingTrader(PlayRefs& s, const Entity& e)
{
    // A reference into the level's own state: completing the job below changes the campaign that
    // the level holds.
    ScatlingCampaignState& campaign = s.world.level.scatlingCampaign;
    if (!ScatlingCampaign::started(campaign)) {
        s.chat.addLine(std::string("[SCATLING] MAIN GOAL: ") + ScatlingCampaign::objective(campaign));
        s.chat.addLine("[SCATLING] Jobs and raft upgrades are optional. You can ignore them.");
        return true;
    }
    // Taken as a copy before the job is completed, so the message further down names the finished
    // job even when the campaign has moved on to the next.
    const ScatlingJob job = ScatlingCampaign::currentJob(campaign);
    // Creative mode counts as ready without carrying the goods.
    const bool ready = s.world.player.mode == GameMode::Creative || ScatlingCampaign::jobReady(s.world.inventory, campaign);
    // A joined guest hands the goods to the host, which pays from its own count of the jobs.
    if (ready && s.frame.client) {
        const bool asked =
            s.frame.client->requestGameplay(net::GameplayActionKind::JobDone, kScatlingJob, campaign.jobsCompleted,
                                            ItemStack(job.wanted, job.wantedCount), e.pos, glm::vec3(0.0f), 0.0f);
        s.chat.addLine(asked ? "[OPTIONAL SCATLING JOB] Handing the job in through the host..."
                             : "[OPTIONAL SCATLING JOB] The host could not be asked.");
        return true;
    }
    // A joined guest gets this far only while not ready. The else branch then tells the player
    // what to bring, for example a count of 8 followed by the item's name.
    if (ScatlingCampaign::completeJob(s.world.inventory, s.world.player.mode == GameMode::Creative, campaign)) {
        s.chat.addLine(std::string("[OPTIONAL SCATLING JOB] Completed: ") + job.title + ".");
        scatlingJobCue(s.audio, s.particles, e.pos);
    } else {
        s.chat.addLine(std::string("[OPTIONAL SCATLING JOB] ") + job.title + ": bring " + std::to_string(job.wantedCount) +
                       " " + ItemRegistry::get(job.wanted).name + ".");
    }
    return true;
}

// The box the player's body fills at its feet.
AABB bodyBox(const Player& p)
{
    // The position is the middle of the feet, so the width is halved to both sides and the height
    // goes up in full. A body of 0.6 by 1.8 at (10, 64, 10) fills x from 9.7 to 10.3 and y from 64
    // to 65.8.
    return {p.pos - glm::vec3(p.size.x * 0.5f, 0.0f, p.size.z * 0.5f),
            p.pos + glm::vec3(p.size.x * 0.5f, p.size.y, p.size.z * 0.5f)};
}

// A chamber cube is taken into the hands, or the carried one set down where
// it fits; a second cube taken lets the first go where it is.
bool useChamberCube(PlayRefs& s, EntityManager& em, const Entity& seen)
{
    // The entity handed in is a copy, so the live one is looked up by its id; writing to the copy
    // would change nothing in the world. Null means it is gone, and the press counts as not
    // handled.
    Entity* cube = em.entityByNetId(seen.netId);
    if (cube == nullptr)
        return false;
    // The carried id and the cube's heldByPlayer flag describe one fact in two places and are
    // changed together below. An id of 0 means empty hands.
    uint32_t& carried = s.world.activeWorld.carriedPropId;
    const Player& p = s.world.player;
    if (carried == cube->netId) {
        const glm::vec3 anchor = s.world.activeWorld.carryAnchor;
        // The carry anchor counts only while the cube is within 4 blocks of it. Farther off it no
        // longer describes this cube's place, and the eye is used instead.
        const glm::vec3 from = glm::length(cube->pos - anchor) <= 4.0f ? anchor : p.eyePos();
        // Inside a Crucible chamber the cube may be set down within that chamber's box alone.
        // Elsewhere, or where chamberAt finds none and returns a negative number, no bounds are
        // passed.
        std::optional<DropBounds> bounds;
        if (s.world.activeDim == DimId::Crucible)
            if (const int c = crucible::chamberAt(cube->pos); c >= 0)
                bounds = DropBounds{crucible::chamber(c).lo, crucible::chamber(c).hi};
        const Dimension* d = currentDimension(s.world);
        const std::optional<glm::vec3> spot =
            findPropDropSpot(d->world, cube->pos, cube->size, bodyBox(p), from, bounds ? &*bounds : nullptr);
        // Without room nothing has changed yet, so the cube stays in hand, and the press counts as
        // handled.
        if (!spot) {
            s.chat.addLine("[CUBE] No room to set the cube down here.");
            return true;
        }
        cube->pos = *spot;
        cube->heldByPlayer = false;
        // The cube leaves the hands with the player's own velocity, so one set down while running
        // keeps moving.
        cube->vel = p.vel;
        carried = 0;
    } else {
        // The id may belong to a cube that no longer exists, hence the null test before its flag
        // is cleared.
        if (Entity* before = carried != 0 ? em.entityByNetId(carried) : nullptr)
            before->heldByPlayer = false;
        cube->heldByPlayer = true;
        carried = cube->netId;
    }
    s.audio.play(SoundId::Pickup, 0.4f);
    return true;
}

// The uses a joined game asks the host for: leads, taming and feeding, then mounts.
std::optional<bool> askHostForCreature(PlayRefs& s, const Entity& e, K type, ItemId held)
{
    // The cage and the feed are tested before leashed, so holding either one over a leashed farm
    // animal still asks for the cage or the feed.
    if (farmAnimal(type) && held == items::EmptyAnimalCage) {
        s.frame.client->requestCageCapture(e.netId);
        s.chat.addLine("[CAGE] Asking the host to secure this animal...");
        return true;
    }
    if (farmAnimal(type) && held == items::AnimalFeed) {
        s.frame.client->requestAnimalFeed(e.netId);
        return true;
    }
    if (type == K::RetroPhone) {
        s.frame.client->requestPhoneAnswer(e.netId);
        s.chat.addLine(e.variant == 0 ? "[RETRO PHONE] Answering through the host..." : "[RETRO PHONE] The line is dead.");
        return true;
    }
    // A leashed creature goes to the lead request whatever else is held. A ToskoCube accepts a
    // slimeball or corn where other creatures need a lead.
    const bool leadUse = e.leashed || (leadable(type) && held == items::Lead) ||
                         (type == K::ToskoCube && (held == items::Slimeball || held == static_cast<ItemId>(BlockId::Corn)));
    if (leadUse)
        return askHost(s, kRequestLead, e, 0.0f, nullptr, "[MULTIPLAYER] The previous request is still pending.");
    // A refused ride request passes the press on as an empty optional, whereas a refused lead
    // request above returns a set false and ends it.
    if (mount(type) && askHost(s, kRequestRide, e, s.world.player.camera.yaw,
                               "[RIDE] Asking the host to mount this creature...", nullptr))
        return true;
    return std::nullopt;
}

// The entity's own kind, then the held item.
std::optional<bool> useByKindAndItem(PlayRefs& s, EntityManager* em, const Entity& e)
{
    const K type = mapped(e.type);
    const bool client = s.frame.client != nullptr;
    // In one's own world the balls are not handled here and go on to the entity manager.
    if ((type == K::PhysicsBall || type == K::SoftbodyBall) && client) {
        askHost(s, kRequestBall, e, s.world.player.camera.yaw, "[BALL] Asking the host to return it to your inventory...",
                "[BALL] The previous request is still pending.");
        return true;
    }
    if (type == K::HologramCat && s.world.player.sneaking) {
        if (client || em == nullptr)
            askHost(s, kRequestPetCat, e, s.world.player.camera.yaw, "[HOLOGRAM CAT] Petting through the host...",
                    "[HOLOGRAM CAT] The previous request is still pending.");
        else
            s.chat.addLine(em->petHologramCat(e.netId) ? "[HOLOGRAM CAT] Purr. It dropped a Static Hairball!"
                                                       : "[HOLOGRAM CAT] Purr.");
        s.audio.play(SoundId::Pickup, 0.42f);
        return true;
    }
    const ItemStack& stack = s.world.inventory.slot(s.world.inventory.selectedHotbar());
    // A slot with a count of 0 can still carry an item id, so the count decides whether something
    // is held.
    const ItemId held = stack.count > 0 ? stack.id : ITEM_NONE;
    const bool mob = isMobType(type);
    // Variant 255 sets these creatures apart as targets the summons skip: one kind for the wolf
    // tome, three for the trinity gift. The press then goes on to the later rules.
    const bool spiritImmune = e.variant == 255 && type == K::Wolfinia;
    // The summons come before the client branch because summon chooses between host and own world
    // itself.
    if (held == items::WolfSpiritTome && mob && !spiritImmune)
        return summon(s, em, e, kWolfTome);
    // Sneaking lets the press past this item, so the creature's own uses can still be reached with
    // the gift in hand.
    if (held == items::LunarTrinityGift && mob && !s.world.player.sneaking &&
        !(e.variant == 255 && (static_cast<int>(type) == 67 || static_cast<int>(type) == 68 || type == K::Wolfinia)))
        return summon(s, em, e, kTrinity);
    if (held == items::TeaserWand && mob && type != K::HologramCat)
        return summon(s, em, e, kTeaser);
    // An empty answer means no request fitted, and the rules below still get their turn in a
    // joined game.
    if (client)
        if (auto asked = askHostForCreature(s, e, type, held))
            return asked;
    if (type == K::Kith73 && held == items::Berry)
        return feedKith73(s, e);
    // With an emerald in hand the press is left for the entity manager's trade.
    if (type == K::ScatlingTrader && held != items::Emerald)
        return useScatlingTrader(s, e);
    // Grown villagers trade; babies and a sneaking player go on to the entity.
    if (type == K::Villager && e.age >= 0.0f && !s.world.player.sneaking) {
        // A familyId of 0 means no family, so the villager's own netId is used as the key for the
        // trade.
        s.play.screens.trade.open(e.familyId != 0 ? e.familyId : e.netId, s.world.level.villagerReputation,
                                  s.world.level.villageProsperity);
        if (s.window)
            s.window->setCursorCaptured(false);
        s.audio.play(SoundId::Pickup, 0.35f);
        return true;
    }
    if (type == K::CrucibleCube) {
        if (client)
            return false;
        // A sneaking press passes the cube on to the entity manager and neither takes nor drops
        // it.
        if (!s.world.player.sneaking && em != nullptr)
            return useChamberCube(s, *em, e);
    }
    return std::nullopt;
}

// The Winter quest's characters are stops of the quest: Winter herself and
// the marked one of kind 47.
bool winterCharacter(PlayRefs& s, const Entity& e)
{
    if (!e.alive)
        return false;
    // Stop 0 is Winter and stop 3 the marked character. The mark is a single bit of the variant:
    // 0x23 carries it, 0x03 does not, and an unmarked one is treated like other entities.
    uint8_t stop = 0;
    if (e.type == K::Winter)
        stop = 0;
    else if (static_cast<int>(e.type) == 47 && (e.variant & 0x20) != 0)
        stop = 3;
    else
        return false;
    // The floor comes before the conversion because a plain cast rounds toward zero: x = -0.5
    // belongs to cell -1, not 0. A false from the quest lets the ordinary uses go on.
    return useWinterStop(s.world, s.frame.client.get(), stop, glm::ivec3(glm::floor(e.pos)), e.netId);
}

} // namespace

int32_t pickEntity(PlayRefs& s, const glm::vec3& eye, const glm::vec3& dir, float reach)
{
    Dimension* d = currentDimension(s.world);
    // A joined game needs no entity manager here, as it picks from the client's list; one's own
    // world does.
    if (d == nullptr || (!d->entities && !s.frame.client))
        return -1;
    const std::vector<Entity>& list = s.frame.client ? s.frame.client->entities : d->entities->entities();
    // The other players follow the list: a pick past its end names one of them.
    return pickCreatureOrPlayer(&d->world, list, otherPlayerBodies(s), eye, dir,
                                reach * s.world.player.entityReachScale());
}

bool useEntity(PlayRefs& s, int32_t index)
{
    EntityManager* em = activeEntities(s);
    // A joined game reads the host's mirror, the list its pick ran over.
    const std::vector<Entity>* list = s.frame.client ? &s.frame.client->entities : em ? &em->entities() : nullptr;
    if (list == nullptr)
        return false;
    // The sign is tested before the cast, since -1 as a size_t would become a huge number. An
    // index past the end, which stands for another player, skips the entity rules as well.
    if (index >= 0 && static_cast<size_t>(index) < list->size()) {
        // A copy: the uses may spawn and move the list.
        const Entity e = (*list)[static_cast<size_t>(index)];
        // Quest characters are asked first, so no held item can take the press away from the
        // quest.
        if (winterCharacter(s, e))
            return true;
        // The test asks whether an answer is there, not what it says: a set false is returned as
        // false and the entity manager is not asked.
        if (auto handled = useByKindAndItem(s, em, e))
            return *handled;
    }
    // What is left is the entity manager's own, and only where this game owns the world.
    if (s.frame.client || em == nullptr)
        return false;
    // This still relies on the index and not on the copy, so a step that passes the press on must
    // not reorder the list.
    return em->interactEntity(index, s.world.player, s.world.inventory);
}

void installEntityUse(PlayRefs& s)
{
    if (!s.controller)
        return;
    // The hooks outlive this call: they keep their own copy of the references.
    const auto refs = std::make_shared<PlayRefs>(s);
    // Both hooks share one copy of the references, and the session objects behind them have to
    // outlive the hooks. The client is looked up again on each call, so the choice between mirror
    // and own world is made afresh.
    s.controller->pickEntity = [refs](const glm::vec3& eye, const glm::vec3& dir, float reach) {
        return pickEntity(*refs, eye, dir, reach);
    };
    s.controller->useItem = [refs](int32_t entity) { return useEntity(*refs, entity); };
}

} // namespace tevak2
