// The story town and the fractal journey as the frame loop runs them
// each pass: the robbery and the return of the confiscated things, the camera
// scenes, the choices, the ruins of the endings, and the journey's notes, tones,
// exit and the shore's gift. The story and the journey themselves decide; this
// file carries out what they ask of the session.

#include "session/story/StoryStep.h"

#include "audio/AudioManager.h"
#include "block/ItemIds.h"
#include "game/progression/Achievements.h"
#include "world/gen/Dodivuv.h"
#include "game/sidemodes/DodivuvStory.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/DimensionTravel.h"
#include "server/WorldSession.h"
#include "session/world/Music.h"
#include "session/world/Streaming.h"
#include "session/state/KeyBindings.h"
#include "session/state/FrameState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/story/StoryRefs.h"
#include "settings/Settings.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "server/StoryWorld.h"
#include "server/WorldEdits.h"
#include "net/Client.h"
#include "net/SessionRecords.h"
#include "ui/AveldraScreen.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"
#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "entity/Player.h"
#include "player/PlayerController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kChoiceReach = 6.0f;

bool movementHeld(const StoryRefs& s)
{
    for (Bind b : {Bind::MoveForward, Bind::MoveBack, Bind::MoveLeft, Bind::MoveRight})
        if (bindDown(s.input, s.settings, b))
            return true;
    return false;
}

void startScene(StoryRefs& s)
{
    s.frame.storyScene.running = true;
    s.frame.storyScene.index = 0;
    s.frame.storyScene.clock = 0.0;
}

// A new revision of the story.
void storyChanged(StoryRefs& s, bool visible)
{
    DodivuvState& story = s.world.level.dodivuv;
    s.world.story.dodivuvRevisionSeen = story.revision;
    s.frame.storyScene = StoryScene{};
    if (visible)
        s.modeGuide.open = false;
    // What a guest carries and where it stands are its host's: its game never
    // empties its bag into its copy's store, moves it or hands the store back.
    const bool guest = s.frame.client != nullptr;
    if (!s.world.level.dodivuvConfiscated && Dodivuv::robbed(story.stage)) {
        s.world.level.dodivuvConfiscated = true;
        if (!guest && s.world.activeDim == DimId::Overworld && Dodivuv::shouldConfiscate(story, s.world.player.pos)) {
            Dodivuv::confiscate(s.world.inventory, s.world.level.dodivuvEscrow);
            Player& p = s.world.player;
            p.pos = Dodivuv::exile;
            p.vel = glm::vec3(0.0f);
            p.onGround = true;
            p.syncCamera();
            s.warmUpAt(p.pos); // the landing under the new place
            if (const Dimension* d = currentDimension(s.world))
                p.pos = safeLandingNear(d->world, p.pos);
            // A jump or fall the town cut short ends on the lamp road, in every moveset.
            p.fallStartY = p.pos.y;
            if (s.controller)
                s.controller->fallStartsHere();
            p.syncCamera();
            s.chat.addLine("[DODIVUV] Everything you carried was confiscated. Follow the lamps to Wick.");
        }
    }
    if (!guest && story.recovered && !s.world.level.dodivuvEscrow.empty()) {
        Dodivuv::restore(s.world.inventory, s.world.level.dodivuvEscrow);
        if (visible)
            s.chat.addLine("[DODIVUV] Your confiscated possessions have been returned.");
    }
    s.frame.storyScene.clock = 0.0;
    if (!s.frame.client)
        s.saveInteractiveWorld(false);
}

