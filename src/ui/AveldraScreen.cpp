/*
 * Paints one frame of the Fractal journey as one of two layouts, picked by the journey's phase:
 * the reply page during Contact, the dissolving parody HUD otherwise. The animations are computed
 * from the journey's own clocks, so nothing is kept here between frames. The hit test for the
 * replies works in fractions of the screen and repeats the geometry the page draws with, so the
 * two must change together.
 */
#include "ui/AveldraScreen.h"

#include "block/ItemIds.h"
#include "game/sidemodes/FractalJourney.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace tevak2 {

namespace {

const glm::vec4 kAveldraBright{0.94f, 0.94f, 0.87f, 1.0f};
const glm::vec4 kAveldraSoft{0.62f, 0.76f, 0.80f, 1.0f};
// Icons for hotbar cells whose inventory slot is empty, indexed by the cell's place on screen and
// not by the slot it shows.
constexpr ItemId kImpossibleFallbacks[9] = {items::MagicMushroom, items::StarfallPearl, items::Diamond,
                                            items::Apple,         items::Bread,         items::Stick,
                                            items::IronIngot,     items::PCP,           items::MagicMushroom};

// Shrunk to fit the width, never drawn above its cap.
void fittedText(HudRenderer& hud, float y, float cap, const glm::vec4& colour, const std::string& text)
{
    // Width is taken to grow in proportion to scale, so one measurement at scale 1 gives the scale
    // that leaves 56 units free. With hud.width 856 and w1 1000 that is 0.8; with w1 400 it is 2.0
    // and the cap wins. The floor of 1 keeps empty text from dividing by zero.
    const float w1 = TextRenderer::measure(text, 1.0f);
    const float s = std::min((hud.width - 56.0f) / std::max(w1, 1.0f), cap);
    const float w = TextRenderer::measure(text, std::max(s, 0.8f));
    hud.text((hud.width - w) * 0.5f, y, s, colour, text);
}

bool oddPeriod(float elapsed, float period)
{
    // Flips once per period: with a period of 4, elapsed 5 gives 1 and true, elapsed 9 gives 2 and
    // false.
    return static_cast<int>(std::floor(elapsed / period)) % 2 == 1;
}

void drawListeningPage(HudRenderer& hud, const FractalJourney& j, bool pad)
{
    const float W = hud.width, H = hud.height;
    fittedText(hud, 0.105f * H, 1.65f, kAveldraBright, "a v e l d r a");
    fittedText(hud, 0.145f * H, 0.75f, kAveldraSoft, "THE WORLD, LISTENING");
    std::istringstream lines(j.text());
    std::string line;
    float y = 0.535f * H;
    const float fadeIn = std::clamp(2.2f * j.passageTime(), 0.0f, 1.0f);
    while (std::getline(lines, line)) {
        fittedText(hud, y, 1.55f, uidraw::rgba(kAveldraBright, fadeIn), line);
        y += 29.0f;
    }
    // Passage 5 is the one that offers replies. The rows start at 0.72, 0.775 and 0.83 of the
    // height and are 0.048 high, which aveldraAnswerAt repeats as literals; change one side alone
    // and a drop picks a different row from the one drawn.
    if (j.passage() == 5) {
        const char* const prefixes[3] = {pad ? "[X] " : "[1] ", pad ? "[Y] " : "[2] ", pad ? "[RB] " : "[3] "};
        const std::array<const char*, 3> answers = j.answers();
        for (int i = 0; i < 3; ++i) {
            const float top = (0.72f + 0.055f * static_cast<float>(i)) * H;
            const bool chosen = j.answer() == i;
            menukit::roundRect(hud, 0.2f * W, top, 0.6f * W, 0.048f * H, 7.0f,
                               chosen ? glm::vec4(0.28f, 0.43f, 0.43f, 0.8f) : glm::vec4(0.08f, 0.16f, 0.21f, 0.75f));
            fittedText(hud, top + 9.0f, 0.98f, chosen ? kAveldraBright : kAveldraSoft,
                       std::string(prefixes[i]) + (answers[static_cast<size_t>(i)] ? answers[static_cast<size_t>(i)] : ""));
        }
    }
    const float k = 0.45f + 0.22f * std::sin(1.6f * j.secondsInside());
    const glm::vec4 edge{0.78f, 0.92f, 0.91f, k + 0.3f * j.edgeGlow()};
    menukit::roundRect(hud, 10.0f, 0.27f * H, 3.0f, 0.16f * H, 1.5f, edge);
    menukit::roundRect(hud, W - 13.0f, 0.27f * H, 3.0f, 0.16f * H, 1.5f, edge);
    hud.text(27.0f, 0.34f * H, 1.3f, {0.78f, 0.92f, 0.91f, k}, "<");
    hud.text(W - 42.0f, 0.34f * H, 1.3f, {0.78f, 0.92f, 0.91f, k}, ">");
    const char* hint = j.passage() == 5 && j.answer() < 0 ? "CHOOSE A REPLY, THEN SEND THE DROP TO THE SHORE"
                       : pad                          ? "[A] SEND THE DROP TO THE EDGE  /  NEXT PASSAGE"
                                                      : "DRAG THE DROP INTO EITHER EDGE  /  [SPACE] SEND IT";
    fittedText(hud, 0.905f * H, 0.83f, kAveldraSoft, hint);
    for (int i = 0; i < 16; ++i)
        hud.disk(W / 2 + 10.0f * (static_cast<float>(i) - 7.5f), 0.955f * H, i == j.passage() ? 2.6f : 1.3f,
                 i > j.passage() ? glm::vec4(0.28f, 0.40f, 0.44f, 1.0f) : kAveldraBright);
}

void drawHeart(HudRenderer& hud, float x, float y, const glm::vec4& c)
{
    hud.disk(x - 3, y - 2, 4, c);
    hud.disk(x + 3, y - 2, 4, c);
    // The last two corners coincide, so the quad becomes a triangle: the heart's point below its
    // two disks.
    hud.quad({x - 7, y}, {x + 7, y}, {x, y + 9}, {x, y + 9}, c);
}

void drawLooseningHud(HudRenderer& hud, const FractalJourney& j, const Inventory& inv, const Texture& items, bool pad)
{
    const float W = hud.width, H = hud.height, t = j.secondsInside();
    // The HUD fades by scaling the alpha it was given, so a fade set by the caller still applies.
    // The saved value goes back before the closing texts, which therefore do not vanish with the
    // HUD.
    const float entryAlpha = hud.alpha;
    hud.alpha = entryAlpha * std::clamp(1.0f - j.dissolution(), 0.0f, 1.0f);
    fittedText(hud, 30.0f, 0.9f, kAveldraSoft, j.phaseName() ? j.phaseName() : "");
    const float s = 16.0f * std::sin(0.6f * t);
    menukit::roundRect(hud, 26 + s, 76, 282, 106, 12, {0.03f, 0.045f, 0.10f, 0.72f});
    hud.text(42 + s, 94, 1.0f, kAveldraBright, j.impossibleDimension() ? j.impossibleDimension() : "");
    hud.text(42 + s, 126, 0.86f, {0.98f, 0.64f, 0.72f, 1.0f}, j.impossibleMode() ? j.impossibleMode() : "");
    hud.text(42 + s, 155, 0.85f, kAveldraSoft,
             oddPeriod(t, 4.0f) ? "POSITION: BEFORE / AFTER / HERE" : "TIME PLAYED: TOMORROW");
    // m runs from 0 to 16, so the row swells from 3 to 19 hearts. Subtracting (m + 2) / 2 keeps it
    // centred: for m = 0 the offsets are -20, 0 and 20.
    const int m = static_cast<int>(std::floor((std::sin(0.7f * t) + 1.0f) * 8.0f));
    for (int i = 0; i < m + 3; ++i)
        drawHeart(hud, W / 2 + 20.0f * (static_cast<float>(i) - static_cast<float>(m + 2) / 2.0f),
                  H - 148 + 13.0f * std::sin(1.4f * t + 0.8f * static_cast<float>(i)), {1.0f, 0.55f, 0.73f, 0.85f});
    fittedText(hud, H - 183, 0.94f, kAveldraBright,
               oddPeriod(t, 4.0f) ? "HP: REMEMBERED    ATK: -31    DEF: INFINITE    SPD: YESTERDAY"
                                  : "HP: 0 / 0    ATK: LOVE    DEF: 404    LV: EVERYONE");
    // Nine cells share the width less 40, up to 60 each: a width of 400 gives 40, and from 580 on
    // it stays at 60.
    const float n = std::min((W - 40) / 9, 60.0f);
    for (int i = 0; i < 9; ++i) {
        const float x = W / 2 + n * (static_cast<float>(i) - 4.5f);
        const float y = H - 109 + 10.0f * std::sin(0.75f * t + static_cast<float>(i));
        menukit::roundRect(hud, x, y, n - 4, 52, 10,
                           i == j.selectedSlot ? glm::vec4(0.50f, 0.35f, 0.57f, 0.88f)
                                               : glm::vec4(0.035f, 0.07f, 0.15f, 0.8f));
        // The contents shift by one cell every 3 units of t while the highlight stays on
        // selectedSlot: at t = 7, cell 8 shows slot (2 + 8) % 9 = 1.
        const int slot = (static_cast<int>(std::floor(t / 3.0f)) + i) % 9;
        const ItemStack& st = inv.slot(std::max(slot, 0));
        hud.itemIcon(x + 10, y + 3, 32, 32, st.empty() ? kImpossibleFallbacks[i] : st.id, items);
        hud.text(x + 8, y + 38, 0.72f, kAveldraBright, oddPeriod(t, 5.0f) ? "-31" : "???");
    }
    fittedText(hud, H - 55, 0.85f, kAveldraBright, j.impossibleItem(j.selectedSlot) ? j.impossibleItem(j.selectedSlot) : "");
    if (j.inventoryOpen()) {
        const float q = std::min(W - 40, 540.0f);
        menukit::roundRect(hud, (W - q) / 2, 0.32f * H, q, 208, 16, {0.04f, 0.06f, 0.14f, 0.93f});
        fittedText(hud, 0.32f * H + 22, 1.3f, kAveldraBright, "INVENTORY OF THINGS YOU CANNOT HOLD");
        for (int k = 0; k < 4; ++k) {
            // The list starts at the selected slot, so slot 8 asks for indices 8 to 11; a null
            // name draws as an empty row.
            const char* item = j.impossibleItem(j.selectedSlot + k);
            fittedText(hud, 0.32f * H + 66 + 30.0f * static_cast<float>(k), 1.0f, kAveldraSoft, item ? item : "");
        }
    }
    hud.alpha = entryAlpha;
    if (j.phase() == FractalJourney::Phase::EgoDeath)
        fittedText(hud, 0.49f * H, 1.25f, {0.90f, 0.92f, 0.90f, j.dissolution()}, "NO SCORE. NO NAME. STILL HERE.");
    fittedText(hud, H - 32, 0.75f, kAveldraSoft,
               pad ? "LOOK AROUND  /  [X] INVENTORY  /  THE TRIP WILL OPEN"
                   : "LOOK AROUND  /  [E] INVENTORY  /  [1-9] SELECT  /  THE TRIP WILL OPEN");
}

} // namespace

