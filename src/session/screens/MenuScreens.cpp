#include "session/screens/MenuScreens.h"

#include "audio/AudioManager.h"
#include "block/ItemIds.h"
#include "game/progression/AdventureJournal.h"
#include "game/sidemodes/FractalJourney.h"
#include "input/Input.h"
#include "net/Account.h"
#include "net/Client.h"
#include "net/SessionCode.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "server/GuestPrizes.h"
#include "server/HostWorld.h"
#include "server/ProgressionInPlay.h"
#include "server/TravelStatus.h"
#include "server/WorldSession.h"
#include "session/screens/MenuPage.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/WorldList.h"
#include "session/screens/WorldPages.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/world/JoinedCarry.h"
#include "session/world/SolLives.h"
#include "settings/Settings.h"
#include "ui/LoadingScreen.h"
#include "ui/bootshells/BootShells.h"
#include "ui/Chat.h"
#include "ui/MenuKit.h"
#include "ui/MenuTransition.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "ui/Menus.h"
#include "util/KeyCodes.h"
#include "util/Log.h"
#include "util/PassClock.h"
#include "util/Paths.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int kJadeEnter = 24;      // the Jade notice's answers
constexpr int kJadeClaimShard = 25;
constexpr double kHostAnswerLimit = 15.0; // seconds a client waits for its host's travel answer
constexpr float kDeathMenuSettleSeconds = 0.4f;
constexpr double kSavedNoticeSeconds = 3.0;
constexpr const char* kWorldSavedLine = "WORLD SAVED";

void resumePlay(ScreenRefs& s)
{
    s.frame.gameState = GameState::Playing;
    if (s.window)
        s.window->setCursorCaptured(true);
}

void toMainMenu(ScreenRefs& s)
{
    FrameState& f = s.frame;
    s.endPlaySession();
    f.speedrunPending = false;
    f.speedrunStart = -1.0;
    s.worldPages.anyWorld = anyWorldExists();
    f.gameState = GameState::MainMenu;
    s.window->setCursorCaptured(false);
    if (s.startMenuMusic)
        s.startMenuMusic(false);
}

// The last Sol life is gone: the world goes with it, and nothing saves it again.
void forfeitSolWorld(ScreenRefs& s)
{
    FrameState& f = s.frame;
    s.cues.playBackCue();
    resetForfeitedWorld(s.world, s.frame.solWorldDeleted);
    // A later save (the autosave, quitting the game) would write the world anew.
    s.world.worldLoaded = false;
    // A joined player leaves as one who quits does: its host frees the seat now.
    if (f.client)
        f.client->disconnect();
    f.client.reset();
    s.world.host.reset();
    toMainMenu(s);
    f.solForfeit = false;
    f.solWorldDeleted = false; // the next forfeit deletes its own world
}

// The boot shell's own pause menu, the common one for the other shells.
int shellPauseMenu(BootShell shell, UIContext& ui, HudRenderer& hud, Menus::PauseMenuState& state, int role,
                   float now, int step, bool select, float since)
{
    switch (shell) {
    case BootShell::Orbital: return orbital::pauseMenu(ui, hud, role, now, step, select, since);
    case BootShell::CubeBoot: return cubeboot::pauseMenu(ui, hud, role, now, step, select, since);
    case BootShell::Corvanel: return corvanel::pauseMenu(ui, hud, role, now, step, select, since);
    case BootShell::Whitespace: return whitespace::pauseMenu(ui, hud, role, now, step, select, since);
    default: return Menus::pauseMenu(ui, hud, state, role, now, step, select, since);
    }
}

// The save's outcome at the top centre, on a dark strip: every pause menu keeps that
// spot clear, while the bottom holds the hotbar and the menus' own description rows.
void pauseSaveNote(ScreenRefs& s, const glm::vec4& colour, const std::string& text)
{
    const float y = 18.0f;
    const float w = uidraw::textWidth(s.hud, text, 0.95f) + 28.0f;
    s.hud.rect((s.hud.width - w) * 0.5f, y - 7.0f, w, 28.0f, glm::vec4(0.0f, 0.0f, 0.0f, 0.78f));
    centredText(s, y, 0.95f, colour, text);
}

bool ownsJadeShard(const ScreenRefs& s)
{
    constexpr uint32_t kHiatusShardSignal = 1u << 19;
    if (s.world.worldState.journal.signals & kHiatusShardSignal)
        return true;
    const ItemStack& offhand = s.world.inventory.offhand();
    if (offhand.id == items::ZuvovozShardJade && offhand.count > 0)
        return true;
    return s.world.inventory.count(items::ZuvovozShardJade) > 0;
}

