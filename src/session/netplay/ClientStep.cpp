#include "session/netplay/ClientStep.h"
#include "session/netplay/WorldSyncExchange.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityManager.h"
#include "game/SolGrab.h"
#include "game/progression/Achievements.h"
#include "game/progression/CraftingAchievements.h"
#include "game/progression/WinterQuest.h"
#include "game/sidemodes/DodivuvStory.h"
#include "game/sidemodes/Heist.h"
#include "game/sidemodes/LunarRelics.h"
#include "game/sidemodes/Shotgun.h"
#include "world/SoundId.h"
#include "server/WinterQuestInPlay.h"
#include "session/netplay/ClientChunks.h"
#include "server/GuestEdits.h"
#include "server/GuestJobs.h"
#include "server/ProgressionInPlay.h"
#include "game/progression/AdventureJournal.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/GuestChecks.h"
#include "server/HostWorld.h"
#include "session/state/HostStepState.h"
#include "session/netplay/HostStep.h"
#include "session/netplay/JoinedJobs.h"
#include "session/netplay/LocalPlayerState.h"
#include "server/MobReplication.h"
#include "server/Respawn.h"
#include "server/SurvivalStep.h"
#include "server/TravelStatus.h"
#include "server/WorldEdits.h"
#include "server/GuestCatches.h"
#include "server/GuestGifts.h"
#include "server/GuestPrizes.h"
#include "server/HeistWorld.h"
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
#include "level/LevelData.h"
#include "ui/InventoryScreen.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "server/ChamberRun.h"
#include "world/Lighting.h"
#include "world/ChunkRecord.h"
#include "dimension/Dimension.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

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
constexpr double kContainerSendAgain = 0.6; // a change no state of the host has followed
constexpr double kContainerCloseHeld = 3.0; // the word that a screen closed, behind its unanswered change
constexpr uint8_t kShotEffectKinds = 10;
constexpr float kFireballBurnSeconds = 6.0f;
constexpr double kArrivalWaitLimit = 15.0;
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
constexpr uint8_t kTrade = static_cast<uint8_t>(net::GameplayActionKind::Trade);
constexpr uint8_t kAltarPrize = static_cast<uint8_t>(net::GameplayActionKind::AltarPrize);
constexpr uint8_t kCupWin = static_cast<uint8_t>(net::GameplayActionKind::WorldCupWin);
constexpr uint8_t kCatch = static_cast<uint8_t>(net::GameplayActionKind::FishingCatch);
constexpr uint8_t kJadeShard = static_cast<uint8_t>(net::GameplayActionKind::JadeHiatusShard);
constexpr uint8_t kBlockGift = static_cast<uint8_t>(net::GameplayActionKind::BlockGift);
constexpr uint8_t kShoreGift = static_cast<uint8_t>(net::GameplayActionKind::ShoreGift);
constexpr uint8_t kHeistLock = static_cast<uint8_t>(net::GameplayActionKind::HeistLock);
constexpr uint8_t kChamberLift = static_cast<uint8_t>(net::GameplayActionKind::ChamberLift);
constexpr uint8_t kJob = static_cast<uint8_t>(net::GameplayActionKind::JobDone);
constexpr float kNearestTrader = 8.0f; // past the reach a job is handed in from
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
        if (!s.frame.client->requestGameplay(net::GameplayActionKind::Craft, 0, static_cast<uint32_t>(recipe), made,
                                             s.world.player.pos, glm::vec3(0.0f), 0.0f))
            break;
    }
    crafts.erase(crafts.begin(), crafts.begin() + static_cast<std::ptrdiff_t>(told));
}

// What the host says this game holds beyond its pack goes: off the pointer
// first (a screen's held stack), then out of the inventory.
void takeBack(Inventory& inv, ItemStack* pointer, ItemId item, int count)
{
    if (pointer != nullptr && !pointer->empty() && pointer->id == item && count > 0) {
        const int held = std::min(count, static_cast<int>(pointer->count));
        pointer->count -= held;
        if (pointer->count <= 0)
            *pointer = ItemStack();
        count -= held;
    }
    if (count > 0)
        count -= inv.remove(item, count);
    // The off-hand is in the pack too: taken from last.
    ItemStack& off = inv.offhand();
    if (count > 0 && !off.empty() && off.id == item) {
        off.count -= std::min(count, static_cast<int>(off.count));
        if (off.count <= 0)
            off = ItemStack();
    }
}

