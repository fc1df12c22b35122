/*
 * Runs the story once per frame: the gate, the Ark boss fight with its intro, banners, shake and
 * music, the defeat countdown that brings the player home, progression checks, and the developer
 * keys. The fight's rules work on StoryState alone in arkFightStep, which returns what changed;
 * arkFight finds the boss, feeds it in and passes the outcome to the camera and music. storyStep
 * fixes the order, and later steps depend on it: the defeat waits until the fight is marked as
 * over, and the homecoming compares the countdown before and after the timers move.
 */
#include "session/story/StoryStep.h"

#include "audio/AudioManager.h"
#include "world/SoundId.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/DimensionTravel.h"
#include "server/WorldFiles.h"
#include "server/WorldSession.h"
#include "session/world/Music.h"
#include "game/progression/Achievements.h"
#include "game/progression/ArkProgression.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "session/state/FrameState.h"
#include "session/state/KeyBindings.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/TextureLoading.h"
#include "render/rhi/Rhi.h"
#include "server/ProgressionInPlay.h"
#include "server/StoryWorld.h"
#include "session/story/SixfoldGate.h"
#include "session/story/StoryRefs.h"
#include "settings/Settings.h"
#include "player/Raycast.h"
#include "render/AtlasBuilder.h"
#include "ui/Chat.h"
#include "ui/DebugSuite.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"
#include "util/Paths.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kKeyF1 = 290;
constexpr int kKeyF4 = 293;
constexpr int kKeyF8 = 297;
constexpr int kKeyF11 = 300;
constexpr int kKeyF12 = 301;
constexpr float kInspectReach = 64.0f;
constexpr double kDefeatSeconds = 5.0;

// A floor and not a sum: a weak request cannot lower a stronger one made in the same step, and
// repeated requests do not add up.
void raiseShake(StoryState& st, float floor)
{
    st.shake = std::max(st.shake, floor);
}

} // namespace

// The bounds belong to the lower share of health: 0.70 gives phase 1, exactly 0.66 gives 2, and
// exactly 0.33 gives 3.
int32_t bossPhase(float f)
{
    if (f > 0.66f)
        return 1;
    return f > 0.33f ? 2 : 3;
}

const char* phaseBanner(EntityType boss, int32_t phase)
{
    const bool zuvovoz = boss == EntityType::Zuvovoz;
    if (phase == 2)
        return zuvovoz ? "ZUVOVOZ SHUFFLES THE DECK" : "ZORVEK CALLS THE DEEP";
    if (phase == 3)
        return zuvovoz ? "ZUVOVOZ PLAYS THE LAST HAND" : "ZORVEK IS ENRAGED";
    return "";
}

// The eye circles the boss at 0.3 radians a second while p runs from 0 to 1, which widens the
// radius from 10 to 27 and lifts the eye from 1.5 below boss.y to 8.5 above it. The height is
// capped at 64.5: with boss.y at 60 it starts at 58.5 and would end at 68.5, but stops at the cap.
// The view aims a little above the middle of the boss.
void introCamera(const glm::vec3& boss, float height, double timer, glm::vec3& eye, glm::vec3& target)
{
    const double elapsed = kBossIntroSeconds - timer;
    const float p = static_cast<float>(std::min(elapsed / kBossIntroSeconds, 1.0));
    const float angle = static_cast<float>(elapsed * 0.3 + 1.35);
    const float radius = 10.0f + 17.0f * p;
    eye = glm::vec3(boss.x + std::cos(angle) * radius, std::min(boss.y + 10.0f * p - 1.5f, 64.5f),
                    boss.z + std::sin(angle) * radius);
    target = glm::vec3(boss.x, boss.y + 0.55f * height, boss.z);
}

