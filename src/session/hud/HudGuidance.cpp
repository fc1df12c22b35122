// The guidance group of the HUD: tutorial, prompts for what the player looks
// at, the machine scan, the chamber route, the trail and locator cards and the
// asteroid warning, drawn in their fixed order after the other panels.

#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "server/DimensionTable.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "input/Input.h"
#include "server/ProgressionInPlay.h"
#include "player/Raycast.h"
#include "render/HudRenderer.h"
#include "ui/CompassBar.h"
#include "ui/HudFrames.h"
#include "ui/UiDraw.h"
#include "game/storms/AsteroidSystem.h"
#include "world/crucible/CrucibleChambers.h"
#include "dimension/Dimension.h"
#include "world/structures/Structures.h"
#include "world/machines/TechScan.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// Passed to the entity raycast as its reach. A villager further off than this gets no talk prompt,
// and the building prompt is tried instead.
constexpr float kTalkReach = 5.0f;
// The search radius handed to villageNear round the player's own column, not round the block aimed
// at.
constexpr int kVillageRadius = 72;

// A card centred under the cross-hair; lines shrink to fit the card.
void promptCard(HudRefs& s, int32_t panel, const std::vector<std::string>& lines)
{
    // On a HUD 1280 wide the card is min(1200, 560) = 560; below 640 it follows the screen with 40
    // left free on either side.
    HudRenderer& hud = s.hud;
    const float w = std::min(hud.width - 80, 560.0f), x = (hud.width - w) / 2;
    float y = hud.height / 2 + 34;
    for (const std::string& line : lines) {
        // A line that fits keeps scale 1. One measuring 1072 on a 560 card gets 536 / 1072 = 0.5.
        // The inner max keeps an empty line, whose width may be 0, from dividing by zero.
        const float scale = std::min(1.0f, (w - 24) / std::max(uidraw::textWidth(hud, line, 1.0f), 1.0f));
        const float tw = uidraw::textWidth(hud, line, scale);
        // Each line has a box of its own, 12 wider than the text on both sides, so a short line
        // under a long one does not get a wide empty bar.
        hud.roundedRect((hud.width - tw) / 2 - 12, y - 5, tw + 24, 12 * scale * hud.textScale + 10, 6,
                        {0.01f, 0.02f, 0.04f, 0.8f});
        hudSay(s, panel, (hud.width - tw) / 2, y, scale, {0.95f, 0.95f, 0.9f, 1}, line);
        // The step stays 26 even for a shrunken line, so the rows keep an even pitch.
        y += 26;
    }
    (void)x;
}

// Shared by tutorialPanel, which draws the card, and tutorialCardBottom, which reports where it
// ends. Both must start from the same top.
constexpr float kTutorialCardTop = 120.0f;

// The tutorial's stage card, or the finale lesson; none outside a tutorial
// world, for a spectator or while a mini-game runs.
std::vector<std::string> tutorialLines(HudRefs& s)
{
    std::vector<std::string> lines;
    if (!TutorialWorld::isSeed(s.world.seed) || s.world.player.mode == GameMode::Spectator ||
        miniGameRuns(s.play.screens))
        return lines;
    // The lesson area wins over the stage: inside it the stored stage is not looked at. Its card
    // has a title, four lesson lines and the altar line, six in all.
    if (TutorialWorld::inFinaleLessonArea(s.world.player.pos)) {
        lines.push_back("TUTORIAL  -  ZUVOVOZ SHARDS");
        for (int i = 0; i < 4; ++i)
            lines.push_back(TutorialWorld::finaleLessonLine(i));
        lines.push_back("RMB ALTAR: REPEAT IN CHAT");
    } else {
        const int stage = s.world.level.tutorialStage;
        lines.push_back(tutorialHeader(stage, TutorialWorld::stageTitle(stage)));
        lines.push_back(TutorialWorld::stageInstruction(stage));
        // Stage 4 alone has a third line, its block count, so the card grows from 60 to 82 high
        // while that stage lasts.
        if (stage == 4)
            lines.push_back(std::to_string(s.world.level.tutorialBridgeBlocks) + " / 4 BLOCKS");
    }
    return lines;
}

float tutorialCardHeight(size_t lineCount)
{
    // Eight above the first line, eight below the last and 22 a line: two lines give 16 + 44 = 60.
    // The 22 must stay equal to the step in tutorialPanel, or the text leaves its frame.
    return 16 + 22 * static_cast<float>(lineCount);
}

