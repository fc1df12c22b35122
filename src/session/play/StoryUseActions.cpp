// The story and campaign blocks a use click acts on: Vantosh's cage lock, the
// test-chamber button, the six-shard gate and the Ark, the tutorial's finale
// altar, the sewer pipe terminal and purifier, the NES emulator, the weed and
// homeroom altars, the dungeon gates and locked chests. A client asks the host
// with the block's own state plus the use flag.

#include "session/play/UseActionList.h"
#include "session/play/UseCommon.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "server/GuestEdits.h"
#include "server/PipeNetwork.h"
#include "server/WorldEdits.h"
#include "session/play/NesRomLauncher.h"
#include "entity/Player.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/themed/LatteIslands.h"
#include "level/LevelData.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/TutorialWorld.h"
#include "world/machines/VoroRadeveve.h"

#include <cmath>

namespace tevak2 {

namespace {

using use::askHost;
using use::hitBlock;
using use::hitState;

constexpr uint32_t kCageOpened = 0x200000u;
// The top bit of the entity's variant; clearing it turns 0x85 into 0x05 and keeps the rest of the
// variant.
constexpr uint8_t kCagedBit = 0x80;
constexpr float kGateReach = 12.0f;
const glm::ivec3 kArkAltar{-12, 65, 0};

// Searches pending() as well as entities(), so a creature in either list counts. A dimension
// without entities gives false, which is why homeroomAltar tests for that case separately.
bool livingOf(const UseContext& c, EntityType kind)
{
    if (!c.dim.entities)
        return false;
    for (const std::vector<Entity>* list : {&c.dim.entities->entities(), &c.dim.entities->pending()})
        for (const Entity& e : *list)
            if (e.type == kind && e.alive)
                return true;
    return false;
}

glm::vec3 cellCentre(const glm::ivec3& cell)
{
    return glm::vec3(cell) + glm::vec3(0.5f);
}

} // namespace

namespace userows {

// As in the other rows here, false leaves the click unhandled and true uses it up, even when the
// player only gets a refusal line. The lock's state decides: 0 is closed, 1 open, 2 or more empty.
bool vantoshCageLock(UseContext& c)
{
    if (hitBlock(c) != BlockId::VantoshCageLock || !c.usePressed || c.player.mode == GameMode::Spectator)
        return false;
    if (c.client) {
        use::say(c, "[LIMINAL LATTE] Only the host can open Vantosh's cage.");
        return true;
    }
    const uint8_t state = hitState(c);
    if (state >= 2) {
        use::say(c, "[LIMINAL LATTE] The cage is empty. Vantosh is overdue for good.");
        return true;
    }
    if (state == 1) {
        use::say(c, "[LIMINAL LATTE] The cage is already open.");
        return true;
    }
    // The cage is found from the dimension's seed, not from the clicked lock. The box is 11 by 10
    // by 11 cells, and only cage blocks in it are cleared, so whatever else stands there stays.
    const glm::ivec3 centre = latte::cageCenter(c.dim.seed);
    for (int y = centre.y; y <= centre.y + 9; ++y)
        for (int z = centre.z - 5; z <= centre.z + 5; ++z)
            for (int x = centre.x - 5; x <= centre.x + 5; ++x)
                if (c.dim.world.getBlock(x, y, z) == BlockId::VantoshCage)
                    use::writeCell(c, {x, y, z}, BlockId::Air, 0);
    // State 1 makes the next use end at the line that the cage is already open, so the release
    // runs once.
    use::writeCell(c, c.hit.cell, BlockId::VantoshCageLock, 1);
    if (c.dim.entities)
        for (Entity& e : c.dim.entities->mutableEntities())
            if (e.alive && e.type == EntityType::Vantosh) {
                e.variant = static_cast<uint8_t>(e.variant & ~kCagedBit);
                e.angry = true;
            }
    // Or-ed in, so the journal signals already set are kept.
    c.level.journalSignals |= kCageOpened;
    use::burst(c, glm::vec3(centre) + glm::vec3(0.5f, 3.0f, 0.5f), {1.0f, 0.8f, 0.4f}, 80);
    use::sound(c, SoundId::Explode, 0.55f);
    use::say(c, "<Vantosh> FINALLY. Contestants, furries: places, everyone!");
    return true;
}

// The hook's own answer becomes the row's answer; with no hook set the click is left unhandled.
bool crucibleButton(UseContext& c)
{
    if (!c.usePressed || !c.hit.hit || hitBlock(c) != BlockId::CrucibleButton || !c.pressChamberButton)
        return false;
    return c.pressChamberButton(c.hit.cell);
}

bool gateSockets(UseContext& c)
{
    if (!c.usePressed || c.dimId() != DimId::Overworld || !c.level.progression.gateway.valid)
        return false;
    const int socket = ArkProgression::socketAt(c.level.progression.gateway, c.hit.cell);
    // Only sockets 0 to 5 go on, which also keeps the index into the shards below in range.
    if (socket < 0 || socket >= 6)
        return false;
    // The empty hand is ruled out first, so it can never count as a matching shard. A wrong shard
    // gets the same hint as an empty hand.
    if (c.held() != ITEM_NONE && c.held() == ArkProgression::shards()[static_cast<size_t>(socket)]) {
        if (c.offerAtSocket)
            c.offerAtSocket(socket);
        return true;
    }
    use::say(c, std::string("[GATE] ") + ArkProgression::shardName(socket) +
                    " socket. Hold its matching shard and use this socket.");
    return true;
}

bool arkGate(UseContext& c)
{
    const BlockId block = hitBlock(c);
    if (!c.usePressed || (block != BlockId::ArkFrame && block != BlockId::ArkSeal && block != BlockId::ArkPassage))
        return false;
    const ArkProgression::State& p = c.level.progression;
    const glm::vec3 at = cellCentre(c.hit.cell);
    // On the Ark's side any of the three gate blocks near the return gate leads home with no
    // unlock test. The reach is measured from the clicked cell's centre, not from the player.
    if (c.dimId() == DimId::NoahsArk) {
        if (!ArkProgression::nearGate(p.arkReturn, at, kGateReach))
            return false;
        use::travelTo(c, DimId::Overworld, ArkProgression::arrival(p.gateway));
        return true;
    }
    if (c.dimId() != DimId::Overworld || !ArkProgression::nearGate(p.gateway, at, kGateReach))
        return false;
    // Using the gate marks it as discovered even while it is still locked, since this comes before
    // the unlock test.
    c.level.guidance.discovered |= 1u << static_cast<int>(ArkProgression::Target::Gate);
    // Travel needs both the passage block and the unlocked progress; a click on the frame or the
    // seal shows the hint even after unlocking.
    if (block == BlockId::ArkPassage && ArkProgression::unlocked(p)) {
        use::travelTo(c, DimId::NoahsArk, ArkProgression::arrival(p.arkReturn));
        return true;
    }
    use::say(c, "[SIXFOLD GATE] Six shards. One final hand. Offer each shard at its named socket. Friends can "
                "contribute; every offering is saved.");
    return true;
}

// The same altar block also serves tutorialAltar. This row takes it only in the Ark dimension at
// one fixed cell, the other only by the tutorial's seed and its own cell.
bool arkAltar(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::SleepyStarAltar || c.dimId() != DimId::NoahsArk ||
        c.hit.cell != kArkAltar)
        return false;
    if (c.client) {
        if (c.requestGameplay)
            c.requestGameplay(static_cast<net::GameplayActionKind>(15), ITEM_NONE, 0, glm::vec3(kArkAltar), 0.0f, 0, 0);
        use::say(c, "[ARK] Asking the host to start the encounter. No shards are charged.");
        return true;
    }
    // The argument is true for a player in creative mode. Without the hook the click is still used
    // up.
    if (c.startEncounter)
        c.startEncounter(c.player.mode == GameMode::Creative);
    return true;
}

// Only prints the heading and the four lesson lines; it changes nothing in the world or the
// inventory.
bool tutorialAltar(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::SleepyStarAltar || !TutorialWorld::isSeed(c.worldSeed) ||
        c.hit.cell != TutorialWorld::finaleLessonAltarPosition())
        return false;
    use::say(c, "[TUTORIAL: ZUVOVOZ SHARDS]");
    for (int i = 0; i < 4; ++i)
        use::say(c, "[TUTORIAL] " + TutorialWorld::finaleLessonLine(i));
    return true;
}

