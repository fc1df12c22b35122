#pragma once

// The first stretch of every pass: the close test, the background services
// (presence, status file, saves), the frame's time step with pacing and the world
// clock, the profiler and the measuring run modes, window events and input,
// dropped files, and the start of the graphics frame.

#include <cstdint>

namespace tevak2 {

struct LoopDriver;
struct Session;
struct Settings;
struct SoftbodyTune;

// False when the window should close: the loop ends before this pass.
bool frameHead(Session& s, const LoopDriver& driver);

// Whether the frame step is snapped to refreshes: vsync on (there is no pacing
// setting of its own), no benchmark, no capture, and a refresh rate of 30 Hz or more.
bool pacingActive(bool vsync, int benchFrames, bool capture, int refreshRate);

// The particle-density setting as the particle system takes it: 0 .. 1, and 0
// for anything that is not a number.
float particleDensityFor(float setting);

// The four soft-body settings into the solver's tune (its fuzzy switch is the
// session's own and stays).
void pushSoftbodyTune(const Settings& settings, SoftbodyTune& tune);

// The controller's ragdoll mode as the player-physics setting gives it: 0 off,
// 1 articulated, 2 soft body.
uint8_t ragdollModeFor(const Settings& settings);

} // namespace tevak2
