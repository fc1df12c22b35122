/*
 * Runs the small per-pass steps of play and holds the plain rules they decide by. playPass goes
 * through the mode guide, the held notice, the mushroom trip, the armour and the pollution in that
 * order, then asks the action menu; earlyEscape is a separate entry that spends an Escape press.
 * The steps write their results into the player, the chat, the audio and the pass record in
 * PlayState, and that record also carries the last pass's values, by which changes are noticed.
 * The dimension is looked up again after the trip, since a breakthrough can replace it.
 */
#include "session/play/PlayPass.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "session/play/ChatInput.h"
#include "session/play/ScreenInput.h"
#include "session/play/PlayInput.h"
#include "session/state/KeyBindings.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "game/sidemodes/FractalJourney.h"
#include "game/sidemodes/MushroomTrip.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/MenuCues.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "session/world/Streaming.h"
#include "util/KeyCodes.h"
#include "dimension/Dimension.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Given once with each warning; standing on in the same chunk at phase 3 brings no second dose.
constexpr float kPoisonSeconds = 12.0f;

// The ModeGuide key shows or hides the guide; while it is shown, a
// click or a confirming key hides it. Either way the presses are spent.
void modeGuide(PlayRefs& s, Dimension& d)
{
    // A staged capture sets the guide open on each pass, so a dismissal there lasts only until the
    // next one.
    if (s.world.args.captureRun() && s.world.args.modeGuide)
        s.modeGuide.open = true;
    else if (!s.world.args.captureRun() && d.id != DimId::Fractal &&
             s.modeGuide.guideMode != static_cast<int32_t>(s.world.player.mode))
        // A mode set by a command, the host or the story is announced as a key's would be.
        switchGameMode(s.modeGuide, s.world.player.mode, false, s.world.args, s.settings, s.world.now);
    if (d.id == DimId::Fractal)
        return;
    Input& in = s.input;
    if (s.modeGuide.open) {
        // A player who asks for the chat wants to type: the guide gives way to
        // the line, so no letter meant for it acts as a key in play.
        const bool command = bindPressed(in, s.settings, Bind::Command);
        // The guide must close before the line opens, and the return keeps the same press from
        // also counting as a dismissal below. If both keys are pressed, the command form wins.
        if ((command || bindPressed(in, s.settings, Bind::OpenChat)) && !s.chat.isOpen) {
            s.modeGuide.open = false;
            openChatLine(s, command);
            return;
        }
        // The guide's own key is among these, and the return after the block keeps that press from
        // reaching the opening code further down, which would show the guide again.
        const bool dismiss = in.mousePressed(0) || in.mousePressed(1) || in.keyPressed(kKeyEscape) ||
                             in.keyPressed(kKeySpace) || in.keyPressed(kKeyEnter) || in.padPressed(kPadA) ||
                             in.padPressed(kPadB) || bindPressed(in, s.settings, Bind::ModeGuide);
        if (dismiss) {
            s.modeGuide.open = false;
            in.consumeCurrentPresses();
        }
        return;
    }
    if (s.chat.isOpen || (s.inventoryScreen && s.inventoryScreen->isOpen()))
        return;
    if (s.inventoryScreen && s.inventoryScreen->capturesKeyboard(in))
        return;
    if (bindPressed(in, s.settings, Bind::ModeGuide)) {
        s.modeGuide.open = true;
        // Recording the mode on show leaves the mismatch test at the top nothing to announce on
        // the next pass.
        s.modeGuide.guideMode = static_cast<int32_t>(s.world.player.mode);
        in.consumeCurrentPresses();
    }
}