// A running scene holds the player and places the camera.
void runScene(StoryRefs& s)
{
    StoryScene& scene = s.frame.storyScene;
    if (storySceneCancelled(movementHeld(s), s.input.leftStick)) {
        scene = StoryScene{};
        s.input.consumeCurrentPresses();
        return;
    }
    s.world.player.vel = glm::vec3(0.0f);
    if (s.input.keyPressed(kKeyEnter) || s.input.keyPressed(kKeySpace)) {
        const DodivuvBeat& b = Dodivuv::beat(s.world.level.dodivuv.stage);
        const int speaker = b.lines[static_cast<size_t>(std::clamp(scene.index, 0, static_cast<int>(b.lines.size()) - 1))].speaker;
        s.audio.playTone(180.0f + 62.0f * static_cast<float>(speaker), 0.08f, 0.22f);
        s.input.consumeCurrentPresses();
        if (++scene.index >= static_cast<int32_t>(b.lines.size())) {
            scene = StoryScene{};
            return;
        }
    }
    // The scene's clock runs from its opening, also while the camera waits.
    scene.clock += s.world.stepLength;
    const glm::vec3 target = Dodivuv::cameraTarget(s.world.level.dodivuv, scene.index);
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    // The camera waits for the ground it looks at to be lit and drawn.
    const ChunkPos centre{static_cast<int32_t>(std::floor(target.x)) >> 4, static_cast<int32_t>(std::floor(target.z)) >> 4};
    const ChunkCoverage ground = chunkCoverage(*d, centre, 2);
    if (ground.lit - ground.holes < ground.total)
        return;
    WorldPassCameraState& cam = s.passCamera;
    cam.cutsceneEye = Dodivuv::cameraEye(s.world.level.dodivuv, scene.index, static_cast<float>(scene.clock));
    cam.cutsceneTarget = target;
    cam.cutsceneTimer = 1e-3 + s.world.stepLength;
    s.story.sceneCamera = true;
}

// The keys pick a choice near the beat.
void choices(StoryRefs& s)
{
    DodivuvState& story = s.world.level.dodivuv;
    const int offered = Dodivuv::choices(story.stage);
    int32_t pick = -1;
    if (offered >= 1) {
        for (int k = 0; k < 3; ++k)
            if (s.input.keyPressed(kKey1 + k))
                pick = k + 1;
    } else if (s.input.keyPressed(kKeyF)) {
        pick = 0;
    }
    if (pick < 0)
        return;
    if (glm::length(s.world.player.pos - Dodivuv::beat(story.stage).target) > kChoiceReach)
        return;
    if (Dodivuv::ending(story.stage)) {
        startScene(s);
    } else if (s.frame.client) {
        net::GameplayRequest r;
        r.kind = 13;
        r.entityType = static_cast<uint8_t>(pick); // the host reads the choice there
        r.entityNetId = story.revision;
        s.frame.client->requestGameplay(r);
    } else {
        Dodivuv::advance(story, story.revision, pick, s.world.player.pos);
    }
    s.input.consumeCurrentPresses();
}

} // namespace

bool storySceneCancelled(bool movementHeld, glm::vec2 leftStick)
{
    return movementHeld || glm::length(leftStick) > 0.2f;
}

void storyTownStep(StoryRefs& s)
{
    StoryState& st = s.story;
    DodivuvState& story = s.world.level.dodivuv;
    if (s.frame.client) {
        if (const DodivuvState* host = s.frame.client->hostStory()) {
            if (!s.world.story.hostStoryTaken) {
                s.world.story.hostStoryTaken = true;
                if (Dodivuv::robbed(host->stage))
                    s.world.level.dodivuvConfiscated = true;
            }
            story.stage = host->stage;
            story.ruins = host->ruins;
            story.recovered = host->recovered;
            story.enabled = host->enabled;
            story.revision = host->revision;
        }
    }
    const bool visible = s.world.activeDim == DimId::Overworld && Dodivuv::visible(story, s.world.player.pos);
    if (story.enabled && story.revision != s.world.story.dodivuvRevisionSeen)
        storyChanged(s, visible);
    const bool chat = s.chat.isOpen;
    const bool screen = s.inventoryScreen && s.inventoryScreen->isOpen();
    // The scene camera lets go once its scene has closed, whichever way.
    WorldPassCameraState& cam = s.passCamera;
    if (st.sceneCamera && !s.frame.storyScene.running) {
        st.sceneCamera = false;
        cam.cutsceneTimer = 0.0;
    }
    if (visible) {
        StoryScene& scene = s.frame.storyScene;
        if (!chat && !screen && !s.modeGuide.open && !s.play.screens.multiblockGuide && !scene.running &&
            Dodivuv::shouldStartScene(story, s.world.player.pos, st.lastSceneRevision)) {
            st.lastSceneRevision = story.revision;
            startScene(s);
        }
        if (scene.running)
            runScene(s);
        else if (!chat && !screen)
            choices(s);
    } else {
        // Leaving the story region, or the overworld, closes a scene.
        s.frame.storyScene = StoryScene{};
    }
    if (st.sceneCamera && !s.frame.storyScene.running) {
        st.sceneCamera = false;
        cam.cutsceneTimer = 0.0;
    }
    if (!s.frame.client)
        dodivuvRuins(
            s.world, [&s] { return getOrCreateDimension(s.world, DimId::Overworld, true); }, [&s] { s.saveInteractiveWorld(false); });
}

