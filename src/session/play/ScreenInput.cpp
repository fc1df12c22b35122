/*
 * Hands each pass's keys, pointer and typing to whichever screen, wheel or mini-game is open, and
 * settles what comes out of it: trades, prizes, pins, modes and sounds. The step functions return
 * true when they have taken the input, so a caller can stop there, and most of them drop pending
 * typing so it does not reach a later reader. Escape is handled apart, in one chain that backs out
 * of a single layer per press and opens the pause menu when nothing is left. In a joined game,
 * prizes, cats and mode changes are requested from the host instead of being applied here.
 */
#include "session/play/ScreenInput.h"

#include "world/SoundId.h"
#include "world/themed/ScatlingCampaign.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/VillagerLife.h"
#include "net/Client.h"
#include "render/Texture.h"
#include "ui/Chat.h"
#include "ui/RandomInstalledFont.h"
#include "session/play/ChatInput.h"
#include "session/play/ControllerActions.h"
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/ParticleSystem.h"
#include "server/GuestPrizes.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "session/state/MenuCues.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"
#include "session/world/Streaming.h"
#include "util/KeyCodes.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2 {

namespace {

constexpr int kKeyD = 'D', kKeyS = 'S', kKeyW = 'W';
// Shared by toggleQuestPin, which enforces the limit, and the journal, which is told it.
constexpr size_t kMaxPins = 4;
// The host's gameplay request kind that makes a hologram cat.
constexpr uint8_t kCatCreatorRequest = 5;
// The length of 92 lies between the bounds of 10 and 150 in quickSearchAim, so an untouched aim
// stays where it is.
const glm::vec2 kAimRest{0.0f, -92.0f};

const char* const kForfeitLine = "[WORLD CUP] Match forfeited. Use a Pipe Terminal to retry.";
const char* const kPongAbandoned = "[PONG] Match abandoned.";
const char* const kSlippedOut = "[TEVAK 4] You slipped out of class.";

// True for a run started with a screenshot argument. It is passed on to playChime and holds back
// the tone for a quest pin.
bool silent(const PlayRefs& s)
{
    return !s.world.args.screenshot.empty();
}

void chime(PlayRefs& s, Chime c)
{
    playChime(s.audio, silent(s), c);
}

// Closing an overlay: the view takes the pointer back with the falling chime.
void closeWithChime(PlayRefs& s)
{
    capturePointer(s.window, s.input, true);
    chime(s, Chime::Falling);
}

// Typed characters and key edits are separate queues, so both must be emptied; a leftover
// backspace could otherwise act on the next text field.
void dropTyping(PlayRefs& s)
{
    s.input.consumeText();
    s.input.consumeKeyEdits();
}

// HUD units are 720 high and as wide as the framebuffer's shape asks: 1920 x 1080 gives 1280 wide,
// 2560 x 1080 about 1707. Without a window, or with a height of 0, the width falls back to 1280,
// which also avoids dividing by zero.
glm::vec2 screenSize(const PlayRefs& s)
{
    const float h = 720.0f;
    const float w = s.window && s.window->fbHeight > 0
                        ? h * static_cast<float>(s.window->fbWidth) / static_cast<float>(s.window->fbHeight)
                        : 1280.0f;
    return {w, h};
}

void celebrate(PlayRefs& s, int count, float volume)
{
    s.particles.spawnBurst(s.world.player.pos + glm::vec3(0.0f, 1.2f, 0.0f), glm::vec3(1.0f, 0.86f, 0.3f), count, 4.0f);
    s.audio.play(SoundId::Pickup, volume);
}

// The altar of a challenge takes a new state, recorded as an edit.
void setAltarState(PlayRefs& s, const glm::ivec3& cell, uint8_t state)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    // The block is read back and written again unchanged, so only its state moves. The recorded
    // edit carries the same block and state as the world, which keeps the two in step.
    const BlockId block = d->world.getBlock(cell.x, cell.y, cell.z);
    d->world.setBlockWithState(cell.x, cell.y, cell.z, block, state);
    s.world.edits.recordBlockEdit(d->id, cell, block, state, 0);
}