bool pipeTerminal(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::SewerPipeTerminal || c.dimId() != DimId::Poop)
        return false;
    // A joined guest's copy of the campaign is the host's: at a sealed pipe its
    // game plays the match here and asks the host to record a win.
    const PipeDestination d = pipeNetworkDestination(&c.dim, c.level, c.player.pos);
    if (c.client && !d.sealed) {
        askHost(c, true, "[PIPE NETWORK] Asking the host to route you...");
        return true;
    }
    // Tested before found, so a sealed pipe starts the match and never moves the player.
    if (d.sealed) {
        if (c.startWorldCup)
            c.startWorldCup();
        use::say(c, "[WORLD CUP] TEVAK 2 vs. the sewer turtles. 90 seconds: move with WASD or the "
                    "stick, kick with Space / A / Mine. Outscore them.");
        use::sound(c, SoundId::Pickup, 0.8f);
        return true;
    }
    if (d.found) {
        // The velocity is cleared with the move, so a fall or run into the pipe does not carry on
        // at the other end. When no destination is found the click is used up without a move.
        c.player.pos = d.destination;
        c.player.vel = glm::vec3(0.0f);
        if (!d.message.empty())
            use::say(c, d.message);
        use::sound(c, SoundId::Splash, 0.8f);
    }
    return true;
}

