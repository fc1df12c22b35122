// A guidance record cut short at every length is refused and leaves the
// reader's copy as it was; the whole record reads back as written.
#include "game/progression/ArkProgression.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ArkGuidanceCuts, EveryShortRecordIsRefused)
{
    using AP = ArkProgression;
    const AP::Guidance written{AP::Target::Forge, 1, 0x1B, {true, {-40, 70, 1200}}, {true, {5, 64, -9}}};
    ByteWriter w;
    AP::writeGuidance(w, written);
    {
        ByteReader r(w.data);
        AP::Guidance back;
        ASSERT_TRUE(AP::readGuidance(r, back));
        EXPECT_EQ(back, written);
    }
    const AP::Guidance untouched{AP::Target::Raid, 0, 2, {}, {}};
    for (size_t cut = 0; cut < w.data.size(); ++cut) {
        ByteReader r(w.data.data(), cut);
        AP::Guidance g = untouched;
        EXPECT_FALSE(AP::readGuidance(r, g)) << cut;
        EXPECT_EQ(g, untouched) << cut;
    }
}