// A completed trade pleases the village.
bool tradeStep(PlayRefs& s)
{
    // An open trade takes the whole pass, whether or not a trade was completed. The reputation and
    // prosperity of a joined game must be set before update, which works with them.
    VillagerTradeScreen& trade = s.play.screens.trade;
    if (!trade.isOpen())
        return false;
    s.frame.pointer = mouseToHud(s.window, s.input);
    // A joined game's panel prices by the host's village, which judges the trade.
    if (s.frame.client) {
        trade.reputation = VillagerLife::clampReputation(s.world.level.villagerReputation);
        trade.prosperity = std::clamp<int32_t>(s.world.level.villageProsperity, 0, 1000);
    }
    if (trade.update(s.frame.pointer, screenSize(s), s.input.mousePressed(0), s.world.inventory)) {
        s.audio.play(SoundId::Pickup, 0.55f);
        // No trader belongs to a village project (the trade screen knows only the
        // villager), so no project counter moves with the trade. A joined game's
        // trade is the host's to judge, and its village the host's to please.
        if (s.frame.client && trade.tradedRow >= 0) {
            // The row is sent together with the offer it stood for. Rows below kProfessionTradeRow
            // come from a common list, the others from the villager's profession and the
            // reputation set above.
            const auto row = static_cast<uint8_t>(trade.tradedRow);
            s.hostState.client.tradesToTell.push_back(
                {trade.villager, row, row < kProfessionTradeRow
                                          ? VillagerTradeScreen::offer(row)
                                          : VillagerTradeScreen::professionOffer(
                                                static_cast<VillagerProfession>(trade.profession), trade.reputation)});
        } else if (!s.frame.client) {
            recordTrade(s.world.level, nullptr);
        }
    }
    dropTyping(s);
    return true;
}

// Positive steps go back and negative ones forward, so at most one of the loops runs: 2 turns back
// two pages, -2 turns on two. The page keys are read as well and add to the wheel's turns.
void pageTurns(PlayRefs& s, int steps, auto previous, auto next)
{
    for (int i = 0; i < steps; ++i)
        previous();
    for (int i = 0; i > steps; --i)
        next();
    if (s.input.keyPressed(kKeyPageUp))
        previous();
    if (s.input.keyPressed(kKeyPageDown))
        next();
}

void modeWheelStep(PlayRefs& s)
{
    GameModeWheel& wheel = s.play.modeWheel;
    s.frame.pointer = mouseToHud(s.window, s.input);
    // The wheel gets its key both as held and as freshly pressed.
    const GameModeWheel::Result r =
        wheel.update(s.frame.pointer, screenSize(s), s.input.mousePressed(0),
                     bindDown(s.input, s.settings, Bind::ModeWheel), bindPressed(s.input, s.settings, Bind::ModeWheel),
                     s.world.now);
    // The choice is applied before the close is handled. When it changes the mode, chooseGameMode
    // plays the pickup sound, so the falling chime is kept for a close without a choice.
    if (r.chosen)
        chooseGameMode(s, r.mode);
    if (r.closed) {
        capturePointer(s.window, s.input, true);
        if (!r.chosen)
            chime(s, Chime::Falling);
    }
}

// The tuning wheel's result applied to the gun's samples.
void jorvWheelStep(PlayRefs& s)
{
    using Action = JorvTuningWheel::Action;
    JorvTuningWheel& wheel = s.play.screens.jorvWheel;
    s.frame.pointer = mouseToHud(s.window, s.input);
    const JorvTuningWheel::Result r =
        wheel.update(s.frame.pointer, screenSize(s), s.input.mousePressed(0), s.input.mousePressed(1),
                     bindDown(s.input, s.settings, Bind::JorvWheel), bindPressed(s.input, s.settings, Bind::JorvWheel),
                     s.world.now);
    std::vector<JorvSample>& samples = s.world.level.jorvSamples;
    const auto& entries = wheel.entries();
    // The entry number may be -1 or out of range, for example when the action concerns no entry.
    // Toggle and Remove index the list and therefore need this check; Clear does not.
    const bool known = r.entry >= 0 && r.entry < static_cast<int>(entries.size());
    if (r.action == Action::Toggle && known) {
        const JorvTuningWheel::Entry& e = entries[static_cast<size_t>(r.entry)];
        // An entry seen only in the inventory has no sample yet, so one is added first and its
        // index used. If cycleJorvTuning refuses the index, the player gets the message about the
        // limit of four.
        const int index = e.fromInventory ? addJorvSample(samples, sampleFromBlock(static_cast<BlockId>(e.block))) : e.sample;
        if (cycleJorvTuning(samples, index))
            s.audio.play(SoundId::Pickup, 0.45f);
        else
            s.chat.addLine("[JORV PORTAL] Four samples at most. Take one out first (right-click it).");
    } else if (r.action == Action::Remove && known) {
        const JorvTuningWheel::Entry& e = entries[static_cast<size_t>(r.entry)];
        // A block only in the inventory is not a sample: nothing to take out, no cue.
        if (e.sample >= 0 && e.sample < static_cast<int>(samples.size())) {
            // A sample that came from the inventory is erased, while another one stays listed with
            // weight 0. Erasing shifts the later samples down, so the sample numbers in the
            // wheel's entries are out of date until the refresh below.
            if (samples[static_cast<size_t>(e.sample)].fromInventory)
                samples.erase(samples.begin() + e.sample);
            else
                samples[static_cast<size_t>(e.sample)].weight = 0;
            s.audio.play(SoundId::Pickup, 0.3f);
        }
    } else if (r.action == Action::Clear) {
        clearJorvTuning(samples);
        s.audio.play(SoundId::PortalFizzle, 0.4f);
        s.chat.addLine("[JORV PORTAL] Tuning cleared: the next pocket can be anything.");
    }
    if (r.action == Action::None)
        return;
    // Waits until the action is finished: entries and e above refer to the wheel's own list, and
    // refreshing hands it the changed samples.
    wheel.refresh(samples, s.world.inventory);
    if (!wheel.isOpen()) {
        capturePointer(s.window, s.input, true);
        s.chat.addLine("[JORV PORTAL] Tuned: " + describeJorvTuning(samples));
    }
}

