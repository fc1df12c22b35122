#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

const SelfTestRow kSelfTests[] = {
    {"testCoords", testCoords},
    {"testRegistries", testRegistries},
    {"testChunkWorld", testChunkWorld},
    {"testPaletteSection", testPaletteSection},
    {"testSaving", testSaving},
};

const int kSelfTestCount = static_cast<int>(sizeof kSelfTests / sizeof kSelfTests[0]);

} // namespace tevak2
