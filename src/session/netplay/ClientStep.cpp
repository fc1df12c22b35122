#include "session/netplay/ClientStep.h"
#include "session/netplay/WorldSyncExchange.h"

#include "audio/AudioManager.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityManager.h"
#include "game/progression/WinterQuest.h"
#include "game/sidemodes/Shotgun.h"
#include "world/SoundId.h"
#include "server/WinterQuestInPlay.h"
#include "session/netplay/ClientChunks.h"
#include "server/GuestEdits.h"
#include "server/DimensionTable.h"
#include "server/GuestChecks.h"
#include "server/HostWorld.h"
#include "session/state/HostStepState.h"
#include "session/netplay/HostStep.h"
#include "session/netplay/LocalPlayerState.h"
#include "server/MobReplication.h"
#include "server/Respawn.h"
#include "server/TravelStatus.h"
#include "server/WorldEdits.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "input/Input.h"
#include "session/state/KeyBindings.h"
#include "settings/Settings.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSkinRenderer.h"
#include "ui/Chat.h"
#include "session/netplay/HeldItemEffects.h"
#include "session/world/DimensionRenders.h"
#include "session/world/JoinedCarry.h"
#include "session/world/Streaming.h"
#include "session/netplay/VehicleSnapshot.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerSkin.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"
#include "world/ChunkRecord.h"
#include "dimension/Dimension.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace tevak2 {

namespace {

constexpr const char* kAdminLine = "[HOST] A session command updated your player.";
constexpr int kEffectKinds = 21;
constexpr float kStaleSamples = 1.5f;
constexpr size_t kMostChunkBytes = 4u << 20; // far above any chunk's stored form
constexpr double kContainerPushInterval = 0.05;
constexpr double kContainerAskAgain = 0.3; // an unanswered ask for a container's contents
constexpr uint8_t kShotEffectKinds = 10;
constexpr float kFireballBurnSeconds = 6.0f;
constexpr float kRainThreshold = 0.4f;
constexpr float kMountUpRate = 3.0f;

bool creative(const Player& p)
{
    return p.mode == GameMode::Creative;
}

void takeOne(Inventory& inv, const Player& p, uint16_t item)
{
    if (!creative(p))
        inv.remove(item, 1);
}

constexpr uint8_t kChiselStroke = static_cast<uint8_t>(net::GameplayActionKind::Chisel);
constexpr uint8_t kWinterStop = static_cast<uint8_t>(net::GameplayActionKind::WinterQuest);
constexpr uint8_t kRide = static_cast<uint8_t>(net::GameplayActionKind::Ride);
constexpr uint8_t kDrop = static_cast<uint8_t>(net::GameplayActionKind::DropItem);
constexpr uint8_t kTakeShotgun = static_cast<uint8_t>(net::GameplayActionKind::TakeShotgun);
constexpr uint8_t kCraft = static_cast<uint8_t>(net::GameplayActionKind::Craft);
constexpr double kNoticeSeconds = 4.0;

// What the host's accepted request used up leaves the inventory; a chisel's
// block is paid from the off-hand first when it holds that block.
// The cage holding that very animal; false when none does.
bool takeCagedAnimal(Inventory& inv, const CagedAnimalData& animal, int amount)
{
    std::vector<ItemStack*> stacks = inv.hotbarPointers();
    for (ItemStack* st : inv.storagePointers())
        stacks.push_back(st);
    stacks.push_back(&inv.offhand());
    for (ItemStack* st : stacks) {
        if (st == nullptr || st->empty() || st->id != items::AnimalCage || !(st->caged == animal))
            continue;
        st->count -= std::min(st->count, amount);
        if (st->count <= 0)
            *st = ItemStack();
        inv.normalizeStorage();
        return true;
    }
    return false;
}

// The crafts made since, in order, as the host's gameplay queue takes them.
void tellCrafts(NetplayRefs& s)
{
    std::vector<std::pair<int, int>>& crafts = s.hostState.client.craftsToTell;
    if (!s.frame.client) {
        crafts.clear();
        return;
    }
    const std::vector<Recipe>& table = Crafting::recipes();
    size_t told = 0;
    for (; told < crafts.size(); ++told) {
        const auto [recipe, times] = crafts[told];
        if (recipe < 0 || static_cast<size_t>(recipe) >= table.size())
            continue;
        const ItemStack made(table[static_cast<size_t>(recipe)].out.id, times);
        if (!s.frame.client->requestGameplay(kCraft, 0, static_cast<uint32_t>(recipe), made, s.world.player.pos,
                                             glm::vec3(0.0f), 0.0f))
            break;
    }
    crafts.erase(crafts.begin(), crafts.begin() + static_cast<std::ptrdiff_t>(told));
}

// A craft the host refused is taken back: its output out, its ingredients in.
void undoCraft(Inventory& inv, uint32_t recipe, int times)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    if (recipe >= table.size() || times <= 0)
        return;
    const Recipe& r = table[recipe];
    inv.remove(r.out.id, r.out.count * times);
    for (const Ingredient& in : r.in)
        inv.addCollected(in.id, in.count * times);
}