// The journal and its one-shot requests.
void journalStep(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    // The journal's own key closes it and ends the step, so the same press is not passed on to its
    // update.
    if (bindPressed(s.input, s.settings, Bind::Journal)) {
        st.journal.close();
        capturePointer(s.window, s.input, true);
        return;
    }
    s.frame.pointer = mouseToHud(s.window, s.input);
    // The journal shows a copy of the pins, renewed here on each pass. Its changes come back as
    // requests, so the saved level stays the one true list.
    st.journal.pins = s.world.level.compassPins;
    st.journal.maxPins = kMaxPins;
    st.journal.update(s.input, s.hud, s.frame.pointer);
    // Taking the request also resets it to -1, so one click toggles the pin once instead of on
    // every pass.
    const int32_t pin = std::exchange(st.journal.pinRequest, -1);
    // The range is checked before the cast to one byte; otherwise a number such as 256 would turn
    // into quest 0.
    if (pin >= 0 && pin < kAdventureQuestCount) {
        toggleQuestPin(s.world.level.compassPins, static_cast<uint8_t>(pin));
        if (s.world.level.compass.empty())
            s.chat.addLine("[COMPASS] Pinned. Put a compass in the Compass equipment slot to see the bar.");
        if (!silent(s))
            s.audio.playMenuTone(660.0f, 0.12f, 0.02f);
    }
    const int32_t track = std::exchange(st.journal.trackRequest, -1);
    // Return is the highest target accepted, and -1 means no request, so a value outside the range
    // leaves the present target alone.
    if (track >= 0 && track <= static_cast<int32_t>(ArkProgression::Target::Return))
        s.world.level.guidance.target = static_cast<ArkProgression::Target>(track);
}

// The World Cup match.
void worldCupStep(PlayRefs& s)
{
    Input& in = s.input;
    const bool kick = in.keyPressed(kKeySpace) || in.mousePressed(0) || in.padPressed(kPadA);
    // Keys and the pad's stick are merged into one direction. The stick's y is negated because
    // matchMove counts down as positive.
    const glm::vec2 move = matchMove(in.keyDown(kKeyA) || in.keyDown(kKeyLeft), in.keyDown(kKeyD) || in.keyDown(kKeyRight),
                                     in.keyDown(kKeyW) || in.keyDown(kKeyUp), in.keyDown(kKeyS) || in.keyDown(kKeyDown),
                                     glm::vec2(in.leftStick.x, -in.leftStick.y));
    const auto result = static_cast<int32_t>(s.play.screens.worldCup.update(s.world.stepLength, move, kick, false));
    dropTyping(s);
    // 1 is a win, 2 a loss and 3 a forfeit. Any other value means the match goes on, so the
    // function returns before the pointer is captured for the world again.
    switch (result) {
    case 1:
        payWorldCupWin(s);
        celebrate(s, 64, 0.95f);
        break;
    case 2:
        s.chat.addLine("[WORLD CUP] The turtles won. Use a Pipe Terminal for a rematch.");
        s.audio.play(SoundId::Hurt, 0.65f);
        break;
    case 3: s.chat.addLine(kForfeitLine); break;
    default: return;
    }
    capturePointer(s.window, s.input, true);
}

// Pong.
void pongStep(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    const int32_t result = weedPongUpdate(st.pong, s.input, s.world.stepLength);
    dropTyping(s);
    // 2 is an abandoned match and 1 a win; other results need nothing here.
    if (result == 2) {
        s.chat.addLine(kPongAbandoned);
    } else if (result == 1) {
        // The prize needs both a challenge and a linked altar. A win without either is freeplay:
        // it gets a message and the same celebration, but no items.
        if (!st.pong.challenge || !st.pong.altarLinked)
            s.chat.addLine("[PONG] You won the freeplay match.");
        else
            payAltarWin(s, st.pong.altar, kPongChallenge);
        celebrate(s, 36, 0.9f);
    }
}

