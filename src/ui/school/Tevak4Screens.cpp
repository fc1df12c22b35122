/*
 * Draws the title, rules and result pages, and the overlays for the quiz, the jump rope and being
 * caught. Each method lays itself out anew from the HUD size and reads the game's fields without
 * changing them, so input and scoring belong elsewhere. Animation is computed from now, with no
 * stored state between frames; the rope marker follows clock instead. Drawing order is layering:
 * backgrounds come first, and the answer and jump flashes go over what was drawn before them.
 */
#include "ui/school/Tevak4Game.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {
namespace {

// Both faces are 128 by 128 sheet pixels, given as left, top, right, bottom, and can be swapped in
// the same square on screen.
constexpr glm::vec4 kScreensCalmFace{512, 64, 640, 192};
constexpr glm::vec4 kScreensAngryFace{640, 64, 768, 192};
constexpr glm::vec4 kScreensWhite{1, 1, 1, 1};
// renderQuiz picks from these nine symbols with modulo 9, so the length and that number must
// change together.
constexpr char kScreensNoise[] = "@#%&?~=<>";

// The position of an entry is the value menuIndex has when it is selected.
const char* const kSchoolTitleEntries[3] = {"PLAY", "HOW TO PLAY", "LEAVE CLASS"};

// Empty strings are spacers: renderHowTo draws nothing for them but still leaves their line free.
// The count is repeated in its loop.
const char* const kSchoolRulesLines[13] = {
    "COLLECT ALL 7 NOTEBOOKS. EACH ONE OPENS A QUIZ PAD QUIZ.",
    "AFTER THE FIRST NOTEBOOK, MR. HUE STARTS WALKING. HE HEARS EVERYTHING.",
    "EVERY WRONG ANSWER MAKES HIM FASTER. THE THIRD QUESTION IS... UNWELL.",
    "",
    "WASD MOVES, MOUSE TURNS, SHIFT RUNS (STAMINA IS FINITE).",
    "THE PRINCIPAL HATES RUNNING AND THE FACULTY ROOM. DETENTION AWAITS.",
    "SKIPSY WANTS FIVE JUMPS. SPACE AT THE BOTTOM OF THE SWING.",
    "SAFETY SCISSORS END HER ROPE FOREVER.",
    "HALL TAX TAKES ONE ITEM AS TOLL. BROOM BOT SWEEPS EVERYONE.",
    "HUG UNIT HUGS YOU TOWARD MR. HUE. DO NOT STARE AT MR. SOCKS.",
    "",
    "ITEMS: 1/2/3 SELECT, CLICK USES. E WORKS THE VENDING MACHINES.",
    "SEVEN NOTEBOOKS TURN THE SCHOOL RED. FIND THE DOOR THAT STILL OPENS.",
};

// Takes a double so that a large running time keeps its precision inside the sine; only the result
// is narrowed.
float screensSin(double v)
{
    return static_cast<float>(std::sin(v));
}

} // namespace

