// The sound suites build their own generated bank and drop it when they
// return: a bank kept for the rest of the run would hold some 50 MB that no
// later suite asks for. Each test runs alone under CTest, so the first suite
// run in the process is the one measured.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <string>

using namespace tevak2;

namespace {

size_t bytesInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

TEST(SoundSuites, LeaveNoGeneratedBankBehind)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const struct {
        const char* suite;
        void (*run)();
    } rows[] = {
        {"testDimensionalGunSounds", testDimensionalGunSounds},
        {"testMovementSounds", testMovementSounds},
        {"testGelAudio", testGelAudio},
    };
    constexpr size_t kLeftOver = 8u << 20;
    for (const auto& r : rows) {
        const int checks = selftest::checks, failed = selftest::failed;
        const size_t before = bytesInUse();
        testing::internal::CaptureStdout();
        r.run();
        const std::string out = testing::internal::GetCapturedStdout();
        const size_t after = bytesInUse();
        EXPECT_EQ(selftest::failed - failed, 0) << r.suite << "\n" << out;
        EXPECT_GT(selftest::checks - checks, 0) << r.suite;
        EXPECT_LT(after > before ? after - before : 0, kLeftOver) << r.suite << " kept " << (after - before) << " bytes";
        selftest::checks = checks;
        selftest::failed = failed;
    }
}
