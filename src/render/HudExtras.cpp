// The HUD pieces beside the survival HUD that the frame loop calls on its own:
// armour and lube meters, air bubbles, the game-mode guide card and the guns'
// cross-hair.

#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "render/ModeGuideCards.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

// Colours used by more than one drawing step below; the last alpha value lets a little of the
// scene through.
constexpr glm::vec4 kBarBack{0.08f, 0.13f, 0.2f, 0.92f};
constexpr glm::vec4 kPink{1, 0.48f, 0.74f, 1};
constexpr glm::vec4 kMuted{0.65f, 0.73f, 0.82f, 0.92f};
constexpr glm::vec4 kOutline{0.015f, 0.02f, 0.03f, 0.95f};

// Top of the heart row on a screen 720 units high: 628 with the classic hotbar, 602 otherwise. The
// armour, lube and air displays are placed from it, so they move together with the hotbar style.
float heartRowTop(bool classic)
{
    return classic ? 720.0f - 66.0f - 26.0f : 720.0f - 66.0f - 52.0f;
}

// One card per game mode, found by the mode's numeric value, so the cards must stay in the order
// of GameMode. The number closing each card is its row count, kept by hand: renderModeGuide draws
// that many rows and sizes the card by it. A row with an empty control name is a note, not a key
// binding.
constexpr ModeGuideCard kModeGuides[] = {
    {"SURVIVAL",
     "Mine, craft, fight, eat. Die and you drop your stuff.",
     {{"LMB", "Hold to mine. Charge a click to melee."},
      {"RMB", "Place a block, use an item, or eat."},
      {"JUMP", "Jump. Double-tap in Creative to fly."},
      {"SNEAK", "Crouch. Stops you walking off ledges."},
      {"SPRINT", "Run. Uses hunger."},
      {"E / I", "Open inventory and crafting."},
      {"", "Mobs hunt you. Eat, armour up, do not fall."}},
     7},
    {"CREATIVE",
     "Fly, instant-break, infinite items. Build anything.",
     {{"JUMP x2", "Toggle fly. Jump / sneak climb and dive."},
      {"LMB", "Instant-break any block."},
      {"RMB", "Place from an infinite stack."},
      {"E", "Creative inventory: every item."},
      {"", "No damage, no hunger. Mobs ignore you."}},
     5},
    {"ADVENTURE",
     "Explore and fight. You cannot edit the world.",
     {{"LMB", "Fight. You cannot break the world."},
      {"RMB", "Use items and eat."},
      {"", "Explore and fight. Terrain stays put."}},
     3},
    {"SPECTATOR",
     "Noclip camera. You are not in the world.",
     {{"WASD", "Fly through everything. No collision."},
      {"JUMP", "Rise."},
      {"SNEAK", "Sink."},
      {"SPRINT", "Fast fly."},
      {"", "Invisible. No mining, no combat, no targeting."}},
     5},
    {"SCARE",
     "Survival, except every mob runs away from you.",
     {{"", "Survival rules, but every creature flees on sight."},
      {"LMB/RMB", "Mine, place, eat as normal."},
      {"", "They will not fight you. They will not stay."}},
     3},
    {"DALO QUORRIN",
     "Survival at half height. Everything scales with you.",
     {{"", "Survival rules on a half-scale body."},
      {"", "Reach, jump, and hitbox all shrink with you."},
      {"LMB/RMB", "Mine and place as in Survival."}},
     3},
    {"SOL",
     "Classic platformer moves in this world. Four lives. Do not waste them.",
     {{"WASD", "Camera-relative platformer run."},
      {"JUMP", "Single, double, triple. Hold back + crouch for a BLJ."},
      {"SNEAK", "Crouch. Crouch-jump is a long jump or backflip."},
      {"LMB", "Punch, punch, kick. Dive at speed. Pound in air."},
      {"RMB", "Grab a mob or a block. Release to throw."},
      {"", "4 lives. Bosses and every 5 kills give a 1-Up."},
      {"", "Lose the last life and this world is deleted."}},
     7},
    {"SOL QUORRIN",
     "Tiny Sol. Low gravity. Same lives.",
     {{"", "Sol's whole moveset on Dalo Quorrin's half-size body."},
      {"", "Gravity is turned down. Jumps hang in the air."},
      {"", "Same lives, same punches, same BLJ."}},
     3},
    {"ULTRA",
     "24 weapon loadouts plus dash, slam storage and long jump.",
     {{"SPRINT", "Dash. 3 charges, i-frames, then they refill."},
      {"SNEAK", "Slide, or slam in air. Crouch-jump for long jump."},
      {"JUMP", "Jump during a slam to store its height for the next jump."},
      {"1-5", "Weapon slot. Press the same number to cycle its 3 variants."},
      {"LMB/RMB", "Fire primary/alternate. R toggles an alternate weapon."},
      {"F / G", "Punch-parry / Whiplash. Alt restores normal world use."},
      {"", "Style ranks D through UNSTOPPABLE. Mix it up."}},
     7},
    {"TERRA",
     "Classic shooter move. Bhop, air-strafe, surf the stairs.",
     {{"WASD", "Wish-dir. Strafe with the mouse to gain speed."},
      {"JUMP", "Bhop. Hold to auto-hop and keep ground speed."},
      {"SNEAK", "Duck. Duck-jump for the short hull."},
      {"SPRINT", "320-unit walk. Air-strafe still works on top."},
      {"", "Surf stairs: hit a stair ramp in the air and slide."},
      {"LMB/RMB", "Mine and place as in Survival."},
      {"", "Friction only on the ground. Do not stop hopping."}},
     7},
};
// Stands in for mode values outside the table, so modeGuide can return a reference in every case.
constexpr ModeGuideCard kUnknownGuide{"UNKNOWN", "", {{"", "No notes for this mode."}}, 1};

} // namespace

