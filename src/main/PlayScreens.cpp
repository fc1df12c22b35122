#include "main/PlayScreens.h"

#include "main/SessionGlue.h"
#include "main/Startup.h"
#include "main/WorldList.h"
#include "main/WorldStep.h"
#include "ui/Menus.h"
#include "util/KeyCodes.h"

namespace tevak2 {

namespace {

constexpr int kPadA = 0;
constexpr int kPadUp = 11;
constexpr int kPadDown = 13;

int menuStep(const Session& s)
{
    if (s.input.keyPressed(kKeyUp) || s.input.padPressed(kPadUp))
        return -1;
    return s.input.keyPressed(kKeyDown) || s.input.padPressed(kPadDown) ? 1 : 0;
}

bool menuSelect(const Session& s)
{
    return s.input.keyPressed(kKeyEnter) || s.input.keyPressed(kKeySpace) || s.input.padPressed(kPadA);
}

int networkRole(const Session& s)
{
    if (s.frame.client)
        return 2;
    return s.frame.host ? 1 : 0;
}

void beginOverlay(Session& s)
{
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    s.frame.pointer = mouseToHud(*s.window, s.input);
    s.ui.begin(&s.hud, s.frame.pointer, s.input.mousePressed(0), s.input.mouseDown(0), static_cast<float>(s.frame.now));
}

void resumePlay(Session& s)
{
    s.frame.gameState = GameState::Playing;
    s.window->setCursorCaptured(true);
}

void pauseAnswer(Session& s, int answer)
{
    switch (answer) {
    case MenuAction::Resume:
        s.cues.playBackCue();
        resumePlay(s);
        break;
    case MenuAction::Save:
        s.cues.playConfirmCue();
        saveWorld(s, false);
        break;
    case MenuAction::QuitToMenu:
        s.cues.playBackCue();
        quitToMainMenu(s);
        break;
    case MenuAction::OpenSettings:
        s.cues.playConfirmCue();
        s.frame.settingsReturnState = GameState::Paused;
        s.frame.gameState = GameState::SettingsMenu;
        break;
    default: break; // hosting and the mode guide wait for the network and HUD panels
    }
}

// The death screen until the death menus land: respawn where the level says, or quit.
void deathScreen(Session& s, float since)
{
    HudRenderer& hud = s.hud;
    hud.rect(0.0f, 0.0f, hud.width, hud.height, glm::vec4(0.35f, 0.0f, 0.0f, 0.45f));
    const char* title = "YOU DIED";
    hud.text((hud.width - 200.0f) * 0.5f, hud.height * 0.3f, 2.6f, glm::vec4(1.0f), title);
    const float x = (hud.width - 320.0f) * 0.5f;
    const bool respawn = since > 0.5f && s.ui.button(x, hud.height * 0.5f, 320.0f, 48.0f, "RESPAWN");
    const bool quit = since > 0.5f && s.ui.button(x, hud.height * 0.5f + 60.0f, 320.0f, 48.0f, "QUIT TO MENU");
    if (quit) {
        s.cues.playBackCue();
        quitToMainMenu(s);
    } else if (respawn || (since > 0.5f && menuSelect(s))) {
        s.cues.playConfirmCue();
        s.player.health = s.player.maxHealth;
        s.player.vel = glm::vec3(0.0f);
        resumePlay(s);
    }
}

} // namespace

void pauseOnEscape(Session& s)
{
    FrameState& f = s.frame;
    if (f.gameState != GameState::Playing || !s.input.keyPressed(kKeyEscape) || s.chat.isOpen)
        return;
    if (s.inventoryScreen && s.inventoryScreen->isOpen())
        return;
    // The menu opens with this press behind it: it must not close it again.
    f.menuEntryTime = f.now;
    f.gameState = GameState::Paused;
    s.window->setCursorCaptured(false);
}

void drawOverWorld(Session& s)
{
    FrameState& f = s.frame;
    const int32_t state = f.gameState;
    if (state != GameState::Playing && state != GameState::Paused && state != GameState::Dead)
        return;
    beginOverlay(s);
    s.hud.renderHud(s.player, s.inventory, s.blockAtlas, 1.0f, 0.0f, s.controller ? &s.controller->arsenal : nullptr,
                    state != GameState::Playing);
    if (state == GameState::Playing && s.inventoryScreen && s.inventoryScreen->isOpen())
        s.inventoryScreen->render(s.hud, s.itemAtlas, static_cast<float>(f.now));
    const float since = static_cast<float>(f.now - f.menuEntryTime);
    if (state == GameState::Paused) {
        const int answer = Menus::pauseMenu(s.ui, s.hud, networkRole(s), static_cast<float>(f.now), menuStep(s),
                                            menuSelect(s), since);
        const bool back = s.input.keyPressed(kKeyEscape) && since > 0.0f;
        s.device->endPass(s.device->currentEncoder());
        pauseAnswer(s, back && answer == 0 ? MenuAction::Resume : answer);
        return;
    }
    if (state == GameState::Dead)
        deathScreen(s, since);
    s.device->endPass(s.device->currentEncoder());
}

void quitToMainMenu(Session& s)
{
    FrameState& f = s.frame;
    // Destroying the network objects ends their sessions.
    f.client.reset();
    f.host.reset();
    saveWorld(s, false);
    s.worldPages.anyWorld = anyWorldExists();
    f.gameState = GameState::MainMenu;
    s.window->setCursorCaptured(false);
    s.audio.playMenuMusic(static_cast<int>(f.runBootShell));
}

} // namespace tevak2
