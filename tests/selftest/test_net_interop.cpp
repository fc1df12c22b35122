// The interop client as a host of any build meets it: the real program in its
// client mode, joined to a host in this process that knows the exchange only by
// its fixed texts. Its hello arrives as exactly "<InteropClient> INTEROP-HELLO".

#include "net/Host.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace tevak2;

TEST(NetInterop, AHostOfTheFixedTextsHearsTheClientsHello)
{
    testsupport::TempHome home("tevak2-interop-hello");
    net::Host host;
    host.setLocalProfile("InteropHost", "", "");
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 398524398u));
    const std::string port = std::to_string(host.transport().localPort());
    bool hello = false;
    std::string heard;
    host.onChat = [&](uint8_t, const std::string& line) {
        heard += line + "\n";
        hello = hello || line == "<InteropClient> INTEROP-HELLO";
    };
    const std::string game = std::string(TEVAK2_TEST_GAME_DIR) + "/tevak2";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(game.c_str(), game.c_str(), "--net-interop-client", "127.0.0.1", port.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    net::CataclysmSnapshot here;
    here.hostPosition = {0.5f, 80.0f, 0.5f};
    net::PlayerState self;
    self.pos = {0.5f, 80.0f, 0.5f};
    const auto start = std::chrono::steady_clock::now();
    for (double t = 0.0; !hello && t < 15.0;
         t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
        host.setCataclysmSnapshot(here);
        host.update(t, self);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, SIGKILL);
    testsupport::waitForChild(child, std::chrono::seconds(5));
    host.stop();
    EXPECT_TRUE(hello) << "lines heard:\n" << heard;
}
