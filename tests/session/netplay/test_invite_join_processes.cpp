// Two processes on loopback: a forked child runs a relay and a host that
// registers with it, then hands over the invite link the game would announce;
// this process joins by that link alone, as a second game started with
// "--invite" does.

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayServer.h"
#include "session/netplay/HostStep.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

constexpr uint32_t kInviteJoinSeed = 515151;
constexpr double kInviteJoinDeadline = 20.0;

double inviteJoinClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The child: 0 once a guest joined and the parent hung up, else a code saying
// where it stopped. It says its relay's port on one line, then the link on the next.
int runInviteJoinHost(int linkPipe, int donePipe)
{
    net::RelayServer relay;
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    cfg.port = 0;
    if (!relay.start(cfg))
        return 2;
    const uint16_t relayPort = relay.localPort();
    net::Host host;
    net::RelaySessionOptions options;
    options.name = "invite join";
    options.maxPlayers = 4;
    if (!host.startRelay("127.0.0.1", relayPort, kInviteJoinSeed, options))
        return 3;
    const net::PlayerState hostState;
    const double start = inviteJoinClock();
    bool sentLink = false;
    bool joined = false;
    while (inviteJoinClock() - start < kInviteJoinDeadline) {
        const double now = inviteJoinClock();
        relay.update(now);
        host.update(now, hostState);
        if (!sentLink && host.relayReady()) {
            const std::string said = std::to_string(relayPort) + "\n" + hostInviteLink(host) + "\n";
            if (::write(linkPipe, said.data(), said.size()) != static_cast<ssize_t>(said.size()))
                return 4;
            ::close(linkPipe);
            sentLink = true;
        }
        joined = joined || host.clientCount() == 1;
        char byte = 0;
        if (::read(donePipe, &byte, 1) == 0)
            return joined ? 0 : 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 6;
}

std::string readInviteLine(int fd)
{
    std::string link;
    const double start = inviteJoinClock();
    char c = 0;
    while (inviteJoinClock() - start < kInviteJoinDeadline &&
           testsupport::readableWithin(fd, std::chrono::milliseconds(static_cast<int>(
                                               1000.0 * (kInviteJoinDeadline - (inviteJoinClock() - start))) + 1)) &&
           ::read(fd, &c, 1) == 1 && c != '\n')
        link.push_back(c);
    return link;
}

TEST(InviteJoinProcesses, SecondProcessJoinsByTheAnnouncedLink)
{
    testsupport::TempHome home("invite-join");
    int linkFds[2];
    int doneFds[2];
    ASSERT_EQ(::pipe(linkFds), 0);
    ASSERT_EQ(::pipe(doneFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(linkFds[0]);
        ::close(doneFds[1]);
        ::fcntl(doneFds[0], F_SETFL, O_NONBLOCK);
        ::_exit(runInviteJoinHost(linkFds[1], doneFds[0]));
    }
    ::close(linkFds[1]);
    ::close(doneFds[0]);
    const std::string relayPort = readInviteLine(linkFds[0]);
    const std::string link = readInviteLine(linkFds[0]);
    ::close(linkFds[0]);
    EXPECT_FALSE(relayPort.empty());
    EXPECT_NE(link.find("127.0.0.1:" + relayPort), std::string::npos) << link;

    net::Client client;
    // No relay of our own: the link alone must lead to the host's relay.
    const bool started = client.connectInvite(link, "", 0, "", "second", "second-install");
    EXPECT_TRUE(started);
    const net::PlayerState clientState;
    const double start = inviteJoinClock();
    while (started && !client.connected() && client.failureReason().empty() &&
           inviteJoinClock() - start < kInviteJoinDeadline) {
        client.update(inviteJoinClock(), clientState);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(client.connected()) << client.failureReason();
    EXPECT_EQ(client.seed(), kInviteJoinSeed);
    // Let the host see the guest before hanging up.
    for (int i = 0; i < 20 && client.connected(); ++i) {
        client.update(inviteJoinClock(), clientState);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.disconnect();
    ::close(doneFds[1]);
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(300));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 300 s";
    const int status = *waited;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace tevak2
