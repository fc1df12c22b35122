#pragma once

// The Scatling sea's arrival dock. Declared with no effect until the sewer's
// content lands: no dock is stamped.

namespace tevak2 {

struct Session;

// Stamps the arrival dock where its pipe terminal is missing (not on a client).
void ensureScatlingDock(Session&);

} // namespace tevak2
