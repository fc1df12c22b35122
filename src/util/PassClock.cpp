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
    const double gpu = m_split(m_owner);
    const auto now = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double, std::milli>(now - m_since).count();
    // The GPU's own figure where it has one, the rest of the span (recording
    // the draws) to the main thread, so that the passes still add up to the frame.
    if (gpu >= 0.0 && m_running != Main) {
        const double drawn = gpu < wall ? gpu : wall;
        m_frame[static_cast<size_t>(m_running)] += drawn;
        m_frame[Main] += wall - drawn;
    } else {
        m_frame[static_cast<size_t>(m_running)] += wall;
    }
    m_since = now;
    m_running = next;
}

void PassClock::frameBoundary(Split split, void* owner)
{
    lastSplit = m_split != nullptr;
    if (lastSplit) {
        book(Main);
        last = m_frame;
    }
    m_split = split;
    m_owner = owner;
    m_frame = {};
    m_running = Main;
    m_since = std::chrono::steady_clock::now();
}

} // namespace tevak2