// The fractal journey

namespace {

FractalJourney::Input journeyInput(StoryRefs& s)
{
    const Input& in = s.input;
    FractalJourney::Input j;
    const glm::vec2 pointer = s.frame.pointer;
    const float w = s.hud.width > 0.0f ? s.hud.width : 1.0f;
    const float h = s.hud.height > 0.0f ? s.hud.height : 1.0f;
    j.mouseX = pointer.x / w;
    j.mouseY = pointer.y / h;
    j.aspect = w / h;
    j.mousePressed = in.mousePressed(0);
    j.mouseDown = in.mouseDown(0);
    j.mouseReleased = in.mouseReleased(0);
    j.push = in.keyPressed(kKeySpace) || in.padPressed(0);
    j.toggleInventory = bindPressed(in, s.settings, Bind::OpenInventory) || in.padPressed(2);
    j.leaveHeld = in.keyDown(88) || in.padDown(1);
    return j;
}

void chooseJourneyMusic(StoryRefs& s)
{
    MusicThemeState& m = s.frame.musicTheme;
    MusicChoice choice{s.world.args, s.audio, s.music, s.journey, m.fractalTrack, m.lastBiome};
    MusicPlace place{s.world.activeDim, currentDimension(s.world), s.world.player.pos, false, m.theme};
    chooseMusic(choice, place, false, false);
}

// The journey again from its contact, 68 s in, with the pointer free for the
// passages.
void restartAtContact(StoryRefs& s)
{
    s.journey = FractalJourney{};
    s.journey.update(FractalJourney::kContactSeconds, FractalJourney::Input{});
    capturePointer(s.window, s.input, false);
    s.input.consumeCurrentPresses();
}

void sayFarewell(StoryRefs& s, bool completed)
{
    s.resetTripState();
    s.story.shoreMark = false;
    s.world.story.aveldraGift = s.world.story.aveldraGift || completed;
    s.chat.addLine(completed ? "[aveldra] Take the love. The shore will remember."
                             : "[aveldra] You may return whenever you need to. Nothing has to be earned.");
    capturePointer(s.window, s.input, true);
    s.input.consumeCurrentPresses();
    chooseJourneyMusic(s);
}

// Back to where travel recorded the way in (the overworld's spawn when
// the journey began without one; travel turns the view back). When the way is
// shut the journey starts again at its contact.
void leaveJourney(StoryRefs& s, bool completed)
{
    const FractalReturn& back = s.world.travel.fractalReturn;
    const DimId dim = back.valid ? static_cast<DimId>(back.dim) : DimId::Overworld;
    const glm::vec3 pos = back.valid ? back.pos : glm::vec3(0.5f, 92.0f, 0.5f);
    if (!s.travelTo(dim, pos, false, 0, false)) {
        restartAtContact(s);
        return;
    }
    // Still here: a joined guest only asked; its host lands it, or not.
    if (s.world.activeDim == DimId::Fractal) {
        s.world.travel.status.journeyFarewell = completed ? 1 : 0;
        return;
    }
    sayFarewell(s, completed);
}

} // namespace