// The school game.
void schoolStep(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    const Tevak4Result result = st.school.update(s.input, s.audio, s.world.now, s.world.stepLength);
    dropTyping(s);
    switch (result) {
    case Tevak4Result::Left:
        s.chat.addLine(kSlippedOut);
        s.audio.play(SoundId::Pickup, 0.35f);
        break;
    case Tevak4Result::Caught:
        s.world.player.addEffect(EffectType::Poison, 8.0f, 0);
        s.chat.addLine("[TEVAK 4] Caught by MR. HUE. Education has consequences.");
        s.audio.play(SoundId::Hurt, 0.7f);
        break;
    case Tevak4Result::Escaped:
        // A prize is paid when one is pending and there is an altar to pay it from. The pending
        // mark is consumed by the first test, before the altar is looked at. An escape without a
        // prize is still celebrated.
        if (!st.school.consumePrizePending() || !st.school.hasAltar())
            s.chat.addLine("[TEVAK 4] You escaped the schoolhouse again. The grade stands.");
        else
            payAltarWin(s, st.schoolAltar, kSchoolChallenge);
        celebrate(s, 44, 0.9f);
        break;
    default: break;
    }
}

// The quick hotbar search, held open with Tab.
bool quickSearchStep(PlayRefs& s)
{
    QuickHotbarSearchState& q = s.play.screens.quick;
    Input& in = s.input;
    // Opening starts from a clean slate: query, aim, selection and scroll are reset, and typing
    // queued before Tab went down is dropped so it does not end up in the query.
    if (!q.active) {
        if (!in.keyDown(kKeyTab))
            return false;
        q.active = true;
        q.query.clear();
        q.aim = kAimRest;
        q.selected = 0;
        q.firstVisible = 0;
        dropTyping(s);
        refreshQuickSearch(q, s.world.inventory);
        return true;
    }
    // A capture run has nobody holding Tab, so the search stays open for it without the key.
    const bool heldForCapture = s.world.args.quickSearch && s.world.args.captureRun();
    if (!in.keyDown(kKeyTab) && !heldForCapture) {
        // The last argument separates the two ways out: releasing Tab takes the selected item,
        // while Escape below closes without equipping anything.
        if (closeQuickSearch(q, s.world.inventory, s.world.now, true)) {
            s.cues.playConfirmCue();
            s.frame.hudPanels.heldNameUntil = q.equippedUntil;
        }
        dropTyping(s);
        return true;
    }
    if (in.keyPressed(kKeyEscape)) {
        closeQuickSearch(q, s.world.inventory, s.world.now, false);
        dropTyping(s);
        return true;
    }
    const std::string before = q.query;
    // Reading the text as unsigned char keeps bytes above 127 positive, so quickSearchChar sees
    // their true value and drops them.
    for (unsigned char c : in.consumeText())
        if (const char lower = quickSearchChar(c))
            q.query.push_back(lower);
    // The low 32 bits of an edit hold the key code. A backspace removes one character, and on an
    // empty query it does nothing.
    for (uint64_t edit : in.consumeKeyEdits())
        if (static_cast<int>(edit & 0xFFFFFFFFu) == kKeyBackspace && !q.query.empty())
            q.query.pop_back();
    // A changed query brings new choices, so the old selection number would point at something
    // unrelated.
    if (q.query != before)
        q.selected = 0;
    q.aim = quickSearchAim(q.aim, quickSearchPointerMove(in));
    refreshQuickSearch(q, s.world.inventory);
    const int steps = in.scrollSteps();
    const int count = static_cast<int>(q.choices.size());
    // With 9 or more choices the wheel scrolls a window of 8; with 12 choices the first visible
    // one runs from 0 to 4. With fewer, the wheel moves the selection and wraps round: among 3
    // choices, one step up from 0 gives (-1 % 3 + 3) % 3 = 2.
    if (steps != 0 && count >= 9) {
        q.firstVisible = std::clamp(q.firstVisible - steps, 0, count - 8);
    } else if (steps != 0 && count > 0) {
        const int visible = std::min(count, 8);
        q.selected = ((q.selected - steps) % visible + visible) % visible;
    }
    return true;
}

bool inCar(const PlayRefs& s)
{
    return s.vehicleSeat.drivenCar >= 0;
}

bool inVehicle(const PlayRefs& s)
{
    return inCar(s) || s.world.bus.driving;
}

} // namespace

