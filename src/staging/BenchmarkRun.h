#pragma once

// "--bench N": the benchmark's series, sampled each pass while the camera turns
// once around. Main thread only.

namespace tevak2 {

struct Session;

// The camera's turn and, after the run's first tenth, the pass's times and
// counts added to the series.
void benchmarkPass(Session& s);

} // namespace tevak2
