#pragma once

// Every self-check suite: no arguments, no result; each reports through the
// check counters of SelfTest.h.
namespace tevak2 {

void testCoords();

} // namespace tevak2