void payConsumed(Inventory& inv, const net::GameplayResult& r)
{
    int amount = r.consumeCount;
    if (r.consumeItem == items::AnimalCage && r.consumeAnimal.hasAnimal() && takeCagedAnimal(inv, r.consumeAnimal, amount))
        return;
    ItemStack& off = inv.offhand();
    if (r.kind == kChiselStroke && off.id == r.consumeItem && off.count >= 1) {
        const int paid = std::min<int>(off.count, amount);
        if (off.count <= paid)
            off = ItemStack();
        else
            off.count -= paid;
        amount -= paid;
    }
    if (amount > 0)
        inv.remove(r.consumeItem, amount);
}

} // namespace

std::string gameplayResultLine(uint8_t kind, bool ok)
{
    struct Lines {
        const char* ok;
        const char* refused;
    };
    static const Lines kLines[] = {
        {"", "[SUMMON] The host rejected the spawn request."},
        {"", "[DROP] The host rejected the item drop; nothing was removed."},
        {"[RIDE] Mounted. Sneak to dismount.", "[RIDE] The host rejected that mount."},
        {"", ""},
        {"[WOLF SPIRIT] The host bound your white wolf to the target.", "[WOLF SPIRIT] The host rejected that target."},
        {"[CAT CREATOR] Your Hologram Cat is online.", "[CAT CREATOR] The host rejected the creation request."},
        {"[TEASER WAND] Your cats locked onto the target.", "[TEASER WAND] No available cat accepted the command."},
        {"[HOLOGRAM CAT] Purr.", "[HOLOGRAM CAT] The host rejected the pet."},
        {"[BALL] Returned to your inventory.", "[BALL] The host rejected that pickup."},
        {"", "[BALL] The host rejected that placement; nothing was removed."},
        {"[LUNAR TRINITY] The host unbound a spirit pack on the target.", "[LUNAR TRINITY] The host rejected that target."},
        {"[ICE CREAM MACHINE] Repaired. Against all odds, it works.", "[ICE CREAM MACHINE] The host rejected that repair."},
        {"", "[ICE CREAM MACHINE] The host rejected that serving."},
        {"", "[DODIVUV] The story changed, or you are too far from the objective."},
        {"", "[SUMMON] The host rejected the spawn request."},
        {"", "[SUMMON] The host rejected the spawn request."},
        {"", "[SUMMON] The host rejected the spawn request."},
        {"", "[TRAIL] Speak to Winter at a village with a lit shaft, and stay close to the clue when you use it."},
        {"", "[SOL] The host kept it out of your hands."},
        {"", ""},
        {"[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it.", "[EVCO] The host kept the shotgun in its case."},
        {"", "[CRAFT] The host refused that craft; it was undone."},
    };
    if (kind >= std::size(kLines))
        return {};
    return ok ? kLines[kind].ok : kLines[kind].refused;
}

std::string applyAdminAction(Player& p, Inventory& inv, const net::AdminAction& a)
{
    using Kind = net::AdminActionKind;
    switch (static_cast<Kind>(a.kind)) {
    case Kind::GameMode:
        if (a.a < 0 || a.a >= 10)
            return kAdminLine;
        p.mode = static_cast<GameMode>(a.a);
        p.size = p.modeBodySize();
        p.eyeHeight = p.modeEyeHeight(false);
        p.syncCamera();
        return kAdminLine;
    case Kind::Kill:
        p.health = 0.0f;
        p.lastHarm = HarmKind::Command;
        return kAdminLine;
    case Kind::Heal:
        p.health = p.maxHealth;
        p.hunger = 20.0f;
        return kAdminLine;
    case Kind::Clear: inv.clearAll(); return kAdminLine;
    case Kind::Experience: {
        const int64_t xp = static_cast<int64_t>(p.xp) + a.a;
        p.xp = static_cast<int32_t>(std::clamp<int64_t>(xp, 0, INT32_MAX));
        return kAdminLine;
    }
    case Kind::Effect:
        if (a.a < 0 || a.a >= kEffectKinds)
            return kAdminLine;
        if (a.b < 0)
            return {};
        p.addEffect(static_cast<EffectType>(a.a), static_cast<float>(std::clamp(a.c, 1, 100000)),
                    std::clamp(a.b, 0, 9));
        return kAdminLine;
    case Kind::Give:
        if (a.a >= 1 && a.a < ItemRegistry::count())
            inv.addCollected(static_cast<ItemId>(a.a), std::clamp(a.b, 1, 6400));
        return kAdminLine;
    default: return {};
    }
}

FeedEffect feedResultEffect(uint8_t code)
{
    switch (code) {
    case 5:
        return {items::Berry, items::Kith73Balloon, 16, 0.75f,
                "[KITH73] It ties a buoyant balloon for you. Put it in your offhand for four midair jumps."};
    case 4:
        return {items::Berry, 0xFFFF, 23, 0.55f, "[KITH73] It happily eats the berry, but does not make a balloon this time."};
    case 1:
        return {items::AnimalFeed, 0xFFFF, 23, 0.55f, "[ANIMAL] Fed. Give Animal Feed to a compatible mate nearby."};
    case 2:
        return {items::AnimalFeed, 0xFFFF, 23, 0.55f, "[ANIMAL] The baby grows faster after eating Animal Feed."};
    case 3: return {0xFFFF, 0xFFFF, -1, 0.0f, "[ANIMAL] Already ready to breed, or still resting after its last offspring."};
    default: return {0xFFFF, 0xFFFF, -1, 0.0f, "[ANIMAL] The host rejected the feeding; the animal may have moved."};
    }
}

