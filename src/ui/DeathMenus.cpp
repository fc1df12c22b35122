/*
 * Draws the two kinds of death screen and the Jade notice on the HUD and turns one frame's
 * pointer, step and confirm input into a single MenuAction code. The public methods first apply
 * the row step to a selection kept in DeathMenuState. The two death menus then pass that selection
 * by reference to a drawing helper picked by the skin. With two rows on offer, a helper lets hover
 * take the selection before it settles clicks and confirm, so a confirm acts on the row just
 * hovered. MenuAction::None means that nothing was chosen this frame.
 */
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

using menukit::MaterialRole;
using menukit::mdColor;
using menukit::Skin;
using namespace menurows;

namespace {

constexpr int kErrorsIcon = 39;

// Everything starts false, which whitespaceDeath relies on: it leaves the hover pair untouched
// while the pointer rests.
struct TwoChoices {
    bool first = false, second = false; // clicked this frame
    bool hoverFirst = false, hoverSecond = false;
};

// The rules both death screens share: a step flips the selection, hovering takes
// it, a click or confirm chooses. checkSecondFirst follows the Whitespace order.
int settleChoice(int& sel, const TwoChoices& c, bool confirm, bool checkSecondFirst)
{
    // Both flags can be true in one frame, when one row is clicked while confirm lands on the
    // other, so the order of the tests below decides. With sel 0, confirm pressed and the second
    // row clicked, checkSecondFirst gives QuitToMenu and the other order gives Resume.
    const bool a = c.first || (confirm && sel == 0);
    const bool b = c.second || (confirm && sel == 1);
    if (checkSecondFirst) {
        if (b)
            return MenuAction::QuitToMenu;
        if (a)
            return MenuAction::Resume;
        return MenuAction::None;
    }
    if (a)
        return MenuAction::Resume;
    return b ? MenuAction::QuitToMenu : MenuAction::None;
}

// With the pointer on neither row sel stays as it was, so a selection made with the keys survives.
// Callers run this before settleChoice; the other way round, a confirm would act on last frame's
// row.
void hoverSelects(int& sel, const TwoChoices& c)
{
    if (c.hoverFirst)
        sel = 0;
    else if (c.hoverSecond)
        sel = 1;
}

// Two stacked UIContext buttons; hover is read before the button draws.
TwoChoices buttonPair(UIContext& ui, float x, float y0, float y1, float w, float h, const char* a, const char* b)
{
    TwoChoices c;
    c.hoverFirst = ui.hit(x, y0, w, h);
    c.hoverSecond = ui.hit(x, y1, w, h);
    c.first = ui.button(x, y0, w, h, a);
    c.second = ui.button(x, y1, w, h, b);
    return c;
}

// The rows here are plain text with hit areas of 160 by 52, not UIContext buttons, so hover and
// clicks are tested by hand against the same rectangles. A change to one rectangle has to be made
// in both tests and in the text and hand offsets.
int whitespaceDeath(UIContext& ui, HudRenderer& hud, int& sel, float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    const float e = menukit::enterT(enterTime, 0, 0.6f);
    hud.rect(0, 0, W, H, {0, 0, 0, 0.94f * e});
    centredText(hud, W / 2, 0.36f * H, 2.4f, {1, 1, 1, e}, "Do you want to continue?");
    const float bx = W / 2 - 80;
    TwoChoices c;
    // Hover counts only in a frame where the mouse moved. Otherwise a pointer resting on a row
    // would take the selection back right after a key step. Clicks are tested regardless of
    // movement.
    if (ui.mouseMoved) {
        c.hoverFirst = pointerIn(ui, bx, H / 2, 160, 52);
        c.hoverSecond = pointerIn(ui, bx, H / 2 + 64, 160, 52);
    }
    hoverSelects(sel, c);
    c.first = ui.clickedIn(bx, H / 2, 160, 52);
    c.second = ui.clickedIn(bx, H / 2 + 64, 160, 52);
    centredText(hud, W / 2, H / 2 + 12, 1.9f, {1, 1, 1, e}, "YES");
    centredText(hud, W / 2, H / 2 + 76, 1.9f, {1, 1, 1, e}, "NO");
    // The hand stands 14 left of the selected word, so its place depends on that word's width at
    // the same 1.9 scale the row is drawn with. It is drawn after hoverSelects and therefore
    // already points at the hovered row.
    const float textWidth = uidraw::textWidth(hud, sel == 0 ? "YES" : "NO", 1.9f);
    // A row is 52 high, so its middle is 26 below its top, and the rows are 64 apart: sel 0 puts
    // the hand at H / 2 + 26, sel 1 at H / 2 + 90.
    menukit::hand(hud, W / 2 - textWidth / 2 - 14, H / 2 + 26 + 64.0f * static_cast<float>(sel), time, e);
    return settleChoice(sel, c, confirm, true);
}

// This screen takes no time or enterTime, so it stands at its final opacity and position from the
// first frame. It draws no marker of its own for sel either; the selection matters here only to
// confirm.
int corvanelDeath(UIContext& ui, HudRenderer& hud, int& sel, bool confirm)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.45f, 0, 0, 0.55f});
    centredText(hud, W / 2, 0.3f * H, 3.4f, {1, 1, 1, 1}, "You Died!");
    // The buttons are 400 wide at most and keep 40 free on either side of a narrow screen: a width
    // of 400 gives buttons of 320.
    const float b = std::min(W - 80, 400.0f);
    const TwoChoices c = buttonPair(ui, (W - b) / 2, 0.48f * H, 0.48f * H + 48, b, 40, "Respawn", "Title Screen");
    hoverSelects(sel, c);
    return settleChoice(sel, c, confirm, false);
}