// A null boss means that no fight is on and resets the record, so the next sighting starts from
// phase 1 with a new intro. A capture run starts no intro, shake or banner and does not advance an
// intro timer, so its picture does not depend on them.
FightOutcome arkFightStep(StoryState& st, const BossSighting* boss, bool capture, double dt, bool skipIntro)
{
    FightOutcome out;
    const bool fight = boss != nullptr;
    out.fightChanged = fight != st.fight;
    st.fight = fight;
    if (!fight) {
        st.bossSeen = false;
        st.introTimer = 0.0;
        st.bossHealth = -1.0f;
        st.lastPhase = 1;
        return out;
    }
    st.bossType = boss->type;
    st.bossPos = boss->pos;
    if (!st.bossSeen) {
        st.bossSeen = true;
        if (!capture) {
            st.introTimer = kBossIntroSeconds;
            raiseShake(st, 1.0f);
        }
    }
    // The camera is placed from the timer before dt is taken off, so the first intro frame shows
    // the starting position. A skip sets the timer to zero but still returns this frame's camera;
    // the cutscene ends at the next step.
    if (st.introTimer > 0.0) {
        out.introCamera = true;
        introCamera(boss->pos, boss->height, st.introTimer, out.eye, out.target);
        if (!capture) {
            st.introTimer = std::max(st.introTimer - dt, 0.0);
            if (skipIntro) {
                st.introTimer = 0.0;
                raiseShake(st, 0.8f);
            }
        }
    }
    // The divisor is at least 1, so a boss type with no maximum health does not divide by zero.
    // With 50 of 300 left the share is about 0.17, which is phase 3.
    const float maxHealth = std::max(boss->maxHealth, 1.0f);
    // Below a third of its health the boss keeps a light shake going, asked for again at each
    // step.
    if (!capture && boss->health < boss->maxHealth / 3.0f)
        raiseShake(st, 0.12f);
    st.bossHealth = boss->health / maxHealth;
    st.enraged = boss->enraged;
    const int32_t phase = bossPhase(st.bossHealth);
    // Only a rise in phase is announced, and a drop from 0.7 to 0.3 in one step shows the phase 3
    // banner alone. The phase is stored even when the intro or a capture holds the banner back, so
    // it is not announced late.
    if (phase > st.lastPhase && st.introTimer <= 0.0 && !capture) {
        st.banner = phaseBanner(boss->type, phase);
        st.bannerTimer = kBannerSeconds;
        raiseShake(st, 0.9f);
    }
    st.lastPhase = phase; // it may fall again when the boss heals
    return out;
}

// The return value tells whether a fight was running, so callers change the music once on leaving
// and not at every step outside the Ark. Banner and defeat timers are left to run out by
// themselves.
bool leaveArkFight(StoryState& st)
{
    const bool was = st.fight;
    st.fight = false;
    st.bossSeen = false;
    st.introTimer = 0.0;
    st.bossHealth = -1.0f;
    st.lastPhase = 1;
    return was;
}

void storyTimers(StoryState& st, double dt)
{
    // Clamping at zero gives the end of a countdown an exact value: with 0.01 left and a step of
    // 0.016 the timer becomes 0 and not -0.006.
    st.bannerTimer = std::max(st.bannerTimer - dt, 0.0);
    st.defeatTimer = std::max(st.defeatTimer - dt, 0.0);
}