bool installReceivedChunk(Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty() || bytes.size() > kMostChunkBytes)
        return false;
    auto chunk = std::make_shared<Chunk>(pos);
    {
        // Lit on its own before the world sees it; the relight below joins its
        // light with the neighbours' (a host chunk came dark before).
        std::unique_lock lock(chunk->mutex());
        deserializeChunk(*chunk, bytes);
        Lighting::computeChunk(*chunk);
    }
    chunk->setState(Chunk::State::Stitched);
    chunk->setDirty(false); // the host keeps it; nothing to save here
    d.world.insertChunk(chunk);
    if (d.cm)
        d.cm->markUrgentRemesh(pos);
    d.world.queueRelight(pos);
    return true;
}

bool acceptReceivedChunk(Dimension& d, ClientChunkBook& book, ChunkPos pos, const std::vector<uint8_t>& bytes)
{
    if (!installReceivedChunk(d, pos, bytes))
        return false;
    noteChunkReceived(book, pos);
    return true;
}

namespace {

// The host did not take what a Sol grab reached for: the hands are empty, and
// a block lifted out of this game's world goes back where it was.
void solGrabRefused(NetplayRefs& s)
{
    ClientStepState::SolLift& lift = s.hostState.client.solLift;
    Dimension* d = currentDimension(s.world);
    if (lift.pending && d != nullptr && d->world.getBlock(lift.cell.x, lift.cell.y, lift.cell.z) == BlockId::Air) {
        d->world.setBlockWithState(lift.cell.x, lift.cell.y, lift.cell.z, lift.block, lift.state);
        d->world.queueRelight(ChunkPos{lift.cell.x >> 4, lift.cell.z >> 4});
        if (d->cm)
            d->cm->markUrgentRemesh(ChunkPos{lift.cell.x >> 4, lift.cell.z >> 4});
    }
    lift.pending = false;
    if (PlayerController* c = s.controller.get()) {
        c->carriedMob = 0;
        c->carriedBlock = BlockId::Air;
        c->carriedBlockState = 0;
        c->carryTime = 0.0f;
        c->carryHoldLimit = 0.0f;
        c->carryingBird = false;
    }
}

// The host opened the display case: the gun its grant brings comes loaded,
// and the case stands empty here as on the host. Refused with the case empty,
// the case here empties too.
void takenShotgun(NetplayRefs& s, const net::GameplayResult& r)
{
    if (r.success == 0) {
        if (r.entityNetId == 1)
            s.world.level.dealershipShotgunTaken = true;
        return;
    }
    s.world.level.dealershipShotgunTaken = true;
    s.world.worldState.shotgun = ShotgunState{};
    s.world.worldState.shotgun.shells = kShotgunCapacity;
    s.audio.play(SoundId::ShotgunPump, 0.8f);
}

void applyResults(NetplayRefs& s, ClientInbox& c)
{
    ClientStepState& cs = s.hostState.client;
    tellCrafts(s);
    for (const net::GameplayResult& r : c.results) {
        if (r.kind == kCraft && !r.success)
            undoCraft(s.world.inventory, r.entityNetId & 0xFFFFu, static_cast<int>(r.entityNetId >> 16));
        if (r.kind == static_cast<uint8_t>(net::GameplayActionKind::SolGrab)) {
            if (!r.success)
                solGrabRefused(s);
            cs.solLift.pending = false;
        }
        if (r.success && r.consumeItem != 0xFFFF && r.consumeCount > 0)
            payConsumed(s.world.inventory, r);
        if (r.kind == kRide && r.success) {
            cs.ridden = r.entityNetId;
            cs.rideSeen = s.world.now;
        } else if (r.kind == 3) {
            if (r.success) {
                cs.ridden = 0;
                s.world.player.camera.worldUp = glm::vec3(0.0f, 1.0f, 0.0f);
            }
            cs.pendingDismount = false;
        } else if (r.kind == kTakeShotgun) {
            takenShotgun(s, r);
        } else if (r.kind == kWinterStop && r.success) {
            const uint32_t stage = r.entityNetId & 0xFF;
            if (stage >= 1 && stage <= 5)
                onWinterQuestStage(s.world, static_cast<uint8_t>(stage), (r.entityNetId & 0x100) != 0);
        }
        const std::string line = gameplayResultLine(r.kind, r.success != 0);
        if (!line.empty())
            s.chat.addLine(line);
        // A throw out of the inventory screen is answered where the chat is hidden.
        if (r.kind == kDrop && r.success == 0 && !line.empty() && s.inventoryScreen && s.inventoryScreen->isOpen())
            s.inventoryScreen->showNotice(line, static_cast<float>(s.world.now + kNoticeSeconds));
    }
    for (const ItemStack& stack : c.grants)
        if (!stack.empty() && stack.id < ItemRegistry::count())
            s.world.inventory.addCollected(stack);
    for (const net::AdminAction& a : c.admin) {
        const std::string line = applyAdminAction(s.world.player, s.world.inventory, a);
        if (!line.empty())
            s.chat.addLine(line);
    }
    for (const std::string& line : c.chat) {
        s.chat.addLine(line);
        if (s.world.args.fluidNetCheck)
            logInfo("fluid network QA: %s", line.c_str());
    }
    for (const net::PlayerSkinData& skin : c.skins)
        applyRemoteSkin(s.skins, skin);
}

void applyEdits(NetplayRefs& s, ClientInbox& c)
{
    Dimension* d = s.world.dimensions[static_cast<size_t>(s.world.activeDim)].get();
    if (d == nullptr)
        return;
    ClientChunkBook& book = s.hostState.client.book;
    EditTarget target{*d, true, &book.chiselRefetchChunks};
    auto apply = [&](const glm::ivec3& cell, uint16_t block, uint8_t state) {
        if (block < kBlockCount)
            applyEdit(target, cell.x, cell.y, cell.z, static_cast<BlockId>(block), state, s.world.now);
    };
    auto ready = [d](ChunkPos pos) {
        const auto chunk = d->world.getChunk(pos);
        return chunk && chunk->state() >= Chunk::State::Generated;
    };
    for (const net::HostEdit& e : c.edits) {
        const ChunkPos pos{e.x >> 4, e.z >> 4};
        if (ready(pos))
            apply({e.x, e.y, e.z}, e.block, e.state);
        else if (e.block < kBlockCount)
            book.pendingChunkEdits[pos][e.sequence] = PendingChunkEdit{{e.x, e.y, e.z}, static_cast<BlockId>(e.block), e.state};
    }
    for (const net::ChunkBlob& blob : c.chunks) {
        if (!acceptReceivedChunk(*d, book, blob.cp, blob.bytes))
            continue;
        for (const net::HostEdit& e : blob.newerEdits)
            if ((e.x >> 4) == blob.cp.x && (e.z >> 4) == blob.cp.z)
                apply({e.x, e.y, e.z}, e.block, e.state);
        applyPendingChunkEdits(book, blob.cp, blob.baseEditId, [&](const PendingChunkEdit& e) {
            apply(e.cell, static_cast<uint16_t>(e.block), e.state);
        });
    }
    for (const ChunkPos& pos : c.pristine)
        noteChunkPristine(book, pos);
    // Held edits whose chunk is here now.
    for (auto it = book.pendingChunkEdits.begin(); it != book.pendingChunkEdits.end();) {
        if (!ready(it->first)) {
            ++it;
            continue;
        }
        for (const auto& [seq, e] : it->second)
            apply(e.cell, static_cast<uint16_t>(e.block), e.state);
        it = book.pendingChunkEdits.erase(it);
    }
}

void applyHurtsAndLoot(NetplayRefs& s, ClientInbox& c)
{
    Dimension* d = s.world.dimensions[static_cast<size_t>(s.world.activeDim)].get();
    for (const net::HurtEvent& h : c.hurts) {
        if (!std::isfinite(h.damage) || d == nullptr || !d->entities)
            continue;
        // A fireball's fire burns this player as it burns the host's own.
        if (h.kind == EntityManager::kRemoteHitSetsAlight)
            s.world.player.burnTime = std::max(s.world.player.burnTime, kFireballBurnSeconds);
        if (h.damage != 0.0f && d->entities->onPlayerHurt)
            d->entities->onPlayerHurt(h.damage, h.from);
        // A hurt from a kind of shot carries that shot's effect, a curse even
        // with no damage.
        if (h.kind < kShotEffectKinds && d->entities->onProjectileEffect)
            d->entities->onProjectileEffect(h.kind, h.from);
    }
    for (const net::LootGrant& l : c.loot) {
        if (l.item != 0xFFFF && l.count > 0 && l.item < ItemRegistry::count())
            s.world.inventory.addCollected(static_cast<ItemId>(l.item), l.count);
        if (l.experience > 0)
            s.world.player.xp = static_cast<int32_t>(std::min<int64_t>(int64_t{s.world.player.xp} + l.experience, INT32_MAX));
        // A kill of this player's: its own game rewards it, as a kill alone does.
        // Experience alone comes with a count of 1.
        const bool kill = l.item == 0xFFFF && l.count == 0;
        if (kill && l.killed < static_cast<uint8_t>(EntityType::COUNT) && s.world.playerDimensionKill)
            s.world.playerDimensionKill(static_cast<EntityType>(l.killed), s.world.player.pos, 0);
        else if (kill)
            applyItemUseEffects(s);
    }
    for (const net::CageCaptureGrant& r : c.captures) {
        if (!r.ok) {
            s.chat.addLine("[CAGE] The host rejected the capture; the animal may have moved.");
            continue;
        }
        takeOne(s.world.inventory, s.world.player, items::EmptyAnimalCage);
        ItemStack caged(items::AnimalCage, 1);
        caged.caged = r.animal;
        s.world.inventory.addCollected(caged);
        s.audio.play(static_cast<SoundId>(16), 0.72f);
        s.chat.addLine("[CAGE] Animal secured. Hover the cage in your inventory to inspect its traits.");
    }
    for (const bool ok : c.releases) {
        std::optional<CagedAnimalData>& pending = s.hostState.client.pendingRelease;
        // The answer names the animal asked about; an answer nothing was asked
        // for names none, so it empties no cage.
        ReleasedAnimal& released = s.hostState.client.released;
        released = ok && pending ? releasedAnimalOf(*pending) : ReleasedAnimal{};
        // One cage empties: the one holding that very animal, else the first
        // holding the same animal.
        if (ok && pending && !creative(s.world.player) && !emptyCageForReleasedAnimal(s.world.inventory, *pending))
            emptyReleasedCage(s.world.inventory, released);
        pending.reset();
        if (ok) {
            s.audio.play(static_cast<SoundId>(5), 0.72f);
            s.chat.addLine("[CAGE] Animal released by the host.");
        } else {
            s.chat.addLine("[CAGE] The host rejected the release; your animal remains in its cage.");
        }
    }
    for (const uint8_t code : c.feeds) {
        const FeedEffect f = feedResultEffect(code);
        if (f.take != 0xFFFF)
            takeOne(s.world.inventory, s.world.player, f.take);
        if (f.give != 0xFFFF)
            s.world.inventory.addCollected(f.give, 1);
        if (f.sound >= 0)
            s.audio.play(static_cast<SoundId>(f.sound), f.volume);
        s.chat.addLine(f.line);
    }
}

} // namespace