int tonalDeath(UIContext& ui, HudRenderer& hud, int& sel, float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    const float e = menukit::enterT(enterTime, 0, 0.3f);
    menukit::backdrop(hud, time, 0.96f);
    hud.rect(0, 0, W, H, mdColor(MaterialRole::Scrim, 0.56f * e));
    const float c = std::min(W - 48, 560.0f);
    // The panel is centred for its fixed height of 356 once e reaches 1, and sits 24 lower at e =
    // 0. All later offsets build on x and y, so the whole content slides with it.
    const float x = (W - c) / 2, y = (H - 356) / 2 + 24 * (1 - e);
    menukit::roundRect(hud, x, y, c, 356, 28, mdColor(MaterialRole::SurfaceContainerHigh));
    menukit::roundRect(hud, x + 32, y + 32, 64, 64, 32, mdColor(MaterialRole::ErrorContainer));
    menukit::icon(hud, static_cast<menukit::Icon>(kErrorsIcon), x + 64, y + 64, 20,
                  mdColor(MaterialRole::OnErrorContainer), time);
    hud.text(x + 120, y + 38, 2.34f, mdColor(MaterialRole::OnSurface), "YOU DIED");
    hud.text(x + 120, y + 73, 1.02f, mdColor(MaterialRole::OnSurfaceVariant), "YOUR DREAM CAN BE RECONSTRUCTED.");
    hud.text(x + 32, y + 126, 1.14f, mdColor(MaterialRole::OnSurface), "WHAT WOULD YOU LIKE TO DO?");
    // The highlight lies under the buttons and must be drawn before them, yet it depends on the
    // hover. The second row is therefore probed here, ahead of buttonPair, with the rectangle that
    // buttonPair gets for it.
    const bool hoverSecond = ui.hit(x + 32, y + 232, c - 64, 48);
    const float s = hoverSecond ? 1.0f : static_cast<float>(sel);
    // The pill reaches 2 beyond the 48 high button on each side, so row 0 spans y + 166 to y + 218
    // around a button at y + 168. The factor 64 must match the distance between the two button
    // tops, 168 and 232.
    menukit::roundRect(hud, x + 30, y + 166 + 64 * s, c - 60, 52, 26, mdColor(MaterialRole::Primary));
    const TwoChoices ch = buttonPair(ui, x + 32, y + 168, y + 232, c - 64, 48, "RESPAWN", "QUIT TO MENU");
    hoverSelects(sel, ch);
    return settleChoice(sel, ch, confirm, false);
}