// Looks at the screens that come before the inventory. False means none of them took the input,
// which is also the answer in the pass where the cat creator loses its block.
bool screensBeforeInventory(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    // The page has no controls of its own here; it swallows typing until escapeChain closes it.
    if (st.bookcasePage) {
        dropTyping(s);
        return true;
    }
    if (st.catCreator.isOpen()) {
        // The slot lives in the block's container; a broken block takes it away.
        const Dimension* d = currentDimension(s.world);
        const glm::ivec3 at = st.catCreatorCell;
        if (d == nullptr || !d->containers.exists(at) ||
            d->world.getBlock(at.x, at.y, at.z) != BlockId::JadeCityCatCreator) {
            st.catCreator.close();
            capturePointer(s.window, s.input, true);
            return false;
        }
        if (s.window)
            s.frame.pointer = mouseToHud(s.window, s.input);
        // The result is a set of flags, so one update can ask for both the tick (1) and the
        // falling chime (2).
        const int bits = st.catCreator.update(s.input, s.window ? s.window->handle : nullptr, s.frame.pointer,
                                              screenSize(s));
        if (bits & 1)
            chime(s, Chime::Tick);
        if (bits & 2)
            chime(s, Chime::Falling);
        return true;
    }
    return tradeStep(s);
}

// The first open screen in this order takes the pass, and the shared dropTyping at the end then
// discards what was typed. With none of them open it returns false and leaves the typing
// untouched.
bool screensAfterInventory(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    Input& in = s.input;
    if (st.stats.open) {
        if (bindPressed(in, s.settings, Bind::Stats)) {
            st.stats.open = false;
            capturePointer(s.window, s.input, true);
        }
    } else if (st.achievements.isOpen()) {
        if (bindPressed(in, s.settings, Bind::Achievements)) {
            st.achievements.close();
            capturePointer(s.window, s.input, true);
        } else {
            // A wheel turn of any length moves one page.
            pageTurns(s, std::clamp(in.scrollSteps(), -1, 1), [&] { st.achievements.previousPage(); },
                      [&] { st.achievements.nextPage(); });
        }
    } else if (st.viewer.isOpen()) {
        const int bits = st.viewer.update(in, s.window ? s.window->handle : nullptr);
        if (bits & 1)
            chime(s, Chime::Tick);
        if (bits & 2)
            chime(s, Chime::Falling);
        // Unlike the achievements, the viewer turns one page for each wheel step: three steps turn
        // three pages.
        pageTurns(s, in.scrollSteps(), [&] { st.viewer.page(-1); }, [&] { st.viewer.page(1); });
    } else if (s.play.modeWheel.isOpen()) {
        modeWheelStep(s);
    } else if (st.jorvWheel.isOpen()) {
        jorvWheelStep(s);
    } else if (st.journal.isOpen()) {
        journalStep(s);
    } else {
        return false;
    }
    dropTyping(s);
    return true;
}

// A running game takes the whole pass, even on the pass in which it ends. The quick search is
// reached when no game is open, so Tab cannot open it over a match.
bool miniGameInput(PlayRefs& s)
{
    ScreenInputState& st = s.play.screens;
    if (st.worldCup.open())
        worldCupStep(s);
    else if (st.pong.active)
        pongStep(s);
    else if (st.school.open())
        schoolStep(s);
    else
        return quickSearchStep(s);
    return true;
}

// Opens a menu from the pad and returns true if it did. Back is looked at before X, so pressing
// both opens the action menu.
bool padMenuKeys(PlayRefs& s)
{
    Input& in = s.input;
    if (!in.usingPad)
        return false;
    if (in.padPressed(kPadBack)) {
        s.play.screens.actionMenu.open(
            buildControllerActions(s.settings, s.world.player.mode, inCar(s), in.keyLatched(kKeyLeftAlt)));
        capturePointer(s.window, s.input, false);
        // Uses up the press that opened the menu, so the menu does not read the same press as its
        // first command. The crafting screen below needs this too.
        in.consumeCurrentPresses();
        chime(s, Chime::Rising);
        return true;
    }
    const int32_t mode = static_cast<int32_t>(s.world.player.mode);
    // Crafting is not opened in the modes numbered 6 to 8, nor while driving a car or the bus.
    if (in.padPressed(kPadX) && s.inventoryScreen && mode != 6 && mode != 7 && mode != 8 && !inVehicle(s)) {
        s.inventoryScreen->openConsoleCrafting(false);
        capturePointer(s.window, s.input, false);
        in.consumeCurrentPresses();
        chime(s, Chime::Rising);
        return true;
    }
    return false;
}

