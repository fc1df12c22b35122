#pragma once

// Every self-check suite: no arguments, no result; each reports through the
// check counters of SelfTest.h.
namespace tevak2 {

void testCoords();
void testRegistries();
void testChunkWorld();
void testPaletteSection();
void testSaving();

} // namespace tevak2