int consoleDeath(UIContext& ui, HudRenderer& hud, int& sel, float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    const float e = menukit::enterT(enterTime, 0, 0.34f);
    menukit::backdrop(hud, time, 0.96f);
    // Maps the sine from -1..1 to 0..1, so the alphas and the glow built on p pulse without going
    // negative.
    const float p = 0.5f + 0.5f * std::sin(4.4f * time);
    const float q = std::min(W - 96, 640.0f);
    const float x = W / 2 - q / 2, y = H / 2 - 171 + 46 * (1 - e);
    hud.rect(x - 9, y - 7, q + 18, 356, {1, 0.25f, 0.12f, (0.1f + 0.05f * p) * e});
    hud.rect(x, y, q, 342, {0.085f, 0.016f, 0.012f, 0.9f * e});
    hud.rect(x, y, q, 1.5f, {1, 0.4f, 0.2f, 0.85f * e});
    hud.rect(x, y + 341, q, 1, {0.6f, 0.1f, 0.05f, 0.7f * e});
    hud.rect(x + 24, y + 22, q - 48, 46, {0.34f, 0.05f, 0.026f, 0.68f * e});
    hud.text(x + 42, y + 34, 1.72f, {1, 0.46f, 0.18f, e}, "TEVAK 2");
    hud.text(x + q - 190, y + 38, 1, {1, 0.72f, 0.18f, 0.96f * e}, "CRITICAL");
    // The lower bound keeps the fmod divisor above zero on very narrow screens, where a zero would
    // give NaN. At the full panel width of 640 the sweep is 556, so the 42 wide streak starts
    // between x + 42 and x + 598 and ends at the panel's right edge at the latest.
    const float sweep = std::max(q - 84, 1.0f);
    hud.rect(x + 42 + std::fmod(122 * time, sweep), y + 68, 42, 2, {1, 0.72f, 0.18f, 0.44f * e});
    menukit::glow(hud, x + 74, y + 122, 26, {1, 0.35f, 0.15f, e}, 0.8f + 0.2f * p, time);
    menukit::icon(hud, static_cast<menukit::Icon>(kErrorsIcon), x + 74, y + 122, 26, {1, 0.58f, 0.4f, e}, time);
    centredText(hud, W / 2 + 20, y + 100, 4.2f, {1, 0.34f, 0.18f, e}, "YOU DIED");
    centredText(hud, W / 2, y + 158, 1.1f, {1, 0.74f, 0.42f, 0.86f * e}, "RESPAWN SIGNAL READY");
    centredText(hud, W / 2, y + 178, 0.86f, {1, 0.72f, 0.18f, 0.66f * e}, "BIO-LINK RECONSTRUCTING");
    const bool hoverSecond = ui.hit(W / 2 - 180, y + 266, 360, 46);
    const float s = hoverSecond ? 1.0f : static_cast<float>(sel);
    const TwoChoices c = buttonPair(ui, W / 2 - 180, y + 206, y + 266, 360, 46, "RESPAWN", "QUIT TO MENU");
    // This marker is a thin bar 8 left of the buttons and does not overlap them, so it can follow
    // buttonPair. Its step of 60 has to match the button tops at 206 and 266.
    hud.rect(W / 2 - 188, y + 206 + 60 * s, 3, 46, {1, 0.55f, 0.25f, (0.5f + 0.5f * p) * e});
    hoverSelects(sel, c);
    return settleChoice(sel, c, confirm, false);
}