void jadeAnswer(ScreenRefs& s, int answer)
{
    FrameState& f = s.frame;
    if (answer == MenuAction::None)
        return;
    if (answer == kJadeClaimShard && f.client) {
        // A joined game's shard is the host's to hand; its answer brings it.
        if (!ownsJadeShard(s) && !f.client->requestGameplay(net::GameplayActionKind::JadeHiatusShard, 0, 0, ItemStack(),
                                                            s.world.player.pos, glm::vec3(0.0f), 0.0f))
            s.chat.addLine("[JADE] The host could not be asked for the hiatus shard.");
    } else if (answer == kJadeClaimShard && claimJadeHiatusShard(s.world.worldState.journal, s.world.inventory)) {
        s.chat.addLine(kHiatusShardLine);
        grantChapterRewards(s.world, false, s.frame.gameState == GameState::Playing, s.frame.client != nullptr);
        s.saveInteractiveWorld(false);
    }
    resumePlay(s);
    f.graceTimer = 3.0f;
    f.jadeNotice = false;
    if (answer == kJadeEnter) {
        f.jadeEntryConfirmed = true;
        // A joined player's trip is asked of its host, as every other trip is.
        s.travelTo(DimId::Jade, s.world.player.pos, false, static_cast<int32_t>(JadeTravel::Cause::Ordinary), false);
    }
}

void hostOnline(ScreenRefs& s)
{
    const Settings& set = s.settings;
    s.world.host = std::make_unique<net::Host>();
    s.configureHost(s.world.host.get());
    net::RelaySessionOptions options;
    options.name = set.serverName;
    options.password.clear();
    options.isPublic = set.publicListing;
    options.pvp = s.play.pvp;
    options.maxPlayers = static_cast<uint8_t>(std::clamp(set.maxPlayers, 0, 255));
    if (s.identity.hasKey) {
        options.accountPublic = s.identity.publicKey;
        // Its own copy: the host may outlive the session's record at shut-down.
        const auto signWithIdentity = [identity = s.identity](const std::vector<uint8_t>& message) {
            return identity.sign(message);
        };
        options.signPresence = signWithIdentity;
    }
    std::string relayHost;
    uint16_t relayPort = 0;
    set.effectiveRelay(relayHost, relayPort);
    if (!relayHost.empty() && s.world.host->startRelay(relayHost, relayPort, s.world.seed, options)) {
        s.chat.addLine("Registering encrypted online session with your relay...");
        resumePlay(s);
    } else {
        s.world.host.reset();
        s.chat.addLine("No reachable self-hosted relay is configured; use Multiplayer settings or Advanced Direct-IP");
    }
    s.world.lastStatusWrite = 0.0;
}

} // namespace

std::string hostingQuestion(const Settings& set, int action)
{
    if (action == MenuAction::HostOnline)
        return "Open this world to players through your relay? Press again to host, anything else to stay closed.";
    const std::string bind = set.bindAddress.empty() ? std::string("0.0.0.0") : set.bindAddress;
    const std::string port = std::to_string(std::clamp(set.hostPort, 0, 65535));
    const std::string where = bind == "0.0.0.0" || bind == "::" ? "on every network interface" : "on " + bind + " only";
    return "Open this world on UDP port " + port + " " + where + "? Press again to host, anything else to stay closed.";
}

namespace {

// True when this press is the second of the same hosting row while its question
// stands. It stands, shown, until another answer or closing the menu takes it back:
// a player who reads it slowly still confirms with the press it asks for.
bool hostConfirmed(ScreenRefs& s, int action)
{
    FrameState& f = s.frame;
    const bool confirmed = f.hostAsked == action;
    f.hostAsked = confirmed ? 0 : action;
    return confirmed;
}

void hostDirect(ScreenRefs& s)
{
    const Settings& set = s.settings;
    s.world.host = std::make_unique<net::Host>();
    s.configureHost(s.world.host.get());
    const std::string bind = set.bindAddress.empty() ? std::string("0.0.0.0") : set.bindAddress;
    const uint16_t port = static_cast<uint16_t>(std::clamp(set.hostPort, 0, 65535));
    const std::string portText = std::to_string(port);
    if (!s.world.host->startDirect(bind, port, s.world.seed)) {
        s.world.host.reset();
        s.chat.addLine("Could not bind " + bind + ":" + portText + "; configure Advanced Direct-IP first");
        return;
    }
    const std::string shown = bind == "0.0.0.0" ? net::preferredLocalIPv4() : bind;
    // The copied text names the host's identity, so joiners who paste it cannot be keyed by anyone in between.
    const std::string copied =
        net::directAddressText(shown, port, s.world.host->transport().hostFingerprint());
    setClipboardText(s.window->handle, copied);
    s.chat.addLine("CURRENT WORLD HOSTED AT " + copied +
                   " (copied). For Internet play, launch Playit or forward UDP " + portText + ".");
    resumePlay(s);
}

} // namespace