// Panel 28: the tutorial's stage card, or the finale lesson.
void tutorialPanel(HudRefs& s)
{
    const std::vector<std::string> lines = tutorialLines(s);
    if (lines.empty())
        return;
    HudRenderer& hud = s.hud;
    const float x = 20, y = kTutorialCardTop, w = 420;
    hudDigitalFrame(hud, x, y, w, tutorialCardHeight(lines.size()), {0.4f, 0.9f, 0.6f, 0.9f},
                    {0.01f, 0.04f, 0.03f, 0.82f});
    float ly = y + 8;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but still moves on by 22, because tutorialCardHeight has
        // counted it.
        if (!lines[i].empty())
            hudSay(s, kPanelTutorial, x + 14, ly, i == 0 ? 1.0f : 0.85f,
                   i == 0 ? glm::vec4(0.6f, 1, 0.7f, 1) : glm::vec4(0.9f, 0.95f, 0.92f, 1), lines[i]);
        ly += 22;
    }
}

// The villager under the cross-hair within reach, or null.
const Entity* villagerInView(HudRefs& s)
{
    // The list comes from the frame and may be null, which means nobody to talk to. The pointer
    // returned below points into this list, so use it at once and do not keep it past a change to
    // the list.
    const std::vector<Entity>* shown = entitiesShown(s.frame, currentDimension(s.world));
    if (shown == nullptr)
        return nullptr;
    const std::vector<Entity>& list = *shown;
    const int32_t i = raycastEntities(list, s.world.player.eyePos(), s.world.player.camera.front(), kTalkReach);
    // A negative index is a miss. A hit on something other than a villager also gives null, so
    // drawGuidancePanels falls through to the building prompt.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)].type != EntityType::Villager)
        return nullptr;
    return &list[static_cast<size_t>(i)];
}

// Panel 41: who the player looks at.
void villagerPanel(HudRefs& s, const Entity& e)
{
    // The family id picks the profile when there is one; 0 means none, and the entity's net id
    // stands in.
    const VillagerProfile p = VillagerLife::profile(e.familyId != 0 ? e.familyId : e.netId);
    promptCard(s, kPanelVillager, {villagerPrompt(p.name, VillagerLife::professionName(p.profession))});
}

// Panel 29: the village building the player looks at.
void villageBuildingPanel(HudRefs& s)
{
    if (s.world.activeDim != DimId::Overworld || !s.play.hit.hit)
        return;
    Dimension* d = currentDimension(s.world);
    if (!d)
        return;
    // floor, not a plain cast, so x = -0.5 lands in block -1 rather than 0. The height stays 0
    // because the village search takes only x and z.
    const glm::ivec3 b{static_cast<int>(std::floor(s.world.player.pos.x)), 0, static_cast<int>(std::floor(s.world.player.pos.z))};
    glm::ivec3 centre{0};
    if (!Structures::villageNear(d->generator(), b.x, b.z, kVillageRadius, centre))
        return;
    const glm::ivec3 cell = s.play.hit.cell;
    // Buildings are looked up by the aimed cell's offset from the village centre, height left out:
    // centre (100, 40) and cell (103, 38) ask for (3, -2).
    const VillageBuildingDef* def = VillageStructures::atOffset({cell.x - centre.x, cell.z - centre.z});
    if (!def)
        return;
    // A locked building keeps its use prompt and gains the project text; the level's village
    // prosperity decides which it is.
    const bool locked = !VillageStructures::unlocked(def->building, s.world.level.villageProsperity);
    promptCard(s, kPanelVillage, {buildingPrompt(def->name, locked, def->description)});
}

