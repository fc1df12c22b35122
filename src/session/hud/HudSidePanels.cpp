// The HUD panels of the side activities: the ore gadget's vein survey, the
// fishing timing game, the driven car's read-out and the dealership's security
// notice.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "game/sidemodes/CarRadio.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Heist.h"
#include "game/sidemodes/FishingGame.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "input/Input.h"
#include "render/Texture.h"
#include "ui/InventoryScreen.h"
#include "render/HudRenderer.h"
#include "ui/ControllerUi.h"
#include "ui/HudFrames.h"
#include "ui/HudNames.h"
#include "ui/TextFit.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// Draws four independent HUD panels, rebuilt from the current state on every call. Each draw
// function takes its state through HudRefs, returns early when its condition does not hold, then
// measures its text, lays out around the screen centre and draws background before foreground.
// Panel text goes through hudSay under a panel id, and bar values and pad labels that are not
// drawn as text go through hudMark. The wording sits in small string builders outside the
// anonymous namespace, and an empty string or a list's length from them steers what gets drawn.
constexpr float kTrackWidth = 406.0f;

bool inventoryShown(const HudRefs& s)
{
    // The screen is held by a pointer that can be empty, so it is tested before the call.
    return s.inventoryScreen && s.inventoryScreen->isOpen();
}

// The main hand is asked first. The off hand counts too, except while the main hand holds a
// CervicalDislocator: gadget in the off hand and dislocator in the main hand gives false. An id
// only counts with a positive stack count beside it.
bool holdingOreGadget(const Inventory& inv)
{
    const ItemStack& held = inv.slot(inv.selected);
    const ItemStack& off = inv.offhand();
    const bool dislocator = held.id == items::CervicalDislocator && held.count > 0;
    return (held.id == items::OreGadget && held.count > 0) ||
           (!dislocator && off.id == items::OreGadget && off.count > 0);
}

// Where a world point lands on the screen, clamped to the edges; a point
// behind the eye is mirrored to the edge it lies towards.
glm::vec2 screenPointClamped(const HudRefs& s, const glm::vec3& world, float margin)
{
    const HudRenderer& hud = s.hud;
    const glm::mat4 view = s.world.player.camera.view();
    // The height is raised to at least 1 so the aspect ratio never divides by zero.
    const glm::mat4 proj = s.world.player.camera.proj(hud.width / std::max(hud.height, 1.0f), 0.05f, 4096.0f);
    const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
    // A point in the eye's own plane has w near zero. It skips the divide and starts from the
    // centre instead.
    glm::vec2 ndc = std::fabs(clip.w) > 1e-5f ? glm::vec2(clip.x, clip.y) / clip.w : glm::vec2(0.0f);
    // Behind the eye w is negative, so the divide has flipped both signs, and negating restores
    // the side the point lies towards. Scaling the larger component to 1 then pushes it to the
    // border. Clip x 2, y 1, w -4 gives (-0.5, -0.25), then (0.5, 0.25), then (1, 0.5): the right
    // edge, above the middle.
    if (clip.w <= 0.0f) {
        ndc = -ndc;
        const float m = std::max(std::fabs(ndc.x), std::fabs(ndc.y));
        // A point straight behind has no side to lean to and goes to the bottom edge.
        ndc = m > 1e-5f ? ndc / m : glm::vec2(0.0f, -1.0f);
    }
    // Normalised y grows upwards and screen y downwards, hence the minus: y 1 lands on row 0 and y
    // -1 on the full height.
    const glm::vec2 p{(ndc.x * 0.5f + 0.5f) * hud.width, (0.5f - ndc.y * 0.5f) * hud.height};
    // std::clamp needs its low bound no higher than its high one, so width and height must each be
    // at least twice the margin.
    return {std::clamp(p.x, margin, hud.width - margin), std::clamp(p.y, margin, hud.height - margin)};
}

// A 406-wide bar centred under the label line.
void trackBar(HudRefs& s, float y, float fill, const glm::vec4& colour)
{
    HudRenderer& hud = s.hud;
    const float x = (hud.width - kTrackWidth) / 2;
    hud.rect(x, y, kTrackWidth, 10, {0.03f, 0.05f, 0.08f, 0.88f});
    // The fill is clamped so a value past 1 stays inside the track. A fill of 0 leaves just the
    // dark background, which the bite phase relies on.
    hud.rect(x, y, kTrackWidth * std::clamp(fill, 0.0f, 1.0f), 10, colour);
}

} // namespace