std::string vehicleResultLine(const net::VehicleResult& r)
{
    if (!r.ok)
        return "[VEHICLE] The host rejected that request.";
    return r.action == 2 ? "[BUS] The host placed your DovUrezivi Bus." : std::string();
}

namespace {

// The screen closed: a change not pushed yet goes out, then the word that it
// closed, both for the world the screen was opened in.
void closeOpenContainer(net::Client& c, const ClientStepState::OpenContainer& oc, const Dimension* d)
{
    if (!oc.open || !oc.anySent)
        return;
    const ContainerStore::Slots* slots = d != nullptr ? d->containers.get(oc.pos) : nullptr;
    const ContainerStore::Slots& last = slots != nullptr ? *slots : oc.sent;
    if (oc.received && !(last == oc.sent))
        c.updateContainer(oc.pos, last, false, oc.epoch, oc.world);
    c.closeContainer(oc.pos, last, oc.epoch, oc.world);
}

// The open container screen's contents go to the host when they changed, at
// most every 0.05 s. Until the host answers, the screen's first contents only
// ask for the host's copy, again every so often: an ask lost on the way opens
// nothing on the host, and a change it has not seen opened it refuses. Moved
// to another world, the screen closes: its last change goes out for the world
// it was made in.
void pushOpenContainer(NetplayRefs& s, net::Client& c, Dimension* d)
{
    ClientStepState::OpenContainer& oc = s.hostState.client.container;
    const bool moved = oc.open && (oc.epoch != c.worldEpoch() || oc.world != c.sourceDimension() ||
                                   oc.dim != static_cast<size_t>(s.world.activeDim));
    const bool view = !moved && s.inventoryScreen && s.inventoryScreen->isOpen() && s.inventoryScreen->containerView();
    const glm::ivec3 pos = s.play.use.openedContainer;
    if (!view || d == nullptr || (oc.open && oc.pos != pos)) {
        closeOpenContainer(c, oc, oc.dim < s.world.dimensions.size() ? s.world.dimensions[oc.dim].get() : nullptr);
        oc = {};
        if (moved && s.inventoryScreen && s.inventoryScreen->isOpen())
            s.inventoryScreen->close();
        if (!view || d == nullptr)
            return;
    }
    if (!oc.open) {
        oc = {};
        oc.open = true;
        oc.pos = pos;
        oc.epoch = c.worldEpoch();
        oc.world = c.sourceDimension();
        oc.dim = static_cast<size_t>(s.world.activeDim);
    }
    if (oc.pushedAt >= 0.0 && s.world.now - oc.pushedAt < kContainerPushInterval)
        return;
    const ContainerStore::Slots* slots = d->containers.get(pos);
    if (slots == nullptr)
        return;
    if (!oc.received) {
        if (oc.anySent && s.world.now - oc.pushedAt < kContainerAskAgain)
            return;
        const ContainerStore::Slots asked = oc.anySent ? oc.sent : *slots;
        if (c.updateContainer(pos, asked, true, oc.epoch, oc.world)) {
            oc.sent = asked;
            oc.anySent = true;
            oc.pushedAt = s.world.now;
        }
        return;
    }
    if (*slots == oc.sent)
        return;
    if (c.updateContainer(pos, *slots, false, oc.epoch, oc.world)) {
        oc.sent = *slots;
        oc.pushedAt = s.world.now;
    }
}

// The host's containers and pollution of this dimension.
void applyContainersAndPollution(NetplayRefs& s, net::Client& c, Dimension* d)
{
    ClientStepState::OpenContainer& oc = s.hostState.client.container;
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    bool changed = false;
    for (const net::ContainerState& state : c.drainContainerStates()) {
        if (d == nullptr || state.dim != here)
            continue;
        // A change the player made on the open screen that has not gone out
        // yet goes out now, and a state the host sent before it does not undo
        // it: the cursor holds what was taken, so the stack would be twice.
        if (oc.open && oc.pos == state.pos && oc.anySent) {
            const ContainerStore::Slots* mine = d->containers.get(state.pos);
            if (mine != nullptr && *mine != oc.sent) {
                // The host's contents came: it has the container open for this player.
                oc.received = true;
                if (c.updateContainer(state.pos, *mine, false, oc.epoch, oc.world)) {
                    oc.sent = *mine;
                    oc.pushedAt = s.world.now;
                }
                continue;
            }
        }
        changed = true;
        ContainerStore::Slots slots = state.slots;
        for (ItemStack& stack : slots)
            if (!stack.empty() && stack.id >= ItemRegistry::count())
                stack = ItemStack(); // an item this game does not know
        d->containers.set(state.pos, slots);
        if (oc.open && oc.pos == state.pos)
            oc.received = true; // the screen shows the store's copy
    }
    if (changed)
        rebuildOpenHub(s.inventoryScreen.get(), currentDimension(s.world));
    for (const net::PollutionState& p : c.drainPollutionStates())
        if (d != nullptr && p.dim == here)
            d->pollution.setPoints(p.chunk, p.points);
}

void applyVehicleResults(NetplayRefs& s, net::Client& c)
{
    for (const net::VehicleResult& r : c.drainVehicleResults()) {
        if (r.ok && r.placed)
            consumeHeldItem(s.world.player.mode, s.world.inventory);
        const std::string line = vehicleResultLine(r);
        if (!line.empty())
            s.chat.addLine(line);
    }
}

// The host's world blob after joining or a trip: its settings and clock.
void applyWorldSync(NetplayRefs& s, net::Client& c)
{
    if (!c.worldSyncReady())
        return;
    applyWorldSyncBlob(s, c.takeWorldSyncBlob());
    const float time = c.worldSyncTimeOfDay();
    const float rain = c.worldSyncRain();
    if (std::isfinite(time))
        s.world.weather.timeOfDay = time - std::floor(time);
    s.world.weather.rainIntensity = std::isfinite(rain) ? std::clamp(rain, 0.0f, 1.0f) : 0.0f;
    // A pocket crossing the host carried out lands here, keeping its momentum.
    ClientStepState::PendingArrival& arrival = s.hostState.client.arrival;
    if (!arrival.pending)
        return;
    arrival.pending = false;
    const glm::vec3 at = c.worldSyncSpawn();
    if (!finiteVec(at))
        return;
    s.world.player.pos = at;
    s.world.player.fallStartY = at.y;
    if (s.controller) {
        s.controller->fallStartsHere();
        s.controller->launchPortalMomentum(arrival.momentum);
    }
    s.world.player.syncCamera();
    if (s.world.activeDim == DimId::JorvPocket)
        s.openHomePortal(at, s.hostState.client.pocketAddress);
}

// Other players' open Jorv portals shimmer where they stand.
void portalShimmer(NetplayRefs& s, const std::vector<net::RemotePlayer>& players)
{
    for (const net::RemotePlayer& p : players)
        if (p.dim == static_cast<uint8_t>(s.world.activeDim) && (p.jorvPortal & 3) == 2 &&
            std::isfinite(p.jorvPortalCenter.x) && std::isfinite(p.jorvPortalCenter.y) &&
            std::isfinite(p.jorvPortalCenter.z))
            s.particles.spawnBurst(p.jorvPortalCenter, glm::vec3(0.6f, 0.4f, 1.0f), 2, 0.3f);
}

} // namespace