// Panel 33: the scanned machines' state words.
void techScanPanel(HudRefs& s)
{
    const TechScanState& scan = s.world.techScanner.scan;
    if (!scan.active)
        return;
    HudRenderer& hud = s.hud;
    const glm::mat4 view = s.world.player.camera.view();
    const glm::mat4 proj = s.world.player.camera.proj(hud.width / hud.height, 0.05f, 512.0f);
    const Dimension* d = currentDimension(s.world);
    for (const TechScanNode& n : scan.nodes) {
        // Machines show their state; a combustion chamber whether it burns.
        const bool machine = n.kind == static_cast<uint8_t>(TechScan::NodeKind::Machine);
        // The block is read from the world now, not from the scan, so a generator node gets a
        // label only while a combustion chamber stands there. Without a dimension no generator is
        // labelled.
        const bool combustion = n.kind == static_cast<uint8_t>(TechScan::NodeKind::Generator) && d &&
                                d->world.getBlock(n.pos.x, n.pos.y, n.pos.z) == BlockId::CombustionChamber;
        if (!machine && !combustion)
            continue;
        // The label hangs over the middle of the block, 0.2 above its top face.
        const glm::vec4 clip = proj * view * glm::vec4(glm::vec3(n.pos) + glm::vec3(0.5f, 1.2f, 0.5f), 1.0f);
        // Points behind the eye have a negative w, and dividing by it would mirror them onto the
        // screen; one near zero would blow up. Both are dropped before the division.
        if (clip.w <= 0.05f)
            continue;
        // Clip space runs from -1 to 1 and the HUD from 0 to its width: 0.5 on a 1280 screen gives
        // (0.25 + 0.5) * 1280 = 960. The vertical line subtracts instead, since HUD y grows
        // downwards.
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * hud.width;
        const float sy = (0.5f - clip.y / clip.w * 0.5f) * hud.height;
        // The margins let a label slide off the edge instead of vanishing when its centre reaches
        // it.
        if (sx < -40 || sx > hud.width + 40 || sy < -20 || sy > hud.height + 20)
            continue;
        const std::string word = machine ? TechScan::stateWord(static_cast<TechScan::MachineState>(n.state))
                                         : (n.progress > 0 ? "BURNING" : "NO FUEL");
        const glm::vec4 c = TechScan::nodeColor(n);
        const float w = uidraw::textWidth(hud, word, 0.7f) + 12;
        hud.rect(sx - w / 2, sy - 9, w, 18, {0.01f, 0.02f, 0.03f, 0.8f});
        hudSay(s, kPanelTechScan, sx - w / 2 + 6, sy - 5, 0.7f, c, word);
    }
}

// Panel 34: the compass bar with the home and last-death markers, while a compass is
// equipped or held, unless a trade or cat-creator screen is open or a mini-game runs.
void markersPanel(HudRefs& s)
{
    if (!compassBarShown(s.world.inventory, s.play.screens))
        return;
    std::vector<CompassMarker> markers = worldMarkers(s.world.level, static_cast<int32_t>(s.world.activeDim));
    if (s.world.level.journalEnabled) {
        const AdventureQuest quest = nextAdventureStep(s.world.worldState.journal, adventureContextOf(s.world));
        glm::vec2 at{0.0f};
        // The order matters: COUNT means there is no next step and must be ruled out before the
        // quest is looked up. The target search comes last, as it is what fills in the position.
        if (quest != AdventureQuest::COUNT && !adventureQuestComplete(s.world.worldState.journal, quest) &&
            questTargetXZ(s.world, quest, s.frame.hudPanels.visitedLair, at))
            markers.push_back({at,
                               journalMarkerName(adventureQuestDef(quest).title),
                               {0.98f, 0.78f, 0.36f},
                               3});
    }
    HudRenderer& hud = s.hud;
    // 46% of the screen until that passes 520, which happens at a width of about 1130.
    const float width = std::min(hud.width * 0.46f, 520.0f);
    const glm::vec3 front = s.world.player.camera.front();
    const glm::vec3 right = s.world.player.camera.right();
    drawCompassBar(hud, hud.width / 2, 14, width, front, right, {s.world.player.pos.x, s.world.player.pos.z}, markers, {}, false);
    hudMark(s, kPanelMarkers, hud.width / 2, 14, "compass " + std::to_string(markers.size()));
    // These records carry the marker's world x and z, not a place on the screen.
    for (const CompassMarker& m : markers)
        hudMark(s, kPanelMarkers, m.pos.x, m.pos.y, m.name);
}

// A result card centred in the upper screen: a title over one line.
void resultCard(HudRefs& s, int32_t panel, const std::string& title, const std::string& line)
{
    HudRenderer& hud = s.hud;
    // The wider of the two texts sets the card. The scales 1.8 and 0.95 are repeated where the
    // texts are centred and drawn, so change them together.
    const float w = std::max(uidraw::textWidth(hud, title, 1.8f), uidraw::textWidth(hud, line, 0.95f)) + 60;
    const float x = (hud.width - w) / 2, y = hud.height * 0.24f;
    hudDigitalFrame(hud, x, y, w, 76, {0.45f, 0.8f, 1, 0.95f}, {0.01f, 0.03f, 0.06f, 0.9f});
    hudSay(s, panel, x + (w - uidraw::textWidth(hud, title, 1.8f)) / 2, y + 12, 1.8f, {0.9f, 0.97f, 1, 1}, title);
    hudSay(s, panel, x + (w - uidraw::textWidth(hud, line, 0.95f)) / 2, y + 48, 0.95f, {0.75f, 0.85f, 0.92f, 1}, line);
}