void Tevak4Game::renderTitle(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.075f, 0.20f, 0.14f, 1.0f});
    hud.rect(0, 0, W, 0.4f * H, {0.10f, 0.24f, 0.17f, 1.0f});
    const glm::vec4 wood{0.42f, 0.30f, 0.16f, 1.0f};
    hud.rect(0, 0, W, 14, wood);
    hud.rect(0, H - 14, W, 14, wood);
    hud.rect(0, 0, 14, H, wood);
    hud.rect(W - 14, 0, 14, H, wood);
    // Positions come from hashing k, not from a running generator, so the specks stay in place
    // from frame to frame. Only their alpha moves, between 0 and 0.1, with k shifting the phase of
    // each.
    for (uint32_t k = 0; k < 26; ++k) {
        const float x = 20.0f + static_cast<float>(lowbias32(1 + 7 * k) % 1000u) / 1000.0f * (W - 40.0f);
        const float y = 20.0f + static_cast<float>(lowbias32(5 + 13 * k) % 1000u) / 1000.0f * (H - 40.0f);
        hud.rect(x, y, 2, 2, {1, 1, 1, 0.05f + 0.05f * screensSin(0.8 * now + k)});
    }
    // The logo grows with the window up to a width of 1344. At 1120 the scale is 2, which makes it
    // 680 by 192 pixels.
    const float s = std::min(W / 560.0f, 2.4f);
    const float logoY = 0.16f * H + 6.0f * screensSin(1.6 * now);
    // Shifted 80 pixels left of centre, as are the two lines below it, while the face floats at
    // the right edge. The 340 by 96 source keeps its proportions.
    sheetImage(hud, W / 2 - 170 * s - 80, logoY, 340 * s, 96 * s, {0, 224, 340, 320}, kScreensWhite);
    const float B = logoY + 96 * s;
    textCentred(hud, W / 2 - 80, B - 8, 1.05f, {0.85f, 0.95f, 0.85f, 0.95f}, "LESSONS IN ARITHMETIC AND HALLWAY SURVIVAL");
    textCentred(hud, W / 2 - 80, B + 14, 0.8f, {0.98f, 0.86f, 0.35f, 0.85f + 0.15f * screensSin(6.0 * now)},
                "NOW FULLY 3D - EVERY WALL HAS A BEHIND");
    const float G = std::min(0.16f * W, 200.0f);
    sheetImage(hud, W - G - 60, 0.24f * H + 10.0f * screensSin(1.1 * now), G, G, kScreensCalmFace, kScreensWhite);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.6f * H + 44.0f * i;
        const std::string entry = kSchoolTitleEntries[i];
        if (i != menuIndex) {
            textCentred(hud, W / 2, y, 1.35f, {0.88f, 0.93f, 0.86f, 0.85f}, entry);
            continue;
        }
        const glm::vec4 gold{0.99f, 0.90f, 0.40f, 1.0f};
        // The selected entry is measured here because the pointer and underline need its left
        // edge. The size 1.65 must match the one passed to hud.text, or they drift away from the
        // word.
        const float w = TextRenderer::measure(entry, std::max(0.8f, hud.textScale * 1.65f));
        const float Lx = W / 2 - 0.5f * w;
        hud.rect(Lx - 34, y + 8, 14, 8, gold);
        hud.rect(Lx - 26, y + 4, 6, 16, gold);
        hud.rect(Lx - 6, y + 26, w + 12, 2, {0.99f, 0.90f, 0.40f, 0.5f + 0.3f * screensSin(7.0 * now)});
        hud.text(Lx, y, 1.65f, gold, entry);
    }
    if (prizePending)
        textCentred(hud, W / 2, 0.6f * H + 150, 0.85f, {0.55f, 0.95f, 0.55f, 0.9f},
                    "ALTAR CHALLENGE ACTIVE - ESCAPE TO ADVANCE");
    textCentred(hud, W / 2, H - 42, 0.8f, {0.75f, 0.85f, 0.75f, 0.8f},
                "W/S SELECT  -  ENTER CONFIRM  -  ESC LEAVES THE CABINET");
    hud.text(W - 120, H - 40, 0.72f, {0.6f, 0.75f, 0.6f, 0.7f}, "v3D.EDU");
}

void Tevak4Game::renderHowTo(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.06f, 0.16f, 0.11f, 1.0f});
    hud.rect(0, 0, W, 10, {0.42f, 0.30f, 0.16f, 1.0f});
    hud.rect(0, H - 10, W, 10, {0.42f, 0.30f, 0.16f, 1.0f});
    textCentred(hud, W / 2, 44, 2.0f, {0.98f, 0.95f, 0.80f, 1.0f}, "HOW TO SURVIVE SCHOOL");
    // Lines are 26 pixels apart starting at 96, so the thirteenth sits at 408 whatever the window
    // height.
    for (int j = 0; j < 13; ++j)
        if (*kSchoolRulesLines[j])
            textCentred(hud, W / 2, 96.0f + 26.0f * j, 0.98f, {0.88f, 0.93f, 0.85f, 0.95f}, kSchoolRulesLines[j]);
    textCentred(hud, W / 2, H - 52, 1.0f, {0.98f, 0.86f, 0.35f, 0.8f + 0.2f * screensSin(5.0 * now)}, "ENTER TO RETURN");
}

