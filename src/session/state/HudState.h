#pragma once

// What the HUD panels keep between frames, and the ids their drawn lines are
// recorded under. Main thread only.

#include "game/progression/DimensionGuides.h"
#include "ui/CompassBar.h"
#include "ui/ControllerUi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

class WorldGen;

// The HUD's panels and the screens over the world by their place in the
// drawing order: the ids a drawn line is recorded under.
enum HudPanelId : int32_t {
    kPanelPortalPeek = 2,
    kPanelSwordCharge = 4,
    kPanelTimeBadge = 5,
    kPanelWeaponCrosshair = 6,
    kPanelModeGuide = 7,
    kPanelOreGadget = 8,
    kPanelCarrying = 9,
    kPanelSpeedBanner = 10,
    kPanelFishing = 11,
    kPanelCompass = 12,
    kPanelBus = 13,
    kPanelCar = 14,
    kPanelShotgun = 15,
    kPanelHeist = 16,
    kPanelNoFun = 17,
    kPanelAirArmour = 19,
    kPanelHeldName = 20,
    kPanelGameMode = 21,
    kPanelLiquidGun = 22,
    kPanelPocketGun = 23,
    kPanelDungeonTools = 24,
    kPanelPortalPlacement = 25,
    kPanelCurrent = 26,
    kPanelRagdoll = 27,
    kPanelTutorial = 28,
    kPanelVillage = 29,
    kPanelArkGate = 30,
    kPanelStory = 31,
    kPanelThreatGuide = 32,
    kPanelTechScan = 33,
    kPanelMarkers = 34,
    kPanelChambers = 35,
    kPanelTrailCard = 36,
    kPanelScatling = 37,
    kPanelGuides = 38,
    kPanelJournalTrail = 39,
    kPanelWinter = 40,
    kPanelVillager = 41,
    kPanelAsteroid = 42,
    kPanelSaveProblem = 43,
    kPanelHitMarker = 44,
    // The screens over the world, 100 + their step.
    kScreenMinimap = 105,
    kScreenModeWheel = 108,
    kScreenPrompts = 112,
    kScreenChat = 113,
    kScreenCredits = 114,
    kScreenInstrument = 115,
    kScreenStorm = 116,
    kScreenToast = 117,
    kScreenBoss = 118,
    kScreenEffects = 120,
};

// One text a panel or screen drew, in HUD units; kept only while a list is set.
struct HudLine {
    int32_t panel = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
};

struct HudPanelState {
    int lastSlot = -1;
    // The held item's name shows until then: 2 s after a slot change, or as long
    // as the quick hotbar search's banner after a commit.
    double heldNameUntil = 0.0;
    std::string speedBanner;     // the Sol speed banner, set by the speed-banner hook
    double speedBannerUntil = 0.0;
    double noFunFlashUntil = 0.0; // the "NO FUN ALLOWED" flash and text, set by the mode that trips it
    double noFunTextUntil = 0.0;
    float ragdollHold = 0.0f; // seconds the get-up key has been held
    bool trailCardShown = false; // the trail's opening card shows once per world
    double trailCardStart = -1.0;
    LocatorFold winterFold, journalFold, scatlingFold, guideFold, jadeTechFold;
    int8_t scatlingStarted = -1; // the sewer campaign's start as last seen; -1 not yet seen
    double scatlingCardUntil = 0.0;
    // The sewer campaign's marker: the stage it was found for (-1 hidden), the
    // point and when it is looked up again.
    int32_t campaignStage = -1;
    bool campaignValid = false;
    glm::vec3 campaignTarget{0.0f};
    double campaignRefresh = 0.0;
    // The themed worlds' guide: the objective shown, the dimension it was made
    // for (255 none), when it is made again, the title banner's end and the
    // centre of the last Sleepy Star lair stood in.
    GuideObjective guide;
    uint8_t guideDim = 255;
    double guideRefresh = 0.0;
    double guideBannerUntil = 0.0;
    glm::ivec2 visitedLair{0};
    // The Scatling world's strongholds for the eye of the Second, built for a seed.
    std::shared_ptr<WorldGen> strongholdGen;
    uint32_t strongholdSeed = 0;
    // Tests read what was drawn here; null in play.
    std::vector<HudLine>* record = nullptr;
};

} // namespace tevak2