int tonalSolDeath(UIContext& ui, HudRenderer& hud, int& sel, float time, bool confirm, float enterTime, int lives,
                  bool gameOver)
{
    const float W = hud.width, H = hud.height;
    const float e = menukit::enterT(enterTime, 0, 0.3f);
    menukit::backdrop(hud, time, 0.96f);
    hud.rect(0, 0, W, H, mdColor(MaterialRole::Scrim, 0.56f * e));
    const float c = std::min(W - 48, 580.0f);
    // The height follows the buttons. With two of them the last ends at 238 + 64 + 48 = 350, which
    // leaves 32 below it in 382; the single one ends at 242 + 48 = 290, which leaves 48 in 338.
    const float ch = gameOver ? 338.0f : 382.0f;
    const float x = (W - c) / 2, y = (H - ch) / 2 + 24 * (1 - e);
    const MaterialRole accent = gameOver ? MaterialRole::ErrorContainer : MaterialRole::TertiaryContainer;
    const MaterialRole onAccent = gameOver ? MaterialRole::OnErrorContainer : MaterialRole::OnTertiaryContainer;
    menukit::roundRect(hud, x, y, c, ch, 28, mdColor(MaterialRole::SurfaceContainerHigh));
    menukit::roundRect(hud, x + 32, y + 30, 64, 64, 32, mdColor(accent));
    menukit::icon(hud, static_cast<menukit::Icon>(kErrorsIcon), x + 64, y + 62, 20, mdColor(onAccent), time);
    hud.text(x + 120, y + 36, 2.18f, mdColor(MaterialRole::OnSurface), gameOver ? "GAME OVER" : "LIFE LOST");
    hud.text(x + 120, y + 70, 1.0f, mdColor(MaterialRole::OnSurfaceVariant),
             gameOver ? "THIS RUN HAS ENDED." : "YOUR DREAM IS STILL WAITING.");
    menukit::roundRect(hud, x + 32, y + 112, c - 64, 48, 12, mdColor(accent, 0.44f * e));
    hud.text(x + 48, y + 127, 1.08f, mdColor(onAccent),
             gameOver ? std::string("NO LIVES LEFT") : "LIVES REMAINING: " + std::to_string(lives));
    hud.text(x + 32, y + 178, 0.98f, mdColor(MaterialRole::OnSurfaceVariant),
             gameOver ? "THIS WORLD WILL BE FORFEITED. THIS CANNOT BE UNDONE." : "CONTINUE, OR RETURN TO THE MENU.");
    const float y1 = y + (gameOver ? 242.0f : 238.0f);
    // A finished run has one way out, so the pill is fixed, sel is not consulted and the branch
    // returns before the two-row code. A click and a confirm both give QuitToMenu; Resume cannot
    // come from here.
    if (gameOver) {
        menukit::roundRect(hud, x + 30, y1 - 2, c - 60, 52, 26, mdColor(MaterialRole::Primary));
        const bool end = ui.button(x + 32, y1, c - 64, 48, "END THE RUN");
        return end || confirm ? MenuAction::QuitToMenu : MenuAction::None;
    }
    const bool hoverSecond = ui.hit(x + 32, y1 + 64, c - 64, 48);
    const float s = hoverSecond ? 1.0f : static_cast<float>(sel);
    menukit::roundRect(hud, x + 30, y1 - 2 + 64 * s, c - 60, 52, 26, mdColor(MaterialRole::Primary));
    const TwoChoices t = buttonPair(ui, x + 32, y1, y1 + 64, c - 64, 48, "CONTINUE", "QUIT TO MENU");
    hoverSelects(sel, t);
    return settleChoice(sel, t, confirm, false);
}

