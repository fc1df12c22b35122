#include "session/story/TutorialStart.h"

#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/story/StoryRefs.h"
#include "server/Superflat.h"
#include "server/TutorialOpening.h"
#include "server/WorldFiles.h"
#include "dimension/Dimension.h"
#include "world/themed/TutorialWorld.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace tevak2 {

namespace {

constexpr const char* kTutorialLayers = "bedrock:1,dirt:3,grass:1";
constexpr int kTutorialLayerBiome = 2;

// Always under /tmp: a TMPDIR naming a missing folder must not stop the menu.
std::string tutorialWorldFolder(int64_t ticks)
{
    return "/tmp/tevak2-tutorial-" + std::to_string(ticks);
}

} // namespace

void startTutorialWorld(StoryRefs& s, double now)
{
    FrameState& f = s.frame;
    f.noticeFlag = false;
    f.firstRun = false;
    f.tutorialPending = false;
    f.speedrunPending = false;
    f.speedrunStart = -1.0;
    Player& p = s.world.player;
    p.mode = GameMode::Survival;
    p.refreshBodyShape();
    p.eyeHeight = p.modeEyeHeight(false);
    p.difficulty = Difficulty::Peaceful;

    // The campus is stamped by the overworld generator, whatever world came before.
    s.world.genMode = GenMode::Overworld;
    s.world.superflat = parseSuperflatConfig(kTutorialLayers, kTutorialLayerBiome);

    // A new folder each start, so two tutorials in one run never share one.
    const std::string folder =
        tutorialWorldFolder(static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    s.world.worldState.savingEnabled = true;
    WorldRefs refs = s.worldRefs();
    resetGameSession(refs, TutorialWorld::kSeed, folder);
    createNewWorld(refs, TutorialWorld::spawnPosition(), false);

    LevelData& l = s.world.level;
    l.worldName = "Tutorial World";
    l.difficulty = 0;
    l.timeOfDay = 0.5f;
    applyTutorialRules(refs);
    s.world.weather.timeOfDay = 0.5f;
    clearPerWorldRecords(l);
    placeInTutorial(s.world, currentDimension(s.world));

    s.world.activeWorld.lastSafeSpot = p.pos;
    s.world.worldLoaded = true;
    f.menuEntryTime = now;
    f.loadingAnchor = p.pos;
    f.lastJingleStep = -1;
    f.gameState = GameState::Loading;
}

} // namespace tevak2
