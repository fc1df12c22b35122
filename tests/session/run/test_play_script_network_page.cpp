// A new player's network set-up on scripted input, pointer moved and clicked at
// a hand's pace: on the TEVAK 2 LINK page's DIRECT IP sub-page the LOCAL BIND
// IP and FRIEND'S DIRECT IP:PORT fields are clicked right of their text and
// typed into (the letters go after it, Backspace takes the last one), the
// DIRECT UDP PORT slider is dragged to a free port, a relay is typed into the
// empty LINK RELAY HOST:PORT, and the page is left: the settings file then
// holds that address, port and relay. Back on the page, the host
// page's SERVER NAME takes typing the same way and HOST LAN / PLAYIT opens a
// world on that address and port alone; the pause menu's QUIT TO MENU row is
// where the pointer finds it. A new world whose game rules' tick count is
// reached with the keys and typed after, then paused, hosts through HOST DIRECT
// IP on the same address and port, and a client joins it there.

#include "support/HudPointer.h"
#include "support/GlTestSupport.h"
#include "support/PlayHarness.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/PlayerState.h"
#include "net/Socket.h"
#include "session/screens/OnlinePage.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using namespace playtest;

constexpr int kPressPasses = 5;  // a click held as long as a hand holds it
constexpr int kTypePasses = 4;   // a letter every fifteenth of a second
constexpr int kSeekPasses = 120; // a pointer that finds nothing in two seconds gives up
constexpr int kWantPortFrom = 40000;

// Every local address holding the UDP port, as the system lists its sockets
// ("127.0.0.1", "0.0.0.0", or the IPv6 address in hex).
std::vector<std::string> udpHolders(int port)
{
    std::vector<std::string> out;
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string slot, local;
            words >> slot >> local;
            const size_t colon = local.rfind(':');
            if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port)
                continue;
            const std::string hex = local.substr(0, colon);
            if (hex.size() == 8) {
                const unsigned long v = std::stoul(hex, nullptr, 16);
                out.push_back(std::to_string(v & 0xff) + "." + std::to_string((v >> 8) & 0xff) + "." +
                              std::to_string((v >> 16) & 0xff) + "." + std::to_string(v >> 24));
            } else {
                out.push_back(hex);
            }
        }
    }
    return out;
}

bool portFree(int port)
{
    net::UdpSocket probe;
    return port > 0 && port < 65536 && probe.open(static_cast<uint16_t>(port), "127.0.0.1");
}

std::string newestLine(const Session& s, const std::string& head)
{
    for (auto it = s.chat.lines.rbegin(); it != s.chat.lines.rend(); ++it)
        if (it->text.rfind(head, 0) == 0)
            return it->text;
    return {};
}

// The player's hand: each step runs pass after pass until it says it is done.
using Step = std::function<bool(Session&, Script&, int t)>;

struct Hand {
    glm::vec2 at{1200.0f, 40.0f}; // HUD units
    glm::vec2 found{-1.0f};
    bool lost = false; // a seek found nothing
    std::vector<std::string> lostIds;

    void point(Session& s, glm::vec2 p)
    {
        at = p;
        s.input.scripted.cursor = testsupport::hudToWindow(*s.window, p);
    }
    // Down the column x from y0 to y1 until the widget with the hover id answers.
    Step seek(std::string id, float x, float y0, float y1)
    {
        return [this, id, x, y0, y1](Session& s, Script&, int t) {
            if (t == 0)
                s.ui.lastHover.clear();
            if (t > 1 && s.ui.lastHover == id) {
                found = at + glm::vec2(0.0f, 6.0f); // a little inside the edge first met
                return true;
            }
            if (t > kSeekPasses || y0 + 6.0f * static_cast<float>(t) > y1) {
                lost = true;
                lostIds.push_back(id);
                found = at;
                return true;
            }
            point(s, {x, y0 + 6.0f * static_cast<float>(t)});
            return false;
        };
    }
    // To what the last seek found, offset, over a few passes; then a click held and let go.
    Step click(glm::vec2 offset = glm::vec2(0.0f))
    {
        return [this, offset](Session& s, Script& script, int t) {
            const glm::vec2 to = found + offset;
            if (t < 8) {
                point(s, at + (to - at) * (1.0f / static_cast<float>(8 - t)));
                return false;
            }
            if (t == 10) {
                const glm::dvec2 w = testsupport::hudToWindow(*s.window, to);
                s.input.onMouseButton(0, 1, w.x, w.y);
                script.holdMouse = 0;
            }
            if (t == 10 + kPressPasses)
                script.holdMouse = -1;
            return t >= 14 + kPressPasses;
        };
    }
    // Held down on what the last seek found and moved right until done() says so.
    Step drag(std::function<bool(Session&)> done)
    {
        return [this, done](Session& s, Script& script, int t) {
            if (t == 0) {
                point(s, found);
                const glm::dvec2 w = testsupport::hudToWindow(*s.window, found);
                s.input.onMouseButton(0, 1, w.x, w.y);
                script.holdMouse = 0;
                return false;
            }
            if (t > 2 && (done(s) || t > 200)) {
                script.holdMouse = -1;
                return true;
            }
            point(s, at + glm::vec2(2.0f, 0.0f));
            return false;
        };
    }
};