// Checks both ends of the range, since an enum can hold a value cast from an arbitrary number. The
// reference points to static data and stays valid.
const ModeGuideCard& modeGuide(GameMode mode)
{
    const int m = static_cast<int>(mode);
    return m >= 0 && m < static_cast<int>(std::size(kModeGuides)) ? kModeGuides[m] : kUnknownGuide;
}

// Draws the two meters side by side and returns the height they take up, 24, or 0 when there is
// nothing to show, so a caller can stack other pieces around them. Armour appears from one point,
// lube above 0.001.
float HudRenderer::renderArmorLube(int armorPoints, float lube, bool noSpeedCap, double time)
{
    // Written as a negated comparison so that a NaN lube value counts as none.
    if (armorPoints < 1 && !(lube > 0.001f))
        return 0.0f;
    const float x0 = width / 2 - 232;
    const float y = heartRowTop(classicHotbar) - 50;
    if (armorPoints >= 1) {
        text(x0, y - 3, 0.85f, kMuted, "ARMOR " + std::to_string(armorPoints));
        for (int k = 0; k < 10; ++k) {
            const float x = x0 + 18.0f * static_cast<float>(k);
            rect(x, y + 10, 15, 5, kBarBack);
            // Each block stands for two points. With 7 points blocks 0 to 2 are full and block 3
            // gets (7 - 6) / 2 = 0.5, half its width; the clamp leaves later ones empty.
            const float fill = std::clamp((static_cast<float>(armorPoints) - 2.0f * static_cast<float>(k)) / 2, 0.0f, 1.0f);
            if (fill > 0)
                rect(x, y + 10, 15 * fill, 5, {0.8f, 0.86f, 0.94f, 1});
        }
    }
    if (lube > 0.001f) {
        // The lube meter keeps its own column whether or not armour is shown, so it doesn't jump
        // when armour comes off.
        const float lx = x0 + 286;
        const int percent = static_cast<int>(std::lround(lube * 100));
        text(lx, y - 3, 0.85f, noSpeedCap ? kPink : kMuted, "LUBE " + std::to_string(percent) + "%");
        if (noSpeedCap) {
            const std::string cap = "NO SPEED CAP";
            // The width is measured to align the label by its right edge, at lx + 174, near the
            // end of the last block at lx + 177.
            const float w = textRenderer.measure(cap, std::max(0.8f, 0.75f * textScale));
            // The alpha swings between 0.3 and 1. The sine is taken in double before the cast, so
            // a long-running clock doesn't make the pulse stutter.
            text(lx + 174 - w, y - 2, 0.75f,
                 {1, 0.48f, 0.74f, 0.65f + 0.35f * static_cast<float>(std::sin(6 * time))}, cap);
        }
        const glm::vec4 fillColour = noSpeedCap ? kPink : glm::vec4(0.86f, 0.94f, 0.52f, 1);
        for (int k = 0; k < 10; ++k) {
            const float x = lx + 18.0f * static_cast<float>(k);
            rect(x, y + 10, 15, 5, kBarBack);
            // Each block holds a tenth: lube 0.25 fills two blocks and half of the third. Above 1
            // the blocks stay full while the percentage keeps rising.
            const float fill = std::clamp(10 * lube - static_cast<float>(k), 0.0f, 1.0f);
            if (fill > 0)
                rect(x, y + 10, 15 * fill, 5, fillColour);
        }
        // Blocks are 18 apart and 15 wide, so this marker falls in the gap after the second one,
        // at 20 percent. It is drawn last to stay on top.
        rect(lx + 34, y + 7, 1.5f, 11, {1, 1, 1, 0.85f});
    }
    return 24.0f;
}