std::string fishingLine(int phase)
{
    switch (phase) {
    case 1: return "CAST POWER - RELEASE RMB";
    case 2: return "BOBBER OUT... WAIT FOR THE SPLASH";
    case 3: return "FISH ON! PRESS RMB IN THE GREEN ZONE";
    case 4: return "RMB TO CAST AGAIN";
    // A phase without a line gives an empty string, which drawFishingPanel takes as the sign to
    // draw nothing.
    default: return {};
    }
}

std::string carInfoLine(const std::string& model, const std::string& camera, const std::string& station)
{
    return model + "   |   " + camera + "   |   " + station;
}

std::string heistNoticeTitle(const std::string& noun)
{
    return "EVCO DEALERSHIP - SECURITY NOTICE: " + noun;
}

// The order is part of the contract: drawHeistNotice pairs the labels with pad buttons by index,
// and picks the button set by whether there are three labels or two.
std::vector<std::string> heistPadChoices(int target)
{
    if (target == 1)
        return {"Pay 4096 drug credits", "Steal", "Back away"};
    return {"Take it anyway", "Back away"};
}

// Panel 8: the surveyed veins as markers, and the survey list while it is open.
void drawOreGadgetPanel(HudRefs& s)
{
    const OreSurveyState& survey = s.world.oreSurvey;
    if (!holdingOreGadget(s.world.inventory))
        return;
    HudRenderer& hud = s.hud;
    // The markers come before the panelOpen test, so they stay on screen when the list is closed.
    for (const OreFind& f : survey.readout) {
        // Half a block is added on each axis to aim at the middle of the block instead of its
        // corner.
        const glm::vec2 p = screenPointClamped(s, glm::vec3(f.pos) + glm::vec3(0.5f), 14);
        const float w = uidraw::textWidth(hud, "X", 1.3f);
        hudSay(s, kPanelOreGadget, p.x - w / 2, p.y - 8, 1.3f, oreLabelColor(f.block), "X");
    }
    if (!survey.panelOpen)
        return;
    const float w = std::min(hud.width - 40, 760.0f), x = (hud.width - w) / 2;
    hudDigitalFrame(hud, x, 20, w, hud.height - 40, {0.42f, 0.9f, 1, 0.9f}, {0.01f, 0.02f, 0.04f, 0.92f});
    hudSay(s, kPanelOreGadget, x + 24, 38, 1.4f, {0.86f, 0.96f, 1, 1}, "ORE GADGET  /  VEIN SURVEY");
    hudSay(s, kPanelOreGadget, x + 24, 66, 0.8f, {0.6f, 0.72f, 0.8f, 1},
           "NEAREST GENERATED VEIN OF EACH ORE TYPE - NO TEST CHUNKS");
    float y = 100;
    if (survey.readout.empty())
        hudSay(s, kPanelOreGadget, x + 24, y, 1.0f, {0.9f, 0.9f, 0.8f, 1}, "SURVEYING OUTWARD FOR ORE VEINS...");
    for (const OreFind& f : survey.readout) {
        // Rows stop 80 pixels above the bottom to leave the footer clear. On a screen 720 high the
        // limit is 640, so rows from 100 in steps of 28 end at 632, which makes 20 of them.
        if (y > hud.height - 80)
            break;
        const ItemId item = itemOfBlock(f.block);
        hud.itemIcon(x + 24, y - 3, 22, 22, item, s.blockAtlas);
        const std::string name = heldItemLabel(ItemRegistry::get(item).name);
        hudSay(s, kPanelOreGadget, x + 56, y, 0.9f, oreLabelColor(f.block),
               oreVeinLine(name, f.pos.x, f.pos.y, f.pos.z, f.distance));
        y += 28;
    }
    const std::string footer = "SHIFT-RMB or ESC  CLOSE    |    MARKERS STAY IN WORLD";
    hudSay(s, kPanelOreGadget, x + (w - uidraw::textWidth(hud, footer, 0.8f)) / 2, hud.height - 50, 0.8f,
           {0.6f, 0.72f, 0.8f, 1}, footer);
}

