#pragma once

// CPU time the calling thread has spent, in seconds: unlike the wall clock it
// stands still while the thread waits for the driver or the swap.

namespace tevak2 {

double threadCpuSeconds();

} // namespace tevak2
