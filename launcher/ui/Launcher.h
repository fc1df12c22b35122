#pragma once
// The state of the launcher window, the worker thread of each launch and the
// events it sends back.
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Repaint.h"
#include "runtime/Runtime.h"
#include "ui/Channel.h"

namespace tevak2::launcher {

struct Texture {
    void* id = nullptr;  // the renderer's texture handle
    int width = 0;
    int height = 0;
};

// What the window gives the state when it is created.
struct CreationContext {
    // Loads straight-alpha RGBA8 pixels as a linear, clamped texture; nothing
    // when there is no renderer (headless).
    std::function<std::optional<Texture>(std::string_view name, int width, int height,
                                         const unsigned char* rgba)>
        loadTexture;
    RepaintHandle repaint;
};

// What the window gives each frame.
struct FrameContext {
    RepaintHandle repaint;
    std::function<void()> close;
    // Hides the window while a new build is on trial; shows it again to tell
    // the player why that build was set aside.
    std::function<void(bool)> setVisible = {};
};

inline constexpr std::string_view kStatusReady = "Ready";
inline constexpr std::string_view kStatusPreparing = "Preparing to launch\u2026";
inline constexpr std::string_view kStatusWorkerStopped = "The launcher background task stopped.";

// Owned by the window for its lifetime; main thread only.
class Launcher {
public:
    static Launcher create(const CreationContext& ctx, Runtime runtime, std::optional<std::string> invite);

    // Begins a launch of `build`, or an update check and the current build
    // when none is given; does nothing while a launch runs.
    void start(const RepaintHandle& repaint, std::optional<Build> build);
    void update(const FrameContext& frame);
    bool busy() const { return worker.has_value(); }

    std::array<std::optional<Texture>, 2> splash_textures;
    std::optional<EventReceiver> worker;
    Runtime runtime;
    std::string status;
    std::vector<Build> builds;
    std::optional<std::string> invite;
    std::optional<std::string> current_version;
    unsigned splash_index = 0;
    std::size_t selected = 0;
    bool show_changelog = false;
    // Games this window started that still run: their exits are taken as they end.
    std::vector<pid_t> games;

private:
    void receiveEvents(const FrameContext& frame);
    // Takes the exit of each started game that ended and says so in the status line.
    void reapGames();
    void refreshBuilds();
};

// The central panel; may change the view, the splash, the selection, and start launches.
void drawPanel(Launcher& launcher, const FrameContext& frame);

}  // namespace tevak2::launcher