void Tevak4Game::renderQuiz(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    const float g = std::min(W - 120.0f, 640.0f);
    // c is the left edge of the panel, e its top and l its centre line. For a 1280 by 720 window,
    // g is 640, c is 320, e is 170 and l is 640.
    const float c = (W - g) / 2, e = (H - 380) / 2, l = c + g / 2;
    hud.rect(0, 0, W, H, {0.01f, 0.02f, 0.04f, 0.62f});
    hud.rect(c - 8, e - 8, g + 16, 396, {0.16f, 0.42f, 0.30f, 0.95f});
    hud.rect(c, e, g, 380, {0.045f, 0.10f, 0.085f, 0.98f});
    hud.rect(c, e, g, 46, {0.10f, 0.28f, 0.20f, 1.0f});
    textCentred(hud, l, e + 12, 1.5f, {0.85f, 1.0f, 0.85f, 1.0f}, "QUIZ PAD 4000");
    // The notebook being worked on is not counted until finishQuiz, hence the plus one;
    // questionIndex counts from zero.
    textCentred(hud, l, e + 58, 0.95f, {0.75f, 0.90f, 0.78f, 0.95f},
                "NOTEBOOK " + std::to_string(notebookCount + 1) + " OF 7   -   QUESTION " +
                    std::to_string(questionIndex + 1) + " OF 3");
    const Problem& p = questions[std::clamp(questionIndex, 0, 2)];
    if (!p.glitched) {
        textCentred(hud, l, e + 120, 2.5f, {0.95f, 0.98f, 0.90f, 1.0f}, p.text);
    } else {
        // The scrambling works on a copy, so the stored problem text stays as makeProblem left it.
        std::string shown = p.text;
        // Time is cut into 22 steps a second, and the symbols hold still within a step. Going
        // through 64 bits lets a large value wrap, where a direct conversion from double to 32
        // bits would be undefined once out of range.
        const uint32_t B = static_cast<uint32_t>(static_cast<uint64_t>(now * 22.0));
        for (uint32_t i = 0; i < shown.size(); ++i)
            if (shown[i] != ' ' && (lowbias32(B ^ i) & 3u) == 0)
                shown[i] = kScreensNoise[lowbias32(31u * B + i) % 9u];
        textCentred(hud, l + 3.0f * screensSin(43.0 * now), e + 120, 2.5f, {0.95f, 0.4f, 0.4f, 1.0f}, shown);
    }
    const float v = c + (g - 220) / 2;
    hud.rect(v - 3, e + 197, 226, 52, {0.16f, 0.42f, 0.30f, 1.0f});
    hud.rect(v, e + 200, 220, 46, {0.02f, 0.05f, 0.04f, 1.0f});
    // The caret shows for the first 0.55 of each second.
    textCentred(hud, v + 110, e + 210, 1.8f, {0.7f, 1.0f, 0.75f, 1.0f},
                answerText + (std::fmod(now, 1.0) < 0.55 ? "_" : ""));
    textCentred(hud, l, e + 276, 0.9f, {0.7f, 0.85f, 0.72f, 0.9f},
                "TYPE + ENTER, OR DIAL WITH THE STICK (UP/DOWN 1, LEFT/RIGHT 10) + JUMP");
    if (wrongAnswers > 0)
        textCentred(hud, l, e + 302, 0.82f, {0.95f, 0.6f, 0.5f, 0.85f},
                    "WRONG ANSWERS SO FAR: " + std::to_string(wrongAnswers));
    // The flash lasts as long as the pause quizInput imposes between answers. openQuiz sets
    // lastAnswerTime to -10, so a new quiz does not start with one.
    if (now - lastAnswerTime < 0.35)
        hud.rect(c, e, g, 380, lastAnswerOk ? glm::vec4(0.3f, 0.9f, 0.4f, 0.25f) : glm::vec4(0.9f, 0.2f, 0.15f, 0.3f));
    sheetImage(hud, c + g - 76, e + 296, 64, 64, wrongAnswers == 0 ? kScreensCalmFace : kScreensAngryFace,
               kScreensWhite);
}