// Letters typed one at a time, each as its key and its character.
Step type(const std::string& text)
{
    return [text](Session& s, Script&, int t) {
        const size_t i = static_cast<size_t>(t / kTypePasses);
        if (i >= text.size())
            return true;
        if (t % kTypePasses == 0) {
            const char c = text[i];
            const bool colon = c == ':';
            s.input.onKey(colon ? 59 : std::toupper(static_cast<unsigned char>(c)), 1, colon ? 1 : 0);
            s.input.onChar(static_cast<unsigned char>(c));
        }
        return false;
    };
}

// A key pressed n times; its edits reach a focused field.
Step keys(int code, int n = 1)
{
    return [code, n](Session& s, Script& script, int t) {
        if (t / kTypePasses >= n)
            return true;
        if (t % kTypePasses == 0) {
            s.input.onKey(code, 1, 0);
            script.key(code);
        }
        return false;
    };
}

Step wait(int passes)
{
    return [passes](Session&, Script&, int t) { return t >= passes; };
}

Step until(int32_t state, int limit = 900)
{
    return [state, limit](Session& s, Script&, int t) { return s.frame.gameState == state || t > limit; };
}

Step note(std::function<void(Session&)> f)
{
    return [f](Session& s, Script&, int) {
        f(s);
        return true;
    };
}

struct Seen {
    int dragged = 0; // where the slider was let go
    int wanted = 0, typedUnconfirmed = 0, typed = 0, wheeled = 0;
    int port = 0; // what the keys left
    std::string bindTyped, joinTyped, nameTyped;
    Settings leftPage; // the settings file once the page was left
    bool leftPageRead = false;
    std::string pageHostLine;
    std::vector<std::string> pageHostHolders;
    int32_t quitLanded = -1;
    Settings quitFile;
    int32_t ticksTyped = -1;
    std::string pauseHostLine;
    std::vector<std::string> pauseHostHolders;
    bool guestJoined = false;
};