ClientInbox drainClientInbox(net::Client& c)
{
    ClientInbox in;
    in.results = c.drainGameplayResults();
    in.grants = c.drainStackGrants();
    in.admin = c.drainAdminActions();
    in.chat = c.drainChatLines();
    in.skins = c.drainSkins();
    in.edits = c.drainEdits();
    in.chunks = c.drainChunks();
    in.pristine = c.drainPristineChunks();
    in.hurts = c.drainHurts();
    in.loot = c.drainLoot();
    in.captures = c.drainCageCaptures();
    in.releases = c.drainCageReleases();
    in.feeds = c.drainAnimalFeedResults();
    return in;
}

void applyClientInbox(NetplayRefs& s, ClientInbox& inbox)
{
    applyResults(s, inbox);
    applyEdits(s, inbox);
    applyHurtsAndLoot(s, inbox);
}

namespace {

// The host's level values; its time of day and rain outside the worlds with their own sky.
void followHostClock(NetplayRefs& s, net::Client& c)
{
    if (!c.worldEnvironmentFresh(s.world.now))
        return;
    // The host's rules and quest state hold in a joined game.
    s.world.level.gameRules = c.hostGameRules();
    s.world.level.winterQuest = c.hostWinterQuest();
    s.world.level.scatlingCampaign = c.hostScatlingCampaign();
    if (s.world.activeDim == DimId::Jade || s.world.activeDim == DimId::Dungeon)
        return;
    const double clock = c.environmentTime();
    if (std::isfinite(clock))
        s.world.weather.timeOfDay = static_cast<float>(clock - std::floor(clock));
    const float rain = c.environmentRain();
    s.world.weather.rainIntensity = std::isfinite(rain) ? std::clamp(rain, 0.0f, 1.0f) : 0.0f;
    s.world.weather.raining = s.world.weather.rainIntensity > kRainThreshold;
}

// The host moved this player: through a portal, or to the dimension its view names.
void followHostDimension(NetplayRefs& s, net::Client& c)
{
    ClientStepState& cs = s.hostState.client;
    // Placed or broken just before leaving a world, and not taken by the host:
    // the player hears it rather than finding the block changed back later.
    if (const uint32_t lost = c.takeLostEdits(); lost != 0)
        s.chat.addLine("[MULTIPLAYER] " + std::to_string(lost) + (lost == 1 ? " block change" : " block changes") +
                       " made before leaving that world did not reach the host.");
    for (const net::PortalCorrection& p : c.drainPortalCorrections()) {
        if (p.dim >= kDimCount || !std::isfinite(p.pos.x) || !std::isfinite(p.pos.y) || !std::isfinite(p.pos.z))
            continue;
        if (p.dim == static_cast<uint8_t>(DimId::JorvPocket))
            cs.pocketAddress = p.pocketAddress;
        s.travelTo(static_cast<DimId>(p.dim), p.pos, true, 4, true);
        s.world.player.syncCamera();
        cs.lastEpoch = c.transitionEpoch();
    }
    if (!c.hostDimensionFresh())
        return;
    const uint8_t dim = c.hostDimension();
    const uint32_t epoch = c.transitionEpoch();
    if (dim >= kDimCount || (dim == static_cast<uint8_t>(s.world.activeDim) && epoch == cs.lastEpoch))
        return;
    const glm::vec3 at = c.hostPosition();
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
        s.travelTo(static_cast<DimId>(dim), at, true, 0, true);
    cs.lastEpoch = epoch;
    // The host's answer to a respawn: whole again where it put the player.
    TravelStatus& t = s.world.travel.status;
    if (t.respawnAwaited && static_cast<uint8_t>(s.world.activeDim) == dim) {
        t.respawnAwaited = false;
        revivePlayer(s.world.player, s.frame.fellOut);
        if (s.controller)
            s.controller->fallStartsHere();
    }
}

// The chunks around the player that the host has not sent, the wait for them
// after a stall, and no falling into terrain that is not there yet.
void streamFromHost(NetplayRefs& s, net::Client& c)
{
    Dimension* d = s.world.dimensions[static_cast<size_t>(s.world.activeDim)].get();
    if (d == nullptr)
        return;
    ClientChunkBook& book = s.hostState.client.book;
    requestMissingChunks(s, s.world.now);
    const ChunkPos own{static_cast<int32_t>(std::floor(s.world.player.pos.x)) >> 4,
                       static_cast<int32_t>(std::floor(s.world.player.pos.z)) >> 4};
    const auto ready = [&](ChunkPos pos) {
        const auto chunk = d->world.getChunk(pos);
        const bool generated = chunk && chunk->state() >= Chunk::State::Generated;
        return generated && (book.receivedChunks.count(pos) != 0 || book.pristineChunks.count(pos) != 0);
    };
    // After a stall the keys come back once the ground around is drawn as well.
    const ChunkRenderMap* renders = chunkRendersOf(*d);
    const auto shown = [&](ChunkPos pos) { return renders != nullptr && renders->count(pos) != 0 && ready(pos); };
    ClientStepState& cs = s.hostState.client;
    TravelStatus& travel = s.world.travel.status;
    const bool arriving = travel.screenVisible && !travel.requested;
    if (s.frame.stalled || arriving) {
        int count = 0, drawn = 0;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                count += ready(ChunkPos{own.x + dx, own.z + dz}) ? 1 : 0;
                drawn += shown(ChunkPos{own.x + dx, own.z + dz}) ? 1 : 0;
            }
        cs.stallProgress = static_cast<float>(s.frame.stalled ? drawn : count) / 9.0f;
        // The travel screen of a move the host made stays until the ground is here.
        if (arriving)
            travel.progress = static_cast<float>(count) / 9.0f;
        if (count == 9 && arriving)
            travel.screenVisible = false;
        if (drawn == 9 && s.frame.stalled) {
            s.frame.stalled = false;
            s.input.recoverAfterStall();
        }
    }
    if (!ready(own) && s.world.player.vel.y < 0.0f)
        s.world.player.vel.y = 0.0f;
}

} // namespace

