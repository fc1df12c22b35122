/*
 * Draws the HUD and the pause or death screen over the rendered world in one overlay pass, then
 * acts on what the player chose. Answers are collected while drawing but applied only after the
 * pass has ended, so a change of state cannot happen in the middle of it. The other functions hand
 * their work on to the shared session code.
 */
#include "main/PlayScreens.h"

#include "main/HudPanels.h"
#include "main/MenuScreens.h"
#include "main/ScreenInput.h"
#include "main/SessionGlue.h"
#include "main/Startup.h"
#include "main/WorldList.h"
#include "main/WorldScreens.h"
#include "main/WorldStep.h"
#include "ui/Menus.h"
#include "util/KeyCodes.h"

namespace tevak2 {

namespace {

void beginOverlay(Session& s)
{
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    // The pointer is converted to HUD coordinates before ui.begin, which takes it together with
    // this frame's mouse buttons.
    s.frame.pointer = mouseToHud(*s.window, s.input);
    s.ui.begin(&s.hud, s.frame.pointer, s.input.mousePressed(0), s.input.mouseDown(0), static_cast<float>(s.frame.now));
}

} // namespace

void pauseOnEscape(Session& s)
{
    escapeChain(s);
}

void drawOverWorld(Session& s)
{
    FrameState& f = s.frame;
    const int32_t state = f.gameState;
    if (state != GameState::Playing && state != GameState::Paused && state != GameState::Dead)
        return;
    beginOverlay(s);
    // A clean capture shows the world alone; the Fractal dimension in play has
    // only its own overlay, which comes with its journey.
    const bool fractal = state == GameState::Playing && f.activeDim == DimId::Fractal;
    if (!s.args.cleanCapture && !fractal) {
        prepareHud(s);
        drawPortalPeekHint(s);
        // The attack bar switch forces a fixed 0.45; without a controller the charge counts as
        // full.
        const float attack = s.args.attackBar ? 0.45f : s.controller ? s.controller->attackCharge() : 1.0f;
        const UltraArsenal* arsenal =
            s.controller && s.player.mode == GameMode::Ultra ? &s.controller->arsenal : nullptr;
        s.hud.renderHud(s.player, s.inventory, s.blockAtlas, attack, f.whitespaceDissolve, arsenal,
                        state != GameState::Playing);
        drawHudPanels(s);
        drawScreensOverWorld(s);
    }
    const float since = static_cast<float>(f.now - f.menuEntryTime);
    if (state == GameState::Paused) {
        // At the menu's entry time since is 0 and Escape is ignored, so the press that has just
        // opened the menu does not close it as well.
        const bool back = s.input.keyPressed(kKeyEscape) && since > 0.0f;
        const PauseAnswer answer = drawPauseState(s, since, back);
        s.device->endPass(s.device->currentEncoder());
        applyPauseAnswer(s, answer);
        return;
    }
    // Outside the death state the choice is 0, and deathAnswer still receives it. Pending travel
    // is not reached while paused, because that branch returns first.
    const int deathChoice = state == GameState::Dead ? drawDeathState(s, since) : 0;
    s.device->endPass(s.device->currentEncoder());
    deathAnswer(s, deathChoice);
    pendingTravel(s);
}

void quitToMainMenu(Session& s)
{
    leaveToMainMenu(s, false);
}

} // namespace tevak2