// A craft the host refused is taken back: its output out, its ingredients in.
// The crafting pane puts its output on the pointer, which holds it until the
// player sets it down or the screen closes: it is taken from there first.
void undoCraft(Inventory& inv, ItemStack* pointer, uint32_t recipe, int times)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    if (recipe >= table.size() || times <= 0)
        return;
    const Recipe& r = table[recipe];
    const int made = r.out.count * times;
    takeBack(inv, pointer, r.out.id, made);
    for (const Ingredient& in : r.in)
        inv.addCollected(in.id, in.count * times);
}

// The trades made since, in order, as the host's gameplay queue takes them.
void tellTrades(NetplayRefs& s)
{
    ClientStepState& cs = s.hostState.client;
    if (!s.frame.client) {
        cs.tradesToTell.clear();
        cs.tradesTold.clear();
        return;
    }
    size_t told = 0;
    for (; told < cs.tradesToTell.size(); ++told) {
        const ClientStepState::MadeTrade& t = cs.tradesToTell[told];
        const ItemStack got(t.offer.reward, t.offer.rewardCount);
        if (!s.frame.client->requestGameplay(net::GameplayActionKind::Trade, t.row, t.villager, got, s.world.player.pos,
                                             glm::vec3(0.0f), static_cast<float>(t.offer.costCount)))
            break;
        cs.tradesTold.push_back(t);
    }
    cs.tradesToTell.erase(cs.tradesToTell.begin(), cs.tradesToTell.begin() + static_cast<std::ptrdiff_t>(told));
}

// The host's answer to the oldest trade told; a refused one is taken back:
// its goods out, its price in.
void answeredTrade(ClientStepState& cs, Inventory& inv, const net::GameplayResult& r)
{
    const auto row = static_cast<uint8_t>(r.entityNetId);
    const auto told = std::find_if(cs.tradesTold.begin(), cs.tradesTold.end(),
                                   [row](const ClientStepState::MadeTrade& t) { return t.row == row; });
    if (told == cs.tradesTold.end())
        return;
    const TradeOffer o = told->offer;
    cs.tradesTold.erase(told);
    if (r.success || o.cost == ITEM_NONE || o.reward == ITEM_NONE)
        return;
    inv.remove(o.reward, o.rewardCount);
    inv.addCollected(o.cost, o.costCount);
}

void payConsumed(Inventory& inv, const net::GameplayResult& r)
{
    int amount = r.consumeCount;
    if (r.consumeItem == items::AnimalCage && r.consumeAnimal.occupied() && takeCagedAnimal(inv, r.consumeAnimal, amount))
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
        {"", "[TRADE] The host refused that trade; it was undone."},
        {"", "[WEED] The host kept the altar's prize: its challenge is over, or you stood too far from it."},
        {"", "[WORLD CUP] The host did not record the win: the cup is decided, or no Pipe Terminal stood by you."},
        {"", "[FISHING] The host kept the catch: no rod in your pack, no water under the line, or a bite too soon."},
        {"", "[JADE] The host kept the hiatus shard: you were handed a Jade shard already."},
        {"", "[CRUCIBLE LABS] The host kept the portal device: you carry one, or stood too far from the pedestal."},
    };
    if (kind >= std::size(kLines))
        return {};
    return ok ? kLines[kind].ok : kLines[kind].refused;
}

std::string applyAdminAction(Player& p, Inventory& inv, const net::AdminAction& a, ItemStack* pointer)
{
    using Kind = net::AdminActionKind;
    switch (static_cast<Kind>(a.kind)) {
    case Kind::GameMode:
        if (a.value < 0 || a.value >= 10)
            return kAdminLine;
        p.mode = static_cast<GameMode>(a.value);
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
        const int64_t xp = static_cast<int64_t>(p.xp) + a.value;
        p.xp = static_cast<int32_t>(std::clamp<int64_t>(xp, 0, INT32_MAX));
        return kAdminLine;
    }
    case Kind::Effect:
        if (a.value < 0 || a.value >= kEffectKinds)
            return kAdminLine;
        if (a.aux < 0)
            return {};
        p.addEffect(static_cast<EffectType>(a.value), static_cast<float>(std::clamp(a.param, 1, 100000)),
                    std::clamp(a.aux, 0, 9));
        return kAdminLine;
    case Kind::Give:
        if (a.value >= 1 && a.value < ItemRegistry::count())
            inv.addCollected(static_cast<ItemId>(a.value), std::clamp(a.aux, 1, 6400));
        return kAdminLine;
    case Kind::Take:
        if (a.value >= 1 && a.value < ItemRegistry::count() && !creative(p))
            takeBack(inv, pointer, static_cast<ItemId>(a.value), std::clamp(a.aux, 0, 6400));
        return {};
    default: return {};
    }
}