int consoleSolDeath(UIContext& ui, HudRenderer& hud, int& sel, float time, bool confirm, float enterTime, int lives,
                    bool gameOver)
{
    const float W = hud.width, H = hud.height;
    const float e = menukit::enterT(enterTime, 0, 0.34f);
    menukit::backdrop(hud, time, 0.96f);
    const float p = 0.5f + 0.5f * std::sin(4.4f * time);
    // These are the green and blue parts of the accent, whose red stays at 1: amber while lives
    // remain, red once the run is over. The border, header, title and row marker all derive from
    // them.
    const float g = gameOver ? 0.3f : 0.78f, b = gameOver ? 0.22f : 0.2f;
    const float h = gameOver ? 330.0f : 356.0f;
    const float q = std::min(W - 96, 660.0f);
    const float x = W / 2 - q / 2, y = H / 2 - h / 2 + 46 * (1 - e);
    hud.rect(x - 9, y - 7, q + 18, h + 14, {1, g, b, (0.1f + 0.05f * p) * e});
    const glm::vec4 panel = gameOver ? glm::vec4(0.085f, 0.016f, 0.012f, 0.92f * e)
                                     : glm::vec4(0.012f, 0.03f, 0.075f, 0.92f * e);
    hud.rect(x, y, q, h, panel);
    hud.rect(x, y, q, 1.5f, {1, g, b, 0.85f * e});
    hud.rect(x + 24, y + 22, q - 48, 44, {0.3f, 0.14f * g, 0.1f * b, 0.62f * e});
    hud.text(x + 42, y + 33, 1.6f, {1, 0.85f * g, b, e}, "SOL MODE");
    centredText(hud, W / 2, y + 92, gameOver ? 3.8f : 3.2f, {1, 0.85f * g, 0.8f * b, e},
                gameOver ? "GAME OVER" : "LIFE LOST");
    // At most eight squares are drawn, so the row stays within 239 pixels. While the run goes on,
    // the line of text below still gives the exact number.
    const int n = std::min(lives, 8);
    if (n > 0) {
        // Squares are 22 wide at a pitch of 31, and the last one has no gap of 9 after it. Three
        // of them take 31 * 3 - 9 = 84, so the row starts 42 left of the centre.
        const float x0 = W / 2 - (31.0f * static_cast<float>(n) - 9) / 2;
        for (int k = 0; k < n; ++k) {
            const float sx = x0 + 31.0f * static_cast<float>(k);
            hud.rect(sx, y + 146, 22, 22, {0.35f, 1, 0.42f, 0.9f * e});
            hud.rect(sx + 4, y + 150, 14, 14, {0.05f, 0.22f, 0.09f, 0.85f * e});
        }
    } else {
        centredText(hud, W / 2, y + 150, 1.25f, {1, 0.42f, 0.3f, e}, "NO LIVES LEFT");
    }
    centredText(hud, W / 2, y + 186, 1.05f, {0.94f, 0.92f, 0.86f, 0.9f * e},
                gameOver ? std::string("THIS WORLD IS FORFEIT AND WILL BE DELETED.")
                         : "LIVES REMAINING: " + std::to_string(lives));
    if (gameOver) {
        centredText(hud, W / 2, y + 208, 0.88f, {1, 0.72f, 0.42f, 0.75f * e}, "NO UNDO. EARN 1-UPS BY KILLING MOBS.");
        const bool end = ui.button(W / 2 - 190, y + h - 74, 380, 46, "END THE RUN");
        return end || confirm ? MenuAction::QuitToMenu : MenuAction::None;
    }
    const bool hoverSecond = ui.hit(W / 2 - 190, y + h - 58, 380, 46);
    const float s = hoverSecond ? 1.0f : static_cast<float>(sel);
    // Rows are placed from the panel's bottom edge: with h = 356 they start at y + 238 and y +
    // 298. The hover probe above and the marker below repeat these offsets and must change with
    // them.
    const TwoChoices c = buttonPair(ui, W / 2 - 190, y + h - 118, y + h - 58, 380, 46, "CONTINUE", "QUIT TO MENU");
    hud.rect(W / 2 - 198, y + h - 118 + 60 * s, 3, 46, {1, g, b, (0.5f + 0.5f * p) * e});
    hoverSelects(sel, c);
    return settleChoice(sel, c, confirm, false);
}

} // namespace

// Any non-zero rowStep flips the selection once, whatever its sign or size, which wraps in both
// directions. This relies on deathSelected being 0 or 1.
int Menus::deathMenu(UIContext& ui, HudRenderer& hud, DeathMenuState& state, float time, int rowStep, bool confirm,
                     float enterTime)
{
    int& sel = state.deathSelected;
    if (rowStep != 0)
        sel = 1 - sel;
    switch (menukit::skin()) {
    case Skin::Whitespace: return whitespaceDeath(ui, hud, sel, time, confirm, enterTime);
    case Skin::Corvanel: return corvanelDeath(ui, hud, sel, confirm);
    case Skin::Tonal3: return tonalDeath(ui, hud, sel, time, confirm, enterTime);
    default: return consoleDeath(ui, hud, sel, time, confirm, enterTime);
    }
}