// Shows ten bubbles while air is missing and hides them when it is full to within 0.01. The first
// test also rejects a zero or NaN maximum before the division below.
void HudRenderer::renderAir(const Player& player)
{
    if (!(player.maxAir > 0.0f) || player.air >= player.maxAir - 0.01f)
        return;
    const float f = std::clamp(player.air / player.maxAir, 0.0f, 1.0f);
    const glm::vec4 colour = f <= 0.2f ? glm::vec4(1, 0.42f, 0.32f, 1) : glm::vec4(0.55f, 0.87f, 1, 1);
    const float y = heartRowTop(classicHotbar);
    const std::string label = "AIR";
    const float w = textRenderer.measure(label, std::max(0.8f, 0.8f * textScale));
    text(width / 2 - w / 2, y - 4, 0.8f, colour, label);
    // Rounding up keeps a bubble solid until its share is entirely used: a fraction of 0.31 leaves
    // four, and the last one goes out at zero.
    const int solid = static_cast<int>(std::ceil(10 * f));
    for (int i = 0; i < 10; ++i) {
        // Centres run from -49.5 to 49.5 in steps of 11, which balances the row around the middle
        // of the screen.
        const float cx = width / 2 - 49.5f + 11.0f * static_cast<float>(i);
        disk(cx, y + 12, 4, colour);
        // A spent bubble is the full disk with a smaller dark one on top, leaving a ring 1.5 wide.
        if (i >= solid)
            disk(cx, y + 12, 2.5f, {0.045f, 0.1f, 0.16f, 1});
    }
}

// The text lives in the static table, so the caller may keep the pointer and must not free it.
const char* HudRenderer::modeGuideTagline(GameMode mode)
{
    return modeGuide(mode).tagline;
}

// Paints back to front: a dim layer over the whole screen, the card, its top stripe, then the
// text.
void HudRenderer::renderModeGuide(GameMode mode)
{
    const ModeGuideCard& g = modeGuide(mode);
    rect(0, 0, width, 720, {0.02f, 0.03f, 0.05f, 0.72f});
    const float cw = std::min(width - 80, 620.0f), cx = (width - cw) / 2;
    // The fixed 148 covers heading and footer, and each row adds 26. Seven rows make a card 330
    // high, placed at y = 163.8, a little above the middle. The footer always begins 42 below the
    // top of the last row.
    const float ch = 148 + 26.0f * static_cast<float>(g.rowCount);
    const float cy = std::max((720 - ch) * 0.42f, 40.0f);
    rect(cx, cy, cw, ch, {0.015f, 0.04f, 0.06f, 0.94f});
    rect(cx, cy, cw, 3, {0.35f, 0.88f, 1, 0.95f});
    text(cx + 22, cy + 16, 0.95f, {0.45f, 0.82f, 0.95f, 0.9f}, "GAME MODE");
    text(cx + 22, cy + 34, 2.15f, {0.94f, 0.98f, 1, 1}, g.title);
    if (g.tagline[0] != '\0')
        text(cx + 22, cy + 72, 1.05f, {0.7f, 0.82f, 0.9f, 0.95f}, g.tagline);
    for (int r = 0; r < g.rowCount; ++r) {
        const ModeGuideRow& row = g.rows[r];
        const float y = cy + 104 + 26.0f * static_cast<float>(r);
        // Notes start at the left margin and use the full width, while bindings put their text in
        // a second column.
        if (row.control[0] != '\0') {
            text(cx + 22, y, 1.05f, {0.3f, 0.9f, 0.75f, 1}, row.control);
            text(cx + 150, y, 1.05f, {0.88f, 0.92f, 0.96f, 1}, row.text);
        } else {
            text(cx + 22, y, 1.05f, {0.78f, 0.84f, 0.9f, 1}, row.text);
        }
    }
    text(cx + 22, cy + ch - 28, 0.92f, {0.5f, 0.62f, 0.7f, 0.95f},
         "CLICK OR ESC / SPACE TO CLOSE    |    F1 TO REOPEN");
}

