/*
 * Turns what the player controller reports into changes to the world, the inventory and the
 * player, with sounds, chat lines and particles as feedback. Where a body has two paths,
 * s.frame.client picks between them: when set, a mob hit or a use of the ice cream machine becomes
 * a message to the host, otherwise the local state is changed directly. Lighting a portal frame
 * takes one path in both cases, changing the local cells first and then recording them as edits.
 * Entities arrive as list indices rather than ids, so an index means something only against the
 * list as it stands at that moment.
 */
#include "session/play/PlayerHookBodies.h"

#include "audio/AudioManager.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "dimension/Dimension.h"
#include "dimension/PortalFrames.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "inventory/Inventory.h"
#include "player/Survival.h"
#include "net/Client.h"
#include "render/ParticleSystem.h"
#include "session/play/PlayRefs.h"
#include "game/sidemodes/MushroomTrip.h"
#include "platform/Window.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "session/play/EntityUse.h"
#include "session/play/PlayInput.h"
#include "session/play/PlayerTargets.h"
#include "session/state/HostStepState.h"
#include "session/play/VillageServices.h"
#include "game/progression/WinterQuest.h"
#include "session/play/WinterQuestTrail.h"
#include "session/world/Streaming.h"
#include "ui/Chat.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// The entities the player's hooks look at: the host's mirror on a client.
const std::vector<Entity>* hookEntityList(PlayRefs& s)
{
    // The client's list comes first because the indices of a joined game refer to it, not to the
    // local dimension's entities. The result points at a live list, or is null without a dimension
    // or entity manager, so fetch it again for each use.
    if (s.frame.client)
        return &s.frame.client->entities;
    Dimension* d = currentDimension(s.world);
    return d && d->entities ? &d->entities->entities() : nullptr;
}

// Accepts a null list and a negative index, so callers can pass the result of hookEntityList and a
// missed pick without testing either first.
bool validEntityIndex(const std::vector<Entity>* list, int32_t i)
{
    return list != nullptr && i >= 0 && static_cast<size_t>(i) < list->size();
}

void eatPcp(PlayRefs& s)
{
    Player& p = s.world.player;
    // The dose is taken before the chat line is built, so the line shows the stack level after
    // this dose.
    Survival::takePcpDose(p);
    s.chat.addLine("[PCP] Stack " + std::to_string(p.rageLevel) +
                   "/5: speed, strength, damage taken, and duration increased.");
    s.chat.addLine("[PCP] Lethal damage will pin you at half a heart until you come down.");
    s.audio.playTone(92.0f, 0.65f, 0.55f);
}

// One bit per food item 448..575, kept with the level; true the first time.
bool markFoodEaten(LevelData& level, uint16_t item)
{
    // Items outside the range have no bit, so they count as already eaten and earn no bonus.
    if (item < 448 || item > 575)
        return false;
    // Two 64-bit words cover the 128 ids: 448 to 511 go in the low word, 512 to 575 in the high
    // one. Item 515, for example, is bit 3 of the high word.
    uint64_t& word = item < 512 ? level.eatenFoodsLo : level.eatenFoodsHi;
    const uint64_t bit = uint64_t{1} << (item < 512 ? item - 448 : item - 512);
    if ((word & bit) != 0)
        return false;
    word |= bit;
    return true;
}

void eatMushroom(PlayRefs& s)
{
    // The threshold given to the trip is three times as high in the Inferno. The last two
    // arguments are always opposites, both taken from the fractal spheres setting.
    const int32_t threshold = s.world.activeDim == DimId::Inferno ? 15 : 5;
    const bool breakthroughAllowed = s.settings.fractalSpheres;
    s.trip.consume(threshold, breakthroughAllowed, !breakthroughAllowed);
}

// lit: the item that lit the frame, which the host asks of a portal's cells.
void recordPortalCells(PlayRefs& s, Dimension& d, const glm::ivec3& cell, const std::vector<glm::ivec3>& changed,
                       ItemId lit)
{
    // Empty means that no frame was lit, so there is no sound, edit or relight.
    if (changed.empty())
        return;
    s.audio.play3D(SoundId::Place, glm::vec3(cell) + glm::vec3(0.5f), 0.9f);
    std::vector<glm::ivec2> chunks;
    for (const glm::ivec3& c : changed) {
        // The block is read back from the world, so the portal cells must already be placed when
        // this runs.
        s.world.edits.recordBlockEdit(s.world.activeDim, c, d.world.getBlock(c.x, c.y, c.z), 0, 0, lit);
        // The shift rounds down for negative cells too: x = 17, z = -1 lies in chunk (1, -1). The
        // list of chunks seen keeps a portal with many cells in one chunk from queueing its
        // relight more than once.
        const glm::ivec2 chunk(c.x >> 4, c.z >> 4);
        if (std::find(chunks.begin(), chunks.end(), chunk) == chunks.end()) {
            chunks.push_back(chunk);
            d.world.queueRelight(ChunkPos{chunk.x, chunk.y});
        }
    }
}

