#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

const SelfTestRow kSelfTests[] = {
    {"testTextMetrics", testTextMetrics},
    {"testCoords", testCoords},
    {"testRegistries", testRegistries},
    {"testChunkWorld", testChunkWorld},
    {"testLighting", testLighting},
    {"testPaletteSection", testPaletteSection},
    {"testCrossChunkLighting", testCrossChunkLighting},
    {"testRelightQueue", testRelightQueue},
    {"testIncrementalLightingMatchesFull", testIncrementalLightingMatchesFull},
    {"testIncrementalCrossChunkLightingMatchesFull", testIncrementalCrossChunkLightingMatchesFull},
    {"testSnapshotLightRace", testSnapshotLightRace},
    {"testSnapshotBorders", testSnapshotBorders},
    {"testPhysics", testPhysics},
    {"testSaving", testSaving},
};

const int kSelfTestCount = static_cast<int>(sizeof kSelfTests / sizeof kSelfTests[0]);

} // namespace tevak2