// The heart armour's factors, recomputed every pass.
void armour(PlayRefs& s, Dimension& d)
{
    Player& p = s.world.player;
    const glm::vec3 eye = p.eyePos();
    // Floored, not cast: an eye at x = -0.5 is in cell -1, while a plain cast would give 0.
    const int32_t light = d.world.getLight(static_cast<int>(std::floor(eye.x)), static_cast<int>(std::floor(eye.y)),
                                           static_cast<int>(std::floor(eye.z)));
    const ArmourFactors f =
        armourFactors(s.world.inventory.armor(2).id, s.world.inventory.armor(1).id, s.world.weather.timeOfDay, light,
                      p.hasEffect(EffectType::DungeonDawn), p.hasEffect(EffectType::DungeonDusk));
    p.attackScale = f.damage;
    s.play.pass.dayFactor = f.day;
    // The bonuses are applied again only when the bonus health changes, such as when the
    // chestplate goes on or comes off.
    if (p.maxHealthBonus != f.bonusHealth) {
        p.maxHealthBonus = f.bonusHealth;
        p.applyStatBonuses();
    }
    // The thunder curse's flash fades; nothing else lowers it.
    float& flicker = s.frame.effects.screenFlicker;
    flicker = std::max(flicker - s.world.stepLength, 0.0f);
}

// The Jade pollution of the player's chunk.
void pollution(PlayRefs& s, Dimension& d)
{
    Player& p = s.world.player;
    PlayPassState& g = s.play.pass;
    const ChunkPos chunk{static_cast<int32_t>(std::floor(p.pos.x / 16.0f)),
                         static_cast<int32_t>(std::floor(p.pos.z / 16.0f))};
    // Outside Jade the points are 0, so leaving it lifts the speed, sprint and food limits on the
    // next run of this step.
    const int32_t points = d.id == DimId::Jade ? d.pollution.points(chunk) : 0;
    const int32_t phase = pollutionPhase(points);
    g.pollutionPoints = points;
    // The limits start above their thresholds: 1000 points still give full speed and 1001 give
    // 0.75, while sprinting and food healing last through 2000.
    p.speedScale = points > 1000 ? 0.75f : 1.0f;
    // A pocket's gravity and jump are its genome's, 30 being the usual pull.
    p.gravityScale = 1.0f;
    // Both scales return to 1 before the pocket is looked at, so leaving it, or a pocket without a
    // genome, gives the usual motion. A genome gravity of 15 gives a scale of 0.5.
    p.jumpScale = 1.0f;
    if (d.id == DimId::JorvPocket)
        if (const std::shared_ptr<const JorvGenome> genome = d.generator().jorvGenome()) {
            p.gravityScale = genome->env.gravity / 30.0f;
            p.jumpScale = genome->env.jumpStrength;
        }
    p.sprintAllowed = points <= 2000;
    p.foodHeals = points <= 2000;
    if (pollutionWarns(g, phase, d.id, chunk, p.mode)) {
        p.addEffect(EffectType::Poison, kPoisonSeconds, 0);
        s.chat.addLine("[POLLUTION] Phase 3 air is poisonous. Sprinting and food healing are disabled.");
    }
    // Stored only after the test above, which needs the previous pass's phase, dimension and
    // chunk; written earlier, they would match the present ones and no warning would come.
    g.pollutionPhase = phase;
    g.pollutionDim = d.id;
    g.pollutionChunk = chunk;
}

// The mushroom trip: its look, made-up lines and sounds, and a
// breakthrough into the Fractal. The trip is frozen while the journey runs.
constexpr SoundId kTripSounds[8] = {
    SoundId::TripLaserCharge, SoundId::TripShimmer, SoundId::TripReverseSwell, SoundId::TripWhisper,
    SoundId::TripBloop,       SoundId::TripRadio,   SoundId::PortalWhoosh,     SoundId::JorvPortalSplash,
};

// The chat and the inventory close and the journey starts afresh before the travel is tried, so a
// refused trip leaves them that way; only the sound and the pointer capture wait for success.
void tripBreakthrough(PlayRefs& s)
{
    s.chat.close();
    if (s.inventoryScreen)
        s.inventoryScreen->close();
    s.journey = FractalJourney{};
    if (s.travelTo(DimId::Fractal, glm::vec3(0.5f, 32.0f, 0.5f), false, 0, true)) {
        s.audio.setTripDistortion(0.0f);
        s.audio.play(SoundId::Explode, 0.8f);
        capturePointer(s.window, s.input, true);
    }
}

