#pragma once

// The first stretch of every pass: the close test, the background services
// (presence, status file, saves), the frame's time step with pacing and the world
// clock, the profiler and the measuring run modes, window events and input,
// dropped files, and the start of the graphics frame.

namespace tevak2 {

struct LoopDriver;
struct Session;

// False when the window should close: the loop ends before this pass.
bool frameHead(Session& s, const LoopDriver& driver);

// Whether the frame step is snapped to refreshes: vsync on (there is no pacing
// setting of its own), no benchmark, no capture, and a refresh rate of 30 Hz or more.
bool pacingActive(bool vsync, int benchFrames, bool capture, int refreshRate);

// The particle-density setting as the particle system takes it: 0 .. 1, and 0
// for anything that is not a number.
float particleDensityFor(float setting);

} // namespace tevak2
