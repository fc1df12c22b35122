#pragma once

// Capture staging: a capture run's "--dim" and "--struct" scenes, posed before
// the first frame. Main thread only.

#include <optional>

namespace tevak2 {

class FractalJourney;
struct Args;
struct Session;

// A capture run's start: a streaming test's flight over the origin, the scene
// the capture options name, or the demo stage with its previews. Nothing, or
// the exit status of a staging error.
std::optional<int> stageCapture(Session& s);

// Stages the scene the capture options name, after the Jade or Weed entry they
// ask for. False when they name none (no "--tutorial", "--streamtest", "--dim"
// or "--struct"), so the caller poses its default stage.
bool stageCaptureScene(Session& s);

// "--travel-preview": on the first pass, the trip to the Zodazed, turned round
// to face the return gateway built behind the landing.
void stageTravelPreview(Session& s);

// The fractal journey of a capture, reset and advanced to the moment the trip
// options name: contact, then the pages turned, then the inventory opened.
void advanceStagedJourney(FractalJourney& j, const Args& a);

} // namespace tevak2
