/*
 * Turns one pass of keyboard and mouse input into play: screens, held-item actions, hotbar and
 * drops, then the body's movement. inputPhase offers the input to one taker after another, and the
 * first to accept it ends the search; worldInput comes last and works through its keys in a fixed
 * order. On the way it refreshes the ray hit and use flags in PlayState, which its later steps
 * read. The rule functions further down decide from plain values, apart from the session.
 * endPlaySession clears a session's state but keeps a few of the player's choices.
 */
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"

#include "world/SoundId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ZodazedFlow.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "session/play/ChatInput.h"
#include "session/state/MenuCues.h"
#include "session/play/Instrument.h"
#include "session/play/PlayerMotion.h"
#include "session/play/ScreenInput.h"
#include "session/play/UseActions.h"
#include "session/play/VehicleDriving.h"
#include "game/sidemodes/LunarRelics.h"
#include "net/Client.h"
#include "player/Raycast.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "net/HeldShots.h"
#include "net/InterpBuffer.h"
#include "platform/Window.h"
#include "player/PlayerController.h"
#include "render/ParticleSystem.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/DebugSuite.h"
#include "ui/HudNames.h"
#include "server/ProgressionInPlay.h"
#include "session/world/Streaming.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace tevak2 {

namespace {

// In seconds: sneak must be released sooner than this after the press for it to count as a tap.
constexpr double kSneakTapLength = 0.35;
// Taken from the held-shot table, so the wait between volleys here follows that entry; its index
// is the same 4 that trinityGift sends as the projectile kind.
constexpr double kGiftInterval = net::kHeldShots[4].interval; // the lunar volley's
// Measured along the view ray from the eye. A living mob met within this distance holds back the
// volley.
constexpr float kGiftPickReach = 3.2f;
// The facing wraps at this count, so ZodazedFlow::directionName needs entries 0 to 5.
constexpr int kTurns = 6;

// Where a ray from the origin meets the box (0 from inside); false when it misses.
bool rayEntersBox(const AABB& box, const glm::vec3& origin, const glm::vec3& dir, float& t)
{
    // The span from near to far is the part of the ray inside the box on the axes checked so far.
    // Starting near at 0 makes a box behind the origin miss and gives 0 from inside. For a ray
    // along +x from x = 0 and a box from x = 2 to 3, the span ends as 2 to 3 and t is 2.
    float near = 0.0f, far = 1e30f;
    for (int a = 0; a < 3; ++a) {
        // A ray almost parallel to these two faces would divide by nearly zero. It can only hit if
        // its origin already lies between them, and then this axis does not narrow the span.
        if (std::fabs(dir[a]) < 1e-8f) {
            if (origin[a] < box.min[a] || origin[a] > box.max[a])
                return false;
            continue;
        }
        float t0 = (box.min[a] - origin[a]) / dir[a];
        float t1 = (box.max[a] - origin[a]) / dir[a];
        // With a negative direction the ray meets the max face first, so the two distances are put
        // in order.
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return false;
    }
    t = near;
    return true;
}

bool shiftHeld(const Input& in)
{
    return in.keyDown(kKeyLeftShift) || in.keyDown(kKeyRightShift);
}

bool altHeld(const Input& in)
{
    return in.altHeld();
}

ItemId heldItem(const PlayRefs& s)
{
    return s.world.inventory.slot(s.world.inventory.selectedHotbar()).id;
}

bool isClient(const PlayRefs& s)
{
    // A set client pointer is how this code tells a joined game from one that runs its own world.
    return s.frame.client != nullptr;
}

// The open inventory screen has the input: its open key closes it again unless
// a text field is typing; Escape backs out of the on-screen keyboard, then out
// of a text field, before it closes the screen.
void inventoryScreenStep(PlayRefs& s)
{
    InventoryScreen& screen = *s.inventoryScreen;
    const bool escape = s.input.keyPressed(kKeyEscape);
    // The && chain matters: backOut gets the Escape first, leaveTextField only if that did
    // nothing, and the screen closes only when neither had something to leave.
    if ((bindPressed(s.input, s.settings, Bind::OpenInventory) && !screen.capturesKeyboard(s.input)) ||
        (escape && !screen.backOut() && !screen.leaveTextField())) {
        screen.close();
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else if (!escape) {
        // An Escape that merely backed out of something skips this branch, so the screen's update
        // does not act on the same press again.
        s.frame.pointer = mouseToHud(s.window, s.input);
        // Its crafts follow the player's difficulty (no bed in Nightmare) and
        // its Machines tab the player's world.
        screen.difficulty_ = static_cast<uint8_t>(s.world.player.difficulty);
        screen.dimension_ = static_cast<uint8_t>(s.world.activeDim);
        screen.update(s.input, s.hud, s.frame.pointer, s.world.now);
    }
    // Dropped whichever branch ran, after the screen has had its chance to read it, so that
    // leftover typing does not turn up in whatever reads text next.
    s.input.consumeText();
    s.input.consumeKeyEdits();
}

// The keys that open the player's own screens.
bool openScreens(PlayRefs& s)
{
    const Settings& k = s.settings;
    if (bindPressed(s.input, k, Bind::OpenChat) || bindPressed(s.input, k, Bind::Command)) {
        // Both keys open the same chat line; the flag says whether the command key did it.
        openChatLine(s, bindPressed(s.input, k, Bind::Command));
        return true;
    }
    if (bindPressed(s.input, k, Bind::OpenInventory)) {
        // Stepping out of a vehicle uses up the press, so the inventory needs a second one.
        if (stepOutOfVehicle(s) || !s.inventoryScreen)
            return true;
        // A hidden screen is brought back before the mode is looked at, so it is shown again
        // instead of being opened afresh.
        if (s.inventoryScreen->hidden())
            s.inventoryScreen->show();
        else if (s.world.player.mode == GameMode::Creative)
            s.inventoryScreen->openCreative();
        else
            s.inventoryScreen->open(false);
        capturePointer(s.window, s.input, false);
        return true;
    }
    if (bindPressed(s.input, k, Bind::Stats)) {
        s.play.screens.stats.open = true;
        capturePointer(s.window, s.input, false);
        return true;
    }
    if (bindPressed(s.input, k, Bind::Achievements)) {
        s.play.screens.achievements.openAt(0);
        capturePointer(s.window, s.input, false);
        return true;
    }
    if (bindPressed(s.input, k, Bind::Journal)) {
        // A disabled journal still spends the press, with a chat line in place of the screen.
        if (!s.world.level.journalEnabled) {
            s.chat.addLine("Adventure Journal is disabled for this world");
            return true;
        }
        s.play.screens.journal.open(nextAdventureStep(s.world.worldState.journal, adventureContextOf(s.world)));
        capturePointer(s.window, s.input, false);
        return true;
    }
    return false;
}

// The creative breaking speed, from the faster and slower keys.
void creativeBreakingSpeed(PlayRefs& s)
{
    // The rule belongs to the world's level data, so a guest in a joined game does not change it
    // from here.
    if (s.world.player.mode != GameMode::Creative || s.modeGuide.open || s.debugSuite.paletteOpen || isClient(s))
        return;
    const bool faster = bindPressed(s.input, s.settings, Bind::MiningFaster) || s.input.keyPressed(kKeypadPlus);
    const bool slower = bindPressed(s.input, s.settings, Bind::MiningSlower) || s.input.keyPressed(kKeypadMinus);
    int32_t& rule = s.world.level.gameRules.creativeBlockBreakingSpeed;
    const int32_t next = creativeSpeedAfter(rule, faster, slower);
    // Both keys or neither leave the value alone and print nothing. A press at a limit does print:
    // at 0 the faster key reports 0 again.
    if (faster == slower)
        return;
    rule = next;
    s.chat.addLine("[GAMERULE] creative_block_breaking_speed = " + std::to_string(rule));
}

// A short sneak tap with the handheld portal device flips its placement mode.
bool portalDeviceTap(PlayRefs& s, bool otherAction)
{
    const bool device = heldItem(s) == items::PortalGun;
    // Runs on every pass that gets this far, whatever is in hand, because sneakTapStep must see
    // the device leave the hand to forget a tap in progress.
    if (!sneakTapStep(s.play.sneakTap, device, sneakHeld(s.input, s.settings), otherAction, s.world.now))
        return false;
    s.play.portalSnap = !s.play.portalSnap;
    s.chat.addLine(s.play.portalSnap ? "[PORTAL] Placement mode: BLOCK SNAP" : "[PORTAL] Placement mode: FREE");
    s.audio.play(SoundId::Pickup, 0.32f);
    s.play.portalBannerUntil = s.world.now + 3.0;
    return true;
}

// Shift (or the tap) turns the placement facing of a current block in hand.
void currentFacing(PlayRefs& s, bool tapped)
{
    if (!s.controller)
        return;
    PlayerController& c = *s.controller;
    BlockId block = c.held();
    // The selected block comes first. If it is not a current block the offhand is tried, unless
    // the Cervical Dislocator is in hand.
    if (block != BlockId::ZodazedFall && block != BlockId::CompactZodazedFall && heldItem(s) != items::CervicalDislocator)
        block = c.blockInSlot(Inventory::OFFHAND);
    const bool turn = s.input.keyPressed(kKeyLeftShift) || s.input.keyPressed(kKeyRightShift) || tapped;
    if (!turn || (block != BlockId::ZodazedFall && block != BlockId::CompactZodazedFall))
        return;
    // Each of the two current blocks remembers its own facing; the reference lets one step below
    // serve both.
    uint8_t& facing =
        block == BlockId::ZodazedFall ? c.zodazedPlacementDirection : c.compactPlacementDirection;
    // Steps 0 to 5 and back to 0.
    facing = static_cast<uint8_t>((facing + 1) % kTurns);
    s.world.level.journalSignals |= 0x20000u;
    s.chat.addLine(std::string("[CURRENT] Place facing ") + ZodazedFlow::directionName[facing]);
    s.audio.play(SoundId::Pickup, 0.32f);
}

// The interaction ray from the eye along the view.
void interactionRay(PlayRefs& s, const Dimension& d)
{
    const Player& p = s.world.player;
    const ItemId held = heldItem(s);
    const bool liquids = held == items::Bucket || held == items::IceShovel || held == items::GlassBottle;
    // The hit is kept in PlayState because sneakUseGuides and pickBlock read it later in the pass,
    // so the ray must be cast before they run.
    s.play.hit = raycast(d.world, p.eyePos(), p.camera.front(), p.reachDistance(), liquids);
}

// The Lunar Trinity's Gift lunges on a sneaking use press, and
// otherwise fires a volley when no mob is close in front, at most every 0.28 s.
void trinityGift(PlayRefs& s, Dimension& d)
{
    PlayState& ps = s.play;
    if (heldItem(s) != items::LunarTrinityGift || s.world.player.mode == GameMode::Spectator ||
        !(ps.usePressed || ps.useHeld))
        return;
    const std::vector<Entity>* list = nullptr;
    // A guest aims at the entities its client holds, while otherwise the dimension's own list is
    // searched. With neither, no mob stands in the way.
    if (s.frame.client)
        list = &s.frame.client->entities;
    else if (d.entities)
        list = &d.entities->entities();
    const Player& p = s.world.player;
    const bool mob = list != nullptr && pickLivingMob(*list, p.eyePos(), p.camera.front(), kGiftPickReach) >= 0;
    const GiftAct act = giftAct(sneakHeld(s.input, s.settings), ps.usePressed, ps.useHeld, mob, s.world.now,
                                ps.lastGiftUse);
    if (act == GiftAct::None)
        return;
    const glm::vec3 front = p.camera.front();
    if (act == GiftAct::Lunge) {
        // The body takes the push; the momentum phase then keeps it.
        s.world.player.vel = LunarTrinity::addLungeMomentum(s.world.player.vel, front);
        // The lunge returns without touching lastGiftUse, so it does not delay the next volley.
        if (s.controller)
            s.controller->launchPortalMomentum(s.world.player.vel);
        s.audio.play(SoundId::Pickup, 0.62f);
        return;
    }
    ps.lastGiftUse = s.world.now;
    constexpr uint8_t kLunarShot = 4; // the projectile kind the host launches for a guest's gift
    // A guest sends the shot to the host and spawns nothing itself; otherwise the volley is
    // spawned straight into the dimension.
    if (s.frame.client)
        s.frame.client->sendProjectile(kLunarShot, p.eyePos(), front, p.damageScaleForBase(1.0f));
    else if (d.entities)
        d.entities->spawnLunarVolley(p.eyePos(), front, 0, p.damageScaleForBase(1.0f));
    s.audio.play(SoundId::BowShoot, 0.6f);
    s.particles.spawnBurst(p.eyePos() + front * 0.6f, glm::vec3(0.75f, 0.8f, 1.0f), 10, 1.6f);
}

// The multiblock guide: a placed controller under the ray shows its
// structure as it faces, with what is still missing; one in hand shows the
// structure it would make placed on the hit face, turned toward the viewer.
bool multiblockGuide(PlayRefs& s, const Dimension& d)
{
    const glm::ivec3 cell = s.play.hit.cell;
    // The caller has already made sure that the ray hit something, so cell and normal are
    // meaningful here.
    const BlockId hit = d.world.getBlock(cell.x, cell.y, cell.z);
    const BlockId held = s.controller ? s.controller->held() : BlockId::Air;
    JadeStructurePreview& guide = s.play.jadeGuide;
    std::vector<StructurePreviewCell> remaining;
    const bool placed = JadeMachines::isMultiblockController(hit);
    if (placed) {
        // The low two bits of the block state hold the facing, 0 to 3.
        const int facing = d.world.getBlockState(cell.x, cell.y, cell.z) & 3;
        guide.anchor = cell;
        guide.block = hit;
        guide.rotation = static_cast<uint8_t>(facing);
        // Each count is spread into that many cells, since structureBlockList counts cells by
        // block. Their positions are placeholders that it never reads: a block missing 3 times
        // adds three equal cells.
        for (const auto& [block, count] : JadeMachines::structureRemaining(d.world, cell, hit, facing))
            remaining.insert(remaining.end(), static_cast<size_t>(count), StructurePreviewCell{{0, 0, 0}, block});
    } else if (JadeMachines::isMultiblockController(held)) {
        // The empty side of the hit face: with cell (4, 10, 7) and an upward normal (0, 1, 0) the
        // structure is anchored at (4, 11, 7).
        guide.anchor = cell + s.play.hit.normal;
        guide.block = held;
        guide.rotation = JadeMachines::facingForView(s.world.player.camera.front());
    } else {
        return false;
    }
    guide.parts = JadeMachines::structurePreview(guide.block, guide.rotation);
    guide.active = true;
    // Must be set along with guide.active: inputPhase switches the drawing off on any pass that
    // finds this flag down.
    s.play.screens.multiblockGuide = true;
    s.chat.addLine("[MULTIBLOCK] Guide active. It persists through repairs and clears when complete, distant, or "
                   "cancelled.");
    s.chat.addLine("[MULTIBLOCK] Needed: " + structureBlockList(guide.parts));
    if (placed)
        s.chat.addLine("[MULTIBLOCK] Remaining: " + structureBlockList(remaining));
    s.audio.play(SoundId::Pickup, 0.35f);
    return true;
}

// The sneak-use guides of the ore gadget, the crafting viewer and the
// multiblock controllers; true when one opened, which spends the press.
bool sneakUseGuides(PlayRefs& s, const Dimension& d)
{
    if (!s.play.hit.hit || !s.play.usePressed || !sneakHeld(s.input, s.settings))
        return false;
    if (heldItem(s) == items::OreGadget) {
        // The ore gadget returns at once, so a press with it never opens a multiblock guide as
        // well.
        unlockAchievement(60);
        s.world.oreSurvey.panelOpen = true;
        capturePointer(s.window, s.input, false);
        s.chat.addLine("[ORE GADGET] Surveying generated terrain in a chunk spiral. Exact coordinates and distances "
                       "update as nearer veins are found.");
        s.audio.play(SoundId::Pickup, 0.42f);
        return true;
    }
    bool opened = false;
    if (heldItem(s) == items::CraftingViewer) {
        s.play.screens.viewer.openTierViewer();
        capturePointer(s.window, s.input, false);
        playChime(s.audio, !s.world.args.screenshot.empty(), Chime::Rising);
        opened = true;
    }
    // The viewer does not end the search: a controller under the ray opens its guide on the same
    // press. multiblockGuide stands on the left of the || so that it runs even when the viewer has
    // opened.
    return multiblockGuide(s, d) || opened;
}

// A middle click in Creative puts the hit block into the hotbar.
void pickBlock(PlayRefs& s, const Dimension& d)
{
    if (s.world.player.mode != GameMode::Creative || !s.play.hit.hit || !s.input.mousePressed(2))
        return;
    const glm::ivec3 c = s.play.hit.cell;
    const BlockId block = d.world.getBlock(c.x, c.y, c.z);
    if (block != BlockId::Air)
        creativePickItem(s.world.inventory, s.world.player.mode, itemOfBlock(block));
}

// The Jorv portal gun's tuning wheel.
void jorvWheel(PlayRefs& s)
{
    if (heldItem(s) != items::JorvsPortalGun || s.world.player.mode == GameMode::Spectator ||
        !bindPressed(s.input, s.settings, Bind::JorvWheel))
        return;
    s.play.screens.jorvWheel.open(s.world.level.jorvSamples, s.world.inventory, s.world.now);
    capturePointer(s.window, s.input, false);
    s.audio.play(SoundId::JorvEquip, 0.35f);
}

// R steps the liquid dispersal gun's mode.
void liquidGunMode(PlayRefs& s)
{
    // useAllowed applies to the mode key too, so in Ultra the mode changes only while Alt is held.
    if (heldItem(s) != items::LiquidDispersalGun || !useAllowed(s.world.player.mode, altHeld(s.input)) ||
        !s.input.keyPressed(kKeyR))
        return;
    const bool back = shiftHeld(s.input);
    s.play.gunMode = gunModeAfter(s.play.gunMode, back);
    s.audio.play(SoundId::Pickup, back ? 0.32f : 0.4f);
    s.play.gunBannerUntil = s.world.now + 2.2;
    // Moves the gun's ready time to 0.12 s after the switch, while the banner time above runs for
    // 2.2 s.
    s.play.gunReadyAt = s.world.now + 0.12;
}

// The wheel: the Alt-held adjusters take the steps first.
void wheel(PlayRefs& s, int32_t steps)
{
    // The second adjuster is tried only when the first returns false, so one turn of the wheel
    // never changes both.
    if (altHeld(s.input) && s.controller &&
        (s.controller->adjustDungeonSpawnElement(steps, s.world.now) ||
         s.controller->adjustElementalAoe(steps, s.world.now)))
        return;
    // Tested after the adjusters, which are therefore called with 0 steps as well while Alt is
    // held.
    if (steps == 0)
        return;
    if (s.world.player.mode == GameMode::Ultra) {
        // Five arsenal slots, with positive steps moving to lower ones. C++ remainders can be
        // negative, hence the added 5: slot 0 and one step give -1, then 4.
        if (s.controller)
            s.controller->arsenal.selectSlot(((static_cast<int32_t>(s.controller->arsenal.slot) - steps) % 5 + 5) % 5, false);
        return;
    }
    s.world.inventory.selected = wheelSlot(s.world.inventory.selected, steps);
}

} // namespace

// Only asks: nothing is taken from the inventory here, whatever becomes of the request. If there
// is no client or it does not accept the request, the player gets a chat line.
void askHostToDrop(PlayRefs& s, const ItemStack& stack, int32_t count, const glm::vec3& from, const glm::vec3& vel)
{
    net::GameplayRequest r;
    r.kind = 1;
    r.dimension = static_cast<uint8_t>(s.world.activeDim);
    r.stack.id = stack.id;
    r.stack.count = count;
    r.stack.caged = stack.caged;
    r.pos = from;
    r.velocity = vel;
    r.yaw = s.world.player.camera.yaw;
    if (!s.frame.client || !s.frame.client->requestGameplay(r))
        s.chat.addLine("[NET] The item drop queue is full; nothing was removed.");
}

void throwJoined(PlayRefs& s, const ItemStack& stack, const glm::vec3& from, const glm::vec3& vel)
{
    if (stack.empty())
        return;
    // The stack goes back into the inventory before the host is asked, so a request that is not
    // accepted does not cost the player the items.
    s.world.inventory.addCollected(stack);
    askHostToDrop(s, stack, stack.count, from, vel);
}

namespace {

// The drop key: one item, or the whole stack with Sprint or Right Control.
void dropItem(PlayRefs& s, Dimension& d)
{
    // A reference into the inventory, so the changes below act on the slot itself.
    ItemStack& stack = s.world.inventory.slot(s.world.inventory.selectedHotbar());
    if (stack.empty())
        return;
    const bool whole = bindDown(s.input, s.settings, Bind::Sprint) || s.input.keyDown(kKeyRightControl);
    const int32_t n = dropCount(stack, whole);
    const glm::vec3 front = s.world.player.camera.front();
    const glm::vec3 from = s.world.player.eyePos() + front * 0.65f;
    // Forward at 6 with 1.2 added upward: a level view along -z throws at (0, 1.2, -6).
    const glm::vec3 vel = front * 6.0f + glm::vec3(0.0f, 1.2f, 0.0f);
    if (s.frame.client) {
        // In a joined game the slot keeps its count here; only the request goes out.
        askHostToDrop(s, stack, n, from, vel);
        return;
    }
    // Comes before the stack is reduced, so a dimension without entities costs the player nothing.
    if (!d.entities)
        return;
    // Copied whole so that the drop keeps the stack's other data, such as what it has caged; only
    // the count is replaced.
    ItemStack thrown = stack;
    thrown.count = n;
    d.entities->spawnDrop(from, thrown, vel);
    stack.count -= n;
    // An emptied slot is reset entirely, so the old item id does not linger with a count of 0.
    if (stack.count <= 0)
        stack = ItemStack{};
}

// Hotbar keys, wheel, swap and drop, when no use action ended the pass.
void hotbarAndDrops(PlayRefs& s, Dimension& d)
{
    // Ultra picks arsenal slots instead of hotbar ones, so the number keys and the offhand swap
    // are skipped. The wheel still runs, having its own Ultra branch.
    const bool ultra = s.world.player.mode == GameMode::Ultra;
    if (!ultra) {
        const int32_t slot = hotbarKeySlot(s.input);
        if (slot >= 0)
            s.world.inventory.selected = slot;
    }
    wheel(s, s.input.scrollSteps());
    if (bindPressed(s.input, s.settings, Bind::ModeWheel)) {
        s.play.modeWheel.open(s.world.player.mode, s.world.now);
        // Until the wheel can take the input the pointer stays with the view.
        if (s.play.modeWheel.isOpen()) {
            capturePointer(s.window, s.input, false);
            playChime(s.audio, !s.world.args.screenshot.empty(), Chime::Rising);
        }
    }
    if (!ultra && bindPressed(s.input, s.settings, Bind::SwapOffhand) && s.world.inventory.swapSelectedWithOffhand())
        s.audio.play(SoundId::Pickup, 0.45f);
    if (bindPressed(s.input, s.settings, Bind::DropItem))
        dropItem(s, d);
}

} // namespace

void endPlaySession(PlayRefs& s)
{
    PlayState& ps = s.play;
    // Has to come before PlayState is replaced, because enginePlaying is lost with it and the
    // sound would then not be stopped here.
    if (ps.enginePlaying)
        s.audio.setEngine(false, 1.0f, 0.0f);
    // These three choices are copied out and put back around the reset, so they carry over into
    // the next session.
    const bool snap = ps.portalSnap;
    const std::array<uint8_t, 2> facing = ps.facing;
    const uint8_t gunMode = ps.gunMode;
    ps = PlayState{};
    ps.portalSnap = snap;
    ps.facing = facing;
    ps.gunMode = gunMode;
    // The storm warning comes once a run; the rest of the dynamics' clocks go with the session.
    const bool stormWarned = s.world.dynamics.stormWarned;
    s.world.dynamics = DimensionDynamicsState{};
    s.world.dynamics.stormWarned = stormWarned;
    s.world.survival.curseSoak = CurseSoak{};

    // Guests' pockets keep their edits on disk before they are let go.
    const auto save = [](const std::shared_ptr<Dimension>& d) {
        // Entries may be null or have no chunk manager; those are passed over.
        if (d && d->cm)
            d->cm->saveDirty();
    };
    // Pockets sit in three separate maps, and the resets below clear the structures that hold
    // them, so all three must be saved first.
    for (const auto& [owner, d] : s.world.hostPlayers.pockets)
        save(d);
    for (const auto& [owner, d] : s.world.hostState.travel.pocketStash)
        save(d);
    for (const auto& [address, d] : s.world.hostState.previews.hostPockets)
        save(d);
    s.hostState = HostStepState{};
    s.world.hostState = HostState{};
    s.world.hostPlayers = HostPlayers{};
    // A fresh buffer drops the old players' samples but keeps the configured delay.
    s.remotePlayers = net::InterpBuffer{s.remotePlayers.delay()};
    s.vehicleSeat = VehicleSeat{};
}

// Rules

int32_t creativeSpeedAfter(int32_t value, bool faster, bool slower)
{
    if (faster == slower)
        return value;
    // Faster lowers the value: 5 becomes 4, and 0 stays 0. The 64-bit step lets INT32_MAX plus 1
    // be clamped without overflowing first.
    const int64_t next = static_cast<int64_t>(value) + (faster ? -1 : 1);
    return static_cast<int32_t>(std::clamp<int64_t>(next, 0, INT32_MAX));
}

// Called once a pass. A negative pressTime means no tap is under way, so now must not be negative.
// The tap fires on release, not on the press: down at 10.0 and up at 10.2 fires, up at 10.4 does
// not.
bool sneakTapStep(SneakTap& tap, bool deviceInHand, bool sneakDown, bool otherAction, double now)
{
    // Putting the device away forgets a tap in progress, so it cannot fire after the device is
    // back in hand.
    if (!deviceInHand) {
        tap = SneakTap{};
        return false;
    }
    if (tap.pressTime < 0.0) {
        if (sneakDown) {
            tap.pressTime = now;
            tap.spoiled = false;
        }
        return false;
    }
    // Checked before the release, so an action on the very pass that lets go still spoils the tap.
    if (otherAction)
        tap.spoiled = true;
    if (sneakDown)
        return false;
    const bool fired = now - tap.pressTime < kSneakTapLength && !tap.spoiled;
    // Reset whether or not it fired, so the next press starts from nothing.
    tap = SneakTap{};
    return fired;
}

int32_t wheelSlot(int32_t selected, int32_t steps)
{
    // Positive steps move to lower slots and wrap: slot 0 and one step give 8, slot 8 and minus
    // one step give 0. The added 9 turns a negative remainder into a valid slot.
    return ((selected - steps) % 9 + 9) % 9;
}

int32_t hotbarKeySlot(const Input& input)
{
    int32_t slot = -1;
    // The loop does not stop at a match, so of several keys pressed in one pass the highest slot
    // wins; -1 means none was.
    for (int32_t i = 0; i < 9; ++i)
        if (input.keyPressed(49 + i))
            slot = i;
    return slot;
}

uint8_t gunModeAfter(uint8_t mode, bool back)
{
    // Adding 6 modulo 7 is a step back without going below zero: 0 back gives 6, and 6 forward
    // gives 0. The first remainder brings a mode beyond 6 into range.
    return static_cast<uint8_t>((mode % 7 + (back ? 6 : 1)) % 7);
}

int32_t dropCount(const ItemStack& stack, bool whole)
{
    if (stack.empty())
        return 0;
    return whole ? stack.count : 1;
}

std::string structureBlockList(const std::vector<StructurePreviewCell>& parts)
{
    // One counter per block id, so the list names each block once, in id order, whatever the order
    // of the parts. Ids past the table are skipped.
    std::array<int32_t, kBlockCount> counts{};
    for (const StructurePreviewCell& part : parts) {
        const auto id = static_cast<size_t>(part.block);
        if (id < counts.size())
            ++counts[id];
    }
    std::vector<std::pair<BlockId, int>> listed;
    for (size_t id = 0; id < counts.size(); ++id)
        if (counts[id] != 0)
            listed.emplace_back(static_cast<BlockId>(id), counts[id]);
    return formatBlockCounts(listed);
}

void creativePickItem(Inventory& inventory, GameMode mode, uint16_t item)
{
    if (mode != GameMode::Creative || item == ITEM_NONE)
        return;
    for (int i = 0; i < 9; ++i) {
        ItemStack& st = inventory.slot(i);
        // An item already in the hotbar is selected where it is and its count set to 1, even if
        // the stack was larger. The lowest matching slot wins.
        if (st.id == item && st.count >= 1) {
            inventory.selected = i;
            st.count = 1;
            return;
        }
    }
    // With no match the selected slot is overwritten, whatever it held.
    inventory.slot(inventory.selectedHotbar()) = ItemStack(item, 1);
}

GiftAct giftAct(bool sneak, bool pressed, bool held, bool mobPicked, double now, double lastUse)
{
    // Sneaking rules out the volley altogether. The lunge needs a fresh press, so holding the
    // button does not repeat it, and no interval applies.
    if (sneak)
        return pressed ? GiftAct::Lunge : GiftAct::None;
    // A held button fires again once the interval has passed. A mob in front blocks the shot and,
    // as lastUse is not moved on, adds no further wait.
    if (mobPicked || !(pressed || held) || now - lastUse < kGiftInterval)
        return GiftAct::None;
    return GiftAct::Volley;
}

int32_t pickLivingMob(const std::vector<Entity>& entities, const glm::vec3& eye, const glm::vec3& dir, float reach)
{
    int32_t best = -1;
    // Starting at reach leaves out anything further away, and shrinking it with each hit keeps the
    // nearest. On an exact tie the later entity wins because of the <=.
    float bestT = reach;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        // Dead entities, non-mobs and hidden companions are passed over, so they neither block nor
        // become the pick.
        if (!e.alive || !isMobType(e.type) || hiddenCompanion(e))
            continue;
        float t = 0.0f;
        if (rayEntersBox(AABB::fromFeet(e.pos, e.size), eye, dir, t) && t <= bestT) {
            best = static_cast<int32_t>(i);
            bestT = t;
        }
    }
    return best;
}