// Needs the inventory screen even to draw a choice from the menu, because the targets handed to
// the action hold a reference to it.
bool actionMenuStep(PlayRefs& s)
{
    padui::ActionMenu& menu = s.play.screens.actionMenu;
    if (!menu.isOpen() || !s.inventoryScreen)
        return false;
    dropTyping(s);
    s.frame.pointer = mouseToHud(s.window, s.input);
    const int action = menu.update(s.input, s.frame.pointer, s.input.mousePressed(0));
    // The menu was open before the update, so being closed now means this pass ended it. The
    // pointer is captured before the action runs, so an action that frees it has the last word.
    if (!menu.isOpen()) {
        capturePointer(s.window, s.input, true);
        ControllerActionTargets targets{s.input, s.chat, *s.inventoryScreen, s.window ? &*s.window : nullptr,
                                        s.cues};
        runControllerAction(action, targets);
    }
    return true;
}

// Backs out of the first open layer in the order below and stops there, so closing two stacked
// layers takes two presses. It returns true when it has used the press. While the chat is open or
// the game is not being played, Escape is left to others.
bool escapeChain(PlayRefs& s)
{
    FrameState& f = s.frame;
    ScreenInputState& st = s.play.screens;
    if (f.gameState != GameState::Playing || !s.input.keyPressed(kKeyEscape) || s.chat.isOpen)
        return false;
    if (st.quick.active)
        return false; // the search closes on its own Escape, without choosing
    if (st.bookcasePage) {
        st.bookcasePage = false;
        closeWithChime(s);
    } else if (f.instrument.open) {
        f.instrument.open = false;
        closeWithChime(s);
    } else if (st.worldCup.open()) {
        st.worldCup.stop();
        s.chat.addLine(kForfeitLine);
    } else if (st.pong.active) {
        st.pong.active = false;
        s.chat.addLine(kPongAbandoned);
    } else if (st.school.open()) {
        // The game decides whether Escape leaves the school; the message appears when it does. The
        // press is used up either way.
        if (st.school.escape(s.world.now))
            s.chat.addLine(kSlippedOut);
    } else if (st.actionMenu.isOpen()) {
        st.actionMenu.open({});
        closeWithChime(s);
    } else if (s.inventoryScreen && s.inventoryScreen->isOpen()) {
        // Three stages, one per press: step back inside the screen, else leave a text field, else
        // close. The order of the two tests matters, since a true result ends the press there.
        if (!s.inventoryScreen->backOut() && !s.inventoryScreen->leaveTextField()) {
            s.inventoryScreen->close();
            closeWithChime(s);
        }
    } else if (st.stats.open || st.jorvWheel.isOpen() || s.play.modeWheel.isOpen() || st.achievements.isOpen() ||
               st.journal.isOpen() || st.viewer.isOpen()) {
        // Closes exactly one of the group even if several are open. The tests repeat the condition
        // above, so a screen added there needs its own case here, or the last branch would close
        // the viewer in its place.
        if (st.stats.open)
            st.stats.open = false;
        else if (st.jorvWheel.isOpen())
            st.jorvWheel.close();
        else if (s.play.modeWheel.isOpen())
            s.play.modeWheel.close();
        else if (st.achievements.isOpen())
            st.achievements.close();
        else if (st.journal.isOpen())
            st.journal.close();
        else
            st.viewer.close();
        closeWithChime(s);
    } else if (st.multiblockGuide) {
        st.multiblockGuide = false;
        closeWithChime(s);
    } else {
        // The menu opens with this press behind it: it must not close it again.
        f.menuEntryTime = s.world.now;
        f.gameState = GameState::Paused;
        s.openPauseOnFirstRow(); // already in this frame's drawing
        // The system cursor stays shown until the menus draw their own pointer.
        capturePointer(s.window, s.input, false);
        chime(s, Chime::Rising);
    }
    // Marks the key as used for the branches above, including those that open the pause menu.
    s.input.keyConsumed[static_cast<size_t>(kKeyEscape)] = 1;
    return true;
}