void Tevak4Game::renderJumpRope(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    const float cx = W / 2, cy = H / 2;
    const float twoPi = static_cast<float>(kTwoPi);
    hud.rect(0, 0, W, H, {0.02f, 0.02f, 0.05f, 0.45f});
    textCentred(hud, cx, cy - 190, 1.8f, {0.98f, 0.80f, 0.85f, 1.0f}, "SKIPSY SAYS: JUMP");
    textCentred(hud, cx, cy - 158, 1.2f, {0.95f, 0.95f, 0.90f, 0.95f}, std::to_string(jumps) + " / 5");
    for (int k = 0; k < 40; ++k) {
        // Angle 0 is at the bottom, because y grows downwards and the cosine is added. The dots
        // run from there to the right at a quarter turn and reach the top at half.
        const float a = twoPi * k / 40.0f;
        hud.rect(cx + 110 * std::sin(a) - 2, cy + 110 * std::cos(a) - 2, 4, 4, {0.7f, 0.75f, 0.8f, 0.4f});
    }
    for (int k = 0; k <= 12; ++k) {
        // Thirteen dots cover 0.38 to 0.62 of the turn, an arc centred on the top of the circle.
        const float f = twoPi * (0.38f + 0.02f * k);
        hud.rect(cx + 110 * std::sin(f) - 3, cy + 110 * std::cos(f) - 3, 6, 6, {0.35f, 0.90f, 0.40f, 0.8f});
    }
    // The fraction of the current 1.05 second swing, from 0 up to just under 1, used as the angle
    // of the moving dot.
    const float o = static_cast<float>(std::fmod(clock - ropeStart, 1.05) / 1.05);
    hud.rect(cx + 110 * std::sin(twoPi * o) - 6, cy + 110 * std::cos(twoPi * o) - 6, 12, 12, {0.98f, 0.90f, 0.40f, 1.0f});
    const float hop = o > 0.38f && o < 0.62f ? 14.0f : 0.0f;
    // This is the same sheet cell renderWorld uses for Skipsy, who is left out of the world during
    // this phase and so appears once.
    sheetImage(hud, cx - 40, cy - 80 - hop, 80, 160, {192, 64, 256, 192}, kScreensWhite);
    textCentred(hud, cx, cy + 150, 1.0f, {0.95f, 0.90f, 0.60f, 0.8f + 0.2f * screensSin(8.0 * now)},
                "SPACE WHEN THE DOT IS IN THE GREEN");
    textCentred(hud, cx, cy + 176, 0.8f, {0.90f, 0.60f, 0.55f, 0.8f}, "MR. HUE DOES NOT WAIT FOR RECESS");
    if (now - lastJumpTime < 0.25)
        hud.rect(0, 0, W, H, lastJumpOk ? glm::vec4(0.3f, 0.9f, 0.4f, 0.16f) : glm::vec4(0.9f, 0.2f, 0.15f, 0.2f));
}