// The refusals run from the most final to the least: already restored, no trophy, earlier steps
// not done. A guest passes through the same tests on its own copy before it asks the host.
bool grandPurifier(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::GrandPurifier || c.dimId() != DimId::Poop)
        return false;
    ScatlingCampaignState& campaign = c.level.scatlingCampaign;
    if (hitState(c) >= 1 || campaign.purifierChoice == 1) {
        use::say(c, "[PURIFIER] The Scatling Sea has already been restored.");
        return true;
    }
    if (c.inventory.count(items::ClogHeart) == 0) {
        use::say(c, "[PURIFIER] Win the Scatling World Cup and bring back its trophy.");
        return true;
    }
    if (!ScatlingCampaign::purifierReady(campaign)) {
        use::say(c, std::string("[PURIFIER] ") + ScatlingCampaign::objective(campaign));
        return true;
    }
    if (c.client) {
        askHost(c, true, "[PURIFIER] Sending the Clog Heart to the host...");
        if (c.held() == items::ClogHeart) // the host takes the trophy from the hand only
            use::spendHeld(c);
        return true;
    }
    // Without a host to ask, the trophy may lie in any slot. The block's state and purifierChoice
    // are set together, and either one alone is enough for the first test above to report the sea
    // as restored.
    c.inventory.remove(items::ClogHeart, 1);
    use::writeCell(c, c.hit.cell, BlockId::GrandPurifier, 1);
    campaign.purifierChoice = 1;
    use::say(c, "[SCATLING] STEP 3 COMPLETE. The Grand Purifier is restoring the sea.");
    return true;
}

bool nesEmulator(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::NesEmulator || c.dimId() != DimId::Weed)
        return false;
    // The pointer is let go for the choice of a file and captured again below on each outcome, so
    // the two calls must stay paired; a return between them would leave the player without mouse
    // look.
    if (c.capturePointer)
        c.capturePointer(false);
    const std::string rom = chooseNesRom();
    // An empty choice is reported as Failed for the chat line but plays no sound, because the hurt
    // sound below asks for a chosen file.
    const NesLaunchResult result = rom.empty() ? NesLaunchResult::Failed : launchNesRom(rom);
    use::say(c, nesRomLine(rom, result));
    if (result == NesLaunchResult::Launched)
        use::sound(c, SoundId::Pickup, 0.65f);
    else if (!rom.empty())
        use::sound(c, SoundId::Hurt, 0.35f);
    if (c.capturePointer)
        c.capturePointer(true);
    return true;
}