// These values travel in the request's kind field, so both ends of a connection must agree on
// them.
enum : uint8_t { kRequestIceCreamRepair = 11, kRequestIceCreamCone = 12 };
// What the host looks the target of a blow up as: a mob by its network id
// (the entity's own type is no part of the message).
constexpr uint8_t kAttackOnMob = 0;
// The refusal message spells this number out as text, so change the two together.
constexpr int kIceCreamRepairWires = 16;

// Asks the host about the machine; the chat says whether the request was queued.
void askHostAboutIceCream(PlayRefs& s, uint8_t kind, ItemId item, int32_t count, const glm::vec3& centre,
                          const char* asked)
{
    // Callers must have checked that s.frame.client is set, since it is dereferenced here without
    // a test.
    net::GameplayRequest r;
    r.kind = kind;
    r.dimension = static_cast<uint8_t>(s.world.activeDim);
    r.stack.id = item;
    r.stack.count = count;
    r.pos = centre;
    const bool queued = s.frame.client->requestGameplay(r);
    s.chat.addLine(queued ? asked : "[ICE CREAM MACHINE] The previous request is still pending.");
}

void repairIceCreamMachine(PlayRefs& s, Dimension& d, const glm::ivec3& cell)
{
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    // The wire is a block, and its block id serves directly as the item id for counting and
    // removing it.
    const ItemId wire = static_cast<ItemId>(BlockId::ItemTransferWire);
    const bool creative = s.world.player.mode == GameMode::Creative;
    if (!creative && s.world.inventory.count(wire) < kIceCreamRepairWires) {
        s.chat.addLine("[ICE CREAM MACHINE] BROKEN. Repair requires 16 Item Transferable Wires.");
        s.audio.play(SoundId::Hurt, 0.25f);
        return;
    }
    // On a client the local count is only a first check: the wires stay in the inventory and the
    // cell stays as it is, while the request carries the cost to the host.
    if (s.frame.client) {
        askHostAboutIceCream(s, kRequestIceCreamRepair, wire, kIceCreamRepairWires, centre,
                             "[ICE CREAM MACHINE] Asking the host to repair it...");
        return;
    }
    if (!creative)
        s.world.inventory.remove(wire, kIceCreamRepairWires);
    // Read before the block is replaced, so the repaired machine keeps the state byte of the
    // broken one. The same byte goes into the recorded edit.
    const uint8_t state = d.world.getBlockState(cell.x, cell.y, cell.z);
    d.world.setBlockWithState(cell.x, cell.y, cell.z, BlockId::IceCreamMachine, state);
    d.world.queueRelight(ChunkPos{cell.x >> 4, cell.z >> 4});
    s.world.edits.recordBlockEdit(s.world.activeDim, cell, BlockId::IceCreamMachine, state, 0);
    s.chat.addLine("[ICE CREAM MACHINE] Repaired. Against all odds, it works.");
    s.audio.play(SoundId::Pickup, 0.85f);
}

void dispenseIceCream(PlayRefs& s, const glm::ivec3& cell)
{
    // A cone costs nothing, so the request carries no item and a count of 0. Nothing is added to
    // the inventory here on a client.
    if (s.frame.client) {
        askHostAboutIceCream(s, kRequestIceCreamCone, ITEM_NONE, 0, glm::vec3(cell) + glm::vec3(0.5f),
                             "[ICE CREAM MACHINE] Requesting a cone...");
        return;
    }
    s.world.inventory.addCollected(items::IceCream, 1);
    s.chat.addLine("[ICE CREAM MACHINE] It dispenses one suspiciously perfect ice cream.");
    s.audio.play(SoundId::Pickup, 0.72f);
}