std::string applyStoryAction(Player& p, Inventory& inv, LevelData& level, bool visible, const net::AdminAction& a)
{
    using Kind = net::AdminActionKind;
    if (a.kind == static_cast<uint8_t>(Kind::StoryConfiscate)) {
        level.dodivuvConfiscated = true;
        Dodivuv::confiscate(inv, level.dodivuvEscrow);
        p.vel = glm::vec3(0.0f);
        return "[DODIVUV] Everything you carried was confiscated. Follow the lamps to Wick.";
    }
    if (a.kind != static_cast<uint8_t>(Kind::StoryRestore) || level.dodivuvEscrow.empty())
        return {};
    Dodivuv::restore(inv, level.dodivuvEscrow);
    return visible ? "[DODIVUV] Your confiscated possessions have been returned." : "";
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
        RegionManager::deserializeChunk(*chunk, bytes);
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

// The host took up the creature this player's hands closed on: now it is held, and said so.
void solGrabTaken(NetplayRefs& s, uint32_t netId)
{
    if (!s.frame.client || netId == 0)
        return;
    for (const Entity& e : s.frame.client->entities) {
        if (!e.alive || e.netId != netId)
            continue;
        s.audio.play3D(SoundId::Pickup, e.pos, 0.8f);
        if (const std::string line = solGrabLine(e.type); !line.empty())
            s.chat.addLine(line);
        return;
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
    // Out of its case the gun locked the host's world; the one who took it reads so here.
    lockHeistDifficulty(s.world, HeistTarget::Shotgun);
    s.audio.play(SoundId::ShotgunPump, 0.8f);
}

// The host handed what the block gives: its grant brings the device or weed.
void blockGiftAnswered(NetplayRefs& s, const net::GameplayResult& r)
{
    if (!r.success) {
        s.chat.addLine(kBlockGiftRefusedLine);
        return;
    }
    using Outcome = net::BlockGiftOutcome;
    switch (static_cast<Outcome>(r.entityNetId)) {
    case Outcome::CrucibleDevice:
        s.audio.play(SoundId::CrucibleEquip, 0.8f);
        s.chat.addLine(kDeviceLine);
        if (!s.world.level.crucibleComplete) {
            s.world.level.crucibleLoanerOut = true;
            s.chat.addLine(kDeviceLoanLine);
        }
        break;
    case Outcome::YogaWeed: break;
    }
}

// A catch the host handed: the health stat, the achievement and the splash of
// a catch made alone.
void caughtHere(NetplayRefs& s, int grade)
{
    catchGains(s.world.player, grade);
    s.particles.spawnBurst(s.world.player.eyePos(), glm::vec3(0.5f, 0.8f, 1.0f), 24, 3.0f);
    s.audio.play(SoundId::Pickup, 0.8f);
}

// A job the host paid sounds here as one handed in alone; a Scatling job also
// throws its sparks over the trader nearest the player (the player, when none
// is seen).
void jobPaidHere(NetplayRefs& s, const net::GameplayResult& r)
{
    if ((r.entityNetId >> 16) != kScatlingJob) {
        s.audio.play(SoundId::Pickup, 0.72f);
        return;
    }
    glm::vec3 at = s.world.player.pos;
    float nearest = kNearestTrader;
    if (s.frame.client)
        for (const Entity& e : s.frame.client->entities)
            if (e.alive && e.type == EntityType::ScatlingTrader && glm::distance(e.pos, s.world.player.pos) < nearest) {
                nearest = glm::distance(e.pos, s.world.player.pos);
                at = e.pos;
            }
    scatlingJobCue(s.audio, s.particles, at);
}

void applyResults(NetplayRefs& s, ClientInbox& c)
{
    ClientStepState& cs = s.hostState.client;
    tellCrafts(s);
    tellTrades(s);
    for (const net::GameplayResult& r : c.results) {
        if (r.kind == kCraft && !r.success)
            undoCraft(s.world.inventory, s.inventoryScreen ? &s.inventoryScreen->cursorStack() : nullptr,
                      r.entityNetId & 0xFFFFu, static_cast<int>(r.entityNetId >> 16));
        else if (r.kind == kCraft && r.entityNetId < Crafting::recipes().size())
            onItemCrafted(Crafting::recipes()[r.entityNetId].out.id, Crafting::recipes()[r.entityNetId].out.count);
        if (r.kind == kTrade)
            answeredTrade(cs, s.world.inventory, r);
        if (r.kind == static_cast<uint8_t>(net::GameplayActionKind::SolGrab)) {
            if (!r.success)
                solGrabRefused(s);
            else
                solGrabTaken(s, r.entityNetId);
            cs.solLift.pending = false;
        }
        if (r.success && r.consumeItem != 0xFFFF && r.consumeCount > 0)
            payConsumed(s.world.inventory, r);
        if (hostFilledLatteBottle(r))
            s.world.level.journalSignals |= JournalLatteBottled;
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
        } else if (r.kind == kAltarPrize && r.success) {
            // The stacks come as the host's grants, the altar's state as its edit.
            s.chat.addLine(r.entityNetId == kSchoolChallenge ? kSchoolPrizeLine : kPongPrizeLine);
        } else if (r.kind == kBlockGift) {
            blockGiftAnswered(s, r);
        } else if (r.kind == kShoreGift && !r.success) {
            s.chat.addLine(kShoreGiftRefusedLine);
        } else if (r.kind == kCupWin && r.success) {
            // The trophy comes as the host's grant, the campaign with its world state.
            s.chat.addLine(kCupWonLine);
            s.chat.addLine(kCupStepLine);
        } else if (r.kind == kCatch && r.success) {
            // The fish and its score come as the host's loot; the catch is this game's own.
            const uint16_t item = catchItem(r.entityNetId);
            if (item < ItemRegistry::count()) {
                caughtHere(s, catchGrade(r.entityNetId));
                s.chat.addLine(catchLine(catchGrade(r.entityNetId), item, catchCount(r.entityNetId)));
            }
        } else if (r.kind == kJadeShard && r.success) {
            // The shard comes as the host's grant; the claim is this game's journal's.
            s.world.worldState.journal.signals |= JournalHiatusShard;
            s.chat.addLine(kHiatusShardLine);
            grantChapterRewards(s.world, false, s.frame.gameState == GameState::Playing, true);
        } else if (const std::string shown = shownJobAnswer(s.world.inventory, r); !shown.empty()) {
            if (r.kind == kJob && r.success)
                jobPaidHere(s, r);
            if (const FusionCue* cue = hostFusionCue(r)) {
                s.audio.play(SoundId::Pickup, cue->volume);
                s.particles.spawnBurst(s.world.player.pos + glm::vec3(0.0f, cue->lift, 0.0f), cue->colour, cue->sparks,
                                       3.0f);
            }
            s.chat.addLine(shown);
        } else if (r.kind == kHeistLock) {
            // The host locked its world; its world info holds the lock here from now on.
            if (r.success)
                lockHeistDifficulty(s.world, static_cast<HeistTarget>(r.entityNetId & 0xFF));
            else
                s.chat.addLine("[EVCO] The host kept its world unlocked: nothing of the dealership stood by you.");
        } else if (r.kind == kChamberLift && !r.success) {
            // The body stays where the host holds it; a refused return is asked again.
            s.world.activeWorld.run.liftAsked = -1;
            s.chat.addLine("[TEVAK8DOS] The host kept you in this chamber.");
        } else if (r.kind == kChamberLift) {
            // The host placed it in the next chamber: cleared, as a lift alone clears.
            if (const int c = s.world.activeWorld.run.liftAsked; c >= 0 && c + 1 < crucible::kChambers) {
                chamberLiftTaken(s.world.activeWorld, s.world.player, crucible::chamber(c + 1),
                                 s.world.clock ? s.world.clock() : s.world.now);
                s.audio.play(static_cast<SoundId>(85), 0.42f);
            }
        } else if (r.kind == kWinterStop && r.success) {
            const uint32_t stage = r.entityNetId & 0xFF;
            if (stage >= 1 && stage <= 5)
                onWinterQuestStage(s.world, static_cast<WinterQuest::Stage>(stage), (r.entityNetId & 0x100) != 0);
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
    const bool storyVisible =
        s.world.activeDim == DimId::Overworld && Dodivuv::visible(s.world.level.dodivuv, s.world.player.pos);
    for (const net::AdminAction& a : c.admin) {
        const bool story = a.kind == static_cast<uint8_t>(net::AdminActionKind::StoryConfiscate) ||
                           a.kind == static_cast<uint8_t>(net::AdminActionKind::StoryRestore);
        const std::string line =
            story ? applyStoryAction(s.world.player, s.world.inventory, s.world.level, storyVisible, a)
                  : applyAdminAction(s.world.player, s.world.inventory, a,
                                     s.inventoryScreen ? &s.inventoryScreen->cursorStack() : nullptr);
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
    for (const net::EditRecord& e : c.edits) {
        // The host's fluid moving is the journal's "fluid moved" here, as the
        // fluid step notes it for a game alone.
        if (e.block < kBlockCount && BlockRegistry::get(static_cast<BlockId>(e.block)).liquid)
            s.world.level.journalSignals |= JournalFluidMoved;
        const ChunkPos pos{e.x >> 4, e.z >> 4};
        if (ready(pos))
            apply({e.x, e.y, e.z}, e.block, e.state);
        else if (e.block < kBlockCount)
            book.pendingChunkEdits[pos][e.id] = PendingChunkEdit{{e.x, e.y, e.z}, static_cast<BlockId>(e.block), e.state};
    }
    for (const net::ChunkBlob& blob : c.chunks) {
        if (!acceptReceivedChunk(*d, book, blob.cp, blob.bytes))
            continue;
        for (const net::EditRecord& e : blob.newerEdits)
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
    Player& p = s.world.player;
    // No boss thinks here: the hold the host began runs out by this game's clock.
    if (p.zorvekGrabTime > 0.0f)
        p.zorvekGrabTime = std::max(0.0f, p.zorvekGrabTime - static_cast<float>(s.world.frameDelta));
    for (const net::HurtEvent& h : c.hurts) {
        if (!std::isfinite(h.damage) || d == nullptr || !d->entities)
            continue;
        // A body lying dead takes nothing more of the host's world until the host wakes it.
        if (!(p.health > 0.0f))
            continue;
        // The host's boss holds this player where it says, then throws it.
        if (h.kind == EntityManager::kRemoteHitGrabHold && finiteVec(h.from)) {
            p.zorvekGrabTime = EntityManager::kGrabHoldSeconds;
            p.pos = h.from;
            p.vel = glm::vec3(0.0f);
            p.onGround = false;
            p.syncCamera();
            continue;
        }
        if (h.kind == EntityManager::kRemoteHitGrabFling) {
            p.zorvekGrabTime = 0.0f;
            if (finiteVec(h.from) && glm::length(h.from) <= 60.0f)
                p.vel = h.from;
            p.fallDamageNegated = true;
            continue;
        }
        // The host's word that this player stood in its blood long enough.
        if (h.kind == EntityManager::kRemoteHitRabbitCurse) {
            float flash = 0.0f;
            if (!s.world.player.hasEffect(EffectType::RabbitCurse))
                rabbitCurseStep(s.world.player, true, flash, [&s](const std::string& line) { s.chat.addLine(line); });
            continue;
        }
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
        if (l.xp > 0)
            s.world.player.xp = static_cast<int32_t>(std::min<int64_t>(int64_t{s.world.player.xp} + l.xp, INT32_MAX));
        // A kill of this player's: its own game rewards it, as a kill alone does.
        // Experience alone comes with a count of 1.
        const bool kill = l.item == 0xFFFF && l.count == 0;
        const bool known = kill && l.killed < static_cast<uint8_t>(EntityType::COUNT);
        if (known && s.world.playerDimensionKill)
            s.world.playerDimensionKill(static_cast<EntityType>(l.killed), s.world.player.pos, 0);
        else if (kill)
            applyItemUseEffects(s);
        if (known)
            creditedKillJournal(s.world, static_cast<EntityType>(l.killed), s.world.player.pos);
    }
    for (const net::CageCaptureGrant& r : c.captures) {
        if (!r.success) {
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
    if (!r.success)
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

// The screen's change goes out. A change lost on the way would leave what it
// put in nowhere: it goes again, as it was and with its count, until a state
// of the host answers it. The host takes a count once: a whole copy sent anew
// would put back what a furnace burnt meanwhile.
void pushContainerChange(double now, net::Client& c, ClientStepState::OpenContainer& oc,
                         const ContainerStore::Slots& slots)
{
    if (slots == oc.sent) {
        if (oc.answered < oc.sentSeq && now - oc.pushedAt >= kContainerSendAgain &&
            oc.sentSeq == c.lastContainerSeq() && c.resendContainerUpdate())
            oc.pushedAt = now;
        return;
    }
    if (c.updateContainer(oc.pos, slots, false, oc.epoch, oc.world)) {
        oc.sentSeq = c.lastContainerSeq();
        for (size_t i = 0; i < slots.size(); ++i)
            if (!(slots[i] == oc.sent[i]))
                oc.heldBy[i] = oc.sentSeq;
        oc.sent = slots;
        oc.pushedAt = now;
    }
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
        // Closed with a change the host has not answered: the word that it
        // closed waits a while, as the host turns away a change sent before it.
        const ContainerStore::Slots* last = oc.open && oc.received && !moved && !view && d != nullptr
                                                ? d->containers.get(oc.pos)
                                                : nullptr;
        if (last != nullptr) {
            if (oc.closedAt < 0.0)
                oc.closedAt = s.world.now;
            if (oc.pushedAt < 0.0 || s.world.now - oc.pushedAt >= kContainerPushInterval)
                pushContainerChange(s.world.now, c, oc, *last);
            if (oc.answered < oc.sentSeq && s.world.now - oc.closedAt < kContainerCloseHeld)
                return;
        }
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
    oc.closedAt = -1.0; // open again before its close went out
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
    pushContainerChange(s.world.now, c, oc, *slots);
}

// The open container screen takes no move until the host's copy is on it: a
// move made on this game's own copy would be judged against contents the host
// never showed it. A pouch is this game's own and never waits.
void waitForHostCopy(NetplayRefs& s, bool connected)
{
    if (!s.inventoryScreen)
        return;
    InventoryScreen& screen = *s.inventoryScreen;
    const ClientStepState::OpenContainer& oc = s.hostState.client.container;
    screen.sharedPending_ =
        connected && screen.isOpen() && screen.containerView() && !screen.pouch_ && oc.open && !oc.received;
}

// The host's containers and pollution of this dimension.
void applyContainersAndPollution(NetplayRefs& s, net::Client& c, Dimension* d)
{
    ClientStepState::OpenContainer& oc = s.hostState.client.container;
    const auto here = static_cast<uint8_t>(s.world.activeDim);
    bool changed = false;
    for (const net::ContainerState& state : c.drainContainerStates()) {
        if (d == nullptr || state.dimension != here)
            continue;
        changed = true;
        ContainerStore::Slots slots = state.slots;
        for (ItemStack& stack : slots)
            if (!stack.empty() && stack.id >= ItemRegistry::count())
                stack = ItemStack(); // an item this game does not know
        // The open screen's moves stay on it over a state the host sent before
        // it judged them (the cursor holds what was taken, so the stack would
        // be twice, and a put would be lost to both): a change not sent yet,
        // and one sent that no state has answered. What an answering state
        // shows of a slot is the host's word on it, and no change of this
        // game to send back; the first goes back once, so that the host's
        // copy of this screen is no longer the one it asked with.
        const ContainerStore::Slots* mine = d->containers.get(state.pos);
        if (oc.open && oc.pos == state.pos && oc.anySent && mine != nullptr) {
            for (size_t i = 0; i < slots.size(); ++i) {
                if (!((*mine)[i] == oc.sent[i]) || oc.heldBy[i] > state.answered) {
                    slots[i] = (*mine)[i];
                    continue;
                }
                if (oc.received)
                    oc.sent[i] = slots[i];
                oc.heldBy[i] = 0;
            }
            oc.answered = std::max(oc.answered, state.answered);
        }
        d->containers.set(state.pos, slots);
        if (oc.open && oc.pos == state.pos)
            oc.received = true; // the screen shows the store's copy
    }
    if (changed)
        rebuildOpenHub(s.inventoryScreen.get(), currentDimension(s.world));
    // Back in a world, its points start from the host's next report of every
    // polluted chunk, not from what this game last heard there.
    if (d != nullptr && s.hostState.client.pollutionHeard != here) {
        d->pollution.clear();
        s.hostState.client.pollutionHeard = here;
    }
    for (const net::PollutionState& p : c.drainPollutionStates())
        if (d != nullptr && p.dim == here)
            d->pollution.setPoints(p.chunk, p.points);
}

void applyVehicleResults(NetplayRefs& s, net::Client& c)
{
    constexpr uint8_t kTakeCar = 3;
    constexpr uint8_t kPaidSlot = 0x80;
    for (const net::VehicleResult& r : c.drainVehicleResults()) {
        if (r.success && r.arg)
            consumeHeldItem(s.world.player.mode, s.world.inventory);
        // The host took the car's price out of the pack: the bag pays it here too.
        if (r.success && r.action == kTakeCar && (r.slot & kPaidSlot) != 0) {
            payEvcoDrugPrice(s.world.inventory);
            unlockAchievement(kJoyrideAchievement);
            s.chat.addLine("[EVCO] Payment accepted. The car is yours and Nightmare was not activated.");
            s.audio.play(SoundId::Pickup, 0.85f);
        } else if (r.success && r.action == kTakeCar) {
            // Driven off unpaid: the host locked its world, and the one who took it reads so here.
            lockHeistDifficulty(s.world, HeistTarget::Car);
        }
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
    const float time = c.worldSyncTime();
    const float rain = c.worldSyncRain();
    if (std::isfinite(time))
        s.world.weather.timeOfDay = time - std::floor(time);
    s.world.weather.rainIntensity = std::isfinite(rain) ? std::clamp(rain, 0.0f, 1.0f) : 0.0f;
    s.world.weather.raining = s.world.weather.rainIntensity > kRainThreshold;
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
    if (s.world.activeDim != DimId::JorvPocket)
        return;
    s.openHomePortal(at, s.hostState.client.pocketAddress);
    // The pocket as the host made it: its genome came with this world.
    if (const Dimension* d = currentDimension(s.world); d != nullptr && d->generator().jorvGenome())
        s.chat.addLine("[JORV] " + d->generator().jorvGenome()->describe());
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
    s.world.level.gameRules = c.gameRules();
    s.world.level.winterQuest = c.winterQuest();
    s.world.level.scatlingCampaign = c.hostScatlingCampaign();
    if (const std::optional<net::VillageStanding>& v = c.hostVillage()) {
        s.world.level.villagerReputation = v->reputation;
        s.world.level.villageProsperity = v->prosperity;
        s.world.level.villagersHelped = v->helped;
    }
    // The body a guest plays is hurt at the host's difficulty.
    if (const std::optional<net::WorldDifficulty>& d = c.hostDifficulty()) {
        s.world.player.difficulty = static_cast<Difficulty>(d->level);
        s.world.level.difficulty = d->level;
        s.world.level.nightmareLocked = d->locked;
    }
    const std::optional<float> flash = c.takeEnvironmentFlash();
    if (s.world.activeDim == DimId::Jade || s.world.activeDim == DimId::Dungeon)
        return;
    const double clock = c.environmentTime();
    if (std::isfinite(clock))
        s.world.weather.timeOfDay = static_cast<float>(clock - std::floor(clock));
    const float rain = c.environmentRain();
    s.world.weather.rainIntensity = std::isfinite(rain) ? std::clamp(rain, 0.0f, 1.0f) : 0.0f;
    s.world.weather.raining = s.world.weather.rainIntensity > kRainThreshold;
    s.world.weather.changeTimer = 60.0f;
    // The host's strike as it was sent; the flash fades here between its messages.
    if (flash)
        s.world.weather.flash = *flash;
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
    // A trip the host decided shows its arrival until the ground around is here;
    // a portal's correction above stays silent, its chunks already previewed.
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
        s.travelTo(static_cast<DimId>(dim), at, true, 0, false);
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
        // The journey's world has no ground to wait for, and ground the host never
        // sends must not keep the screen up for good.
        if (arriving && (count == 9 || s.world.activeDim == DimId::Fractal ||
                         s.world.now - travel.startTime > kArrivalWaitLimit))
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
    // An ask that could not go out (the host is not heard) has no answer to wait for.
    if (client.requestCageRelease(pos, animal))
        pending = animal;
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
    rebuildHostMobs(c.entities, c.mobs(), s.world.activeDim, c.localId, cs,
                    [&c, now](uint32_t id, glm::vec3& pos, float& yaw) { return c.sampleMob(id, now, pos, yaw); });
    // A rider that dies falls off its mount, as alone; the host ends the ride
    // once it hears of the death, and the mount it still marks is not taken again.
    if (cs.ridden != 0 && !(s.world.player.health > 0.0f)) {
        cs.ridden = 0;
        cs.pendingDismount = false;
        s.world.player.camera.worldUp = glm::vec3(0.0f, 1.0f, 0.0f);
    }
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
    buildProxies(s.hostState.proxies, c.entities, c.remotePlayers, static_cast<uint8_t>(s.world.activeDim), s.remotePlayers,
                 s.world.now);
}

// The host's pools of blood in this world: each whole set it sends, aged here
// as the host ages its own until the next.
void followHostBloodPools(NetplayRefs& s, net::Client& c)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return;
    BloodPools& pools = d->entities->mutableBloodPools();
    std::vector<net::BloodPoolState> sent;
    if (!c.takeBloodPools(sent)) {
        pools.update(s.world.stepLength);
        return;
    }
    std::vector<BloodPool> host;
    host.reserve(sent.size());
    for (const net::BloodPoolState& p : sent)
        host.push_back({p.pos, p.radius, p.age});
    pools.replace(host);
}

} // namespace

void clientStep(NetplayRefs& s)
{
    net::Client* c = s.frame.client.get();
    if (c == nullptr) {
        waitForHostCopy(s, false);
        // The host sees its guests' open portals shimmer as they see each other's.
        if (s.world.host)
            portalShimmer(s, s.world.host->remotePlayers);
        return;
    }
    ClientStepState& cs = s.hostState.client;
    Dimension* here = currentDimension(s.world);
    pushOpenContainer(s, *c, here);
    waitForHostCopy(s, true);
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
    local.id = c->localId;
    c->update(s.world.now, local);
    followHostClock(s, *c);
    ClientInbox inbox = drainClientInbox(*c);
    applyResults(s, inbox);
    // The host's last containers and vehicle answers count even on the frame
    // the session ends: a bus it placed has used up the held one.
    applyContainersAndPollution(s, *c, here);
    waitForHostCopy(s, true);
    applyVehicleSnapshot(s);
    applyVehicleResults(s, *c);
    if (c->failed()) {
        // What the player carries was kept while the host was heard; nothing
        // of the copy played since then is the host's world's.
        forgetJoinedCarryFolder(cs);
        giveBackStoryKeeping(s.world);
        cs.tradesToTell.clear(); // no later session answers them
        cs.tradesTold.clear();
        const std::string reason = c->failureReason();
        s.chat.addLine("[NET] " + reason);
        s.frame.onlineStatusText = reason;
        s.frame.client.reset();
        s.frame.sessionLost = true;
        waitForHostCopy(s, false);
        return;
    }
    followHostDimension(s, *c);
    applyWorldSync(s, *c);
    applyEdits(s, inbox);
    streamFromHost(s, *c);
    feedRemotePlayers(s.remotePlayers, c->remotePlayers, s.world.activeDim, s.world.now);
    followHostMobs(s, *c);
    followHostBloodPools(s, *c);
    if (c->cataclysmFresh(s.world.now, static_cast<uint8_t>(s.world.activeDim)))
        readHostDisasters(c->cataclysm(), cs.disasters);
    applyHurtsAndLoot(s, inbox);
    s.remotePlayers.evictStale(s.world.now, kStaleSamples);
    portalShimmer(s, c->remotePlayers);
    s.stepPortalPreviews();
}

} // namespace tevak2