void openPauseOnFirstRow(ScreenRefs& s)
{
    s.menus.pause = {};
    s.frame.pauseSavedAt = -1.0;
    s.frame.hostAsked = 0;
    // The themed shells' pause menus keep their row for the whole process.
}

void openSettingsOnFirstRow(ScreenRefs& s)
{
    Menus::SettingsMenuState& m = s.menus.settings;
    m.barFocus = false;
    // A jump asked for by the caller (a start screen, a shortcut) stands.
    if (m.pendingPage < 0)
        Menus::settingsMenuJumpToPage(m, m.page);
}

int menuStep(const Input& in)
{
    if (in.keyPressed(kKeyUp) || in.padPressed(kPadUp))
        return -1;
    return in.keyPressed(kKeyDown) || in.padPressed(kPadDown) ? 1 : 0;
}

bool menuSelect(const Input& in)
{
    return in.keyPressed(kKeyEnter) || in.keyPressed(kKeySpace) || in.padPressed(kPadA);
}

int networkRole(const ScreenRefs& s)
{
    if (s.frame.client)
        return 2;
    return s.world.host ? 1 : 0;
}

void leaveToMainMenu(ScreenRefs& s, bool saveBeforeDisconnect)
{
    FrameState& f = s.frame;
    leaveJoinedCarry(s.world, s.hostState.client, !f.client || f.client->connected());
    if (saveBeforeDisconnect)
        s.saveInteractiveWorld(false);
    if (f.client)
        f.client->disconnect();
    f.client.reset();
    if (s.world.host)
        s.world.host->stop();
    s.world.host.reset();
    // The next session announces its invite again.
    s.world.hostState.lastInvite.clear();
    s.world.hostState.relayWarned = false;
    if (!saveBeforeDisconnect)
        s.saveInteractiveWorld(false);
    // The next world played writes its list picture again; a capture run never does.
    f.thumbnailTaken = s.world.args.captureRun();
    f.thumbnailDue = -1.0;
    toMainMenu(s);
}

void leaveLostSession(ScreenRefs& s)
{
    FrameState& f = s.frame;
    f.sessionLost = false;
    s.world.travel.status = TravelStatus{};
    const std::string reason = f.onlineStatusText;
    leaveToMainMenu(s, false);
    // The online page, where the same join is one press away.
    OnlinePageState& p = s.onlinePage;
    if (!p.loaded)
        loadOnlinePage(s);
    s.world.interactiveRun = !s.world.args.captureRun();
    p.focused = OnlineField::None;
    constexpr int32_t kJoinPage = 2, kDirectPage = 3;
    p.subPage = f.pendingInviteText.empty() ? kDirectPage : kJoinPage;
    if (!f.pendingJoinAddress.empty())
        p.directJoinText = f.pendingJoinAddress;
    f.onlineStatusText = reason;
    f.gameState = GameState::OnlinePlay;
    logInfo("net: the joined session was lost (%s); back at the online page", reason.c_str());
}

namespace {

// The newest chat line that told how the player died.
std::string deathCauseShown(const Chat& chat)
{
    for (auto it = chat.lines.rbegin(); it != chat.lines.rend(); ++it)
        if (it->text.rfind("[DEATH] ", 0) == 0 || it->text.rfind("[VOID] ", 0) == 0)
            return it->text;
    return {};
}

} // namespace