bool weedFunAltar(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::WeedFunAltar || c.dimId() != DimId::Weed)
        return false;
    const uint8_t state = hitState(c);
    // State 0 starts game 0 with the last flag false, state 1 starts game 1 with it true, and any
    // higher state starts game 1 with it false.
    if (c.startAltarGame)
        c.startAltarGame(state == 0 ? 0 : 1, c.hit.cell, state == 1);
    use::sound(c, SoundId::Pickup, 0.85f);
    use::say(c, state == 0   ? "[WEED] Challenge one: escape the schoolhouse in TEVAK 4."
                : state == 1 ? "[WEED] Challenge two: score one point in Ultra Fun Pong."
                             : "[WEED] Freeplay tickets accepted. Ultra Fun Pong starts again.");
    return true;
}

bool homeroomAltar(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::HomeroomAltar || c.dimId() != DimId::Overworld)
        return false;
    // The held item is checked here, ahead of the split between guest and host, so both get the
    // same refusal and the guest's spendHeld below takes only an accepted item.
    if (!EntityManager::canSummonHomeroomRaid(c.dimId(), BlockId::HomeroomAltar, c.held())) {
        use::say(c, "[HOMEROOM] The underwater altar wants a pink raid activator.");
        return true;
    }
    if (c.client) {
        askHost(c, false, "[HOMEROOM] Sending the raid activator to the host...");
        use::spendHeld(c);
        return true;
    }
    // A raider still alive blocks a second raid, and nothing is spent. A dimension without
    // entities ends here too, which makes the dereference below valid.
    if (livingOf(c, EntityType::HomeroomRaider) || !c.dim.entities) {
        use::say(c, "[HOMEROOM] The raid is already in your walls.");
        return true;
    }
    spawnHomeroomRaid(*c.dim.entities, c.hit.cell, c.player.eyePos());
    // Spent only after the raid has spawned; the refusals above leave the item in the hand.
    use::spendHeld(c);
    use::say(c, "[HOMEROOM] The raid barges in from the sea floor. Lasers incoming.");
    return true;
}

// Sneaking, or having no screen hook, leaves the click unhandled. The screen gets the first slot
// of the block's container along with the cell.
bool catCreator(UseContext& c)
{
    if (!c.usePressed || c.sneak || hitBlock(c) != BlockId::JadeCityCatCreator || c.dimId() != DimId::Jade ||
        !c.openCatCreator)
        return false;
    c.openCatCreator(c.dim.containers.at(c.hit.cell)[0], c.hit.cell);
    use::afterScreen(c);
    return true;
}

// Shares its block with dungeonGateInJade; the dimension decides which row acts. Sneaking is
// tested before the guest's request, so looking at the status never collapses a run.
bool dungeonGateInMaze(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::DungeonGate || c.dimId() != DimId::Dungeon)
        return false;
    if (c.sneak) {
        if (c.openGateStatus)
            c.openGateStatus();
        use::say(c, "[DUNGEON] Gate status opened. Shift-right-click does not leave the maze.");
        return true;
    }
    if (c.client) {
        askHost(c, false, "[DUNGEON] Asking the host to collapse this run...");
        return true;
    }
    const VoroRadeveve::Run* run = c.dungeons ? c.dungeons->runForExitGate(c.dim, c.hit.cell) : nullptr;
    // A gate that belongs to no known run, or a missing Jade dimension, uses up the click without
    // moving anyone.
    if (run == nullptr || c.jade == nullptr)
        return true;
    // The way back is worked out from the gate the run was opened at, so the player returns to
    // that gate.
    if (c.travelByDungeonGate)
        c.travelByDungeonGate(DimId::Jade, VoroRadeveve::safeReturnPosition(*c.jade, run->sourceGate));
    use::say(c, "[DUNGEON] The maze folds away behind you.");
    use::sound(c, SoundId::Place, 0.9f);
    return true;
}

