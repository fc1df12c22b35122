/*
 * Frames the drawing of menus over the rendered world. beginOverWorld first does the work that
 * needs the picture without a HUD, then opens a pass and leaves it open; drawMenusOverWorld draws
 * the pause or death menu into that pass, ends it, and only then acts on the player's choice. The
 * two therefore belong in the same frame, in that order. They share the frame state, which holds
 * the pointer, the thumbnail timing and the menu entry time.
 */
#include "session/screens/PlayScreens.h"

#include "input/Input.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/Screenshots.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "server/WorldSession.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "ui/UIContext.h"
#include "util/KeyCodes.h"
#include "util/Log.h"

#include <array>
#include <vector>

namespace tevak2 {

namespace {

// Leaves its pass open on return; drawMenusOverWorld ends it through the device's current encoder.
void beginOverlay(ScreenRefs& s)
{
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    s.frame.pointer = mouseToHud(s.window, s.input);
    s.ui.begin(&s.hud, s.frame.pointer, s.input.mousePressed(0), s.input.mouseDown(0), static_cast<float>(s.world.now));
}

// The world list's picture of this world, once a session, from the frame before the HUD
// covers it; a little play first, so the terrain around the player has loaded.
void takeWorldThumbnail(ScreenRefs& s)
{
    FrameState& f = s.frame;
    if (f.thumbnailTaken || s.world.args.captureRun() || !s.world.worldLoaded || s.world.worldFolder.empty() ||
        f.gameState != GameState::Playing || s.world.activeDim == DimId::Fractal)
        return;
    // A negative due time means none is set yet. First eligible at 10.0, the picture falls due at
    // 12.0; a pause in between does not restart the wait.
    if (f.thumbnailDue < 0.0)
        f.thumbnailDue = s.world.now + 2.0;
    if (s.world.now < f.thumbnailDue)
        return;
    // Set before the capture, so it is tried once and not repeated on later frames.
    f.thumbnailTaken = true;
    captureWorldSnapshot(*s.device, s.world.worldFolder, s.window->fbWidth, s.window->fbHeight);
}

// A texture retired and another made in its place: the frame must show the new
// one's pixels, never the retired one's.
bool retiredTextureCheck(ScreenRefs& s, int width, int height)
{
    // Magenta and green differ in all three colour channels, so a stale texture cannot pass the
    // test below.
    const std::array<uint8_t, 4> retired{255, 0, 255, 255}, fresh{0, 255, 0, 255};
    Texture old;
    old.create2D(*s.device, 1, 1, retired.data(), true);
    old.destroy();
    Texture reused;
    reused.create2D(*s.device, 1, 1, fresh.data(), true);
    rhi::CommandEncoder& pass = s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(width, height, 0, 0);
    s.hud.image(0, 0, 12, 12, reused, glm::vec4(1.0f));
    s.device->endPass(pass);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    s.device->readbackBackbuffer(width, height, rgb.data());
    // Rows are tightly packed, three bytes a pixel: at width 1280 the offset is 1281 * 3 = 3843,
    // inside the 12 by 12 image.
    const uint8_t* px = rgb.data() + (static_cast<size_t>(width) + 1) * 3; // pixel (1, 1) from the top left
    if (px[0] < 64 && px[1] > 192 && px[2] < 64) {
        logInfo("resource lifetime: frame %d retired thumbnail and reused handle PASS", s.frame.frameCounter);
        return true;
    }
    logError("resource lifetime: retired thumbnail pixel is %u,%u,%u", static_cast<unsigned>(px[0]),
             static_cast<unsigned>(px[1]), static_cast<unsigned>(px[2]));
    return false;
}

// The capture self-checks that read the frame back before the HUD covers it.
void readbackChecks(ScreenRefs& s)
{
    FrameState& f = s.frame;
    if (!s.world.args.captureRun() || !s.window)
        return;
    const int width = s.window->fbWidth, height = s.window->fbHeight;
    if (width <= 0 || height <= 0)
        return;
    // A failed check ends the run with 4 and skips the readback check.
    if (s.world.args.resourceLifetimeCheck && f.frameCounter < 3 && !retiredTextureCheck(s, width, height)) {
        endRunAtOnce(s.frame, 4);
        return;
    }
    if (s.world.args.readbackCheck && f.frameCounter < 2) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
        s.device->readbackBackbuffer(width, height, rgb.data());
        logInfo("readback continuation: frame %d captured before HUD", f.frameCounter);
    }
}

} // namespace

void beginOverWorld(ScreenRefs& s)
{
    // Both steps come before the overlay pass because they use the frame as it stands without the
    // HUD.
    readbackChecks(s);
    takeWorldThumbnail(s);
    beginOverlay(s);
}

void drawMenusOverWorld(ScreenRefs& s, int32_t state)
{
    FrameState& f = s.frame;
    const float since = static_cast<float>(s.world.now - f.menuEntryTime);
    if (state == GameState::Paused) {
        // An Escape press in the very frame the menu was entered, when since is 0, does not close
        // it again.
        const bool back = s.input.keyPressed(kKeyEscape) && since > 0.0f;
        const PauseAnswer answer = drawPauseState(s, since, back);
        s.device->endPass(s.device->currentEncoder());
        applyPauseAnswer(s, answer);
        return;
    }
    const int deathChoice = state == GameState::Dead ? drawDeathState(s, since) : 0;
    s.device->endPass(s.device->currentEncoder());
    // Runs in states other than Dead too, with choice 0.
    deathAnswer(s, deathChoice);
    pendingTravel(s);
}

void quitToMainMenu(ScreenRefs& s)
{
    leaveToMainMenu(s, false);
}

} // namespace tevak2
