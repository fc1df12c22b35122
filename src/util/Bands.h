#pragma once

#include <functional>

namespace tevak2 {

// band(0) .. band(count - 1), shared between the calling thread and a set of
// helper threads started by the first call; returns when every band has run,
// rethrowing the first exception a band threw. The caller takes bands too, so
// the work finishes when every helper is busy elsewhere, and a band may call
// forEachBand again. Bands must only write their own results.
void forEachBand(int count, const std::function<void(int)>& band);

} // namespace tevak2
