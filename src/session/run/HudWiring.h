#pragma once

// The HUD's references over the session, with its hooks into play's screens,
// netplay's roster entry and the world files' spawn search.

namespace tevak2 {

struct HudRefs;
struct Session;

HudRefs hudRefs(Session& s);

} // namespace tevak2