// Panel 35: the test chambers' route card, hint and checkpoint card; the
// chamber's step lines, gate timer and goals follow in drawChamberLines.
void chambersPanel(HudRefs& s)
{
    if (s.world.activeDim != DimId::Crucible || s.world.player.mode == GameMode::Spectator)
        return;
    const int chamber = crucible::chamberAtX(s.world.player.pos.x);
    // A negative index means the player stands in no chamber. The checkpoint card below is tested
    // on its own, so it can show there as well.
    if (chamber >= 0) {
        HudRenderer& hud = s.hud;
        // The index counts from 0 and the header from 1, so index 0 reads "CHAMBER 01".
        const std::string header = chamberHeader(chamber + 1, s.world.level.crucibleChamberReached);
        const std::string hint = s.input.usingPad ? "Use Hold Alt in the Actions menu for a hint."
                                                  : std::string("Hold ") + altKeyLabel() + " for a hint.";
        const float w = std::max(uidraw::textWidth(hud, header, 1.0f), uidraw::textWidth(hud, hint, 0.8f)) + 28;
        hudDigitalFrame(hud, 20, 120, w, 52, {0.45f, 0.8f, 1, 0.9f}, {0.01f, 0.03f, 0.06f, 0.85f});
        hudSay(s, kPanelChambers, 34, 128, 1.0f, {0.85f, 0.95f, 1, 1}, header);
        hudSay(s, kPanelChambers, 34, 150, 0.8f, {0.7f, 0.8f, 0.9f, 1}, hint);
    }
    if (s.world.now < s.frame.checkpointCardUntil)
        resultCard(s, kPanelChambers, "BACK AT THE CHECKPOINT", "Your inventory is intact. Try the route again.");
}

// Panel 42: the incoming asteroid.
void asteroidPanel(HudRefs& s)
{
    Dimension* d = currentDimension(s.world);
    if (!d || !d->asteroids)
        return;
    const AsteroidSystem& a = *d->asteroids;
    const float left = a.warningSecondsLeft();
    // Without an impact under way, a negative time means no asteroid is announced. During the
    // impact the time is replaced by 0, which asteroidLine turns into its impact text.
    if (!a.impacting() && left < 0.0f)
        return;
    HudRenderer& hud = s.hud;
    const std::string text = asteroidLine(a.impacting() ? 0.0f : left);
    const float w = uidraw::textWidth(hud, text, 1.4f) + 40;
    const float x = (hud.width - w) / 2, y = 150;
    // The frame blinks twice a second: at 10.1 s the remainder is 0.1 and it is bright, at 10.3 s
    // it is 0.3 and it is dim.
    const bool lit = std::fmod(s.world.now, 0.5) < 0.25;
    hudDigitalFrame(hud, x, y, w, 40, lit ? glm::vec4(1, 0.3f, 0.1f, 1) : glm::vec4(0.5f, 0.1f, 0.05f, 0.9f),
                    {0.05f, 0.01f, 0.01f, 0.85f});
    hudSay(s, kPanelAsteroid, x + 20, y + 10, 1.4f, {1, 0.85f, 0.75f, 1}, text);
}

} // namespace

std::vector<CompassMarker> worldMarkers(const LevelData& level, int32_t dim)
{
    // Each marker needs its valid flag and a matching dimension, so the list may be empty. The
    // campfire is moved to the middle of its block, (10, -4) becoming (10.5, -3.5); the death
    // place is used as stored.
    std::vector<CompassMarker> markers;
    if (level.campfireSpawnValid && level.campfireSpawnDim == dim)
        markers.push_back({{static_cast<float>(level.campfireSpawnX) + 0.5f, static_cast<float>(level.campfireSpawnZ) + 0.5f},
                           "Home",
                           {0.35f, 0.85f, 0.45f},
                           0});
    if (level.lastDeathValid && level.lastDeathDim == dim)
        markers.push_back({{static_cast<float>(level.lastDeathX), static_cast<float>(level.lastDeathZ)},
                           "Last death",
                           {0.9f, 0.25f, 0.2f},
                           1});
    return markers;
}

