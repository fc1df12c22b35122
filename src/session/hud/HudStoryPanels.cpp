// The guidance panels that follow the player's story: the gate's prompts, the
// story town's overlay, the field notes on creatures, the chamber route's
// lines and cards, the trail card and the locators of the journal, the sewer
// campaign, the themed worlds and the winter quest.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/DimensionGuides.h"
#include "game/progression/JadeTutorial.h"
#include "world/gen/Dodivuv.h"
#include "render/DodivuvPanel.h"
#include "game/progression/ThreatGuide.h"
#include "game/progression/WinterQuest.h"
#include "server/DimensionTable.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "input/Input.h"
#include "net/Client.h"
#include "render/Texture.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "server/ProgressionInPlay.h"
#include "server/TechScanner.h"
#include "player/Raycast.h"
#include "render/HudRenderer.h"
#include "ui/CompassBar.h"
#include "ui/DebugSuite.h"
#include "ui/HudFrames.h"
#include "ui/TextFit.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"
#include "world/crucible/CrucibleChambers.h"
#include "dimension/Dimension.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/TutorialWorld.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// Draws the guidance panels from the current world and quest state, and keeps their timers, folds
// and cached targets in the frame's hudPanels between calls. The draw functions at the end are the
// entry points; they call the panel helpers above, which return early when dimension, stage or an
// open screen rules them out. The cards at the right edge go through locator, which works out
// bearing and distance and advances the card's fold. Wording and edge detection sit in small
// functions that take plain values.
constexpr float kThreatReach = 32.0f;
// Chambers count from 0, so this is the last of 24.
constexpr int kLastChamber = 23;
constexpr float kWinterRadius = 96.0f;

// Chat counts as a screen here. The inventory pointer can be empty and is tested first.
bool screenOpen(const HudRefs& s)
{
    return (s.inventoryScreen && s.inventoryScreen->isOpen()) || s.chat.isOpen;
}

bool altHeld(const HudRefs& s)
{
    return s.input.altHeld();
}

// Lines shrunk to fit and centred below the cross-hair.
void centredLines(HudRefs& s, int32_t panel, const std::vector<std::string>& lines)
{
    HudRenderer& hud = s.hud;
    float y = hud.height / 2 + 34;
    for (const std::string& line : lines) {
        const float scale = invFitScale(hud, line, hud.width - 80, 1.0f);
        const float w = uidraw::textWidth(hud, line, scale);
        hud.roundedRect((hud.width - w) / 2 - 12, y - 5, w + 24, 12 * scale * hud.textScale + 10, 6,
                        {0.01f, 0.02f, 0.04f, 0.8f});
        hudSay(s, panel, (hud.width - w) / 2, y, scale, {0.95f, 0.93f, 0.82f, 1}, line);
        // The step is fixed at 26 whatever the line's scale, so shrunk lines keep the same
        // spacing.
        y += 26;
    }
}

// A locator card at the right edge, its top at top, recorded by its title; how
// far it is open.
float locator(HudRefs& s, int32_t panel, LocatorPanel card, LocatorFold& fold, const glm::vec3* target,
              float top = 170)
{
    HudRenderer& hud = s.hud;
    if (target) {
        const glm::vec3 off = *target - s.world.player.pos;
        card.hasTarget = true;
        card.bearing = locatorBearing(s.world.player.camera.front(), s.world.player.camera.right(), {off.x, off.z});
        // Only x and z count, here and in the bearing, so height differences do not show: a target
        // 30 east, 40 south and 20 down reads 50 away.
        card.distance = std::hypot(off.x, off.z);
    }
    // The fold is given title and body joined as one key, together with the step length and the
    // Alt state, so a change of either text reaches it.
    const float t = fold.update(card.title + "|" + card.body, s.world.stepLength, altHeld(s));
    drawLocatorPanel(hud, card, hud.width - 16, top, t, true);
    hudMark(s, panel, hud.width - 16, top, card.title);
    if (!card.body.empty())
        hudMark(s, panel, hud.width - 16, top, card.body);
    if (card.hasTarget)
        hudMark(s, panel, hud.width - 16, top, "bearing " + guideDistance(card.distance));
    return t;
}