void mushroomTrip(PlayRefs& s, Dimension& d)
{
    PlayPassState& g = s.play.pass;
    const float dt = s.world.stepLength;
    if (d.id != DimId::Fractal) {
        MushroomTrip& trip = s.trip;
        trip.tick(dt);
        // The senses hold a pointer to the history, so both candidates are declared outside the
        // branch and outlive the update call. The transcript is fetched only while a trip is
        // active and its chat model is not loaded.
        static const std::vector<std::string> kNoHistory;
        std::vector<std::string> history;
        TripSenses senses;
        senses.position = s.world.player.pos;
        senses.forward = s.world.player.camera.front();
        senses.playerName = s.settings.playerName;
        senses.staged = s.world.args.mushroom >= 0.0f && s.world.args.captureRun();
        senses.groundHeight = [&d, &s](float x, float z) { return tripGroundHeight(d.world, s.world.player.pos.y, x, z); };
        if (trip.active() && !trip.chatModel().loaded) {
            history = s.chat.transcript();
            senses.chatHistory = &history;
        } else {
            senses.chatHistory = &kNoHistory;
        }
        for (const TripEvent& e : trip.update(dt, senses)) {
            // A sound number past the table plays its last entry, so 9 sounds the same as 7.
            if (e.kind == TripEvent::SoundEvent)
                s.audio.play3D(kTripSounds[std::min<size_t>(static_cast<size_t>(e.sound), 7)], e.pos, e.gain);
            else
                s.chat.addHallucination(e.text);
        }
        s.tripLook = trip.visuals();
        const bool on = trip.active();
        // Only the pass on which the trip ends clears the made-up lines.
        if (g.tripWasOn && !on)
            s.chat.forgetHallucinations();
        g.tripWasOn = on;
        if (trip.takeBreakthrough() && s.settings.fractalSpheres)
            tripBreakthrough(s);
    }
    // Looked up again because d may still name the dimension the player has just left.
    const Dimension* now = currentDimension(s.world);
    g.inFractal = now != nullptr && now->id == DimId::Fractal;
    s.audio.setTripDistortion(g.inFractal ? 0.0f : s.trip.smoothedIntensity());
}

} // namespace