// True means the cat was spawned here or the request to the host was queued. On false neither
// happened, so a caller can tell whether the creation went ahead.
bool createHologramCat(PlayRefs& s, const glm::ivec3& cell, uint32_t colour, bool ranged)
{
    // The middle of the block's top face: cell (3, 64, 7) gives (3.5, 65, 7.5), so the cat stands
    // on the block.
    const glm::vec3 top = glm::vec3(cell) + glm::vec3(0.5f, 1.0f, 0.5f);
    if (s.frame.client) {
        net::GameplayRequest r;
        r.kind = kCatCreatorRequest;
        r.dimension = static_cast<uint8_t>(s.world.activeDim);
        r.entityType = static_cast<uint8_t>(EntityType::HologramCat);
        // The request has no fields for colour or fighting style, so the colour travels as the
        // entity's net id and ranged as a yaw of 1 or 0. The host's reading of this request kind
        // must match.
        r.entityNetId = colour;
        r.pos = top;
        r.yaw = ranged ? 1.0f : 0.0f;
        const bool queued = s.frame.client->requestGameplay(r);
        s.chat.addLine(queued ? "[CAT CREATOR] Asking the host to create your cat..."
                              : "[CAT CREATOR] The previous request is still pending.");
        // The yarn is the host's to take: it goes back to the bag, and the
        // host's answer takes it out of both the pack and the bag.
        if (queued)
            s.world.inventory.addCollected(itemOfBlock(BlockId::YarnBlock), 1);
        return queued;
    }
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || d->entities == nullptr)
        return false;
    Entity& cat = d->entities->spawn(EntityType::HologramCat, top);
    // The lowest byte is forced to 255 whatever the caller passed: 0x11223300 becomes 0x112233FF.
    cat.cosmeticColor = colour | 0xFFu;
    cat.variant = ranged ? 1 : 0;
    cat.tamed = true;
    cat.ownerPlayer = 0;
    cat.homePos = s.world.player.pos;
    s.chat.addLine(ranged ? "[CAT CREATOR] Ranged Hologram Cat online." : "[CAT CREATOR] Melee Hologram Cat online.");
    return true;
}

void openVillagerTradeAtStart(ScreenInputState& screens, std::optional<Window>& window, const Args& args)
{
    if (!args.villagerLife)
        return;
    // "VILL", most significant byte first.
    constexpr uint32_t kStartVillager = 0x56494C4Cu;
    screens.trade.open(kStartVillager, 34, 428);
    // The trade panel is used with the pointer, so the cursor is freed when there is a window.
    if (window)
        window->setCursorCaptured(false);
}

// Returns true only when the quest was newly pinned; both unpinning and a full list give false.
bool toggleQuestPin(std::vector<uint8_t>& pins, uint8_t quest)
{
    // Looking for the quest first lets a full list still be unpinned, and keeps a quest from being
    // listed twice.
    const auto at = std::find(pins.begin(), pins.end(), quest);
    if (at != pins.end()) {
        pins.erase(at);
        return false;
    }
    // The list is full, so it is left as it is instead of dropping an older pin.
    if (pins.size() >= kMaxPins)
        return false;
    pins.push_back(quest);
    return true;
}

// Opposite keys cancel out, and a stick reading that is not finite is ignored so it cannot spoil
// the sum.
glm::vec2 matchMove(bool left, bool right, bool up, bool down, glm::vec2 stick)
{
    glm::vec2 v{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (down ? 1.0f : 0.0f) - (up ? 1.0f : 0.0f)};
    if (std::isfinite(stick.x) && std::isfinite(stick.y))
        v += stick;
    const float len = glm::length(v);
    // Longer vectors are cut to length 1 so that diagonals are no faster: right and down give (1,
    // 1), which becomes about (0.71, 0.71). Shorter ones are kept, so a half-tilted stick moves at
    // half strength. Zero is never divided by.
    return len > 1.0f ? v / len : v;
}

// A joined guest's win is the host's to pay: its answer brings the prize and
// the altar's new state.
void payAltarWin(PlayRefs& s, const glm::ivec3& altar, uint8_t challenge)
{
    if (s.frame.client) {
        // The altar's cell is sent as its centre, so rounding down gives the cell back. The result
        // says whether the request went out, not whether the prize was granted.
        if (s.frame.client->requestGameplay(net::GameplayActionKind::AltarPrize, challenge, 0, ItemStack(),
                                            glm::vec3(altar) + glm::vec3(0.5f), glm::vec3(0.0f), 0.0f))
            s.chat.addLine("[WEED] Asking the host for the altar's prize...");
        else
            s.chat.addLine("[WEED] The host could not be asked for the altar's prize.");
        return;
    }
    // A challenge other than the school's is paid as pong. The altar's state is 1 after the school
    // and 2 after pong.
    if (challenge == kSchoolChallenge) {
        s.world.inventory.add(items::Tevak4Notebook, 7);
        s.world.inventory.add(items::RetroWeed, 3);
        setAltarState(s, altar, 1);
        s.chat.addLine(kSchoolPrizeLine);
    } else {
        setAltarState(s, altar, 2);
        s.world.inventory.add(items::ZuvovozShardWeed, 1);
        s.chat.addLine(kPongPrizeLine);
    }
}