bool compassBarShown(const Inventory& inv, const ScreenInputState& screens)
{
    if (screens.trade.isOpen() || screens.catCreator.isOpen() || miniGameRuns(screens))
        return false;
    const ItemStack& held = inv.slot(inv.selected);
    const ItemStack& off = inv.offhand();
    const ItemStack& equipped = inv.compass();
    // In either hand only the plain compass counts, while the compass slot takes whatever
    // isCompassItem accepts. A stack with a count of 0 does not count.
    return (held.id == items::Compass && held.count > 0) || (off.id == items::Compass && off.count > 0) ||
           (Inventory::isCompassItem(equipped.id) && equipped.count > 0);
}

std::string journalMarkerName(const std::string& title)
{
    return "Next: " + title;
}

std::string tutorialHeader(int stage, const std::string& title)
{
    return "TUTORIAL  " + std::to_string(stage) + " / 5  -  " + title;
}

std::string buildingPrompt(const std::string& name, bool locked, const std::string& project)
{
    std::string text = "RMB: USE " + name;
    if (locked)
        text += "  /  PROJECT " + project;
    return text;
}

std::string villagerPrompt(const std::string& name, const std::string& profession)
{
    return "RMB: TALK TO " + name + "  /  " + profession;
}

std::string chamberHeader(int chamber, int cleared)
{
    char line[96];
    std::snprintf(line, sizeof line, "CHAMBER %02d   /   %d OF %d CLEARED", chamber, cleared, 24);
    return line;
}

std::string chamberGateLine(float secondsLeft)
{
    // Written as a negated test so that NaN, like zero and negative times, reads as closed.
    if (!(secondsLeft > 0.0f))
        return "Gate closed. Step on the switch to try again.";
    char line[64];
    std::snprintf(line, sizeof line, "Gate closes in %.1f s", static_cast<double>(secondsLeft));
    return line;
}

std::string asteroidLine(float secondsLeft)
{
    if (!(secondsLeft > 0.0f))
        return "ASTEROID IMPACT";
    char line[64];
    std::snprintf(line, sizeof line, "ASTEROID IMPACT IN %.1f SECONDS", static_cast<double>(secondsLeft));
    return line;
}

float trailCardAlpha(float t)
{
    // Outside 0 to 9 s, or for NaN, the card is invisible.
    if (!(t >= 0.0f) || t > 9.0f)
        return 0.0f;
    // The nearer end of the 9 s sets the fade, at 1.5 a second: 0.5 s and 8.5 s both give 0.75,
    // and from two thirds of a second in to the same before the end it is fully shown.
    return std::clamp(std::min(t, 9.0f - t) * 1.5f, 0.0f, 1.0f);
}

bool trailCardDue(bool overworld, bool journal, bool tutorial, float playTime)
{
    return overworld && journal && !tutorial && playTime < 2.0f;
}

std::string journalTrailTitle(const std::string& quest, int shards)
{
    // The count is clamped, so 8 shards still read "6 OF 6".
    return "THE SIXFOLD TRAIL  /  " + quest + "  /  SHARDS " + std::to_string(std::clamp(shards, 0, 6)) + " OF 6";
}

void drawGuidancePanels(HudRefs& s)
{
    if (s.frame.gameState == GameState::Playing)
        tutorialPanel(s);
    // One or the other, since both prompts use the same place under the cross-hair. A villager in
    // reach hides the prompt of the building behind.
    if (const Entity* villager = villagerInView(s))
        villagerPanel(s, *villager);
    else
        villageBuildingPanel(s);
    drawArkGatePrompts(s);
    drawStoryOverlay(s);
    drawThreatGuide(s);
    techScanPanel(s);
    markersPanel(s);
    chambersPanel(s);
    drawChamberLines(s);
    drawQuestLocators(s);
    drawTrailAndWorldGuides(s);
    asteroidPanel(s);
}

float tutorialCardBottom(HudRefs& s)
{
    // The same state test as in drawGuidancePanels: without it a place would be reported for a
    // card that is not drawn. 0 means no card; a two-line stage ends at 120 + 60 = 180.
    if (s.frame.gameState != GameState::Playing)
        return 0.0f;
    const std::vector<std::string> lines = tutorialLines(s);
    return lines.empty() ? 0.0f : kTutorialCardTop + tutorialCardHeight(lines.size());
}

} // namespace tevak2