// One press closes at most one thing, the first that matches in the order of the branches. The
// heist warning does its closing inside its own condition, so that branch is empty yet still leads
// to the spent key at the end. A false return leaves the press unspent.
bool earlyEscape(PlayRefs& s)
{
    FrameState& f = s.frame;
    if (!s.input.keyPressed(kKeyEscape) || s.world.args.captureRun())
        return false;
    // Holding Tab sends the keys to the inventory's search as a focused field does.
    if (s.inventoryScreen && s.inventoryScreen->capturesKeyboard(s.input))
        return false;
    ScreenInputState& screens = s.play.screens;
    if (f.gameState == GameState::Paused) {
        f.gameState = GameState::Playing;
        f.graceTimer = 3.0f;
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else if (f.gameState != GameState::Playing) {
        return false;
    } else if (s.modeGuide.open) {
        s.modeGuide.open = false;
        // This spends all the current presses, whereas the other branches spend Escape alone.
        s.input.consumeCurrentPresses();
        return true;
    } else if (f.storyScene.running) {
        // A story scene closes on Escape; play goes on where the player stands.
        f.storyScene = StoryScene{};
    } else if (screens.multiblockGuide) {
        screens.multiblockGuide = false;
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else if (s.backAwayFromHeistWarning()) {
    } else if (screens.trade.isOpen()) {
        screens.trade.close();
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else if (screens.catCreator.isOpen()) {
        screens.catCreator.close();
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else if (screens.bookcasePage) {
        screens.bookcasePage = false;
        capturePointer(s.window, s.input, true);
        s.cues.playBackCue();
    } else {
        return false;
    }
    s.input.keyConsumed[static_cast<size_t>(kKeyEscape)] = 1;
    return true;
}

// Clearing the text after it is added makes the notice appear once. It runs after the guide's
// step, so a dismissal releases the notice in the same pass.
void releaseHeldNotice(PlayRefs& s)
{
    if (s.modeGuide.open || s.frame.heldNotice.empty())
        return;
    s.chat.addLine(s.frame.heldNotice);
    s.frame.heldNotice.clear();
}

namespace {

void playStateSteps(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    if (!d)
        return;
    modeGuide(s, *d);
    releaseHeldNotice(s);
    mushroomTrip(s, *d);
    d = currentDimension(s.world); // a breakthrough may have moved the player
    if (!d)
        return;
    armour(s, *d);
    pollution(s, *d);
}

} // namespace

void playPass(PlayRefs& s)
{
    // Reset ahead of the state test, so a pass outside play does not keep the last answer.
    s.play.pass.actionMenuHad = false;
    if (s.frame.gameState != GameState::Playing)
        return;
    playStateSteps(s);
    // The action menu answers while the world input waits (a trip the host has
    // not answered yet, a story scene, a boss's entrance) as well.
    s.play.pass.actionMenuHad = actionMenuStep(s);
}

// A lone game stops when paused, dead or in a boss's entrance, while a networked one runs on
// through all three. A capture run without the live option stops even when networked.
bool simulationRuns(const SimulationGate& g)
{
    const bool state = g.state == GameState::Playing ||
                       ((g.state == GameState::Dead || g.state == GameState::Paused) && g.networked);
    if (!state)
        return false;
    if (g.capture && !g.liveCapture)
        return false;
    return !g.bossIntro || g.networked;
}

ArmourFactors armourFactors(ItemId legs, ItemId chest, float t, int32_t eyeLight, bool dawnCurse, bool duskCurse)
{
    ArmourFactors f;
    // Night wraps around the end of the day: 0.72 is already night and 0.23 is already day.
    const bool night = t < 0.23f || t >= 0.72f;
    if (legs == items::LeggingsOfTheMoonHeart && (night || eyeLight == 0))
        f.damage = 1.5f;
    // The curse multiplies what the leggings gave: 1.5 becomes 0.75, and without their bonus 1.0
    // becomes 0.5.
    if (dawnCurse)
        f.damage *= 0.5f;
    // The extra health holds day and night; only the day factor depends on the time.
    if (chest == items::ChestplateOfTheSunHeart) {
        f.bonusHealth = 10.0f;
        if (!night)
            f.day = 1.5f;
    }
    if (duskCurse)
        f.day *= 0.5f;
    return f;
}

float tripGroundHeight(const World& world, float playerY, float x, float z)
{
    const int xi = static_cast<int>(std::floor(x));
    const int zi = static_cast<int>(std::floor(z));
    const int feet = static_cast<int>(std::floor(playerY));
    // Searched downwards, so the highest floor in range wins. With feet at 64 it tries y = 77 down
    // to 38, and y is the free cell's own height, level with the top of the solid cell below.
    for (int y = feet + 13; y >= feet - 26; --y)
        if (world.isSolid(xi, y - 1, zi) && !world.isSolid(xi, y, zi))
            return static_cast<float>(y);
    return playerY;
}

bool pollutionWarns(const PlayPassState& last, int32_t phase, DimId dim, ChunkPos chunk, GameMode mode)
{
    const auto m = static_cast<int32_t>(mode);
    // The modes are matched by number: 0, 2 and 4 to 9 count as harmed, while 1, 3 and anything
    // above 9 do not, so a new mode has to be placed here by its value.
    const bool harmed = m == 0 || m == 2 || (m >= 4 && m <= 9);
    if (phase != 3 || !harmed)
        return false;
    // In one chunk a step from phase 2 to 3 warns and the next pass, 3 to 3, stays silent;
    // crossing into another phase 3 chunk warns again.
    return dim != last.pollutionDim || !(chunk == last.pollutionChunk) || last.pollutionPhase <= 2;
}

} // namespace tevak2
