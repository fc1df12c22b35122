// The one order in which the right-button actions are tried, play's
// context for them, and the small steps they share.

#include "session/play/UseActions.h"

#include "session/play/PortalShot.h"
#include "session/play/UseCommon.h"
#include "session/play/UseActionList.h"

#include "audio/AudioManager.h"
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "game/sidemodes/FishingGame.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "player/PlayerController.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "session/world/Streaming.h"
#include "server/ChamberDevices.h"
#include "server/DimensionWiring.h"
#include "session/state/HostStepState.h"
#include "server/BlockDrops.h"
#include "server/HeartCarving.h"
#include "session/play/HeldWeapons.h"
#include "session/play/ScreenInput.h"
#include "session/play/VehicleDriving.h"
#include "session/state/VehicleSeat.h"
#include "game/WeedPong.h"
#include "net/Client.h"
#include "render/ParticleSystem.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "world/ChunkManager.h"
#include "world/machines/JadeMachines.h"
#include "dimension/Dimension.h"

#include <limits>
#include <memory>
#include <random>

namespace tevak2 {

ItemStack& UseContext::heldStack()
{
    return inventory.slot(inventory.selectedHotbar());
}

ItemId UseContext::held()
{
    const ItemStack& s = heldStack();
    return s.empty() ? ITEM_NONE : s.id;
}

DimId UseContext::dimId() const
{
    return edits.currentDim ? edits.currentDim() : dim.id;
}

namespace use {

BlockId hitBlock(const UseContext& c)
{
    return c.dim.world.getBlock(c.hit.cell.x, c.hit.cell.y, c.hit.cell.z);
}

uint8_t hitState(const UseContext& c)
{
    return c.dim.world.getBlockState(c.hit.cell.x, c.hit.cell.y, c.hit.cell.z);
}

void askHost(UseContext& c, bool sewer, const char* line)
{
    constexpr uint8_t kUseFlag = 0x80;
    constexpr uint8_t kSewerUseFlag = 0x40;
    const uint8_t flag = sewer ? kSewerUseFlag : kUseFlag;
    c.edits.recordBlockEdit(c.dimId(), c.hit.cell, hitBlock(c), static_cast<uint8_t>(hitState(c) | flag), 0);
    if (line)
        say(c, line);
}

void say(UseContext& c, const std::string& line)
{
    c.chat.addLine(line);
}

void sound(UseContext& c, SoundId id, float volume)
{
    if (c.audio)
        c.audio->play(id, volume);
}

void sound3D(UseContext& c, SoundId id, const glm::ivec3& cell, float volume)
{
    if (c.audio)
        c.audio->play3D(id, glm::vec3(cell) + glm::vec3(0.5f), volume);
}

void burst(UseContext& c, const glm::vec3& at, const glm::vec3& colour, int count)
{
    if (c.particles)
        c.particles->spawnBurst(at, colour, count, 3.0f);
}

void remeshAround(UseContext& c, const glm::ivec3& cell)
{
    if (!c.dim.cm)
        return;
    const ChunkPos chunk{cell.x >> 4, cell.z >> 4};
    c.dim.cm->markUrgentRemesh(chunk);
    const int lx = cell.x & 15;
    const int lz = cell.z & 15;
    if (lx == 0)
        c.dim.cm->markUrgentRemesh({chunk.x - 1, chunk.z});
    else if (lx == 15)
        c.dim.cm->markUrgentRemesh({chunk.x + 1, chunk.z});
    if (lz == 0)
        c.dim.cm->markUrgentRemesh({chunk.x, chunk.z - 1});
    else if (lz == 15)
        c.dim.cm->markUrgentRemesh({chunk.x, chunk.z + 1});
}

void writeCell(UseContext& c, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    // The controller's edit keeps light, meshes and fluids in step when it
    // works on this world; otherwise the same steps by hand.
    if (c.controller && c.controller->world == &c.dim.world) {
        if (!c.controller->editBlock(cell, block, state))
            return;
    } else {
        c.dim.world.setBlockWithState(cell.x, cell.y, cell.z, block, state);
        c.dim.world.queueRelight({cell.x >> 4, cell.z >> 4});
        remeshAround(c, cell);
    }
    c.edits.recordBlockEdit(c.dimId(), cell, block, state, 0);
}

void spendHeld(UseContext& c)
{
    consumeHeldItem(c.player.mode, c.inventory);
}

void travelTo(UseContext& c, DimId target, const glm::vec3& arrival)
{
    if (c.travel)
        c.travel(target, arrival);
}

void afterScreen(UseContext& c)
{
    if (c.capturePointer)
        c.capturePointer(false);
}

void openContainer(UseContext& c, const std::function<void(ItemStack* slots)>& open)
{
    // A generated chest or locker gets its loot the first time it is opened; a
    // client's host rolls it when the guest opens it there.
    const BlockId block = hitBlock(c);
    if (!c.client) {
        if (block == BlockId::Chest)
            fillNaturalLoot(c.dim, c.hit.cell, c.worldSeed);
        else if (block == BlockId::ZodazedSchoolLocker)
            fillZodazedLocker(c.dim, c.hit.cell, std::nullopt);
    }
    ContainerStore::Slots* slots = c.dim.containers.get(c.hit.cell);
    if (!slots) {
        c.dim.containers.set(c.hit.cell, ContainerStore::Slots{});
        slots = c.dim.containers.get(c.hit.cell);
    }
    // A machine the world came with was never placed: opening it records in
    // its container what it is, as placing does (the host's, for a guest).
    if (!c.client)
        JadeMachines::rememberType(*slots, block);
    c.state.openedContainer = c.hit.cell;
    open(slots->data());
    afterScreen(c);
    sound3D(c, SoundId::Place, c.hit.cell, 0.5f);
}

} // namespace use

bool runUseActions(UseContext& c)
{
    using namespace userows;
    const auto item = [&c](ItemGroup g) { return heldItemAction(c, g); };
    const auto block = [&c](BlockGroup g) { return blockUseAction(c, g); };
    const auto hook = [](const std::function<bool()>& step) { return step && step(); };
    // The one order: the first action that applies ends the pass.
    return
        // Guns, soap and lubricant.
        item(ItemGroup::Latte) || liquidGunFire(c) || jorvSampling(c) || jorvShot(c) || item(ItemGroup::Soap) ||
        lubricant(c) ||
        // The cage lock and the test chambers.
        vantoshCageLock(c) || crucibleButton(c) || block(BlockGroup::Pedestal) || item(ItemGroup::TestCube) ||
        // The chisel, the handheld portal device and the car or bus the player sits in.
        item(ItemGroup::ChiselTip) || chiselCarve(c) || portalDeviceShot(c) || hook(c.drive) ||
        // The gate, the forge, the Ark and the tutorial's finale.
        gateSockets(c) || block(BlockGroup::Forge) || arkGate(c) || arkAltar(c) || tutorialAltar(c) ||
        // Doors, currents, beds, the sewer world, the map and the cage.
        block(BlockGroup::Blocks) || pipeTerminal(c) || grandPurifier(c) || strongholdMap(c) ||
        item(ItemGroup::Cage) ||
        // Fire, eggs, the flush, the Jade tools and gate, fishing.
        tntFuse(c) || item(ItemGroup::Farming) || block(BlockGroup::Gates) || fishingRod(c) ||
        // The weed world's props and altars, bottles and buckets.
        nesEmulator(c) || block(BlockGroup::Props) || item(ItemGroup::RetroWeed) || weedFunAltar(c) ||
        item(ItemGroup::Tailless) || block(BlockGroup::Altars) || homeroomAltar(c) || item(ItemGroup::Liquids) ||
        // Carving tools, balls, the cars, the bus and the dealership.
        elementalTools(c) || item(ItemGroup::Balls) || hook(c.enterCar) || clampy(c) ||
        hook(c.dealershipTargets) || hook(c.boardBus) ||
        // The Eye, jumps, shots, throws and dashes.
        eyeOfTheSecond(c) || item(ItemGroup::Throwing) ||
        // Torches, seeds, paths and campfires.
        item(ItemGroup::Growing) || block(BlockGroup::Campfire) || craftingViewer(c) ||
        // The cat creator, the dungeon, and the containers and machines.
        catCreator(c) || dungeonGateInMaze(c) || lockedElementalChest(c) || block(BlockGroup::Machines) ||
        dungeonGateInJade(c);
}

namespace {

// The hooks the use actions reach play's records and the other rooms through;
// the context and its hooks last for this pass's use only.
void bindSessionHooks(PlayRefs& s, UseContext& c)
{
    c.capturePointer = [&s](bool on) { capturePointer(s.window, s.input, on); };
    c.firePortal = [&s](int side) { firePortalShot(s, side == 0 ? PortalColor::Blue : PortalColor::Orange); };
    c.openInstrument = [&s] {
        s.frame.instrument.open = true;
        s.frame.instrument.lastNote = -1;
        s.frame.instrument.highlightUntil = 0.0;
    };
    // Each page sets its line in a font picked by two fresh draws and the page's number.
    c.openBookcasePage = [&s] {
        s.play.screens.bookcasePage = true;
        const uint32_t page = ++s.frame.screens.bookcasePages;
        if (s.device) {
            std::random_device rd;
            const uint64_t draws = (static_cast<uint64_t>(rd()) << 32) | rd();
            renderCreditsLine(s.creditsLine, s.frame.screens.creditsFont, *s.device,
                              draws ^ (page * 0x9E3779B97F4A7C15ull));
        }
    };
    // A joined player's trips are asked of its host, which decides where it lands.
    c.travel = [&s](DimId target, const glm::vec3& arrival) { return s.travelTo(target, arrival, false, 0, false); };
    c.afterLanding = [&s](DimId target, const std::string& line) {
        TravelStatus& t = s.world.travel.status;
        t.landingLines = {line};
        t.landingAchievement = -1;
        t.landingDim = target;
    };
    c.travelByDungeonGate = [&s](DimId target, const glm::vec3& arrival) {
        return s.travelTo(target, arrival, false, static_cast<int32_t>(JadeTravel::Cause::DungeonGate), false);
    };
    c.openDungeonRun = [&s](const glm::ivec3& gate) { return openDungeonRun(s.world, gate); };
    c.requestGameplay = [&s](net::GameplayActionKind kind, uint16_t item, int32_t count, const glm::vec3& pos,
                             float yaw, uint8_t entityType, uint32_t target) {
        if (!s.frame.client)
            return false;
        net::GameplayRequest r;
        r.kind = static_cast<uint8_t>(kind);
        r.dimension = static_cast<uint8_t>(s.world.activeDim);
        r.entityType = entityType;
        r.entityNetId = target;
        r.stack.id = item;
        r.stack.count = count;
        r.pos = pos;
        r.yaw = yaw;
        return s.frame.client->requestGameplay(r);
    };
    c.requestParcel = [&s](uint16_t bucket, const glm::vec3& from, const glm::vec3& look) {
        if (!s.frame.client)
            return false;
        net::GameplayRequest r;
        r.kind = static_cast<uint8_t>(net::GameplayActionKind::LiquidParcel);
        r.dimension = static_cast<uint8_t>(s.world.activeDim);
        r.stack.id = bucket;
        r.stack.count = 1;
        r.pos = from;
        r.velocity = look;
        return s.frame.client->requestGameplay(r);
    };
    c.requestChiselStroke = [&s](const glm::ivec3& cell, const glm::ivec3& group, int size, uint16_t addItem) {
        return s.frame.client &&
               s.frame.client->requestGameplay(chiselStrokeRequest(static_cast<uint8_t>(s.world.activeDim), cell,
                                                                    group, size, addItem));
    };
    c.chiselFillInTheWay = s.chiselFillInTheWay;
    // One release waits for the host's answer at a time; the client step
    // empties the cage when it comes.
    c.requestCageRelease = [&s](const glm::vec3& pos, const CagedAnimalData& animal) {
        return s.frame.client && s.askCageRelease(pos, animal);
    };
    c.carve = [&s](const glm::ivec3& cell, uint16_t tool) {
        if (Dimension* d = currentDimension(s.world))
            carveCells(*d, d->id, cell, tool, s.hostEditRecorder());
    };
    c.pressChamberButton = [&s](const glm::ivec3& cell) {
        DimensionTable t = dimensionTable(s.world);
        ActiveWorldRefs r(t, s.world.player, s.world.inventory, s.world.level, s.world.events, s.world.activeWorld);
        r.client = s.frame.client != nullptr;
        return pressChamberButton(r, cell);
    };
    c.offerAtSocket = [&s](int socket) { s.gateOffering(socket); };
    c.startEncounter = [&s](bool forceUnlock) { return s.gateEncounterStart(forceUnlock); };
    c.requestVehicle = [&s](net::VehicleAction action, uint32_t vehicle, const glm::vec3& pos, float yaw) {
        if (s.frame.client)
            s.frame.client->requestVehicle(action, vehicle, pos, yaw);
    };
    c.sendShot = [&s](uint8_t kind, const glm::vec3& from, const glm::vec3& vel, float power) {
        if (s.frame.client)
            s.frame.client->sendProjectile(kind, from, vel, power);
    };
    c.openCraftingViewer = [&s] {
        s.play.screens.viewer.open();
        playChime(s.audio, !s.world.args.screenshot.empty(), Chime::Rising);
    };
    c.openCatCreator = [&s](ItemStack& slot, const glm::ivec3& cell) {
        s.play.screens.catCreatorCell = cell;
        // The screen keeps its answer past this pass, with its own copy of the references.
        const auto refs = std::make_shared<PlayRefs>(s);
        s.play.screens.catCreator.open(&slot, &s.world.inventory, [refs, cell](uint32_t colour, bool ranged) {
            return createHologramCat(*refs, cell, colour, ranged);
        });
    };
    c.startWorldCup = [&s] { s.play.screens.worldCup.start(); };
    c.enterCar = [&s] { return enterNearbyCar(s); };
    c.dealershipTargets = [&s] { return walkingInOverworld(s) && s.dealershipUse && s.dealershipUse(); };
    c.boardBus = [&s] { return boardNearbyBus(s); };
    // The bus key puts the bus down facing the player and seats them at the wheel.
    c.placeBus = [&s](const glm::vec3& at, float yaw) {
        s.world.bus.active = true;
        s.world.bus.pos = at;
        s.world.bus.yaw = yaw;
        s.boardBus();
        return true;
    };
    c.startAltarGame = [&s](int game, const glm::ivec3& altar, bool challenge) {
        ScreenInputState& st = s.play.screens;
        if (game == 0) {
            st.schoolAltar = altar;
            st.school.start(s.world.now, true, altar);
        } else {
            startWeedPong(st.pong, altar, challenge);
        }
    };
}

} // namespace

bool sessionUseActions(PlayRefs& s, bool* drove)
{
    Dimension* d = currentDimension(s.world);
    if (!d)
        return false;
    const ItemId held = s.world.inventory.slot(s.world.inventory.selectedHotbar()).id;
    const bool leftTool = leftButtonTool(held, s.world.player.mode);
    const bool attackPressed = leftTool && s.input.mousePressed(0);
    const bool attackHeld = leftTool && s.input.mouseDown(0);
    UseContext c(*d, s.world.player, s.world.inventory, s.world.level, s.world.edits, s.chat, s.play.use);
    c.client = s.frame.client != nullptr;
    c.shown = entitiesShown(s.frame, d);
    c.now = s.world.now;
    c.worldSeed = s.world.seed;
    c.audio = &s.audio;
    c.particles = &s.particles;
    c.fishing = &s.fishing;
    // The fishing game follows the rod every pass, pressed or not.
    userows::fishingPass(c, s.input.mouseReleased(1), s.world.stepLength);
    if (!s.play.usePressed && !s.play.useHeld && !attackPressed && !attackHeld)
        return false;
    c.hit = s.play.hit;
    c.usePressed = s.play.usePressed;
    c.useHeld = s.play.useHeld;
    c.attackPressed = attackPressed;
    c.attackHeld = attackHeld;
    c.sneak = sneakHeld(s.input, s.settings);
    c.inVehicle = s.world.bus.driving || s.vehicleSeat.drivenCar >= 0;
    c.gamepad = s.input.usingPad;
    c.timeOfDay = &s.world.weather.timeOfDay;
    c.dashTimer = &s.play.dashTimer;
    c.screen = s.inventoryScreen.get();
    c.controller = s.controller.get();
    c.gun = &s.world.portalGun.liquid;
    c.gunMode = s.play.gunMode;
    c.gunReadyAt = &s.play.gunReadyAt;
    c.jorvShot = &s.play.jorvShot;
    c.jorvWheelKey = Settings::keyName(s.settings.key(Bind::JorvWheel));
    c.dungeons = &s.world.dungeons;
    if (d->id == DimId::Dungeon)
        if (Dimension* jade = getOrCreateDimension(s.world, DimId::Jade, true))
            c.jade = &jade->world;
    bindSessionHooks(s, c);
    bool driving = false;
    c.drive = [&s, &driving] { return driving = drivingStep(s); };
    if (!runUseActions(c))
        return false;
    if (drove)
        *drove = driving;
    spendUsePress(s);
    return true;
}

void spendUsePress(PlayRefs& s)
{
    if (s.controller) {
        s.controller->useConsumed = true;
        s.controller->placeCooldown = std::numeric_limits<float>::max();
    }
}

net::GameplayRequest chiselStrokeRequest(uint8_t dim, const glm::ivec3& cell, const glm::ivec3& group, int size,
                                         uint16_t addItem)
{
    constexpr uint8_t kChiselStrokeRequest = static_cast<uint8_t>(net::GameplayActionKind::Chisel);
    net::GameplayRequest r;
    r.kind = kChiselStrokeRequest;
    r.dimension = dim;
    r.entityType = static_cast<uint8_t>(size);
    r.entityNetId = addItem != ITEM_NONE ? 1u : 0u;
    r.stack.id = addItem;
    r.stack.count = addItem != ITEM_NONE ? 1 : 0;
    r.pos = glm::vec3(cell) + 0.5f;
    r.velocity = glm::vec3(group) + 0.5f;
    return r;
}

} // namespace tevak2
