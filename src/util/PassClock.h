#pragma once

// Where a frame's time goes, pass by pass, on the frames a benchmark splits:
// each mark waits until the device has drawn what was recorded so far and books
// the time since the last mark to the pass that ran. A driver with meaningful
// GPU timers books their figure to the pass and the rest of the span, the
// recording, to the main thread.
// Unarmed, a mark costs a branch. One process-wide instance; main thread only.

#include <array>
#include <chrono>
#include <cstdint>

namespace tevak2 {

class PassClock {
public:
    enum Pass : int32_t {
        Main = 0,    // stepping, streaming and culling on the main thread, until the world's clear
        Opaque,      // the clear, solid terrain, the depth shot and distant terrain
        Cutout,      // terrain faces with holes, when the view draws them apart
        Sky,
        Entities,    // shadows, decals, mobs, overlays, rain and particles
        Translucent, // water and glass
        ViewModel,
        Glow,
        Resolve,
        Hud,         // the HUD, panels, screens and the pointer
        Present,     // the frame's end and the swap
        kPassCount
    };

    // Waits for the device and answers the GPU milliseconds since the last
    // call, or a negative value where the driver's timers say nothing.
    using Split = double (*)(void* owner);

    static PassClock& get();

    // "?" for a value outside the enumeration.
    static const char* passName(int32_t pass);

    // At the frame's boundary: closes the last frame (its passes are then in
    // last, valid when lastSplit) and splits the next one when split is given.
    void frameBoundary(Split split, void* owner);

    // The pass that runs from here; a pass may be entered more than once a frame.
    void enter(Pass pass)
    {
        if (split_ != nullptr)
            book(pass);
    }

    bool armed() const { return split_ != nullptr; }

    std::array<double, kPassCount> last{}; // milliseconds of the last split frame
    bool lastSplit = false;

private:
    void book(Pass next);

    Split split_ = nullptr;
    void* owner_ = nullptr;
    Pass running_ = Main;
    std::chrono::steady_clock::time_point since_{};
    std::array<double, kPassCount> frame_{};
};

} // namespace tevak2