int drawDeathState(ScreenRefs& s, float since)
{
    FrameState& f = s.frame;
    const Player& p = s.world.player;
    const float now = static_cast<float>(s.world.now);
    // The frame of the death itself answers nothing, and neither do presses in the
    // menu's first moments: a jump or a swing still meant for play would take a
    // choice the player has not seen yet.
    // The menu keeps the choice last used from one death to the next.
    const bool fresh = f.previousState != GameState::Dead;
    const bool settled = !fresh && since >= kDeathMenuSettleSeconds;
    const int step = settled ? menuStep(s.input) : 0;
    const bool select = settled && menuSelect(s.input);
    if (!settled)
        s.ui.clicked = false;
    const float enter = fresh ? 0.0f : since;
    const int answer = gmIsSol(p.mode)
                           ? Menus::solDeathMenu(s.ui, s.hud, s.menus.death, now, step, select, enter, p.solLives,
                                                 f.solForfeit)
                           : Menus::deathMenu(s.ui, s.hud, s.menus.death, now, step, select, enter);
    // What killed the player, under the menu, so a death teaches something.
    if (const std::string line = deathCauseShown(s.chat); !line.empty()) {
        const float scale = 1.2f;
        const float w = uidraw::textWidth(s.hud, line, scale);
        s.hud.text((s.hud.width - w) / 2, s.hud.height - 64, scale, {1.0f, 0.78f, 0.6f, 1.0f}, line);
    }
    return fresh ? MenuAction::None : answer;
}

void deathAnswer(ScreenRefs& s, int answer)
{
    FrameState& f = s.frame;
    if (answer == MenuAction::None)
        return;
    if (f.solForfeit) {
        forfeitSolWorld(s);
    } else if (answer == MenuAction::QuitToMenu) {
        s.cues.playBackCue();
        s.respawnPlayer();
        leaveToMainMenu(s, true);
    } else if (answer == MenuAction::Resume) {
        s.cues.playConfirmCue();
        s.respawnPlayer();
        resumePlay(s);
    }
}

PauseAnswer drawPauseState(ScreenRefs& s, float since, bool back)
{
    FrameState& f = s.frame;
    if (f.jadeNotice)
        return {Menus::jadeNotice(s.ui, s.hud, s.menus.death, ownsJadeShard(s), menuStep(s.input),
                                  menuSelect(s.input)),
                true};
    const int answer = shellPauseMenu(f.runBootShell, s.ui, s.hud, s.menus.pause, networkRole(s),
                                      static_cast<float>(s.world.now), menuStep(s.input), menuSelect(s.input), since);
    if (!s.world.worldState.saveProblem.empty())
        pauseSaveNote(s, glm::vec4(1.0f, 0.42f, 0.36f, 1.0f), "NOT SAVED: " + s.world.worldState.saveProblem);
    else if (f.pauseSavedAt >= 0.0 && s.world.now - f.pauseSavedAt < kSavedNoticeSeconds)
        pauseSaveNote(s, glm::vec4(0.5f, 0.95f, 0.6f, 1.0f), kWorldSavedLine);
    if (f.hostAsked != 0)
        pauseSaveNote(s, glm::vec4(1.0f, 0.86f, 0.4f, 1.0f), hostingQuestion(s.settings, f.hostAsked));
    return {back && answer == MenuAction::None ? MenuAction::Resume : answer, false};
}

void applyPauseAnswer(ScreenRefs& s, const PauseAnswer& answer)
{
    if (answer.jadeNotice)
        jadeAnswer(s, answer.code);
    else
        pauseAnswer(s, answer.code);
}

void pauseAnswer(ScreenRefs& s, int answer)
{
    FrameState& f = s.frame;
    // Any other answer takes back a hosting question.
    if (answer != MenuAction::None && answer != MenuAction::HostOnline && answer != MenuAction::HostDirect)
        f.hostAsked = 0;
    switch (answer) {
    case MenuAction::Resume:
        s.cues.playBackCue();
        resumePlay(s);
        break;
    case MenuAction::Save:
        s.cues.playConfirmCue();
        // The pause menu hides the chat: its own line says the save went through.
        if (s.world.interactiveRun && s.saveRunningWorld())
            f.pauseSavedAt = s.world.now;
        break;
    case MenuAction::QuitToMenu:
        s.cues.playBackCue();
        leaveToMainMenu(s, false);
        break;
    case MenuAction::OpenSettings:
        s.cues.playConfirmCue();
        f.settingsReturnState = GameState::Paused;
        f.gameState = GameState::SettingsMenu;
        break;
    case MenuAction::HostOnline:
        s.cues.playConfirmCue();
        if (hostConfirmed(s, answer))
            hostOnline(s);
        break;
    case MenuAction::HostDirect:
        s.cues.playConfirmCue();
        if (hostConfirmed(s, answer))
            hostDirect(s);
        break;
    case MenuAction::ModeGuide:
        s.cues.playConfirmCue();
        s.modeGuide.guideMode = static_cast<int32_t>(s.world.player.mode);
        s.modeGuide.open = true;
        resumePlay(s);
        break;
    default: break;
    }
    f.jadeNotice = false;
}