// Panel 11: the fishing timing game.
void drawFishingPanel(HudRefs& s)
{
    const FishingGame& game = s.fishing;
    if (inventoryShown(s))
        return;
    const std::string line = fishingLine(static_cast<int>(game.phase()));
    if (line.empty())
        return;
    HudRenderer& hud = s.hud;
    const float y = hud.height / 2 + 70;
    const float w = uidraw::textWidth(hud, line, 1.0f);
    hud.roundedRect((hud.width - w) / 2 - 14, y - 6, w + 28, 26, 6, {0.01f, 0.02f, 0.04f, 0.78f});
    hudSay(s, kPanelFishing, (hud.width - w) / 2, y, 1.0f, {0.9f, 0.96f, 1, 1}, line);
    const float x = (hud.width - kTrackWidth) / 2;
    if (game.phase() == FishingGame::Phase::Charging) {
        trackBar(s, y + 28, game.charge(), {0.42f, 0.9f, 1, 1});
        hudMark(s, kPanelFishing, x, y + 28, "power " + std::to_string(std::lround(game.charge() * 100)));
    } else if (game.phase() == FishingGame::Phase::Bite) {
        // Called with no fill and a transparent colour to get the empty track alone; the green
        // zone and the marker are then laid over it.
        trackBar(s, y + 28, 0.0f, {0, 0, 0, 0});
        // Both ends are clamped before the width is taken, so a zone near the edge is cut off and
        // does not spill out. Target 0.95 with tolerance 0.1 runs from 0.85 to 1 and is about 61
        // pixels wide.
        const float lo = std::clamp(game.target() - game.tolerance(), 0.0f, 1.0f);
        const float hi = std::clamp(game.target() + game.tolerance(), 0.0f, 1.0f);
        hud.rect(x + kTrackWidth * lo, y + 28, kTrackWidth * (hi - lo), 10, {0.3f, 0.9f, 0.35f, 0.9f});
        const float m = std::clamp(game.marker(), 0.0f, 1.0f);
        // The marker is 4 wide, shifted by 2 to centre it, and 18 tall, so it sticks out 4 pixels
        // above and below the 10-pixel track.
        hud.rect(x + kTrackWidth * m - 2, y + 24, 4, 18, {1, 1, 1, 1});
        hudMark(s, kPanelFishing, x + kTrackWidth * m, y + 24, "marker");
    }
}

// Panel 14: the driven car's speed, gauges, boost, camera, radio and controls.
void drawCarPanel(HudRefs& s)
{
    const int32_t index = s.vehicleSeat.drivenCar;
    // A negative index means no car is driven. The upper bound is checked as well before the list
    // is indexed.
    if (index < 0 || static_cast<size_t>(index) >= s.world.cars.size())
        return;
    const Car& car = s.world.cars[static_cast<size_t>(index)];
    HudRenderer& hud = s.hud;
    const std::string speed = speedReadout(car.speed);
    const float w = uidraw::textWidth(hud, speed, 1.6f) + 40;
    const float x = (hud.width - w) / 2, y = hud.height - 250;
    hudDigitalFrame(hud, x, y, w, 40, {0.42f, 0.9f, 1, 0.9f}, {0.01f, 0.03f, 0.06f, 0.85f});
    hudSay(s, kPanelCar, x + 20, y + 10, 1.6f, {0.9f, 0.97f, 1, 1}, speed);
    // Speed against the model's top speed, nitro, engine and drift charge.
    const float top = carTuning(car.model).topForward;
    // Each entry is brought to a fraction of its full bar. Speed is taken without its sign, so
    // reversing fills the bar too.
    const float bars[4] = {std::fabs(car.speed) / top, car.nitro / 100.0f, car.rpm / 1.35f, car.driftCharge};
    const glm::vec4 colours[4] = {{0.42f, 0.9f, 1, 1}, {1, 0.6f, 0.2f, 1}, {0.4f, 1, 0.5f, 1}, {0.9f, 0.9f, 0.9f, 1}};
    // Four bars of 48 at a pitch of 56 span 216 pixels; the 8 takes back the gap after the last
    // one.
    const float bx = (hud.width - 4 * 56 + 8) / 2, by = y + 48;
    for (int i = 0; i < 4; ++i) {
        hud.rect(bx + 56.0f * i, by, 48, 6, {0.05f, 0.05f, 0.08f, 0.85f});
        // A top speed of zero would make the speed entry infinite or not a number. Such a value is
        // drawn as an empty bar, since clamping alone does not remove a NaN.
        hud.rect(bx + 56.0f * i, by, 48 * std::clamp(std::isfinite(bars[i]) ? bars[i] : 0.0f, 0.0f, 1.0f), 6,
                 colours[i]);
    }
    const std::string boost =
        carBoostLabel(car.launchCharge, car.driftBoost > 0.0f, car.driftCharge > 0.0f, car.driftCharge);
    hudSay(s, kPanelCar, (hud.width - uidraw::textWidth(hud, boost, 0.85f)) / 2, by + 12, 0.85f,
           car.boosting ? glm::vec4(1, 0.7f, 0.3f, 1) : glm::vec4(0.8f, 0.9f, 1, 1), boost);
    const std::string info = carInfoLine(carModelName(car.model), carCameraName(s.play.carCamera),
                                         radioStationName(s.world.worldState.radio, s.world.worldState.radioStation));
    const float iw = uidraw::textWidth(hud, info, 0.8f);
    hud.roundedRect((hud.width - iw) / 2 - 10, by + 28, iw + 20, 20, 5, {0.01f, 0.02f, 0.04f, 0.7f});
    hudSay(s, kPanelCar, (hud.width - iw) / 2, by + 32, 0.8f, {0.8f, 0.88f, 0.95f, 1}, info);
    const std::string controls =
        "W GAS  S REGEN/BRAKE  W+S LAUNCH  SHIFT DRIFT  CTRL NITRO  C CAMERA  R RADIO  E EXIT";
    // This is the longest line of the panel, so its scale is fitted to the screen first and its
    // width then measured at that scale.
    const float scale = invFitScale(hud, controls, hud.width - 48, 0.75f);
    const float cw = uidraw::textWidth(hud, controls, scale);
    hud.roundedRect((hud.width - cw) / 2 - 10, hud.height - 26, cw + 20, 20, 5, {0.01f, 0.02f, 0.04f, 0.7f});
    hudSay(s, kPanelCar, (hud.width - cw) / 2, hud.height - 22, scale, {0.8f, 0.84f, 0.9f, 0.9f}, controls);
}

