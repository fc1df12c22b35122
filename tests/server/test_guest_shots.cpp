// A guest's shotgun shots against the shells in its pack: the parts of one
// shot (its pellets' blows and a drilled block, in either order) spend one
// shell between them, a drilling one once a block is among them.

#include "server/GuestShots.h"

#include "block/ItemIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One part of a shot: at is the time handed to spendShotgunShell with it, and lands is the answer
// expected back.
struct ShotStep {
    ShotPart part;
    double at;
    bool lands;
};

} // namespace

TEST(GuestShots, EachShotSpendsOneShellOfTheKindItFired)
{
    const ShotPart P = ShotPart::Pellet, D = ShotPart::Drill;
    const struct {
        const char* what;
        uint32_t plain, drilling; // the pack's shells before
        std::vector<ShotStep> parts;
        // Shells left after the last part. Where the plain shell comes back, plain and drilling go
        // from 1 and 1 to 0 and 1 on the pellet, then to 1 and 0 on the block.
        uint32_t plainLeft, drillingLeft;
    } rows[] = {
        {"no shell: nothing fires", 0, 0, {{P, 1.0, false}, {D, 1.0, false}}, 0, 0},
        {"three pellets of one shot", 2, 0, {{P, 1.0, true}, {P, 1.05, true}, {P, 1.1, true}}, 1, 0},
        {"a tenth pellet is another shot's", 1, 0,
         {{P, 1.0, true}, {P, 1.0, true}, {P, 1.0, true}, {P, 1.0, true}, {P, 1.0, true}, {P, 1.0, true},
          {P, 1.0, true}, {P, 1.0, true}, {P, 1.0, true}, {P, 1.0, false}},
         0, 0},
        {"two shots a pump apart", 1, 0, {{P, 1.0, true}, {P, 1.6, false}}, 0, 0},
        {"a drilled block, then its pellets", 1, 1, {{D, 1.0, true}, {P, 1.05, true}}, 1, 0},
        {"pellets, then the block they drilled: the plain shell comes back", 1, 1,
         {{P, 1.0, true}, {D, 1.05, true}}, 1, 0},
        {"pellets with no plain shell fire a drilling one", 0, 1, {{P, 1.0, true}, {D, 1.05, true}}, 0, 0},
        {"a second block in one shot is another shot's", 0, 1, {{D, 1.0, true}, {D, 1.0, false}}, 0, 0},
        {"a block drilled with only plain shells", 3, 0, {{P, 1.0, true}, {D, 1.0, false}}, 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::map<ItemId, uint32_t> pack{{items::ShotgunShell, row.plain}, {items::DrillShell, row.drilling}};
        ShotPack shells;
        shells.count = [&pack](ItemId item) { return pack[item]; };
        // The amount is signed: a negative one spends, a positive one gives back. Nothing stops at
        // zero, so spending from an empty pack wraps to a huge count.
        shells.move = [&pack](ItemId item, int64_t n) { pack[item] = static_cast<uint32_t>(pack[item] + n); };
        // New for each row, so no shot carries over, but shared by the row's parts, since whether
        // a part needs a shell depends on those before it.
        GuestShots shots;
        for (size_t i = 0; i < row.parts.size(); ++i)
            EXPECT_EQ(spendShotgunShell(shots, 3, row.parts[i].part, row.parts[i].at, shells), row.parts[i].lands)
                << "part " << i;
        // A refused part must cost nothing: with 3 plain shells the pellet leaves 2, and the
        // refused block still leaves 2.
        EXPECT_EQ(pack[items::ShotgunShell], row.plainLeft);
        EXPECT_EQ(pack[items::DrillShell], row.drillingLeft);
    }
}
