#pragma once

// The test-chamber announcer, which speaks and shows one line at a time.
// Declared with no effect until the announcer lands: no line starts. Main
// thread only.

#include <string>

namespace tevak2 {

struct Session;

// Starts announcer line n (0 to 36); once: not when it was spoken before. True
// when the line started.
bool playAnnouncerLine(Session& s, int line, bool once);
// Speaks and shows one announcer line.
void announcerLine(Session&, const std::string&, bool interrupt);
// The announcer's line for a death in the test chambers.
std::string announcerDeathLine(Session&);

} // namespace tevak2