namespace {

bool inWorldState(const StoryRefs& s)
{
    // The death screen counts only while a world is loaded, as there is otherwise nothing for the
    // world steps to work on.
    const int32_t state = s.frame.gameState;
    return state == GameState::Playing || state == GameState::Paused ||
           (state == GameState::Dead && s.world.worldLoaded);
}

void chooseFightMusic(StoryRefs& s, bool fight)
{
    MusicThemeState& m = s.frame.musicTheme;
    MusicChoice choice{s.world.args, s.audio, s.music, s.journey, m.fractalTrack, m.lastBiome};
    MusicPlace place{s.world.activeDim, currentDimension(s.world), s.world.player.pos, s.frame.speedrunStart >= 0.0, m.theme};
    chooseMusic(choice, place, fight, m.blankRoom);
}

// The Ark boss fight, in the Ark only.
void arkFight(StoryRefs& s)
{
    StoryState& st = s.story;
    const bool capture = s.world.args.captureRun();
    // A joined game's boss is the host's, as it is shown here.
    const std::vector<Entity>* shown = entitiesShown(s.frame, currentDimension(s.world));
    // Leaving the Ark and having no entity list to show are handled alike: the fight record is
    // reset, and the music is chosen again only if a fight was running.
    if (s.world.activeDim != DimId::NoahsArk || shown == nullptr) {
        if (leaveArkFight(st))
            chooseFightMusic(s, false);
        return;
    }
    const std::vector<Entity>& entities = *shown;
    const int32_t index = findArkBoss(entities);
    BossSighting sighting;
    if (index >= 0) {
        const Entity& e = entities[static_cast<size_t>(index)];
        sighting.type = e.type;
        sighting.pos = e.pos;
        sighting.height = e.size.y;
        sighting.health = e.health;
        sighting.maxHealth = mobDef(e.type).maxHealth;
        // Neither Ark boss keeps an enraged state: the Zorvek's and the Zuvovoz's
        // records carry no such byte, so the enraged sky never shows.
        sighting.enraged = false;
    }
    const bool skip = s.input.mousePressed(0) || s.input.keyPressed(kKeySpace);
    const FightOutcome out =
        arkFightStep(st, index >= 0 ? &sighting : nullptr, capture, s.world.stepLength, skip);
    if (out.fightChanged && !capture)
        chooseFightMusic(s, st.fight);
    WorldPassCameraState& cam = s.passCamera;
    if (out.introCamera) {
        // On the last intro frame introTimer is already 0; the small minimum keeps the cutscene on
        // for that frame, since its eye and target were just set.
        cam.cutsceneTimer = std::max(st.introTimer, 1e-3);
        cam.cutsceneEye = out.eye;
        cam.cutsceneTarget = out.target;
        // Speed from before the intro is removed at each step, so the player does not drift while
        // the camera is elsewhere.
        s.world.player.vel = glm::vec3(0.0f);
    } else if (cam.cutsceneTimer > 0.0 && index < 0) {
        cam.cutsceneTimer = 0.0;
    } else if (out.fightChanged || st.introTimer <= 0.0) {
        cam.cutsceneTimer = 0.0;
    }
    // The shake is handed over once and then cleared. Taking the larger value keeps a stronger
    // impulse the camera already has.
    if (st.shake > 0.0f) {
        cam.shakeImpulse = std::max(cam.shakeImpulse, st.shake);
        st.shake = 0.0f;
    }
}

// The defeat countdown's sparks around the boss's last place.
void defeatSparks(StoryRefs& s)
{
    StoryState& st = s.story;
    if (st.defeatTimer <= 0.0)
        return;
    const float t = static_cast<float>(s.world.now);
    // The two axes swing at different rates, so the bursts wander around the boss's last place and
    // do not trace a fixed circle.
    const glm::vec3 at = st.bossPos + glm::vec3(3.0f * std::sin(2.3f * t), 0.0f, 3.0f * std::cos(1.7f * t));
    s.particles.spawnBurst(at, glm::vec3(1.0f, 0.82f, 0.35f), 2, 1.2f);
}

// Outside a fight in the Ark, the boss-defeated event starts the countdown.
void arkDefeat(StoryRefs& s)
{
    StoryState& st = s.story;
    if (s.world.activeDim != DimId::NoahsArk || st.fight || !s.world.story.bossDefeatEvent)
        return;
    // A capture run leaves the event set and starts no countdown, so neither sparks nor homecoming
    // follow from it.
    if (s.world.args.captureRun()) {
        st.enraged = false;
        return;
    }
    // The event is cleared as it is taken, so one defeat starts one countdown. arkFight has
    // already run in this step, so the shake below reaches the camera at its next run in the Ark.
    s.world.story.bossDefeatEvent = false;
    st.bossPos = s.world.story.bossDefeatPos;
    raiseShake(st, 1.0f);
    s.audio.play(SoundId::Explode, 0.9f);
    st.defeatTimer = kDefeatSeconds;
}

// The encounter's reward, once, with the bus beside the gate.
void arkRewardStep(StoryRefs& s)
{
    WorldRefs w = s.worldRefs();
    // The Overworld is passed as a callback, so it is fetched or created only if arkReward calls
    // for it.
    arkReward(
        w, s.frame.client != nullptr, [&s] { return getOrCreateDimension(s.world, DimId::Overworld, true); },
        [&s] { s.saveInteractiveWorld(false); });
}

// When the countdown runs out in the Ark, the gate brings the player home.
void arkCountdownEnd(StoryRefs& s, double before)
{
    const StoryState& st = s.story;
    // Only the step that crosses zero passes: before must be positive and the timer now spent. A
    // countdown that ends outside the Ark moves nobody.
    if (!(before > 0.0 && st.defeatTimer <= 0.0) || s.world.activeDim != DimId::NoahsArk)
        return;
    arkHomecoming(s.world, [&s](DimId dim, const glm::vec3& pos) {
        return s.travelTo(dim, pos, false, 0, false);
    });
}

// Developer and utility keys

bool valid(const Texture& t)
{
    return t.handle.id != 0;
}

void textureStyleCheck(StoryRefs& s)
{
    StoryState& st = s.story;
    const int32_t style = s.settings.textureMode;
    // The first pass takes the atlas start-up built (a capture may have forced
    // its style); only a later change of the setting rebuilds it.
    if (st.appliedTextureStyle < 0)
        st.appliedTextureStyle = style;
    if (style == st.appliedTextureStyle)
        return;
    Texture atlas = buildBlockAtlas(*s.device, style);
    if (valid(atlas))
        s.blockAtlas = std::move(atlas);
    // The style is marked as applied even when the build failed, so the old atlas stays and the
    // build is not tried again at every frame.
    st.appliedTextureStyle = style;
}

// Both atlases are built before either is replaced, so a failure of one leaves the pair in use as
// it was. The mob renderer is then given the item atlas, its pixels and its tile size again, as
// all three may have changed.
void reloadTextures(StoryRefs& s)
{
    Texture blocks = buildBlockAtlas(*s.device, s.settings.textureMode);
    std::vector<uint8_t> itemPixels;
    int itemTileSize = 16;
    Texture items = AtlasBuilder::buildItems(*s.device, &itemPixels, &itemTileSize);
    if (!valid(blocks) || !valid(items)) {
        s.chat.addLine("[TEXTURES] Reload failed; keeping the current textures");
        return;
    }
    s.blockAtlas = std::move(blocks);
    s.itemAtlas = std::move(items);
    s.itemAtlasPixels = std::move(itemPixels);
    s.itemTileSize = itemTileSize;
    s.mobs.setItemAtlas(&s.itemAtlas, &s.itemAtlasPixels, s.itemTileSize);
    rhi::Device& d = *s.device;
    if (!s.frame.titlePicturesReleased) { // low-memory mode keeps them released
        reloadTexture(d, s.titleBackground, paths::assetPath("img/TEVAK-2-TITLE-BG.png"), false);
        reloadTexture(d, s.lightbulbs, paths::assetPath("img/pictures/lightbulbs.png"), false);
    }
    reloadTexture(d, s.antiPiracy, paths::assetPath("img/system/anti_piracy.png"), false);
    reloadTexture(d, s.splash1, paths::assetPath("img/system/splash-1.png"), false);
    reloadTexture(d, s.splash2, paths::assetPath("img/system/splash-2.png"), false);
    reloadTexture(d, s.dreamscape, paths::assetPath("img/system/dreamscape-opening.png"), false);
    s.mobs.reloadTextures();
    s.chat.addLine("[TEXTURES] Reloaded block, item, UI, and mob textures");
    s.audio.play(static_cast<SoundId>(16), 0.32f);
}

// F8: the mob under the crosshair, with no block in between.
void inspectMob(StoryRefs& s)
{
    Dimension* d = currentDimension(s.world);
    const std::vector<Entity>* shown = d ? entitiesShown(s.frame, d) : nullptr;
    if (shown == nullptr)
        return;
    const glm::vec3 eye = s.world.player.eyePos();
    const glm::vec3 dir = s.world.player.camera.front();
    const std::vector<Entity>& entities = *shown;
    const int32_t hit = raycastEntitiesUnobstructed(d->world, entities, eye, dir, kInspectReach);
    // The ray can also stop at an entity that is not a mob, which gets the same message as hitting
    // nothing.
    if (hit < 0 || !isMobType(entities[static_cast<size_t>(hit)].type)) {
        s.chat.addLine("[DEBUG] F8: no mob under the crosshair.");
        return;
    }
    const Entity& e = entities[static_cast<size_t>(hit)];
    DebugSuite& debug = s.debugSuite;
    // The entity is remembered by netId, because the index is good only for the list at hand.
    debug.inspectedEntity = e.netId;
    debug.overlayVisible = true;
    debug.follow = true;
    s.chat.addLine("[DEBUG] F8 inspecting " + std::string(entityDebugName(e.type)) + " #" +
                   std::to_string(e.netId) + ".");
}

void developerKeys(StoryRefs& s)
{
    StoryState& st = s.story;
    const Input& in = s.input;
    const bool capture = s.world.args.captureRun();
    const bool playing = s.frame.gameState == GameState::Playing;
    const bool chat = s.chat.isOpen;
    // This comes before the early return, so a changed texture setting takes effect even while a
    // text field has the keyboard.
    textureStyleCheck(s);
    // Holding Tab gives the keys to the inventory's search as a focused field does.
    const bool keyboardTaken = s.inventoryScreen && s.inventoryScreen->capturesKeyboard(in);
    // The debug suite is updated at each step and told by the flag whether it may take keys; the
    // keys below are skipped altogether when the inventory has the keyboard.
    s.debugSuite.update(s.input, s.world.now, playing && !chat && !keyboardTaken);
    if (keyboardTaken)
        return;
    // The setting flips even when there is no window to switch, and it is saved only in an
    // interactive run.
    if (!capture && in.keyPressed(kKeyF11)) {
        s.settings.fullscreen = !s.settings.fullscreen;
        if (s.window)
            s.window->setFullscreen(s.settings.fullscreen);
        if (s.world.interactiveRun)
            s.saveSettingsShown();
    }
    if (!capture && in.keyPressed(kKeyF12))
        reloadTextures(s);
    if (playing && !chat && in.keyPressed(kKeyF8))
        inspectMob(s);
    const int32_t mode = static_cast<int32_t>(s.world.player.mode);
    if (playing && !chat && mode != 6 && mode != 7 && bindPressed(in, s.settings, Bind::Perspective)) {
        WorldPassCameraState& cam = s.passCamera;
        cam.thirdPerson = !cam.thirdPerson;
        cam.orbitInitialised = false; // the blend starts again from the eye
    }
    if (!capture && !chat && in.keyPressed(kKeyF1))
        st.debugMode = nextDebugMode(st.debugMode);
    if (playing && !chat && in.keyPressed(kKeyF4)) {
        st.chunkBoundaries = !st.chunkBoundaries;
        s.chunkBorders = st.chunkBoundaries;
        s.chat.addLine(st.chunkBoundaries ? "[DEBUG] Chunk boundaries visible (F4)."
                                          : "[DEBUG] Chunk boundaries hidden (F4).");
    }
}

} // namespace

