#include "util/PassClock.h"

namespace tevak2 {

namespace {

constexpr const char* kPassNames[PassClock::kPassCount] = {
    "main",      "opaque",    "cutout",  "sky", "entities", "translucent", "viewmodel",
    "glow",      "resolve",   "hud",     "present",
};

} // namespace

PassClock& PassClock::get()
{
    static PassClock clock;
    return clock;
}

const char* PassClock::passName(int32_t pass)
{
    return pass >= 0 && pass < kPassCount ? kPassNames[pass] : "?";
}

void PassClock::book(Pass next)
{
    const double gpu = split_(owner_);
    const auto now = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double, std::milli>(now - since_).count();
    // The GPU's own figure where it has one, the rest of the span (recording
    // the draws) to the main thread, so that the passes still add up to the frame.
    if (gpu >= 0.0 && running_ != Main) {
        const double drawn = gpu < wall ? gpu : wall;
        frame_[static_cast<size_t>(running_)] += drawn;
        frame_[Main] += wall - drawn;
    } else {
        frame_[static_cast<size_t>(running_)] += wall;
    }
    since_ = now;
    running_ = next;
}

void PassClock::frameBoundary(Split split, void* owner)
{
    lastSplit = split_ != nullptr;
    if (lastSplit) {
        book(Main);
        last = frame_;
    }
    split_ = split;
    owner_ = owner;
    frame_ = {};
    running_ = Main;
    since_ = std::chrono::steady_clock::now();
}

} // namespace tevak2