// Panel 30: the gate's sockets, frame and forge notes under the aim.
void arkGatePanel(HudRefs& s)
{
    // The aimed cell is only used once the ray is known to have hit something.
    if (!s.play.hit.hit)
        return;
    Dimension* d = currentDimension(s.world);
    if (!d)
        return;
    const glm::ivec3 c = s.play.hit.cell;
    const BlockId block = d->world.getBlock(c.x, c.y, c.z);
    // The Ark's altar, reached through the open gate.
    if (s.world.activeDim == DimId::NoahsArk && block == BlockId::SleepyStarAltar) {
        centredLines(s, kPanelArkGate, arkAltarPrompt(s.world.level.progression.encounter));
        return;
    }
    const std::vector<std::string> lines =
        arkGatePrompt(block, ArkProgression::unlocked(s.world.level.progression), s.world.activeDim == DimId::Overworld,
                      ArkProgression::targetName(s.world.level.guidance.target));
    if (!lines.empty())
        centredLines(s, kPanelArkGate, lines);
}

// Panel 32: the field notes on the creature under the cross-hair.
void threatGuidePanel(HudRefs& s)
{
    Dimension* d = currentDimension(s.world);
    // Creatures come either from the joined game's client or from the dimension's own manager. One
    // of them has to exist before the list is picked below.
    if (!d || (!d->entities && !s.frame.client))
        return;
    // A joined game's creatures are the host's, as it draws them.
    const std::vector<Entity>& list = s.frame.client ? s.frame.client->entities : d->entities->entities();
    const int32_t i = raycastEntitiesUnobstructed(d->world, list, s.world.player.eyePos(), s.world.player.camera.front(),
                                                  kThreatReach);
    // A negative index means nothing was hit within reach.
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        return;
    const Entity& e = list[static_cast<size_t>(i)];
    if (!threatGuideAvailable(e.type, s.world.activeDim))
        return;
    const ThreatGuideEntry entry = threatGuideEntry(e.type);
    const bool night = s.world.weather.isNight();
    // Slot 36 is the helmet slot. The helmet is passed on because the disposition takes it into
    // account.
    const ItemStack& helmet = s.world.inventory.slot(36);
    const bool spaceHelmet = helmet.id == items::SpaceHelmet && helmet.count > 0;
    const ThreatDisposition disposition = threatDisposition(e, s.world.activeDim, night, spaceHelmet);
    // The details also open without Alt when the run's vmPose argument asks for them.
    const bool detailed = altHeld(s) || s.world.args.vmPose == "details";
    std::vector<std::string> lines{threatCardName(static_cast<int>(e.type)),
                                   threatDispositionLabel(disposition)};
    if (detailed) {
        lines.push_back(std::string("BEHAVIOR  ") + entry.behavior);
        lines.push_back(std::string("RESPONSE  ") + entry.response);
        lines.push_back(threatValueLine(e.type, entry));
    } else {
        lines.push_back(std::string("HOLD ") + altKeyLabel() + " FOR FIELD NOTES");
    }
    HudRenderer& hud = s.hud;
    const float w = detailed ? 420.0f : 300.0f;
    // The height follows the line count and leaves room for the health bar at the foot: 2 lines
    // give 78, 5 lines give 144.
    const float h = 34 + 22.0f * static_cast<float>(lines.size());
    const float x = hud.width / 2 + 40, y = hud.height / 2 - h / 2;
    hudDigitalFrame(hud, x, y, w, h, {1, 0.8f, 0.4f, 0.9f}, {0.03f, 0.02f, 0.01f, 0.86f});
    float ly = y + 10;
    for (size_t k = 0; k < lines.size(); ++k) {
        const float scale = invFitScale(hud, lines[k], w - 28, k == 0 ? 1.1f : 0.8f);
        hudSay(s, kPanelThreatGuide, x + 14, ly, scale, k == 0 ? glm::vec4(1, 0.9f, 0.7f, 1) : glm::vec4(0.9f, 0.88f, 0.84f, 1),
               lines[k]);
        ly += 22;
    }
    // The divisor is at least 1, so a creature defined without health cannot divide by zero.
    // Health 15 of 20 gives 0.75, recorded as "health 75".
    const float share = std::clamp(e.health / std::max(mobDef(e.type).maxHealth, 1.0f), 0.0f, 1.0f);
    hud.rect(x + 14, y + h - 14, w - 28, 5, {0.1f, 0.05f, 0.04f, 0.9f});
    hud.rect(x + 14, y + h - 14, (w - 28) * share, 5, {0.9f, 0.3f, 0.25f, 1});
    hudMark(s, kPanelThreatGuide, x + 14, y + h - 14, "health " + std::to_string(std::lround(share * 100)));
}