bool useAllowed(GameMode mode, bool alt)
{
    if (mode == GameMode::Spectator)
        return false;
    // In Ultra the use button reaches items and blocks only while Alt is held; the other modes,
    // Spectator aside, need no Alt.
    return mode != GameMode::Ultra || alt;
}

void playChime(AudioManager& audio, bool silent, Chime chime)
{
    // The callers in this code pass silent as true when the run has a screenshot argument.
    if (silent)
        return;
    // The caller has decided that it sounds; the tones are the menu cues' own.
    static const Args kAudible{};
    const MenuCues cues(kAudible, [&audio](float hz, float seconds, float gain) { audio.playMenuTone(hz, seconds, gain); });
    switch (chime) {
    case Chime::Rising: cues.playOpenCue(); break;
    case Chime::Falling: cues.playBackCue(); break;
    case Chime::Accept: cues.playChangeCue(); break;
    case Chime::Tick: cues.playTypeCue(); break;
    case Chime::Step: cues.playSendCue(); break;
    case Chime::Triple: cues.playConfirmCue(); break;
    }
}

// The world input

bool worldInput(PlayRefs& s)
{
    // Returning true means that the pass is spent: inputPhase then moves the body on no keys, or
    // not at all if useEnded is set. False leaves the keys to the motion step.
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return true;
    if (openScreens(s))
        return true;
    creativeBreakingSpeed(s);
    // Worked out before currentFacing, which also turns the facing on a tap. Either mouse button
    // spoils the tap.
    const bool tapped = portalDeviceTap(s, s.input.mousePressed(0) || s.input.mousePressed(1));
    currentFacing(s, tapped);
    interactionRay(s, *d);
    const bool allowed = useAllowed(s.world.player.mode, altHeld(s.input));
    // Both flags are written before trinityGift and sneakUseGuides, which read them. When use is
    // not allowed they are cleared, so nothing is left from the pass before.
    s.play.usePressed = allowed && s.input.mousePressed(1);
    s.play.useHeld = allowed && s.input.mouseDown(1);
    trinityGift(s, *d);
    // Only remembered at this point: the pick, wheel and gun mode keys still get their turn before
    // the guide ends the pass.
    const bool guided = sneakUseGuides(s, *d);
    pickBlock(s, *d);
    jorvWheel(s);
    liquidGunMode(s);
    // A guide that opened is the first use that applies: no held item or block
    // acts on the press after it, and the hands place nothing from it.
    if (guided) {
        // Spent here so that the press which opened the guide does nothing else, and useEnded
        // keeps the motion step from running on it.
        spendUsePress(s);
        s.play.useEnded = true;
        return true;
    }
    bool drove = false;
    if (sessionUseActions(s, &drove)) {
        // A driven pass still steps the body, as one without a press does.
        s.play.useEnded = !drove;
        return true;
    }
    // Without a press the use order never ran: the car or bus is driven here.
    if (drivingStep(s))
        return true;
    // Reached only when no screen, guide, use action or vehicle took the pass.
    hotbarAndDrops(s, *d);
    return false;
}