void Tevak4Game::renderGameOver(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    // Seconds since the phase began. The darkness is complete after 0.875 seconds and the face is
    // opaque after 0.5.
    const float g = static_cast<float>(now - phaseStart);
    hud.rect(0, 0, W, H, {0, 0, 0, std::min(0.3f + 0.8f * g, 1.0f)});
    const uint32_t frame = static_cast<uint32_t>(static_cast<uint64_t>(30.0 * now));
    for (uint32_t i = 0; i < 110; ++i) {
        // The step of 977 per frame is larger than the 110 streaks, so neighbouring frames share
        // no seed and the static changes 30 times a second.
        const uint32_t s = frame * 977u + i;
        const uint32_t a = lowbias32Round1(s ^ (s >> 16));
        const uint32_t p = lowbias32Round2(a);
        // q is mixed further from a, so that the vertical position does not simply repeat the
        // horizontal one taken from p.
        uint32_t q = a * 0x9C2D0D6Fu;
        q = lowbias32Round2(q ^ (q >> 15));
        const float v = 0.25f + 0.6f * static_cast<float>((p >> 12) % 100u) / 100.0f;
        hud.rect(W * static_cast<float>(p % 1000u) / 1000.0f, H * static_cast<float>(q % 1000u) / 1000.0f,
                 static_cast<float>(p % 5u + 3u), 2, {v, v, v, 0.25f});
    }
    // The face starts at 192 pixels and grows by 768 a second until it stops at 1152, after 1.25
    // seconds; the text appears just before that.
    const float m = std::min((1.5f + 6.0f * g) * 128.0f, 1152.0f);
    sheetImage(hud, W / 2 - m / 2 + 8 * screensSin(47.0 * now), H / 2 - m / 2 + 6 * screensSin(39.0 * now), m, m,
               kScreensAngryFace, {1, 1, 1, std::min(2.0f * g, 1.0f)});
    if (g > 1.2f) {
        textCentred(hud, W / 2, 0.2f * H, 2.4f, {0.95f, 0.2f, 0.15f, 0.95f}, "YOU FAILED EDUCATION");
        textCentred(hud, W / 2, 0.82f * H, 1.0f, {0.9f, 0.85f, 0.8f, 0.7f + 0.3f * screensSin(6.0 * now)},
                    "PRESS ANY KEY");
    }
}

void Tevak4Game::renderWinScreen(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    const float T = 0.42f * H;
    hud.rect(0, 0, W, H, {0.07f, 0.19f, 0.13f, 1.0f});
    hud.rect(0, 0, W, 12, {0.42f, 0.30f, 0.16f, 1.0f});
    hud.rect(0, H - 12, W, 12, {0.42f, 0.30f, 0.16f, 1.0f});
    textCentred(hud, W / 2, 0.16f * H, 3.0f, {0.75f, 1.0f, 0.6f, 1.0f}, "YOU ESCAPED");
    textCentred(hud, W / 2, 0.16f * H + 44, 1.0f, {0.85f, 0.95f, 0.85f, 0.9f}, "SCHOOL IS OUT. FOREVER. PROBABLY.");
    // Fractions of a second are dropped: 125.9 is shown as 2:05.
    const int t = static_cast<int>(escapeTime);
    char time[32];
    std::snprintf(time, sizeof time, "TIME  %d:%02d", t / 60, t % 60);
    const glm::vec4 body{0.92f, 0.95f, 0.88f, 1.0f};
    textCentred(hud, W / 2, T, 1.3f, body, time);
    textCentred(hud, W / 2, T + 34, 1.3f, body, "WRONG ANSWERS  " + std::to_string(wrongAnswers));
    textCentred(hud, W / 2, T + 68, 1.3f, body, "DETENTIONS  " + std::to_string(detentions));
    textCentred(hud, W / 2, T + 112, 2.2f, {0.99f, 0.88f, 0.40f, 1.0f},
                std::string("REPORT CARD: ") + grade(detentions, wrongAnswers));
    sheetImage(hud, W / 2 - 60, T + 150, 120, 120, kScreensCalmFace, kScreensWhite);
    textCentred(hud, W / 2, H - 60, 1.0f, {0.90f, 0.92f, 0.85f, 0.7f + 0.3f * screensSin(5.0 * now)}, "PRESS ANY KEY");
}

} // namespace tevak2