// A result card centred in the upper screen: a title over one line.
void resultCard(HudRefs& s, const std::string& title, const std::string& line)
{
    HudRenderer& hud = s.hud;
    // Title and line are measured at the scales they are drawn with, and the wider one sets the
    // frame.
    const float w = std::max(uidraw::textWidth(hud, title, 1.8f), uidraw::textWidth(hud, line, 0.95f)) + 60;
    const float x = (hud.width - w) / 2, y = hud.height * 0.24f;
    hudDigitalFrame(hud, x, y, w, 76, {0.45f, 0.8f, 1, 0.95f}, {0.01f, 0.03f, 0.06f, 0.9f});
    hudSay(s, kPanelChambers, x + (w - uidraw::textWidth(hud, title, 1.8f)) / 2, y + 12, 1.8f, {0.9f, 0.97f, 1, 1},
           title);
    hudSay(s, kPanelChambers, x + (w - uidraw::textWidth(hud, line, 0.95f)) / 2, y + 48, 0.95f,
           {0.75f, 0.85f, 0.92f, 1}, line);
}

// Panel 40: the winter quest's step card near the underwater village.
bool winterLocator(HudRefs& s)
{
    if (s.world.activeDim != DimId::Overworld || screenOpen(s))
        return false;
    const WinterQuest::State& quest = s.world.level.winterQuest;
    // The range test relies on the stages being declared in order, from Missing to GoingHome.
    if (quest.stage < WinterQuest::Stage::Missing || quest.stage > WinterQuest::Stage::GoingHome)
        return false;
    const glm::vec3 village(static_cast<float>(quest.village[0]), static_cast<float>(quest.village[1]),
                            static_cast<float>(quest.village[2]));
    // The distance is horizontal, so diving deep under the village does not hide the card.
    if (std::hypot(village.x - s.world.player.pos.x, village.z - s.world.player.pos.z) > kWinterRadius)
        return false;
    const WinterStep step = winterQuestStep(quest.stage);
    LocatorPanel card;
    card.kicker = "UNDERWATER VILLAGE";
    card.title = "A Ribbon in the Deep";
    card.body = std::string(step.title) + "\n" + step.text;
    card.accent = {0.4f, 0.8f, 1, 1};
    const glm::vec3 target =
        WinterQuest::stepTarget(quest.stage, glm::ivec3(quest.village[0], quest.village[1], quest.village[2]));
    locator(s, kPanelWinter, card, s.frame.hudPanels.winterFold, &target);
    return true;
}

// Panel 39: the journal's tracked quest as a locator card.
void journalTrailLocator(HudRefs& s)
{
    if (screenOpen(s) || !s.world.level.journalEnabled)
        return;
    const AdventureContext context = adventureContextOf(s.world);
    const AdventureQuest quest = nextAdventureStep(s.world.worldState.journal, context);
    // COUNT stands for no further step, and must not reach the definition lookup below.
    if (quest == AdventureQuest::COUNT)
        return;
    const AdventureQuestDef& def = adventureQuestDef(quest);
    LocatorPanel card;
    card.kicker = "JOURNAL";
    card.title = journalTrailTitle(def.title, adventureShardsSecured(context));
    std::string objective;
    // Finds the first objective not yet done and stops there, so the card names one at a time,
    // with its count where it has one.
    for (int i = 0; i < def.objectiveCount; ++i)
        if (!adventureObjectiveDone(s.world.worldState.journal, context, quest, i)) {
            objective = def.objectiveText[static_cast<size_t>(i)];
            const std::string count = adventureObjectiveCount(context, quest, i);
            if (!count.empty())
                objective += ":  " + count;
            break;
        }
    // No objective left open means they are all done and the quest waits to be claimed.
    card.body = objective.empty() ? "Open the journal (L) to claim it" : objective;
    const std::string how = adventureHowLine(quest, static_cast<int32_t>(s.world.activeDim));
    if (!how.empty())
        card.body += "\n" + how;
    card.accent = {0.98f, 0.78f, 0.36f, 1};
    glm::vec2 at{0.0f};
    // Returns whether the quest has a place to point to in this world, and writes its x and z into
    // at.
    const bool here = questTargetXZ(s.world, quest, s.frame.hudPanels.visitedLair, at);
    const bool compass = s.world.inventory.count(items::Compass) > 0;
    if (here && !compass)
        card.body += " Carry a compass to point the way.";
    // The target has no height of its own. The player's is used, and locator ignores it anyway.
    const glm::vec3 target(at.x, s.world.player.pos.y, at.y);
    // Without a compass the card is still drawn but gets no target, so it shows no bearing or
    // distance.
    locator(s, kPanelJournalTrail, card, s.frame.hudPanels.journalFold, here && compass ? &target : nullptr);
}