void inputPhase(PlayRefs& s)
{
    if (s.frame.gameState != GameState::Playing)
        return;
    // Both flags describe a single pass, so they are cleared before any taker can set them.
    s.play.chatOpenedThisPass = false;
    s.play.useEnded = false;
    // The guide is drawn while it is shown; whatever hides it hides the drawing.
    if (!s.play.screens.multiblockGuide)
        s.play.jadeGuide.active = false;
    // While a screen or the chat takes the input, the body still moves, on no keys.
    bool blank = true;
    // The order of this chain is the priority of the takers. Each condition does its own work,
    // which is why some branches are empty, and a taker that returns true keeps the later ones
    // from running.
    if (s.play.pass.actionMenuHad || s.heistWarningStep()) {
    } else if (s.chat.isOpen) {
        chatLineStep(s);
    } else if (screensBeforeInventory(s)) {
    } else if (s.inventoryScreen && s.inventoryScreen->isOpen()) {
        inventoryScreenStep(s);
    } else if (screensAfterInventory(s) || instrumentStep(s) || miniGameInput(s) || padMenuKeys(s)) {
    } else if (worldInput(s)) {
        // Text is kept when the chat has just opened, so that what was typed in the same pass is
        // there for it to read; otherwise it is dropped.
        if (!s.play.chatOpenedThisPass) {
            s.input.consumeText();
            s.input.consumeKeyEdits();
        }
    } else {
        // Only a pass that nobody took lets the body move by the keys.
        blank = false;
    }
    // A use action that ended the pass skips the motion step entirely, which is different from
    // running it with blank keys.
    if (!s.play.useEnded)
        playerMotionStep(s, blank);
}

} // namespace tevak2
