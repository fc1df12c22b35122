// Opening the world to the network from the pause menu: the first press only
// asks, saying what would be opened; a second press of the same row opens it.

#include "support/TempHome.h"

#include "net/Host.h"
#include "session/run/ScreenWiring.h"
#include "session/Session.h"
#include "session/screens/MenuScreens.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(HostQuestion, TheQuestionSaysWhichPortAndInterfacesOpen)
{
    Session s;
    s.settings.hostPort = 25666;
    s.settings.bindAddress.clear();
    EXPECT_EQ(hostingQuestion(s.settings, MenuAction::HostDirect),
              "Open this world on UDP port 25666 on every network interface? Press again to host, anything else to "
              "stay closed.");
    s.settings.bindAddress = "192.168.1.4";
    s.settings.hostPort = 4000;
    EXPECT_NE(hostingQuestion(s.settings, MenuAction::HostDirect).find("UDP port 4000 on 192.168.1.4 only"),
              std::string::npos);
    EXPECT_NE(hostingQuestion(s.settings, MenuAction::HostOnline).find("through your relay"), std::string::npos);
}

TEST(HostQuestion, OnlyASecondPressOfTheSameRowOpensTheWorld)
{
    testsupport::TempHome home("host-question");
    Session s;
    s.world.interactiveRun = false;
    s.settings.relayAddress = "127.0.0.1";
    s.settings.relayPort = 9; // nothing answers there; the host still starts its side
    s.world.now = 10.0;
    ScreenRefs screens = screenRefs(s);
    pauseAnswer(screens, MenuAction::HostOnline);
    EXPECT_FALSE(s.world.host) << "one press only asks";
    EXPECT_EQ(s.frame.hostAsked, MenuAction::HostOnline);

    pauseAnswer(screens, MenuAction::Save);
    pauseAnswer(screens, MenuAction::HostOnline);
    EXPECT_FALSE(s.world.host) << "another answer in between takes the question back";

    pauseAnswer(screens, MenuAction::HostDirect);
    EXPECT_FALSE(s.world.host) << "the other hosting row is a question of its own";

    pauseAnswer(screens, MenuAction::HostOnline);
    s.world.now += 90.0; // a slow reader: the question still stands, and says so
    pauseAnswer(screens, MenuAction::HostOnline);
    ASSERT_TRUE(s.world.host) << "asked and confirmed";
    EXPECT_EQ(s.frame.hostAsked, 0);
    s.world.host->stop();
}