void rebuildHostMobs(std::vector<Entity>& out, const std::vector<net::MobState>& mobs, DimId here, uint8_t localId,
                     ClientStepState& cs, const MobSmoothing& smoothed)
{
    out.clear();
    for (const net::MobState& m : mobs) {
        if (m.dimension != static_cast<uint8_t>(here) || !replicatedType(m.type) ||
            !std::isfinite(m.pos.x) || !std::isfinite(m.pos.y) || !std::isfinite(m.pos.z) ||
            !EntityManager::canExistInDimension(static_cast<EntityType>(m.type), here))
            continue;
        out.push_back(entityOfMobState(m));
        // Snapshots come a few times a second; between them a mob is drawn
        // where its track says it was a moment ago.
        glm::vec3 pos;
        float yaw = 0.0f;
        if (smoothed && smoothed(m.id, pos, yaw)) {
            out.back().pos = pos;
            out.back().yaw = yaw;
        }
        // The host marks a mob this player rides with the player's id.
        if ((m.companionFlags & 4) != 0 && m.ownerPlayer == localId && localId != 0 && cs.ridden == 0)
            cs.ridden = m.id;
    }
}

void buildProxies(std::vector<ProxyEntity>& out, const std::vector<Entity>& hostEntities,
                  const std::vector<net::RemotePlayer>& players, uint8_t here, const net::InterpBuffer& interp,
                  double now)
{
    out.clear();
    for (const Entity& e : hostEntities)
        if (e.type == EntityType::PhysicsBall || e.type == EntityType::SoftbodyBall)
            out.push_back(ProxyEntity{e, 0, e.netId});
    for (const net::RemotePlayer& p : players) {
        if (p.dim != here || !(p.health > 0.0f)) // the dead lie where no blow finds them
            continue;
        glm::vec3 pos = p.pos;
        float yaw = p.yaw;
        if (!interp.sample(p.id, now, pos, yaw) &&
            !(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z) && std::isfinite(yaw)))
            continue;
        Entity body;
        body.type = EntityType::Villager; // the kind every remote body is drawn and picked as
        body.alive = true;
        body.pos = pos;
        body.yaw = yaw;
        body.size = glm::vec3(0.6f, 1.8f, 0.6f);
        out.push_back(ProxyEntity{body, 1, p.id});
    }
}