int Menus::solDeathMenu(UIContext& ui, HudRenderer& hud, DeathMenuState& state, float time, int rowStep,
                        bool confirm, float enterTime, int lives, bool gameOver)
{
    // Negative counts become 0 before they reach the text and the row of squares.
    lives = std::max(lives, 0);
    int& sel = state.solSelected;
    // A finished run pins the selection to the first row, so a step has no effect. Of the skins
    // only Tonal3 has its own layout here; the others share the console one.
    if (gameOver)
        sel = 0;
    else if (rowStep != 0)
        sel = 1 - sel;
    if (menukit::skin() == Skin::Tonal3)
        return tonalSolDeath(ui, hud, sel, time, confirm, enterTime, lives, gameOver);
    return consoleSolDeath(ui, hud, sel, time, confirm, enterTime, lives, gameOver);
}

int Menus::jadeNotice(UIContext& ui, HudRenderer& hud, DeathMenuState& state, bool shardObtained, int step,
                      bool confirm)
{
    int& focus = state.jadeFocus;
    // The second modulo is needed because % keeps the sign in C++: from row 0 a step of -1 gives
    // -1, then 2, the last row. Larger steps wrap as well.
    focus = ((focus + step) % 3 + 3) % 3;
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.01f, 0.02f, 0.025f, 0.82f});
    const float w = std::min(W - 48, 760.0f), h = std::min(H - 40, 490.0f);
    const float x = (W - w) / 2, y = (H - h) / 2;
    hud.roundedRect(x, y, w, h, 18, {0.045f, 0.09f, 0.085f, 1});
    hud.textBox(x + 24, y + 22, w - 48, 48, 1.8f, {0.7f, 1, 0.83f, 1}, "JADE IS OPTIONAL", true);
    // The body text gives way to the buttons: at the full height of 490 it gets 210 and ends at y
    // + 298, above the focus frame at y + 304. On a low screen its height is held at 1 or more.
    hud.textBox(x + 28, y + 88, w - 56, std::max(h - 280, 1.0f), 1.1f, {0.94f, 0.97f, 0.95f, 1},
                "Jade's developer is on hiatus. This dimension remains available, but you do not need to visit it "
                "to finish the game. Entry binds your respawn to Jade. Leaving requires its local machine and "
                "dungeon progression to build a Jade Dimensional Gate. You can claim its Zuvovoz shard here and "
                "stay where you are.",
                false);
    struct Button {
        float y, h;
        const char* label;
        int code;
    };
    // Once the shard is obtained the first row stays in place but returns the same code as CANCEL,
    // so it cannot claim again and the focus indices do not shift.
    const Button buttons[3] = {
        {y + h - 180, 46, shardObtained ? "SHARD ALREADY OBTAINED - STAY HERE" : "CLAIM SHARD AND STAY HERE",
         shardObtained ? MenuAction::CloseSettings : MenuAction::ClaimJadeShard},
        {y + h - 122, 46, "ENTER JADE ANYWAY", MenuAction::EnterJade},
        {y + h - 64, 42, "CANCEL", MenuAction::CloseSettings},
    };
    const Button& focused = buttons[focus];
    hud.roundedRect(x + 18, focused.y - 6, w - 36, focused.h + 12, 12, {0.7f, 1, 0.83f, 0.85f});
    int clicked = MenuAction::None;
    // The button call stands first in the condition so that each row is drawn and handled even
    // after an earlier one was clicked. The first click found is kept and takes precedence over
    // confirm.
    for (const Button& b : buttons)
        if (ui.button(x + 24, b.y, w - 48, b.h, b.label) && clicked == MenuAction::None)
            clicked = b.code;
    if (clicked != MenuAction::None)
        return clicked;
    if (!confirm)
        return MenuAction::None;
    const int code = focused.code;
    focus = 0;
    return code;
}

} // namespace tevak2