float journeyNoteHz(int32_t index)
{
    return 220.0f + 33.0f * static_cast<float>(index);
}

float journeyInstrumentHz(uint32_t counter)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(counter % 5) / 12.0f);
}

void fractalJourneyStep(StoryRefs& s)
{
    if (s.world.activeDim != DimId::Fractal) {
        if (s.world.travel.status.journeyFarewell >= 0) {
            sayFarewell(s, s.world.travel.status.journeyFarewell == 1);
            s.world.travel.status.journeyFarewell = -1;
        }
        // The shore's gift on the first pass back outside; a joined guest's is
        // the host's to hand, for the stay it saw, asked again while one is pending.
        if (!s.frame.client) {
            shoreGift(s.world.story, s.world.inventory);
        } else if (s.world.story.aveldraGift) {
            if (s.frame.client->requestGameplay(net::GameplayActionKind::ShoreGift, 0, 0, ItemStack(),
                                                s.world.player.pos, glm::vec3(0.0f), 0.0f))
                s.world.story.aveldraGift = false;
        }
        return;
    }
    FractalJourney& j = s.journey;
    // The host kept the guest here (refused, or never answered): the way
    // back is asked again from the contact on.
    if (s.world.travel.status.journeyFarewell >= 0 && !s.world.travel.status.requested) {
        s.world.travel.status.journeyFarewell = -1;
        restartAtContact(s);
    }
    if (s.chat.isOpen)
        s.chat.close();
    if (s.inventoryScreen && s.inventoryScreen->isOpen())
        s.inventoryScreen->close();
    s.play.screens.catCreator.close();
    s.modeGuide.open = false;
    s.play.screens.multiblockGuide = false;
    s.input.consumeText();
    s.input.consumeKeyEdits();
    if (!j.contact())
        capturePointer(s.window, s.input, true);
    FractalJourney::Input in = journeyInput(s);
    if (j.choosing()) {
        // Keys 1-3 or pad buttons 2, 3, 5; a click picks the reply box under the pointer.
        static constexpr int kAnswerPads[3] = {2, 3, 5};
        for (int k = 0; k < 3; ++k)
            if (s.input.keyPressed(kKey1 + k) || s.input.padPressed(kAnswerPads[k]))
                in.choice = k;
        if (in.mousePressed && aveldraAnswerAt(in.mouseX, in.mouseY) >= 0)
            in.choice = aveldraAnswerAt(in.mouseX, in.mouseY);
    }
    // The impossible hotbar's slot and its note.
    for (int k = 0; k < FractalJourney::kSlots && !j.choosing(); ++k)
        if (s.input.keyPressed(kKey1 + k))
            j.selectedSlot = k;
    const int steps = s.input.scrollSteps();
    if (steps != 0)
        j.selectedSlot = ((j.selectedSlot + steps) % FractalJourney::kSlots + FractalJourney::kSlots) %
                         FractalJourney::kSlots;
    if (in.mousePressed && !j.contact()) {
        j.selectedSlot = (j.selectedSlot + 1) % FractalJourney::kSlots;
        s.audio.playTone(journeyNoteHz(j.selectedSlot), 0.32f, 0.12f);
    }
    // The journey's own step.
    const FractalJourney::Result result = j.update(s.world.stepLength, in);
    if (result.contact) {
        capturePointer(s.window, s.input, false);
        s.input.consumeCurrentPresses();
        chooseJourneyMusic(s);
    }
    if (result.impact)
        s.audio.playInstrumentTone(journeyInstrumentHz(static_cast<uint32_t>(j.passage())), 0.8f, 0.12f);
    if (result.escaped) {
        leaveJourney(s, result.completed);
        return;
    }
    // The pad's Start pauses.
    if (s.input.padPressed(7)) {
        s.frame.gameState = GameState::Paused;
        capturePointer(s.window, s.input, false);
        s.input.consumeCurrentPresses();
    }
}

} // namespace tevak2