// Panel 36: the trail's opening card, the first time a world runs in its overworld. Under
// the mode guide, a screen or the pause menu it waits, its clock held, so it
// never shows through them and is still seen whole afterwards.
void trailCard(HudRefs& s)
{
    HudPanelState& st = s.frame.hudPanels;
    if (s.modeGuide.open || screenOpen(s) || s.frame.gameState != GameState::Playing) {
        // Moving the start on by the frame's time holds the card's age still. Started at 10 and
        // now at 13 it is 3 seconds old; after one more second of waiting the start is 11, the
        // time 14 and the age still 3. A negative start means no card is running, and must not be
        // moved.
        if (st.trailCardStart >= 0.0)
            st.trailCardStart += s.world.frameDelta;
        return;
    }
    if (st.trailCardStart < 0.0) {
        // A loaded world the player has been in before has met it; in this run too once it showed.
        if (st.trailCardShown || !trailCardDue(s.world.activeDim == DimId::Overworld, s.world.level.journalEnabled,
                                                 TutorialWorld::isSeed(s.world.seed), s.world.level.playTime))
            return;
        // The flag is set as the card starts. Once the card ends the start goes back to -1, and
        // without the flag the card could begin again in the same run.
        st.trailCardShown = true;
        st.trailCardStart = s.world.now;
    }
    const float t = static_cast<float>(s.world.now - st.trailCardStart);
    // Written as a negated comparison, so an age that is not a number ends the card too.
    if (!(t <= 9.0f)) {
        st.trailCardStart = -1.0;
        return;
    }
    const float a = trailCardAlpha(t);
    HudRenderer& hud = s.hud;
    const char* const lines[4] = {"THE SIXFOLD TRAIL", "Six Zuvovoz shards wait across six dimensions.",
                                  "Offer them at the Sixfold Gate. Face Zuvovoz on Noah's Ark.",
                                  "The panel on the right always shows your next step.  L opens the journal."};
    const float scales[4] = {2.6f, 1.2f, 1.2f, 0.95f};
    float y = hud.height * 0.36f;
    // The box is sized from the third line, measured at the scale it is drawn with.
    const float w = uidraw::textWidth(hud, lines[2], 1.2f) + 60;
    hud.roundedRect((hud.width - w) / 2, y - 18, w, 150, 10, {0.01f, 0.02f, 0.04f, 0.82f * a});
    for (int i = 0; i < 4; ++i) {
        const float lw = uidraw::textWidth(hud, lines[i], scales[i]);
        hudSay(s, kPanelTrailCard, (hud.width - lw) / 2, y, scales[i],
               i == 0 ? glm::vec4(0.98f, 0.78f, 0.36f, a) : glm::vec4(0.9f, 0.92f, 0.95f, a), lines[i]);
        y += i == 0 ? 44 : 28;
    }
}

