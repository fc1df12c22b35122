#pragma once

// Capture staging: a capture run's "--dim" and "--struct" scenes, posed before
// the first frame. Main thread only.

namespace tevak2 {

struct Session;

// Stages the scene the capture options name. False when they name none (no
// "--tutorial", "--dim" or "--struct"), so the caller poses its default stage.
bool stageCaptureScene(Session& s);

} // namespace tevak2