// Panel 16: the dealership's security notice and its choices.
void drawHeistNotice(HudRefs& s)
{
    const HeistWarning& warning = s.play.screens.heist;
    if (!warning.pending)
        return;
    HudRenderer& hud = s.hud;
    std::vector<std::string> lines{heistNoticeTitle(heistTargetNoun(static_cast<HeistTarget>(warning.target)))};
    for (int i = 0; i < heistWarningLineCount(); ++i)
        lines.emplace_back(heistWarningLine(i, static_cast<HeistTarget>(warning.target)));
    // With a pad the choices appear as button prompts under the frame, so the text line naming
    // them is added for the keyboard alone. This must precede the measuring, as the line count
    // sets the height.
    const bool pad = s.input.usingPad;
    if (!pad)
        lines.push_back(heistChoiceLine(warning.target));
    float w = 0;
    for (const std::string& l : lines)
        w = std::max(w, uidraw::textWidth(hud, l, 0.95f));
    // The frame is capped to the screen; lines wider than the capped frame are shrunk one by one
    // in the loop below.
    w = std::min(w + 40, hud.width - 40);
    const float h = 24.0f * static_cast<float>(lines.size()) + 24;
    const float x = (hud.width - w) / 2, y = hud.height * 0.3f;
    hudDigitalFrame(hud, x, y, w, h, {1, 0.3f, 0.2f, 0.95f}, {0.06f, 0.01f, 0.01f, 0.9f});
    float ly = y + 12;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float scale = invFitScale(hud, lines[i], w - 40, 0.95f);
        // The first line is the title. The last is highlighted only without a pad, because with
        // one it is an ordinary warning line.
        const glm::vec4 colour = i == 0 ? glm::vec4(1, 0.55f, 0.45f, 1)
                                 : i + 1 == lines.size() && !pad ? glm::vec4(1, 0.95f, 0.7f, 1)
                                                                 : glm::vec4(0.92f, 0.88f, 0.86f, 1);
        hudSay(s, kPanelHeist, x + 20, ly, scale, colour, lines[i]);
        ly += 24;
    }
    if (!pad)
        return;
    const std::vector<std::string> labels = heistPadChoices(warning.target);
    std::vector<padui::Prompt> prompts;
    const padui::Glyph glyphs[3] = {padui::Glyph::X, padui::Glyph::A, padui::Glyph::B};
    // Three labels take X, A and B in order. Two labels skip X, so "Take it anyway" is on A and
    // "Back away" stays on B in both cases.
    for (size_t i = 0; i < labels.size(); ++i)
        prompts.push_back({labels.size() == 3 ? glyphs[i] : glyphs[i + 1], labels[i]});
    const float pw = padui::promptBarWidth(hud, prompts, s.input.padStyle, 24);
    padui::promptBar(hud, (hud.width + pw) / 2, y + h + 24, prompts, s.input.padStyle, 1.0f, 24);
    // The prompt bar does not go through hudSay, so its labels are recorded here.
    for (const std::string& l : labels)
        hudMark(s, kPanelHeist, (hud.width - pw) / 2, y + h + 24, "pad " + l);
}

} // namespace tevak2