// Panel 37: the sewer campaign's locator in the Poop dimension, and its card
// right after the campaign starts.
void scatlingPanel(HudRefs& s)
{
    const ScatlingCampaignState& campaign = s.world.level.scatlingCampaign;
    HudPanelState& st = s.frame.hudPanels;
    // The target is refreshed before the early return, but not while a screen covers the panel.
    if (!screenOpen(s))
        scatlingCampaignStep(s, s.world.now);
    const bool started = ScatlingCampaign::started(campaign);
    // This has to run on every call, ahead of the dimension and screen tests. It compares with the
    // last call, so skipping it would let a start go by unseen until later.
    if (campaignJustStarted(st.scatlingStarted, started))
        st.scatlingCardUntil = s.world.now + 5.0;
    if (s.world.activeDim != DimId::Poop || !started || screenOpen(s))
        return;
    // Unlike the trail card's clock, this one is not held: the five seconds run on while a screen
    // is open.
    if (s.world.now < st.scatlingCardUntil) {
        HudRenderer& hud = s.hud;
        const char* const title = "THE SCATLING SEA";
        const char* const line = "Repair a pump.   Win the World Cup.   Start the Purifier.";
        const float w = uidraw::textWidth(hud, line, 1.1f) + 60, y = hud.height * 0.3f;
        hud.roundedRect((hud.width - w) / 2, y - 16, w, 86, 10, {0.02f, 0.04f, 0.02f, 0.84f});
        hudSay(s, kPanelScatling, (hud.width - uidraw::textWidth(hud, title, 2.2f)) / 2, y, 2.2f,
               {0.6f, 0.85f, 0.3f, 1}, title);
        hudSay(s, kPanelScatling, (hud.width - uidraw::textWidth(hud, line, 1.1f)) / 2, y + 40, 1.1f,
               {0.9f, 0.94f, 0.86f, 1}, line);
    }
    LocatorPanel card;
    card.kicker = "THE SCATLING SEA";
    card.title = ScatlingCampaign::stageTitle(campaign);
    card.body = std::string(ScatlingCampaign::objective(campaign)) + "\n" + ScatlingCampaign::hint(campaign);
    card.accent = {0.6f, 0.85f, 0.3f, 1};
    // Until a target has been found the card shows its text without a bearing.
    locator(s, kPanelScatling, card, st.scatlingFold, st.campaignValid ? &st.campaignTarget : nullptr);
}

// Panel 38 in Jade: the factory tutorial's stage, with the oil field marked
// while the player still looks for it.
void jadeTechGuide(HudRefs& s)
{
    const uint8_t stage = s.world.level.jadeTechStage;
    // Stage kNotStarted means there is no tutorial to show yet.
    if (s.world.activeDim != DimId::Jade || stage == JadeTutorial::kNotStarted || screenOpen(s))
        return;
    const TechScannerState& tech = s.world.techScanner;
    LocatorPanel card;
    card.kicker = "JADE TECH";
    card.title = JadeTutorial::stageTitle(stage);
    card.body = JadeTutorial::stageGoal(stage);
    card.accent = {0.45f, 0.92f, 0.62f, 1};
    // Half a block on x and z points at the middle of the column.
    const glm::vec3 field = glm::vec3(tech.oilField) + glm::vec3(0.5f, 0.0f, 0.5f);
    const bool marked = stage == JadeTutorial::Survey && tech.oilFieldValid;
    // Below the journal's card, which stays at the top in every world.
    constexpr float kJadeTechTop = 290.0f;
    const float t =
        locator(s, kPanelGuides, card, s.frame.hudPanels.jadeTechFold, marked ? &field : nullptr, kJadeTechTop);
    // The icon sits outside the card, so it is drawn separately and only while the fold is at
    // least slightly open.
    if (t > 0.01f) {
        HudRenderer& hud = s.hud;
        hud.itemIcon(hud.width - 16 - 360 - 30, kJadeTechTop + 8, 24, 24, JadeTutorial::stageIcon(stage),
                     s.blockAtlas);
    }
}