int aveldraAnswerAt(float x, float y)
{
    // Both side edges count as inside. A row includes its top but not its bottom, and the narrow
    // bands between rows, such as 0.768 to 0.775, give -1, so a drop there picks neither
    // neighbour.
    if (x < 0.2f || x > 0.8f)
        return -1;
    if (y >= 0.72f && y < 0.768f)
        return 0;
    if (y >= 0.775f && y < 0.823f)
        return 1;
    if (y >= 0.83f && y < 0.878f)
        return 2;
    return -1;
}

void renderAveldra(HudRenderer& hud, const FractalJourney& journey, const Inventory& inventory, const Texture& items,
                   bool padPrompts)
{
    // The page is laid out at text scale 1 whatever the user's setting.
    const float userScale = hud.textScale;
    hud.textScale = 1.0f;
    if (journey.phase() == FractalJourney::Phase::Contact)
        drawListeningPage(hud, journey, padPrompts);
    else
        drawLooseningHud(hud, journey, inventory, items, padPrompts);
    hud.text(16, hud.height - 17, 0.67f, kAveldraSoft,
             padPrompts ? "HOLD [B] TO RETURN" : "HOLD [X] TO RETURN  /  ESC PAUSE");
    // The bar reaches its full 150 units when returnHold() is 2, so 1 draws 75.
    if (journey.returnHold() > 0.0f)
        hud.rect(16, hud.height - 24, 150.0f * journey.returnHold() / 2.0f, 2, kAveldraBright);
    // An early return above would leave the scale at 1 for whatever this renderer draws next.
    hud.textScale = userScale;
}

} // namespace tevak2
