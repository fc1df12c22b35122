#pragma once

// The client's half of the world's events: each frame the pending events of the
// world go to the chat, the sound mixer, the particles, the camera and the screens.

namespace tevak2 {

struct Session;

void drainWorldEvents(Session& s);

} // namespace tevak2
