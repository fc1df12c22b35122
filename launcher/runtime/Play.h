#pragma once
// The update-and-play flow: pick a build, update from the release service
// when it offers a newer one, and start the game; any failed update falls
// back to the build that was current before.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Runtime.h"
#include "runtime/Start.h"

namespace tevak2::launcher {

// Progress texts of a launch, sent to the window (or a test) as they happen.
class StatusSink {
public:
    StatusSink() = default;
    explicit StatusSink(std::function<void(const std::string&)> onPost, std::function<void()> onRunning = {})
        : onPost_(std::move(onPost)), onRunning_(std::move(onRunning)) {}
    void post(std::string_view text) const {
        if (onPost_) onPost_(std::string(text));
    }
    // A new build's game runs and is watched through its first minute; the
    // window may step aside meanwhile.
    void running() const {
        if (onRunning_) onRunning_();
    }

private:
    std::function<void(const std::string&)> onPost_;
    std::function<void()> onRunning_;
};

inline constexpr std::string_view kStatusStartingInstalled = "Starting installed version\u2026";
inline constexpr std::string_view kStatusStartingLocal = "Starting local build\u2026";
inline constexpr std::string_view kStatusChecking = "Checking for game updates\u2026";
inline constexpr std::string_view kStatusDownloading = "Downloading game update\u2026";
inline constexpr std::string_view kStatusInstalling = "Installing verified game update\u2026";
inline constexpr std::string_view kStatusStarting = "Starting TEVAK 2\u2026";
inline constexpr std::string_view kStatusFallback = "Update unavailable. Starting installed version\u2026";

}  // namespace tevak2::launcher