bool awaitTravelAnswer(ScreenRefs& s)
{
    FrameState& f = s.frame;
    TravelStatus& t = s.world.travel.status;
    if (f.gameState != GameState::Playing || !t.screenVisible)
        return false;
    const bool unanswered = t.requested && s.world.now - t.startTime > kHostAnswerLimit;
    if (!f.client || unanswered) {
        t.requested = false;
        t.landingLines.clear();
        t.landingAchievement = -1;
        t.journeyFarewell = -1;
        t.screenVisible = false;
        t.progress = 0.0f;
        // Still dead where it fell: the death screen again, to ask once more.
        if (t.respawnAwaited) {
            t.respawnAwaited = false;
            s.chat.addLine("[MULTIPLAYER] The host did not answer the respawn. You can ask again.");
            f.gameState = GameState::Dead;
            if (s.window)
                s.window->setCursorCaptured(false);
            return false;
        }
        // Still in the Fractal dimension: its journey goes back to its contact, with its music.
        if (s.world.activeDim == DimId::Fractal) {
            s.journey = FractalJourney{};
            s.journey.update(FractalJourney::kContactSeconds, FractalJourney::Input{});
            f.musicTheme.changeRequest = true;
        }
        s.chat.addLine("[MULTIPLAYER] The destination request was not accepted. You are still here.");
        return false;
    }
    return true;
}

void pendingTravel(ScreenRefs& s)
{
    if (!awaitTravelAnswer(s))
        return;
    TravelStatus& t = s.world.travel.status;
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    renderDashboardLoading(s.hud, "TRAVELLING TO " + t.label, t.progress,
                           t.requested ? "Waiting for the host to prepare a safe arrival..."
                                       : "Receiving the destination and preparing nearby terrain...",
                           static_cast<float>(s.world.now - t.startTime));
    s.device->endPass(s.device->currentEncoder());
}

bool takesMenuTransition(int32_t state)
{
    return state >= 0 && state < GameState::ErrorsJoke && state != GameState::Title &&
           state != GameState::Playing && state != GameState::Loading;
}

void drawSkinBanner(HudRenderer& hud, const SkinBanner& banner, double now)
{
    if (banner.text.empty() || now >= banner.until)
        return;
    const float W = hud.width;
    const float tw = uidraw::textWidth(hud, banner.text, 1.05f);
    const float w = std::max(std::min(tw + 40, W - 40), 1.0f);
    const float x0 = (W - w) / 2;
    if (menukit::skin() == menukit::Skin::Tonal3) {
        menukit::roundRect(hud, x0, 22, w, 34, 4, menukit::mdColor(menukit::MaterialRole::InverseSurface, 1.0f));
        hud.rect(x0, 22, w, 2, menukit::mdColor(menukit::MaterialRole::InversePrimary, 1.0f));
        hud.text(x0 + std::max((w - tw) / 2, 12.0f), 33, 1.05f,
                 menukit::mdColor(menukit::MaterialRole::InverseOnSurface, 1.0f), banner.text);
        return;
    }
    hud.rect(x0, 22, w, 34, {0.025f, 0.1f, 0.22f, 0.92f});
    hud.rect(x0, 22, w, 2, {0.52f, 0.84f, 1.0f, 0.94f});
    hud.text(x0 + std::max((w - tw) / 2, 12.0f), 33, 1.05f, {0.88f, 0.96f, 1.0f, 1.0f}, banner.text);
}

void drawScreenTop(ScreenRefs& s)
{
    const FrameState& f = s.frame;
    const bool veil = takesMenuTransition(f.gameState) && f.previousState == f.gameState;
    const bool banner = !f.skinMessage.text.empty() && s.world.now < f.skinMessage.until;
    if (!veil && !banner)
        return;
    PassClock::get().enter(PassClock::Hud);
    s.device->beginPass({}, false, false, glm::vec4(0.0f));
    s.hud.begin(s.window->fbWidth, s.window->fbHeight, 0, 0);
    if (veil)
        renderMenuTransition(s.hud, static_cast<float>(s.world.now - f.menuEntryTime));
    drawSkinBanner(s.hud, f.skinMessage, s.world.now);
    s.device->endPass(s.device->currentEncoder());
}

} // namespace tevak2