bool bossIntroRunning(const StoryState& story)
{
    return story.fight && story.introTimer > 0.0;
}

// The gate goes first because it may clear bossSeen, which lets arkFight start the intro in the
// same step. arkDefeat follows arkFight, since it needs to know that the fight is over.
void storyStep(StoryRefs& s)
{
    const bool inWorld = inWorldState(s);
    if (inWorld)
        gateUpdate(s, s.world.now, s.frame.gameState != GameState::Dead);
    if (inWorld)
        arkFight(s);
    else if (leaveArkFight(s.story))
        chooseFightMusic(s, false);
    if (inWorld)
        arkDefeat(s);
    if (inWorld)
        arkRewardStep(s);
    // Read after arkDefeat, which may just have started the countdown, and before storyTimers
    // shortens it; arkCountdownEnd needs both values to see the crossing.
    const double defeatBefore = s.story.defeatTimer;
    storyTimers(s.story, s.world.stepLength);
    defeatSparks(s);
    arkCountdownEnd(s, defeatBefore);
    if (inWorld) {
        Dimension* d = currentDimension(s.world);
        progressionAchievementChecks(s.world, d, standsInBlankRoom(d, s.world.player.pos), s.frame.client != nullptr);
        ensureKillHandler(s.world);
        grantChapterRewards(s.world, false, s.frame.gameState == GameState::Playing, s.frame.client != nullptr);
        tutorialCampusCompletion(s.world, s.frame.client != nullptr);
    }
    // At the main menu the scene and the town are forgotten at each step, so nothing of them
    // carries over into the next world.
    if (s.frame.gameState == GameState::MainMenu) {
        s.frame.storyScene = StoryScene{};
        forgetStoryTown(s.world.story);
        s.story.lastSceneRevision = 0xFFFFFFFFu;
    }
    if (s.frame.gameState == GameState::Playing)
        storyTownStep(s);
    // These two run in any game state, the menus included, and check for themselves what applies;
    // the texture setting is one thing that must work outside a world.
    fractalJourneyStep(s);
    developerKeys(s);
}

} // namespace tevak2
