#pragma once

// Every self-check suite: no arguments, no result; each reports through the
// check counters of SelfTest.h.
namespace tevak2 {

void testTextMetrics();
void testCoords();
void testRegistries();
void testChunkWorld();
void testLighting();
void testPaletteSection();
void testCrossChunkLighting();
void testRelightQueue();
void testIncrementalLightingMatchesFull();
void testIncrementalCrossChunkLightingMatchesFull();
void testSnapshotLightRace();
void testSnapshotBorders();
void testPhysics();
void testSaving();

} // namespace tevak2
