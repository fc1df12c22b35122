#pragma once

// The pollution ledger of one dimension, chunk to points. Declared with no
// effect until machines and automation land: always empty.

namespace tevak2 {

class JadePollution {};

} // namespace tevak2