// An empty hand is left unhandled, so the lock answers only to a held item.
bool lockedElementalChest(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::LockedElementalChest || c.dimId() != DimId::Dungeon ||
        c.held() == ITEM_NONE)
        return false;
    // The lock keeps the key: a client hands it over as it asks (the host gives
    // a refused key back), a single player spends it once the lock opens.
    if (c.client) {
        askHost(c, false, "[DUNGEON] Sending the key to the host...");
        // Only an item that is a key of some element leaves the hand; other items are asked about
        // but kept.
        if (VoroRadeveve::elementForKey(c.held()) >= 0)
            use::spendHeld(c);
        return true;
    }
    if (c.dungeons != nullptr && c.dungeons->unlockChest(c.dim, c.hit.cell, c.held())) {
        // Spent after unlockChest, which has to see the key still in the hand. The chest keeps the
        // lock's state, read before the cell is rewritten.
        use::spendHeld(c);
        use::writeCell(c, c.hit.cell, BlockId::ElementalChest, hitState(c));
        use::say(c, "[DUNGEON] The elemental lock opens. Right-click again for the Heart.");
        return true;
    }
    // The element is detected from the world around the chest, so the hint also works when there
    // is no dungeon record.
    const int element = VoroRadeveve::detectElement(c.dim.world, cellCentre(c.hit.cell));
    use::say(c, std::string("[DUNGEON] This lock needs the matching ") + VoroRadeveve::elementName(element) + " key.");
    use::sound(c, SoundId::Hurt, 0.3f);
    return true;
}

bool dungeonGateInJade(UseContext& c)
{
    if (!c.usePressed || hitBlock(c) != BlockId::DungeonGate || c.dimId() != DimId::Jade)
        return false;
    if (c.sneak) {
        if (c.openGateStatus)
            c.openGateStatus();
        use::say(c, "[DUNGEON GATE] Gate status opened. Shift-right-click does not teleport.");
        return true;
    }
    // The three conditions are reported one at a time in this order: stone, gate charge, Rainbow
    // Stone charge. The player sees just the first that is unmet.
    const VoroRadeveve::GateReadiness ready = VoroRadeveve::gateReadiness(c.dim.containers, c.hit.cell);
    if (ready.element < 0) {
        use::say(c, "[DUNGEON GATE] Insert one processed Elemental Stone.");
        return true;
    }
    if (!ready.gateCharged) {
        use::say(c, "[DUNGEON GATE] Charge the gate to 1,000,000 ELEN.");
        return true;
    }
    if (!ready.rainbowCharged) {
        use::say(c, "[DUNGEON GATE] Charge the Rainbow Stone to 10,000,000 ELEN.");
        return true;
    }
    const std::string element = VoroRadeveve::elementName(ready.element);
    if (c.client) {
        // No line is passed along because this one contains the element's name, so it is put
        // together and said separately.
        askHost(c, false, nullptr);
        use::say(c, "[DUNGEON] The host is opening an isolated " + element + " run...");
        return true;
    }
    // Looked up before openDungeonRun: afterwards the gate has a run in either case, and joining
    // could not be told from generating.
    const bool joined = c.dungeons != nullptr && c.dungeons->runForSourceGate(c.hit.cell) != nullptr;
    const uint32_t id = c.openDungeonRun ? c.openDungeonRun(c.hit.cell) : 0;
    // Id 0 means that no run was opened. The click then ends without travel or a message.
    const VoroRadeveve::Run* run = id != 0 && c.dungeons ? c.dungeons->runById(id) : nullptr;
    if (run == nullptr)
        return true;
    if (c.travelByDungeonGate)
        c.travelByDungeonGate(DimId::Dungeon, run->spawn);
    const char* outcome = joined ? " joined." : " generated. The central gate is your only exit.";
    use::say(c, "[DUNGEON] " + element + " maze " + outcome);
    use::sound(c, SoundId::PortalWhoosh, 0.85f);
    return true;
}

} // namespace userows

} // namespace tevak2