// Panel 38: the themed worlds' guide objectives.
void dimensionGuides(HudRefs& s)
{
    Dimension* d = currentDimension(s.world);
    const DimId here = s.world.activeDim;
    // This panel covers two dimensions, Latte and RevavAri, and follows the journal setting.
    if (!d || screenOpen(s) || !s.world.level.journalEnabled || (here != DimId::Latte && here != DimId::RevavAri))
        return;
    HudPanelState& st = s.frame.hudPanels;
    const double now = s.world.now;
    // On arrival in another guided dimension the refresh time is cleared, so the guide is rebuilt
    // in this same call and never shows the previous world's text. The banner's 7 seconds start
    // here as well. Leaving for an unguided dimension does not reset guideDim, so coming straight
    // back does not repeat the banner.
    if (st.guideDim != static_cast<uint8_t>(here)) {
        st.guideDim = static_cast<uint8_t>(here);
        st.guideRefresh = 0.0;
        st.guideBannerUntil = now + 7.0;
    }
    // Floor is needed for negative positions: -0.5 belongs to block -1, while a plain cast would
    // give 0.
    const int fx = static_cast<int>(std::floor(s.world.player.pos.x));
    const int fz = static_cast<int>(std::floor(s.world.player.pos.z));
    int lx = 0, lz = 0;
    // The lair is remembered after the player walks away from it. Both the guide below and the
    // journal's locator read it.
    if (here == DimId::RevavAri && d->generator().revavAriLairCenterNear(fx, fz, 10, lx, lz))
        st.visitedLair = {lx, lz};
    // The guide is rebuilt once a second and the cached one drawn in between. Distances further
    // down are still measured afresh on each call.
    if (st.guideRefresh <= now) {
        st.guideRefresh = now + 1.0;
        // Signals are kept in two places, and one set in either counts.
        const uint32_t signals = s.world.worldState.journal.signals | s.world.level.journalSignals;
        st.guide = here == DimId::Latte ? latteGuide(d->seed, signals)
                                        : revavAriGuide(d->generator(), signals, s.world.player.pos,
                                                        s.world.inventory.count(items::BobFragment), st.visitedLair);
    }
    const GuideObjective& guide = st.guide;
    if (!guide.active)
        return;
    HudRenderer& hud = s.hud;
    const double left = st.guideBannerUntil - now;
    if (left > 0.0) {
        // The banner fades at both ends: with 6.8 seconds left the smaller side is 0.2 and the
        // alpha 0.3. It is full once two thirds of a second have passed, and drops again over the
        // last two thirds.
        const float alpha = std::clamp(static_cast<float>(std::min(left, 7.0 - left) * 1.5), 0.0f, 1.0f);
        const float w = uidraw::textWidth(hud, guide.title, 2.4f);
        hudSay(s, kPanelGuides, (hud.width - w) / 2, hud.height * 0.22f, 2.4f,
               {guide.accent.r, guide.accent.g, guide.accent.b, alpha}, guide.title);
    }
    LocatorPanel card;
    card.kicker = guide.title;
    card.title = guide.step;
    card.body = guide.detail + "\n" + guide.tip;
    // Both valid markers get a distance line in the body, but only the primary one is handed to
    // locator for the bearing.
    for (const GuideMarker* m : {&guide.primary, &guide.secondary})
        if (m->valid)
            card.body += std::string("\n") + m->label + "  " + guideDistance(glm::distance(s.world.player.pos, m->pos));
    card.accent = guide.accent;
    locator(s, kPanelGuides, card, st.guideFold, guide.primary.valid ? &guide.primary.pos : nullptr);
}

} // namespace

std::vector<std::string> arkGatePrompt(BlockId block, bool unlocked, bool overworld, const std::string& target)
{
    // Blocks without a prompt give an empty list, and the caller then draws nothing.
    if (!isArkGateBlock(block) && block != BlockId::ForgeInscription)
        return {};
    if (block == BlockId::ForgeInscription)
        return {"RIGHT-CLICK", "READ FORGE NOTES"};
    const int id = static_cast<int>(block);
    const int empty = static_cast<int>(BlockId::ArkSocketOverworld);
    const int filled = static_cast<int>(BlockId::ArkSocketOverworldFilled);
    // Relies on the socket ids being consecutive, six empty ones with the six filled ones after
    // them. If empty were 100 and filled 106, id 108 would be socket 2 and already offered, and id
    // 102 the same socket still waiting.
    if (id >= empty && id < filled + 6) {
        const int socket = (id - empty) % 6;
        return {std::string(ArkProgression::shardName(socket)) + " SHARD",
                id >= filled ? "OFFERED" : "HOLD SHARD + RIGHT-CLICK TO OFFER"};
    }
    // Reached for the gate's other blocks. The lock is tested first, so a closed gate never offers
    // the passage.
    if (!unlocked)
        return {"SIX OFFERINGS OPEN THE PASSAGE", "RIGHT-CLICK TO READ"};
    if (overworld)
        return {"STEP THROUGH", target};
    return {"RETURN TO THE SIXFOLD GATE"};
}

