#pragma once

// What the screens work on: the window and the device they draw with, the world
// behind them, the HUD and widgets, the input, the sound, the player's settings,
// skin and account, and the records of the menus and pages; then what they ask
// of the other rooms. The run builds it over the session; main thread only.

#include "ui/Menus.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
}
namespace net {
class Client;
class Host;
struct PlayerSkinData;
}
namespace account {
class Identity;
class Friends;
}
class AudioManager;
class Chat;
class FractalJourney;
class HudRenderer;
class InventoryScreen;
class MenuCues;
class MusicPlayer;
class PlayerSkinRenderer;
class SkinCreatorScreen;
class Texture;
class UIContext;
class Window;
struct AccountPageState;
struct FrameState;
struct HostStepState;
struct Input;
struct InstrumentState;
struct ModeGuideState;
struct OnlinePageState;
struct PlayState;
struct PlayerSkin;
struct PromptBarState;
struct PromptBarView;
struct Settings;
struct StoryState;
struct WorldPagesState;
struct WorldRefs;
struct WorldSession;
struct WorldStepState;
enum class DimId : uint8_t;
enum class GameMode : int32_t;

struct ScreenRefs {
    bool& captureNetwork;
    std::optional<Window>& window;
    std::unique_ptr<rhi::Device>& device;
    WorldSession& world;
    Texture& blockAtlas;
    Texture& itemAtlas;
    HudRenderer& hud;
    Texture& dreamscape;
    Texture& titleBackground;
    Texture& antiPiracy;
    Texture& splash1;
    Texture& splash2;
    Texture& creditsLine;
    PlayerSkinRenderer& skins;
    Input& input;
    UIContext& ui;
    Chat& chat;
    Settings& settings;
    StoryState& story;
    PlayerSkin& skin;
    SkinCreatorScreen& skinCreator;
    std::unique_ptr<InventoryScreen>& inventoryScreen;
    AudioManager& audio;
    MusicPlayer& music;
    MenuCues& cues;
    std::vector<std::string>& musicFiles;
    WorldPagesState& worldPages;
    Menus::MenuState& menus;
    OnlinePageState& onlinePage;
    AccountPageState& accountPage;
    HostStepState& hostState;
    ModeGuideState& modeGuide;
    account::Identity& identity;
    account::Friends& friends;
    FractalJourney& journey;
    FrameState& frame;
    PlayState& play;

    // What the screens ask of the other rooms.
    std::function<void()> renderWorldView = nullptr;
    std::function<void(double now)> startTutorialWorld = nullptr;
    std::function<void(const glm::vec3& pos, int32_t radius)> streamAround = nullptr;
    std::function<bool(const glm::vec3& pos, std::function<void()> eachPass)> warmUpChunksAt = nullptr;
    std::function<bool()> saveSettingsShown = nullptr;
    std::function<bool()> saveRunningWorld = nullptr;
    std::function<void(bool flag)> saveInteractiveWorld = nullptr;
    std::function<WorldRefs(WorldStepState& state)> worldRefs = nullptr;
    std::function<bool(DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent)> travelTo =
        nullptr;
    std::function<bool()> respawnPlayer = nullptr;
    std::function<void(net::Host* host)> configureHost = nullptr;
    std::function<void(net::Client* client)> configureClient = nullptr;
    std::function<void(double now)> requestMissingChunks = nullptr;
    std::function<void(const std::vector<uint8_t>& blob)> applyWorldSyncBlob = nullptr;
    std::function<void()> endPlaySession = nullptr;
    // Starts the current boot shell's menu music; onlyWhenSilent leaves music that plays alone.
    std::function<void(bool onlyWhenSilent)> startMenuMusic = nullptr;
    std::function<void(HudRenderer& hud, const InstrumentState& state, glm::vec2 pointer, double now)>
        drawInstrument = nullptr;
    // The controller's prompt bar over this frame's view of the game.
    std::function<void(HudRenderer& hud, const Input& input, PromptBarState& state, const PromptBarView& view,
                       double now)>
        drawControllerPromptBar = nullptr;
    // A screen's text drawn and recorded under its panel id; a mark without text recorded.
    std::function<void(int32_t panel, float x, float y, float scale, const glm::vec4& colour, const std::string& text)>
        hudSay = nullptr;
    std::function<void(int32_t panel, float x, float y, const std::string& what)> hudMark = nullptr;
};

} // namespace tevak2