// The campaign and the trophy of a joined game are the host's: it records the win.
void payWorldCupWin(PlayRefs& s)
{
    // Returns before any local change, so the win is not recorded a second time beside the host's
    // record.
    if (s.frame.client) {
        if (s.frame.client->requestGameplay(net::GameplayActionKind::WorldCupWin, 0, 0, ItemStack(), s.world.player.pos,
                                            glm::vec3(0.0f), 0.0f))
            s.chat.addLine("[WORLD CUP] FULL TIME. Asking the host to record the win...");
        else
            s.chat.addLine("[WORLD CUP] FULL TIME. The host could not be asked to record the win.");
        return;
    }
    s.world.level.scatlingCampaign.greatClogDefeated = true;
    s.world.level.scatlingCampaign.reputation = wonMatchProgress(s.world.level.scatlingCampaign.reputation);
    if (s.world.inventory.count(items::ClogHeart) == 0) // the World Cup trophy, never twice
        s.world.inventory.addCollected(items::ClogHeart, 1);
    s.chat.addLine(kCupWonLine);
    s.chat.addLine(kCupStepLine);
}

uint16_t wonMatchProgress(uint16_t value)
{
    return ScatlingCampaign::reputationAfterCup(value);
}

// Adds a movement to the aim and keeps its length between 10 and 150, so it has a usable
// direction. (300, 0) is pulled back to (150, 0), while an aim that ends nearer the middle than 10
// returns to the rest position. A movement that is not finite is ignored.
glm::vec2 quickSearchAim(glm::vec2 aim, glm::vec2 delta)
{
    if (std::isfinite(delta.x) && std::isfinite(delta.y))
        aim += delta;
    const float len = glm::length(aim);
    if (len > 150.0f)
        return aim * (150.0f / len);
    if (len < 10.0f)
        return kAimRest;
    return aim;
}

// A fully tilted stick adds 22 units per call, with y turned round to agree with the mouse's
// direction. Mouse and stick are summed, so both can steer at once.
glm::vec2 quickSearchPointerMove(const Input& in)
{
    // A connected pad's stick points too, though the mouse was the last to move.
    const glm::vec2 stick = in.padSlot >= 0 ? 22.0f * glm::vec2(in.rightStick.x, -in.rightStick.y) : glm::vec2(0.0f);
    return in.mouseDelta + stick;
}

// Returns 0 for characters the query does not take: control codes, the space and everything from
// 0x7F up. Letters are lowered, so 'A' and 'a' search alike, and tolower is given values from 0x21
// to 0x7E only.
char quickSearchChar(uint32_t codepoint)
{
    if (codepoint <= 0x20 || codepoint >= 0x7F)
        return 0;
    return static_cast<char>(std::tolower(static_cast<int>(codepoint)));
}

// A chosen mode is applied as the wheel's own switch, without announcement.
void chooseGameMode(PlayRefs& s, GameMode mode)
{
    // Choosing the present mode changes nothing and makes no sound. The range is checked first
    // because the number goes on into a command or the player's mode.
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) >= kGameModeCount || mode == s.world.player.mode)
        return;
    // A joined player's mode is the host's to give, as its typed "/gamemode" is:
    // asked for the sender alone, it changes when the host's answer comes.
    if (s.frame.client) {
        s.chat.addLine(sendWorldCommand(*s.frame.client, "/gamemode " + std::to_string(static_cast<int>(mode)) + " @s"));
        s.audio.play(SoundId::Pickup, 0.45f);
        return;
    }
    // The mode is stored before refreshBodyShape, so the shape is worked out with the new mode in
    // place.
    s.world.player.mode = mode;
    switchGameMode(s.modeGuide, mode, false, s.world.args, s.settings, s.world.now);
    s.world.player.refreshBodyShape();
    // Flight survives a change only into Creative or Spectator; otherwise a player switching in
    // mid-air would keep flying.
    if (mode != GameMode::Creative && mode != GameMode::Spectator)
        s.world.player.flying = false;
    s.audio.play(SoundId::Pickup, 0.45f);
}

void renderCreditsLine(Texture& line, std::string& fontName, rhi::Device& device, uint64_t seed)
{
    const RandomInstalledFont::RasterizedLine raster = RandomInstalledFont::rasterize("SPECIAL THANKS: VANTOSH!", seed);
    // The name is cleared first, so after a failed rasterization an empty name tells the caller
    // that no line was made, and the texture keeps what it had.
    fontName.clear();
    if (!raster.ok)
        return;
    line.create2D(device, raster.width, raster.height, raster.pixels.data(), false);
    fontName = raster.fontName;
}

} // namespace tevak2
