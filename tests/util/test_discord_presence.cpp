// Rich presence without a desktop client: which ids it takes, where it finds
// one, and that with nobody listening it says so, keeps the game going and
// stops cleanly.

#include "support/TempDir.h"
#include "util/DiscordPresence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tevak2 {
namespace {

TEST(DiscordPresence, ApplicationIdsAreSeventeenToTwentyDigits)
{
    struct Case {
        const char* id;
        bool ok;
    };
    // Lengths 17, 18 and 20 pass, while 16, 21 and the empty id fail. The last case has enough
    // digits, but one letter spoils it.
    const Case cases[] = {
        {"12345678901234567", true},  {"123456789012345678", true}, {"12345678901234567890", true},
        {"1234567890123456", false},  {"123456789012345678901", false}, {"", false},
        {"12345678901234567x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiscordPresence::validApplicationId(c.id), c.ok) << c.id;
    // With no built-in id, an empty setting and an unusable file leave resolveApplicationId
    // nothing to return.
    EXPECT_TRUE(DiscordPresence::builtInApplicationId().empty());
}

TEST(DiscordPresence, ThreadWithNoDesktopClientReportsNotRunningAndStops)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_presence_absent");
    ::unsetenv("TEVAK2_DISCORD_APP_ID");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // looked up.
    std::ofstream(dir / "discord_app_id.txt") << "not-an-id\n";
    EXPECT_TRUE(DiscordPresence::resolveApplicationId("", dir.string()).empty());
    EXPECT_EQ(DiscordPresence::resolveApplicationId("123456789012345678", dir.string()), "123456789012345678");

    DiscordPresence off;
    off.init("");
    EXPECT_EQ(off.status(), DiscordPresence::Status::Off);
    EXPECT_EQ(off.statusText(), "Off (no Discord application id)");

    DiscordPresence presence;
    // The empty folder has to be set before init(), so that the search finds no client even on a
    // machine where Discord runs.
    presence.ipcDirectory = dir.string();
    presence.updateActivity("Exploring", "alone");
    presence.init("123456789012345678");
    // The status changes on another thread, so the test polls for about a second at most and stops
    // early once it arrives.
    for (int i = 0; i < 200 && presence.status() != DiscordPresence::Status::NotRunning; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(presence.status(), DiscordPresence::Status::NotRunning);
    EXPECT_EQ(presence.statusText(), "Discord is not running");
    // A missing client is a normal state and leaves no error text.
    EXPECT_TRUE(presence.lastError().empty());
    presence.shutdown();
    EXPECT_EQ(presence.status(), DiscordPresence::Status::Off);
    EXPECT_EQ(presence.statusText(), "Off");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tevak2