std::vector<std::string> arkAltarPrompt(uint8_t encounter)
{
    using Encounter = ArkProgression::Encounter;
    // The value is compared as a number, so anything from Complete upwards reads as finished.
    // Values other than Active below it fall through to the opening prompt.
    if (encounter >= static_cast<uint8_t>(Encounter::Complete))
        return {"ZUVOVOZ DEFEATED", "THE GATE REMAINS OPEN"};
    if (encounter == static_cast<uint8_t>(Encounter::Active))
        return {"CONFRONT ZUVOVOZ"};
    return {"RIGHT-CLICK", "CONFRONT ZUVOVOZ", "OFFERING ALREADY PAID"};
}

// Reports the change from not started to started once. With seen at 0, a started campaign returns
// true and sets seen to 1, so the next call returns false. Any other earlier value, such as -1 for
// not looked at yet, never reports a start, so a campaign already running when first seen shows no
// card.
bool campaignJustStarted(int8_t& seen, bool started)
{
    const bool fresh = seen == 0 && started;
    seen = started ? 1 : 0;
    return fresh;
}

std::string threatCardName(int type)
{
    const std::string name = entityDebugName(static_cast<EntityType>(type));
    // ENTITY is treated as the name of a type without one of its own, so the number is shown
    // instead: type 57 reads "CREATURE 57".
    return name == "ENTITY" ? "CREATURE " + std::to_string(type) : name;
}

WinterStep winterQuestStep(WinterQuest::Stage stage)
{
    static const WinterStep kSteps[4] = {
        {"Find Ribbon's trail", "Dive down the lit shaft south of the plaza. Use the purple ice."},
        {"Read the coral marker", "Follow the tunnel west, then north. Lumenite vents refill your air."},
        {"Find Ribbon in the hidden shrine", "Dive at the coral, turn east, then north. Use Ribbon to send her home."},
        {"Return to Winter", "Follow the lights back to the plaza and speak to Winter."},
    };
    // Stages 1 to 4 map to entries 0 to 3. The clamp keeps any other value inside the table, so
    // stage 0 gives the first step.
    return kSteps[std::clamp(static_cast<int>(stage), 1, 4) - 1];
}

std::string chamberClearedTitle(int chamber)
{
    char line[48];
    // The number is padded to two digits, so 7 reads "CHAMBER 07 CLEARED". The caller passes it
    // counted from 1.
    std::snprintf(line, sizeof line, "CHAMBER %02d CLEARED", chamber);
    return line;
}

std::string chamberStepLine(size_t droppers, uint32_t pressedButtons, bool carrying)
{
    // The lines speak of a second cube, so a chamber with fewer than two droppers gets none.
    if (droppers < 2)
        return {};
    // Each set bit is one pressed button, so mask 5 counts as 2. With none pressed the result is
    // empty and drawChamberLines may add its own cube hint.
    const int pressed = std::popcount(pressedButtons);
    if (pressed >= 2)
        return "Both switches powered. Board the lift.";
    if (pressed == 1)
        return carrying ? "Seat the second cube on the blue-marked switch." : "Get the second cube from the side bay.";
    return {};
}

std::string chamberClearedLine(const char* nextTitle)
{
    // The null test comes first, since the second test reads the title's first character.
    if (nextTitle == nullptr || *nextTitle == '\0')
        return "Preparing your return lift.";
    return std::string("Next: ") + nextTitle;
}

void drawStoryOverlay(HudRefs& s)
{
    if (s.world.activeDim != DimId::Overworld)
        return;
    Dodivuv::draw(s.hud, s.portraits, s.world.level.dodivuv, s.world.player.pos, s.frame.storyScene.index,
                  s.frame.storyScene.running);
}

void drawArkGatePrompts(HudRefs& s)
{
    arkGatePanel(s);
}

void drawThreatGuide(HudRefs& s)
{
    threatGuidePanel(s);
}