// The Winter quest's stops among blocks; -1 for any other block.
int winterStopOf(BlockId block)
{
    switch (block) {
    case BlockId::PurpleIce: return 1;
    case BlockId::Coral: return 2;
    case BlockId::CrystalBookcase: return 4;
    default: return -1;
    }
}

} // namespace

bool useBlockBody(PlayRefs& s, const glm::ivec3& cell, BlockId block)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return false;
    const int stop = winterStopOf(block);
    // The quest gets the first say, and a stop it declines falls through to the checks below. The
    // test for a negative stop must come before the cast, which would turn -1 into 255.
    if (stop >= 0 && useWinterStop(s.world, s.frame.client.get(), static_cast<uint8_t>(stop), cell, 0))
        return true;
    if (block == BlockId::BrokenIceCreamMachine) {
        repairIceCreamMachine(s, *d, cell);
        return true;
    }
    if (block == BlockId::IceCreamMachine) {
        dispenseIceCream(s, cell);
        return true;
    }
    return useVillageBlock(s, cell);
}

void impactBody(PlayRefs& s, float speed)
{
    // The volume rises with speed from 0.45 and levels off at 0.95: a speed of 20 gives 0.70, and
    // 40 or more gives 0.95.
    s.audio.play(SoundId::GelBounce, std::clamp(speed / 80.0f + 0.45f, 0.45f, 0.95f));
}

void portalFrameUseBody(PlayRefs& s, const glm::ivec3& cell, int32_t kind)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    const bool creative = s.world.player.mode == GameMode::Creative;
    std::vector<glm::ivec3> changed;
    // Kind 1 is the ring of The Second, and any other value is treated as an Inferno frame.
    if (kind == 1) {
        const int eyes = s.world.inventory.count(items::EyeOfTheSecond);
        if (!creative && eyes <= 11) {
            char line[96];
            std::snprintf(line, sizeof line, "[THE SECOND] The portal needs 12 Eyes of the Second. You have %d.", eyes);
            s.chat.addLine(line);
            s.audio.play(SoundId::Hurt, 0.25f);
            return;
        }
        // Activation comes before payment, so a ring that fails to form costs no eyes.
        changed = Portal::activateSecond(d->world, cell);
        if (changed.empty()) {
            s.chat.addLine("[THE SECOND] The frames must form a 12-frame ring around a clear 3x3 center.");
            s.audio.play(SoundId::Hurt, 0.25f);
            return;
        }
        if (!creative)
            s.world.inventory.remove(items::EyeOfTheSecond, 12);
        s.chat.addLine("[THE SECOND] Twelve eyes lock into place. The Second portal opens.");
    } else {
        changed = Portal::igniteInferno(d->world, cell);
    }
    recordPortalCells(s, *d, cell, changed, kind == 1 ? items::EyeOfTheSecond : items::FlintAndSteel);
}

int32_t pickEntityBody(PlayRefs& s, const glm::vec3& eye, const glm::vec3& dir, float reach)
{
    return pickEntity(s, eye, dir, reach);
}

void creativePickBody(PlayRefs& s, int32_t entity)
{
    const std::vector<Entity>* list = hookEntityList(s);
    if (!validEntityIndex(list, entity) || s.world.player.mode != GameMode::Creative)
        return;
    const EntityType type = (*list)[static_cast<size_t>(entity)].type;
    // The legacy type stands in as a ToskoCube for the mob test only; the egg below is looked up
    // by the entity's own type.
    const EntityType kind = type == EntityType::LegacyOhioMob ? EntityType::ToskoCube : type;
    if (!isMobType(kind))
        return;
    const ItemId egg = spawnEggForEntity(type);
    if (egg == ITEM_NONE)
        return;
    creativePickItem(s.world.inventory, s.world.player.mode, egg);
    s.chat.addLine(std::string("[CREATIVE] Picked ") + ItemRegistry::get(egg).name);
    s.audio.play(SoundId::Pickup, 0.45f);
}

bool openTierViewerBody(PlayRefs& s, BlockId)
{
    const ItemStack& held = s.world.inventory.slot(s.world.inventory.selectedHotbar());
    // A held Cervical Dislocator takes up both hands, so the viewer in the offhand can't be used
    // with it.
    const bool bothHands = held.count > 0 && held.id == items::CervicalDislocator;
    const ItemStack& off = s.world.inventory.slot(Inventory::OFFHAND);
    if (bothHands || off.count < 1 || off.id != items::CraftingViewer)
        return false;
    s.play.screens.viewer.openTierViewer();
    // The screen needs a free pointer, so the cursor is released if there is a window.
    if (s.window)
        s.window->setCursorCaptured(false);
    s.audio.play(SoundId::Pickup, 0.35f);
    return true;
}

