// The oldest level images run in one loop; when their files cannot be written
// every load fails, and each image's failure lines must still say which image
// it was, by the record they name and the count its slot was to hold.

#include "support/SuiteTally.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tevak2;

TEST(SavingSuiteLines, EachOldestImageNamesItsOwnRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    // No scratch folder can be made under /proc, so no image reaches its file.
    ::setenv("TMPDIR", "/proc", 1);
    const testsupport::SuiteTally tally = testsupport::runTallied([] { testSaving(); });
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    const struct {
        const char* tag;
        const char* record;
        int count;
    } rows[] = {
        {"T2LU", "oldU", 6}, {"T2M0", "old", 12}, {"T2LV", "oldV", 7},
        {"T2M1", "old", 6},  {"T2LX", "oldX", 8}, {"T2LY", "oldY", 9},
    };
    for (const auto& r : rows) {
        const std::string load = std::string("FAIL: loadLevel(path, ") + r.record + ")";
        const std::string slot =
            std::string("FAIL: holds(") + r.record + ".inv[0], items::Diamond, " + std::to_string(r.count) + ")";
        EXPECT_NE(tally.out.find(load), std::string::npos) << r.tag << "\n" << tally.out;
        EXPECT_NE(tally.out.find(slot), std::string::npos) << r.tag << "\n" << tally.out;
    }
}
