#pragma once

#include <cstdint>

// The two sides of the two-process interop exchange over real UDP; each returns
// the process exit status (0 when the whole exchange came through).
namespace tevak2 {

int runNetInteropHost(uint16_t port);
int runNetInteropClient(const char* host, uint16_t port);

} // namespace tevak2