bool askCageRelease(net::Client& client, std::optional<CagedAnimalData>& pending, const glm::vec3& pos,
                    const CagedAnimalData& animal)
{
    if (pending)
        return false;
    pending = animal;
    client.requestCageRelease(pos, animal);
    return true;
}

bool emptyCageForReleasedAnimal(Inventory& inventory, const CagedAnimalData& animal)
{
    std::vector<ItemStack*> stacks = inventory.hotbarPointers();
    for (ItemStack* st : inventory.storagePointers())
        stacks.push_back(st);
    stacks.push_back(&inventory.offhand());
    for (ItemStack* st : stacks) {
        if (st == nullptr || st->empty() || st->id != items::AnimalCage || !st->hasCagedAnimal() ||
            !(st->caged == animal))
            continue;
        if (st->count <= 1) {
            *st = ItemStack(items::EmptyAnimalCage, 1);
        } else {
            --st->count;
            inventory.addCollected(items::EmptyAnimalCage, 1);
        }
        return true;
    }
    return false;
}

namespace {

// The host's mobs of this dimension: their motion, the mount, and pushing the
// player out of them.
void followHostMobs(NetplayRefs& s, net::Client& c)
{
    ClientStepState& cs = s.hostState.client;
    const float dt = s.world.stepLength;
    std::unordered_map<uint32_t, glm::vec3> before;
    for (const auto& [id, pos] : cs.mobPositions)
        before[id] = pos;
    cs.mobPositions.clear();
    const double now = s.world.now;
    rebuildHostMobs(c.entities, c.mobSnapshot(), s.world.activeDim, c.localId, cs,
                    [&c, now](uint32_t id, glm::vec3& pos, float& yaw) { return c.sampleMob(id, now, pos, yaw); });
    const Entity* mount = nullptr;
    for (Entity& e : c.entities) {
        e.health = healthOfShare(c.mobHealth(e.netId), e.type);
        const auto prev = before.find(e.netId);
        if (prev != before.end() && dt > 0.0001f)
            e.vel = (e.pos - prev->second) / dt;
        cs.mobPositions.emplace_back(e.netId, e.pos);
        if (cs.ridden != 0 && e.netId == cs.ridden && e.alive)
            mount = &e;
    }
    if (mount != nullptr) {
        s.world.player.pos = mount->pos + glm::vec3(0.0f, mount->size.y + 0.01f, 0.0f);
        s.world.player.camera.easeWorldUp(mount->stickyTosko ? mount->stickyUp : glm::vec3(0.0f, 1.0f, 0.0f), dt,
                                    kMountUpRate);
        cs.rideSeen = s.world.now;
    } else if (cs.ridden != 0 && s.world.now - cs.rideSeen > kStaleSamples) {
        cs.ridden = 0;
        s.chat.addLine("[RIDE] The mount is no longer available.");
    }
    if (cs.ridden == 0) {
        Dimension* d = s.world.dimensions[static_cast<size_t>(s.world.activeDim)].get();
        if (d != nullptr && d->entities)
            d->entities->resolvePlayerSnapshotCollisions(s.world.player, c.entities, dt);
    }
    buildProxies(s.hostState.proxies, c.entities, c.players, static_cast<uint8_t>(s.world.activeDim), s.remotePlayers,
                 s.world.now);
}

} // namespace

