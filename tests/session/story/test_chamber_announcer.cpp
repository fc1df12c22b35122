// The announcer speaks one line at a time: play-once lines are spoken once, a
// play-once line that arrives while another plays waits as the queued line,
// and the short reaction lines never wait.
#include "audio/Tevak8dosLines.h"
#include "session/world/ActiveWorld.h"
#include "session/story/ChamberAnnouncer.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Drives takeAnnouncerLine with made-up clock times and checks its answer together with the run
// state it updates. A true answer means the line starts now and keeps the announcer busy for its
// length plus a 0.35 second pause. The state holds one queued line and one bit per played line, so
// the calls within a test depend on their order.
double announcerLength(Tevak8dosLine l)
{
    return tevak8dosLine(l).seconds + 0.35;
}

TEST(ChamberAnnouncer, OnceOnlyLinesAndTheQueueWhileBusy)
{
    ChamberRunState run;
    const int wake = static_cast<int>(Tevak8dosLine::Wake);
    const int chamber0 = static_cast<int>(Tevak8dosLine::Chamber0);
    const int cube = static_cast<int>(Tevak8dosLine::Cube);
    EXPECT_TRUE(takeAnnouncerLine(run, wake, true, 1.0));
    EXPECT_NEAR(run.busyUntil, 1.0 + announcerLength(Tevak8dosLine::Wake), 1e-5);
    EXPECT_FALSE(takeAnnouncerLine(run, chamber0, true, 1.0)) << "the same frame: busy";
    EXPECT_EQ(run.queuedLine, chamber0);
    EXPECT_FALSE(takeAnnouncerLine(run, cube, true, 2.0));
    EXPECT_EQ(run.queuedLine, cube) << "a newer request replaces the queued one";
    EXPECT_FALSE(takeAnnouncerLine(run, chamber0, false, 3.0));
    EXPECT_EQ(run.queuedLine, cube) << "a line without play-once is dropped, not queued";

    const double free = run.busyUntil;
    EXPECT_FALSE(takeAnnouncerLine(run, cube, true, free - 0.01));
    // The end time itself already counts as free. The queued line starts only when it is asked for
    // again, and that clears the queue.
    EXPECT_TRUE(takeAnnouncerLine(run, cube, true, free)) << "the replay once the first line is done";
    EXPECT_EQ(run.queuedLine, -1);
    EXPECT_FALSE(takeAnnouncerLine(run, wake, true, 100.0)) << "spoken once";
    EXPECT_TRUE(takeAnnouncerLine(run, wake, false, 100.0)) << "unless asked again without play-once";
    // Chamber0 was queued and then replaced, so it has no bit and can still be spoken later.
    EXPECT_EQ(run.linesPlayed, (uint64_t{1} << wake) | (uint64_t{1} << cube));
}

TEST(ChamberAnnouncer, ReactionLinesNeverWaitAndEveryLineIsMarked)
{
    for (const Tevak8dosLine l : {Tevak8dosLine::Unbreakable, Tevak8dosLine::Fizzle}) {
        // A fresh run for each line keeps an earlier queue entry or played bit from hiding a
        // failure.
        ChamberRunState run;
        ASSERT_TRUE(takeAnnouncerLine(run, static_cast<int>(Tevak8dosLine::Wake), true, 0.0));
        EXPECT_FALSE(takeAnnouncerLine(run, static_cast<int>(l), true, 1.0));
        EXPECT_EQ(run.queuedLine, -1) << static_cast<int>(l);
    }
    ChamberRunState run;
    const int grill = static_cast<int>(Tevak8dosLine::Grill);
    EXPECT_TRUE(takeAnnouncerLine(run, grill, false, 0.0));
    EXPECT_FALSE(takeAnnouncerLine(run, grill, true, 50.0)) << "a line spoken without play-once counts as played";
    // Shifting a 64-bit value by -1 or 64 is undefined, so the range check must come before the
    // played bit is formed.
    for (const int bad : {-1, kTevak8dosLineCount, 64}) {
        ChamberRunState fresh;
        EXPECT_FALSE(takeAnnouncerLine(fresh, bad, true, 0.0)) << bad;
        EXPECT_EQ(fresh.linesPlayed, 0u);
        EXPECT_EQ(fresh.queuedLine, -1);
    }
}

} // namespace