// Panel 35's lines after the route card: the gate timer, the first goals, the
// departure bar and the result cards.
void drawChamberLines(HudRefs& s)
{
    if (s.world.activeDim != DimId::Crucible || s.world.player.mode == GameMode::Spectator)
        return;
    HudRenderer& hud = s.hud;
    const ChamberRunState& run = s.world.activeWorld.run;
    // The chamber run keeps its times on the window clock.
    const double clock = s.world.clock ? s.world.clock() : s.world.now;
    const int chamber = crucible::chamberAt(s.world.player.pos);
    std::vector<std::string> lines;
    // A negative chamber means the player is in none, and no goal lines are gathered. The lift bar
    // and result card below do not depend on it.
    if (chamber >= 0) {
        double gate = -1.0;
        bool gateRan = false;
        for (double until : run.doorOpenUntil) {
            // Keeps the longest time left over all doors. With the clock at 50 and times of 0 and
            // 53 the gate has 3 seconds left; at 60 the result is -7, but gateRan is set, so the
            // line is still drawn with 0.
            gate = std::max(gate, until - clock);
            gateRan = gateRan || until > 0.0;
        }
        // A timed gate that ran out since the chamber began reads closed.
        if (gate > 0.0 || gateRan)
            lines.push_back(chamberGateLine(static_cast<float>(std::max(gate, 0.0))));
        const crucible::Chamber& c = crucible::chamber(chamber);
        const std::string step = chamberStepLine(c.droppers.size(), run.pressedButtons,
                                                 s.world.activeWorld.carriedPropId != 0);
        if (!step.empty())
            lines.push_back(step);
        const bool holdsDevice = s.world.inventory.count(items::PortalGun) > 0;
        // The device comes before the cube hint, so a chamber that has both asks for one thing at
        // a time. The cube hint needs a carried prop and no button pressed yet.
        if (c.hasPedestal && !holdsDevice && c.deviceAvailable)
            lines.insert(lines.end(), {"TAKE THE PORTAL DEVICE", "RIGHT-CLICK"});
        else if (!c.droppers.empty() && run.pressedButtons == 0 && s.world.activeWorld.carriedPropId != 0)
            lines.insert(lines.end(), {"SEAT THE CUBE", "RIGHT-CLICK"});
    }
    if (!lines.empty())
        centredLines(s, kPanelChambers, lines);
    // A negative lift chamber means no lift is under way. The bar goes away once the lift is
    // ready.
    if (run.lift.chamber >= 0 && !run.lift.ready()) {
        const float w = 240, x = (hud.width - w) / 2, y = hud.height - 200;
        hud.rect(x, y, w, 6, {0.03f, 0.06f, 0.08f, 0.9f});
        hud.rect(x, y, w * run.lift.progress(), 6, {0.42f, 1.0f, 0.74f, 1});
        hudMark(s, kPanelChambers, x, y, "lift " + std::to_string(std::lround(run.lift.progress() * 100)));
    }
    if (run.clearedChamber >= 0 && clock < run.bannerUntil) {
        // The last chamber is handled first, because the other branch looks up the chamber after
        // the cleared one and there is none after 23.
        if (run.clearedChamber >= kLastChamber)
            resultCard(s, "PORTAL DEVICE UNLOCKED", "All 24 tests complete. The device is yours.");
        else
            resultCard(s, chamberClearedTitle(run.clearedChamber + 1),
                       chamberClearedLine(crucible::chamber(run.clearedChamber + 1).title));
    }
}

// Panel 40, or 39 when the winter quest does not apply.
void drawQuestLocators(HudRefs& s)
{
    // At most one of the two is drawn, as both cards use the same place at the right edge. With a
    // screen open winterLocator declines and the journal card then stops at its own test.
    if (!winterLocator(s))
        journalTrailLocator(s);
}

void drawTrailAndWorldGuides(HudRefs& s)
{
    trailCard(s);
    scatlingPanel(s);
    dimensionGuides(s);
    jadeTechGuide(s);
}

void scatlingCampaignStep(HudRefs& s, double now)
{
    HudPanelState& st = s.frame.hudPanels;
    Dimension* d = s.world.activeDim == DimId::Poop ? currentDimension(s.world) : nullptr;
    if (!d) {
        // Forgetting the stage makes it differ on return, so the target is looked up at once and
        // not after the old refresh time.
        st.campaignStage = -1;
        return;
    }
    const int stage = ScatlingCampaign::stage(s.world.level.scatlingCampaign);
    // A new stage is looked up immediately. Within the same stage the search runs again at most
    // every 1.5 seconds, which lets it follow the player's position without running each frame.
    if (stage == st.campaignStage && st.campaignRefresh > now)
        return;
    st.campaignStage = stage;
    st.campaignRefresh = now + 1.5;
    // Stores both whether a target was found and where; scatlingPanel reads the position only when
    // the flag is set.
    st.campaignValid = scatlingCampaignTarget(d->generator(), stage, s.world.player.pos, st.campaignTarget);
}

} // namespace tevak2