void clientStep(NetplayRefs& s)
{
    net::Client* c = s.frame.client.get();
    if (c == nullptr)
        return;
    ClientStepState& cs = s.hostState.client;
    Dimension* here = currentDimension(s.world);
    pushOpenContainer(s, *c, here);
    // A held sneak asks the host once to end the ride. The walking step sets
    // the sneak flag only on the ground, and a rider sits on its mount, so the
    // held key counts too.
    const bool sneak = s.world.player.sneaking || bindDown(s.input, s.settings, Bind::Sneak);
    if (cs.ridden != 0 && sneak && !cs.pendingDismount) {
        net::GameplayRequest r;
        r.kind = 3;
        r.entityNetId = cs.ridden;
        r.pos = s.world.player.pos;
        r.yaw = s.world.player.camera.yaw;
        cs.pendingDismount = c->requestGameplay(r);
    }
    net::PlayerState local = buildLocalPlayerState(s);
    local.playerId = c->localId;
    c->update(s.world.now, local);
    ClientInbox inbox = drainClientInbox(*c);
    applyResults(s, inbox);
    if (c->connectionFailed()) {
        // What the player carries was kept while the host was heard; nothing
        // of the copy played since then is the host's world's.
        forgetJoinedCarryFolder(cs);
        const std::string reason = c->failureReason();
        s.chat.addLine("[NET] " + reason);
        s.frame.onlineStatusText = reason;
        s.frame.client.reset();
        s.frame.sessionLost = true;
        return;
    }
    followHostClock(s, *c);
    applyContainersAndPollution(s, *c, here);
    applyVehicleSnapshot(s);
    applyVehicleResults(s, *c);
    followHostDimension(s, *c);
    applyWorldSync(s, *c);
    applyEdits(s, inbox);
    streamFromHost(s, *c);
    feedRemotePlayers(s.remotePlayers, c->players, s.world.activeDim, s.world.now);
    followHostMobs(s, *c);
    if (c->cataclysmFresh(s.world.now, static_cast<uint8_t>(s.world.activeDim)))
        readHostDisasters(c->cataclysm(), cs.disasters);
    applyHurtsAndLoot(s, inbox);
    s.remotePlayers.evictStale(s.world.now, kStaleSamples);
    portalShimmer(s, c->players);
    s.stepPortalPreviews();
}

} // namespace tevak2