TEST(PlayScriptNetworkPage, TheHostBindsWhereThePageSaysAndFieldsTypeAfterTheClick)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    const fs::path home = scratchHome("network_page");
    ScopedHome scopedHome(home);
    Hand hand;
    Seen seen;
    std::unique_ptr<net::Client> guest;
    int guestPasses = 0;
    const Step storedFile = note([&](Session&) {
        seen.leftPageRead = seen.leftPage.load("");
    });
    const std::vector<Step> steps = {
        // The title, then NETWORK and its first row, TEVAK 2 LINK.
        [](Session& s, Script& script, int) {
            int tries = 0;
            if (s.frame.gameState == GameState::MainMenu)
                return true;
            throughMainMenu(s, script, GameState::MainMenu, tries);
            return false;
        },
        wait(40), keys(kKeyRight), wait(30), keys(kEnter), until(GameState::OnlinePlay), wait(20),
        hand.seek("button:DIRECT IP / ADVANCED", 560.0f, 100.0f, 160.0f), hand.click(),
        // An empty LINK RELAY HOST:PORT: a relay of the player's own.
        hand.seek("text:LINK RELAY HOST:PORT", 300.0f, 240.0f, 300.0f), hand.click(), type("127.0.0.1:9"),
        // LOCAL BIND IP holds 0.0.0.0: a click right of it, seven Backspaces, the loopback address.
        hand.seek("text:LOCAL BIND IP", 800.0f, 240.0f, 300.0f), hand.click(), keys(kKeyBackspace, 7),
        type("127.0.0.1"), note([&](Session& s) { seen.bindTyped = s.settings.bindAddress; }),
        // The port slider, dragged right until it shows a free port from 40000.
        hand.seek("slider:DIRECT UDP PORT", 700.0f, 280.0f, 340.0f),
        hand.drag([&](Session& s) {
            return s.settings.hostPort >= kWantPortFrom && portFree(s.settings.hostPort);
        }),
        note([&](Session& s) { seen.dragged = s.settings.hostPort; }),
        // The exact port a router forwards, from the keys: the drag pressed the slider, so five digits
        // and Enter set it; the wheel and Left move it by one. Ten presses at most, at any window size.
        [&](Session& s, Script& script, int t) {
            if (seen.wanted == 0)
                for (int p = 41062; p < 41200 && seen.wanted == 0; ++p)
                    if (p != seen.dragged && portFree(p))
                        seen.wanted = p;
            return type(std::to_string(seen.wanted))(s, script, t);
        },
        note([&](Session& s) { seen.typedUnconfirmed = s.settings.hostPort; }), keys(kKeyEnter),
        note([&](Session& s) {
            seen.typed = s.settings.hostPort;
            s.input.onScroll(1.0);
        }),
        wait(4), note([&](Session& s) { seen.wheeled = s.settings.hostPort; }), keys(kKeyLeft),
        note([&](Session& s) { seen.port = s.settings.hostPort; }),
        // FRIEND'S DIRECT IP:PORT holds 127.0.0.1: clicked right of it, a colon and the port, one letter too many.
        hand.seek("text:FRIEND'S DIRECT IP:PORT", 640.0f, 450.0f, 510.0f), hand.click(),
        [&](Session& s, Script& script, int t) { return type(":" + std::to_string(seen.port) + "9")(s, script, t); },
        keys(kKeyBackspace), note([&](Session& s) { seen.joinTyped = s.onlinePage.directJoinText; }),
        // Out of the field, the sub-page and the page: the choice is in the settings file.
        keys(kEscape), wait(10), keys(kEscape), wait(10), keys(kEscape), until(GameState::MainMenu), storedFile,
        // Back on the page, the host sub-page: SERVER NAME typed after, then HOST LAN / PLAYIT.
        wait(30), keys(kEnter), until(GameState::OnlinePlay), wait(20),
        hand.seek("button:HOST A GAME", 200.0f, 100.0f, 160.0f), hand.click(),
        hand.seek("text:SERVER NAME", 640.0f, 240.0f, 300.0f), hand.click(), type(" 2"),
        note([&](Session& s) { seen.nameTyped = s.onlinePage.serverName; }),
        hand.seek("button:HOST LAN / PLAYIT", 600.0f, 440.0f, 500.0f), hand.click(), until(GameState::Playing),
        wait(30), note([&](Session& s) {
            seen.pageHostLine = newestLine(s, "DIRECT-IP HOST: ");
            seen.pageHostHolders = udpHolders(seen.port);
        }),
        // The pause menu while hosting: QUIT TO MENU where the pointer finds it.
        keys(kEscape), until(GameState::Paused), wait(30),
        hand.seek("pause:QUIT TO MENU", 300.0f, 150.0f, 600.0f), hand.click(), wait(20),
        note([&](Session& s) {
            seen.quitLanded = s.frame.gameState;
            seen.quitFile.load("");
        }),
        // A new world from GAME's NEW GAME: the game rules' tick count reached with Down and typed after.
        keys(kKeyLeft), wait(30),
        [](Session& s, Script& script, int t) {
            // GAME's rows: CONTINUE, now that a world exists, then NEW GAME.
            const int row = s.menus.main.crossBar.selected[0];
            if (row == 1)
                return true;
            if (t % 8 == 0)
                script.key(row < 1 ? kDown : kUp);
            return t > 120;
        },
        keys(kEnter), until(GameState::CreateWorld), wait(20),
        keys(kDown), type("1337"), keys(kUp, 4), keys(kEnter), wait(20), keys(kDown, 2), type("0"), wait(10),
        note([&](Session& s) { seen.ticksTyped = s.worldPages.form.rules.creativeBlockBreakingSpeed; }),
        keys(kEscape), wait(20), keys(kDown), keys(kEnter), until(GameState::Playing), wait(60),
        // Paused, HOST DIRECT IP clicked twice: the question, then the host.
        keys(kEscape), until(GameState::Paused), wait(30),
        hand.seek("pause:HOST DIRECT IP", 300.0f, 150.0f, 600.0f), hand.click(), wait(40), hand.click(),
        until(GameState::Playing), wait(30), note([&](Session& s) {
            seen.pauseHostLine = newestLine(s, "CURRENT WORLD HOSTED AT ");
            seen.pauseHostHolders = udpHolders(seen.port);
            guest = std::make_unique<net::Client>();
            guest->connect("127.0.0.1", static_cast<uint16_t>(seen.port), "guest");
        }),
        // A second player joins at the address and port the page showed.
        [&](Session& s, Script&, int t) {
            if (!guest || !s.world.host)
                return true;
            guest->update(s.world.now, net::PlayerState{});
            guestPasses = t;
            seen.guestJoined = guest->connected();
            return seen.guestJoined || t > 600;
        },
        note([&](Session& s) {
            guest->disconnect();
            guest.reset();
            if (s.world.host)
                s.world.host->stop();
            s.world.host.reset();
            s.window->setShouldClose(true);
        }),
    };
    size_t step = 0;
    int stepStart = 0;
    auto agent = [&](Session& s, Script& script, int frame) {
        if (step >= steps.size()) {
            s.window->setShouldClose(true);
            return;
        }
        if (frame < 50 || !script.idle())
            return;
        if (steps[step](s, script, frame - stepStart)) {
            std::fprintf(stderr, "network page script: step %zu done at pass %d\n", step, frame);
            ++step;
            stepStart = frame + 1;
        }
    };
    EXPECT_EQ(play(agent), 0);

    EXPECT_TRUE(hand.lostIds.empty()) << "the pointer never found " << hand.lostIds.front();
    EXPECT_EQ(step, steps.size()) << "the script stopped at step " << step;
    const std::string port = std::to_string(seen.port);
    EXPECT_GE(seen.dragged, kWantPortFrom) << "the slider's drag moves the port hosting uses";
    EXPECT_EQ(seen.typedUnconfirmed, seen.dragged) << "typed digits wait for Enter";
    EXPECT_EQ(seen.typed, seen.wanted) << "five digits and Enter set the port";
    EXPECT_EQ(seen.wheeled, seen.wanted + 1) << "a wheel step over the slider moves it by one";
    EXPECT_EQ(seen.port, seen.wanted) << "Left moves it back by one";
    // Typed after the text the field held, wherever the caret was before the click.
    EXPECT_EQ(seen.bindTyped, "127.0.0.1");
    EXPECT_EQ(seen.joinTyped, "127.0.0.1:" + port);
    EXPECT_EQ(seen.nameTyped, "Tevak 2 Server 2");
    EXPECT_EQ(seen.ticksTyped, 40) << "the tick field's 4 reached with Down and a 0 typed after it";
    // Leaving the page stores what it showed.
    ASSERT_TRUE(seen.leftPageRead);
    EXPECT_EQ(seen.leftPage.bindAddress, "127.0.0.1");
    EXPECT_EQ(seen.leftPage.hostPort, seen.port);
    EXPECT_EQ(seen.leftPage.relayAddress, "127.0.0.1");
    EXPECT_EQ(seen.leftPage.relayPort, 9);
    // HOST LAN / PLAYIT: that port, on that address only, and the chat says so.
    EXPECT_EQ(seen.pageHostLine.rfind("DIRECT-IP HOST: 127.0.0.1:" + port, 0), 0u) << seen.pageHostLine;
    EXPECT_EQ(seen.pageHostHolders, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(seen.quitLanded, GameState::MainMenu) << "a click on QUIT TO MENU while hosting quits";
    EXPECT_EQ(seen.quitFile.hostPort, seen.port);
    EXPECT_EQ(seen.quitFile.bindAddress, "127.0.0.1");
    // The pause menu's HOST DIRECT IP in another world: the same stored choice.
    EXPECT_EQ(seen.pauseHostLine.rfind("CURRENT WORLD HOSTED AT 127.0.0.1:" + port, 0), 0u) << seen.pauseHostLine;
    EXPECT_EQ(seen.pauseHostHolders, std::vector<std::string>{"127.0.0.1"});
    EXPECT_TRUE(seen.guestJoined) << "no welcome at 127.0.0.1:" << port << " in " << guestPasses << " passes";
    fs::remove_all(home);
}

} // namespace
} // namespace tevak2