bool useItemBody(PlayRefs& s, int32_t entity)
{
    return useEntity(s, entity);
}

void attackEntityBody(PlayRefs& s, int32_t entity, float damage, const glm::vec3& knockback, bool critical, bool sweep)
{
    glm::vec3 at = s.world.player.eyePos();
    const std::vector<Entity>* hooked = hookEntityList(s);
    ProxyEntity player;
    // Players are tried first, with the list's size as the base for their indices, because the
    // list check below refuses an index at or past that size.
    if (playerAtIndex(s, hooked ? hooked->size() : 0, entity, player)) {
        at = strikePlayer(s, player, damage, knockback, sweep);
    } else if (s.frame.client) {
        const std::vector<Entity>& list = s.frame.client->entities;
        if (!validEntityIndex(&list, entity))
            return;
        const Entity& e = list[static_cast<size_t>(entity)];
        s.frame.client->sendAttack(kAttackOnMob, e.netId, damage, knockback, sweep);
        at = e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
    } else {
        Dimension* d = currentDimension(s.world);
        if (d && d->entities) {
            const std::vector<Entity>& list = d->entities->entities();
            if (validEntityIndex(&list, entity)) {
                const Entity& e = list[static_cast<size_t>(entity)];
                // The middle of the mob's height is worked out before the damage call, so the
                // burst doesn't depend on the entity still being in the list afterwards.
                at = e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
            }
            d->entities->damageEntity(entity, damage, knockback, sweep, 0);
        }
    }
    if (critical)
        s.particles.spawnBurst(at, glm::vec3(1.0f, 0.95f, 0.4f), 16, 3.0f);
    else
        s.particles.spawnBurst(at, glm::vec3(0.7f, 0.1f, 0.1f), 8, 3.0f);
}

void puffBody(PlayRefs& s)
{
    s.audio.play(SoundId::TornadoGust, 0.42f);
    // The dust starts just above the player's feet.
    s.particles.spawnBurst(s.world.player.pos + glm::vec3(0.0f, 0.15f, 0.0f), glm::vec3(0.86f, 0.82f, 0.7f), 12, 1.6f);
}

void onControllerShake(PlayRefs& s)
{
    s.audio.play(SoundId::SolPunch, 0.85f);
    // The world step starts the frame's shake afresh after the input phase.
    s.play.inputShake = std::max(s.play.inputShake, 0.35f);
    // Taking the maximum means a stronger shake already running is kept: 0.5 stays 0.5, while 0.1
    // rises to 0.35.
    s.play.cameraShake = std::max(s.play.cameraShake, 0.35f);
}

void ateBody(PlayRefs& s, uint16_t item)
{
    s.audio.play(SoundId::Eat, 0.75f);
    s.audio.play(SoundId::Burp, 0.35f);
    // The cases that return skip the first-time food bonus at the end, and the mushrooms and PCP
    // skip achievement 12 as well.
    switch (item) {
    case items::MagicMushroom: eatMushroom(s); return;
    case items::FlyAgaric:
        eatMushroom(s);
        s.world.player.addEffect(EffectType::Poison, 12.0f, 0);
        return;
    case items::PCP: eatPcp(s); return;
    case items::CoffeeCup:
        // Coffee drunk while burning unlocks both achievements, 47 and then 12.
        if (s.world.player.burnTime > 0.0f)
            unlockAchievement(47);
        unlockAchievement(12);
        return;
    case items::GoldenApple:
        s.world.player.addEffect(EffectType::Nutrition, 30.0f, 0);
        s.chat.addLine("[NUTRITION] Hunger cannot fall for 30 seconds.");
        unlockAchievement(12);
        return;
    default: break;
    }
    unlockAchievement(12);
    if (!markFoodEaten(s.world.level, item))
        return;
    // The bonus is paid once per food and level, at three times its food points: a food worth 4
    // gives 12 XP.
    const int bonus = ItemRegistry::get(item).foodPoints * 3;
    s.world.player.gainStat(StatKind::Health, static_cast<float>(bonus));
    s.chat.addLine("[HEALTH] New food bonus: +" + std::to_string(bonus) + " XP");
}

} // namespace tevak2