// Draws either two facing arcs or a broken ring, then a centre dot. spread, green and the pips
// affect the arcs alone, and radius the ring alone. ready turns the dot, and the ring if shown,
// from amber to white.
void HudRenderer::weaponCrosshair(const glm::vec2& c, float radius, bool twinArcs, bool green, bool leftPip,
                                  bool rightPip, float spread, bool ready)
{
    const glm::vec4 readyColour = ready ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0.72f, 0.28f, 1);
    // A segment as a quad, outline first at the wider width.
    auto segment = [&](glm::vec2 p, glm::vec2 q, float outline, float line, const glm::vec4& colour) {
        const glm::vec2 d = q - p;
        const float len = std::hypot(d.x, d.y);
        // A segment without length has no perpendicular, so it is skipped before the division.
        if (!(len > 0.0f))
            return;
        const glm::vec2 n{-d.y / len, d.x / len};
        for (int pass = 0; pass < 2; ++pass) {
            const float h = (pass == 0 ? outline : line) / 2;
            quad(p - n * h, q - n * h, q + n * h, p + n * h, pass == 0 ? kOutline : colour);
        }
    };
    if (twinArcs) {
        const float rc = 13 + 5 * spread;
        // Each arc sweeps 0.8 pi. Starting at 0.6 pi centres the first on pi, the left side;
        // starting at -0.4 pi centres the second on 0, the right. That is why the pips sit at rc
        // to either side.
        const float starts[2] = {0.6f * kPi, -0.4f * kPi};
        const glm::vec4 tints[2] = {{0.08f, 0.65f, 1, 1}, {1, 0.48f, 0.06f, 1}};
        for (int side = 0; side < 2; ++side) {
            const glm::vec4 colour = green ? glm::vec4(0.4f, 1, 0.1f, 1) : tints[side];
            const float step = 0.8f * kPi / 12;
            for (int i = 0; i < 12; ++i) {
                // The factor 1.3 on the sine stretches the arcs into tall brackets; spread widens
                // them from a radius of 13 to 18 as it goes from 0 to 1.
                const float t = starts[side] + static_cast<float>(i) * step;
                segment({c.x + rc * std::cos(t), c.y + 1.3f * rc * std::sin(t)},
                        {c.x + rc * std::cos(t + step), c.y + 1.3f * rc * std::sin(t + step)}, 4, 2, colour);
            }
            if (side == 0 && leftPip)
                disk(c.x - rc, c.y, 3, colour);
            if (side == 1 && rightPip)
                disk(c.x + rc, c.y, 3, colour);
        }
    } else {
        const float step = 2 * kPi / 48;
        for (int i = 1; i <= 48; ++i) {
            // Leaves out the segments on both sides of each quarter mark. One segment is 7.5
            // degrees, so four gaps of 15 degrees open at right, left, top and bottom.
            if ((i - 1) % 12 == 0 || (i - 1) % 12 == 11)
                continue;
            const float a = static_cast<float>(i - 1) * step, b = static_cast<float>(i) * step;
            segment({c.x + radius * std::cos(a), c.y + radius * std::sin(a)},
                    {c.x + radius * std::cos(b), c.y + radius * std::sin(b)}, 3.5f, 1.5f, readyColour);
        }
    }
    // The dot comes last, its dark backing first, so it stays readable over bright scenes.
    disk(c.x, c.y, 3, kOutline);
    disk(c.x, c.y, 1.35f, readyColour);
}

} // namespace tevak2
