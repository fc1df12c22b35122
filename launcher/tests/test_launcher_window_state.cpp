/*
 * Checks the launcher's behaviour without a real window: Headless draws frames, clicks panel
 * points, presses Escape and counts requests to close. A launch is either a real one, started by a
 * button or an invite and run to its end with ui.settle, or a channel put into l.worker by hand,
 * whose events the next ui.frame applies. The inbox for invites is shared by the whole process, so
 * tests that use it have to empty it or run in a process of their own. The last tests take the
 * inbox, the channel and the content check by themselves.
 */
#include <gtest/gtest.h>

#include <thread>

#include "invites/Invites.h"
#include "runtime/Download.h"
#include "runtime/Play.h"
#include "support/Fixture.h"
#include "support/Headless.h"
#include "support/OwnProcess.h"
#include "ui/Content.h"

#include <stb_image_write.h>

namespace tevak2::launcher {
namespace {

using namespace test;

// Panel points of a 920 x 584 window.
const ImVec2 kPlay{92, 479};
const ImVec2 kChangelog{843, 26};
const ImVec2 kPlaySelected{829, 551};
const ImVec2 kNextSplash{877, 407};

class LauncherWindowState : public ::testing::Test {
public:
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    Headless ui;

    // By default the server is reachable but has no manifest, so an update check ends soon with a
    // fixed text. A test that needs an offer sets the route again.
    LauncherWindowState() {
        Route r;
        r.status = 404;
        server.route("/m.json", r);
    }
    // An invite left in the inbox would start a launch in the next test's first idle frame, so
    // whatever remains is taken and dropped.
    ~LauncherWindowState() override { invites::take(ui.repaint); }

    // Given an invite, the launcher comes back with its launch already running; without one it is
    // idle.
    Launcher make(std::optional<std::string> invite = std::nullopt) {
        return Launcher::create(CreationContext{nullptr, ui.repaint}, testRuntime(scratch.dir() / "app"), std::move(invite));
    }
};

TEST_F(LauncherWindowState, CommandLineInviteStartsALaunchBeforeTheFirstFrame) {
    Launcher l = make("tevak2://join/ABC");
    EXPECT_TRUE(l.busy());
    EXPECT_EQ(l.status, kStatusPreparing);
    // No splash texture yet means that no frame has been drawn: the launch was started by create()
    // itself.
    EXPECT_FALSE(l.splash_textures[0]);
    ASSERT_TRUE(ui.settle(l));
    EXPECT_EQ(l.status, "The update server is unavailable: HTTP status 404");
    // The failed launch did not use up the invite.
    EXPECT_EQ(l.invite, "tevak2://join/ABC");
}

TEST_F(LauncherWindowState, EventsAreAppliedInOrder) {
    for (const char* v : {"1.0.0", "2.0.0"}) {
        installBuild(root, v, "#!/bin/sh\n");
        // The script must be the same text as the installed one, because the record vouches for
        // the executable's content.
        ASSERT_TRUE(keepSignedRecord(testRuntime(scratch.dir() / "app"), v, "#!/bin/sh\n"));
    }
    Launcher l = make();
    EXPECT_EQ(l.status, kStatusReady);
    EXPECT_EQ(l.current_version, "2.0.0");
    EXPECT_EQ(l.selected, 0u);

    {
        auto [tx, rx] = makeChannel();
        // Holding a receiver in l.worker is what makes busy() true, so the test can play the
        // launch by hand through tx.
        l.worker.emplace(std::move(rx));
        tx.send(event::Status{"one"});
        tx.send(event::Status{"two"});
        // One frame applies both waiting events in order, which leaves the later text standing.
        ui.frame(l);
        EXPECT_EQ(l.status, "two");
        EXPECT_TRUE(l.busy());
        // A failed launch that left fewer builds: the selection is clamped.
        fs::remove_all(root / "versions" / "2.0.0");
        l.selected = 5;
        // A Finished with a text shows it, rereads the builds and keeps the window open. One build
        // is left, so the selection of 5 comes down to 0.
        tx.send(event::Finished{"it failed: badly"});
        ui.frame(l);
        EXPECT_EQ(l.status, "it failed: badly");
        EXPECT_FALSE(l.busy());
        EXPECT_EQ(l.builds.size(), 1u);
        EXPECT_EQ(l.selected, 0u);
        EXPECT_EQ(l.current_version, "1.0.0");
    }
    {
        // The sender dies at the end of this block without a Finished, as when a worker breaks
        // off; the launcher must notice and become idle.
        auto [tx, rx] = makeChannel();
        l.worker.emplace(std::move(rx));
    }
    ui.frame(l);
    EXPECT_EQ(l.status, kStatusWorkerStopped);
    EXPECT_FALSE(l.busy());
    {
        auto [tx, rx] = makeChannel();
        l.worker.emplace(std::move(rx));
        tx.send(event::Finished{});
        ui.frame(l);
        // The count covers the whole test, so 1 also shows that neither the failed launch nor the
        // broken-off one asked to close.
        EXPECT_EQ(ui.closes.load(), 1);
    }
}

// A refused update is said on screen even though the installed build started:
// the window stays open with the reason instead of closing.
TEST_F(LauncherWindowState, ARefusedUpdateStaysOnScreenWhileTheInstalledBuildRuns) {
    installBuild(root, "1.0.0", "#!/bin/sh\nexec sleep 2\n");
    ASSERT_TRUE(keepSignedRecord(testRuntime(scratch.dir() / "app"), "1.0.0", "#!/bin/sh\nexec sleep 2\n"));
    const std::string archive = makeTarGz({fileEntry("tevak2", "#!/bin/sh\nexec sleep 2\n", 0755)});
    Route m;
    // Digest and size fit the archive; only the signing key is a stranger's, so the signature is
    // the one reason to refuse.
    m.body = signedManifest({"2.0.0", std::string(kPlatform), server.url("/b.tar.gz"), sha256Hex(archive),
                             std::to_string(archive.size())},
                            &strangerSecret());
    server.route("/m.json", m);
    Launcher l = make();
    ui.click(l, kPlay);
    ASSERT_TRUE(ui.settle(l));
    EXPECT_EQ(l.status, "Installed version 1.0.0 started: its game executable matches its signed record. The "
                        "update was not installed: The update manifest's signature does not match the release key.");
    // The game has started, yet no close was requested, because the text about the update still
    // has to be read.
    EXPECT_EQ(ui.closes.load(), 0);
    EXPECT_FALSE(l.busy());

    // A launch that started what it meant to closes the window as before.
    auto [tx, rx] = makeChannel();
    l.worker.emplace(std::move(rx));
    tx.send(event::Finished{});
    ui.frame(l);
    EXPECT_EQ(ui.closes.load(), 1);
}

TEST_F(LauncherWindowState, ButtonsStartNothingWhenTheyMayNot) {
    Launcher l = make();
    // Play selected with no builds: disabled, nothing starts.
    ui.click(l, kPlaySelected);
    EXPECT_FALSE(l.busy());
    EXPECT_EQ(l.status, kStatusReady);

    // Play while busy: the running launch stays the only one.
    auto [tx, rx] = makeChannel();
    l.worker.emplace(std::move(rx));
    // A marker text: a second launch would replace it with its own status, so finding it unchanged
    // after the click shows that none began.
    l.status = "working";
    ui.click(l, kPlay);
    EXPECT_EQ(l.status, "working");
    tx.send(event::Finished{"done"});
    ui.frame(l);
    EXPECT_FALSE(l.busy());

    // Idle, Play starts an update check.
    ui.click(l, kPlay);
    EXPECT_TRUE(l.busy());
    ASSERT_TRUE(ui.settle(l));
    EXPECT_EQ(l.status, "The update server is unavailable: HTTP status 404");
}

TEST_F(LauncherWindowState, PlaySelectedStartsThatBuildAndClosesTheWindow) {
    const fs::path record = scratch.dir() / "record";
    installBuild(root, "1.0.0", fakeGame(record));
    // Would end with status 1 if it were started by mistake in place of the selected build.
    installBuild(root, "2.0.0", "#!/bin/sh\nexit 1\n");
    Launcher l = make();
    // Builds are listed newest first, so index 1 is 1.0.0. Neither build has a signed record, but
    // a build the player picks starts all the same.
    l.selected = 1;
    ui.click(l, kPlaySelected);
    EXPECT_TRUE(l.busy());
    ASSERT_TRUE(ui.settle(l));
    EXPECT_EQ(ui.closes.load(), 1);
    EXPECT_EQ(l.status, kStatusStartingInstalled);
    EXPECT_TRUE(awaitFile(record));
    // Starting a picked build does not contact the update server at all.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(LauncherWindowState, ChangelogEscapeAndSplashArrows) {
    Launcher l = make();
    ui.click(l, kNextSplash);
    EXPECT_EQ(l.splash_index, 1u);
    ui.escape(l);
    EXPECT_FALSE(l.show_changelog) << "Escape does nothing on the play view";
    ui.click(l, kChangelog);
    EXPECT_TRUE(l.show_changelog);
    ui.escape(l);
    EXPECT_FALSE(l.show_changelog);
    // Opening and leaving the changelog keeps the splash that was showing.
    EXPECT_EQ(l.splash_index, 1u);
    ui.click(l, kChangelog);
    // The same button closes the changelog again.
    ui.click(l, kChangelog);
    EXPECT_FALSE(l.show_changelog);
    ui.click(l, kNextSplash);
    // There are two splashes, so the arrow goes from 0 to 1 and then wraps to 0.
    EXPECT_EQ(l.splash_index, 0u);
}

// The inbox wakes the window it knows: the first that took from it in the process.
TEST_F(LauncherWindowState, InvitesFromTheInboxStartWhenIdle) {
    inOwnProcess([this] {
        Launcher l = make();
        ui.frame(l);  // records the repaint handle
        const auto requestsBefore = ui.repaint.state()->requests.load();
        // Four links the inbox ignores: another scheme, the scheme in capitals, a null pointer,
        // and a byte that can't occur in UTF-8.
        tevak2_accept_invite("https://example.invalid/join");
        tevak2_accept_invite("TEVAK2://join/UPPER");
        tevak2_accept_invite(nullptr);
        tevak2_accept_invite("tevak2://join/\xff");
        EXPECT_EQ(ui.repaint.state()->requests.load(), requestsBefore) << "ignored links ask for no frame";
        ui.frame(l);
        EXPECT_FALSE(l.busy());

        tevak2_accept_invite("tevak2://join/FIRST");
        tevak2_accept_invite("tevak2://join/SECOND");
        // Each accepted link asks for a frame, though the inbox keeps only the latest: SECOND has
        // replaced FIRST before any frame took it.
        EXPECT_EQ(ui.repaint.state()->requests.load(), requestsBefore + 2);
        ui.frame(l);
        EXPECT_TRUE(l.busy());
        EXPECT_EQ(l.invite, "tevak2://join/SECOND");

        // A link that arrives during a launch waits for the idle frame after it.
        tevak2_accept_invite("tevak2://");
        // The launcher is busy, so this frame leaves the new link in the inbox and l.invite as it
        // was.
        ui.frame(l);
        EXPECT_EQ(l.invite, "tevak2://join/SECOND");
        ASSERT_TRUE(ui.settle(l));
        ui.frame(l);
        EXPECT_EQ(l.invite, "tevak2://");
        EXPECT_TRUE(ui.settle(l));
    });
}

TEST(LauncherInbox, ConcurrentOffersAreTakenWholeAndTheLastWins) {
    const RepaintHandle repaint;
    // Empties the inbox of anything an earlier test left, so that only links sent below can turn
    // up.
    invites::take(repaint);
    std::vector<std::thread> senders;
    // Four threads send 500 links each, from 0-0 to 3-499, while this thread takes. A newer link
    // may replace one not yet taken, so how many are seen depends on timing.
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                const std::string link = "tevak2://join/" + std::to_string(t) + "-" + std::to_string(i);
                tevak2_accept_invite(link.c_str());
            }
        });
    }
    int taken = 0;
    for (int i = 0; i < 2000; ++i) {
        if (const auto link = invites::take(repaint)) {
            EXPECT_TRUE(link->starts_with("tevak2://join/"));
            ++taken;
        }
    }
    // Once the senders have ended, nothing can replace LAST, and the next two checks have one
    // possible outcome.
    for (std::thread& s : senders) s.join();
    tevak2_accept_invite("tevak2://join/LAST");
    EXPECT_EQ(invites::take(repaint), "tevak2://join/LAST");
    // Taking a link removes it.
    EXPECT_EQ(invites::take(repaint), std::nullopt);
    EXPECT_GE(taken, 0);
}

TEST(LauncherChannel, ConcurrentSenderIsReadInOrderThenDisconnects) {
    auto [tx, rx] = makeChannel();
    // The sender moves into the thread's function and is destroyed with it, which is what
    // disconnects the channel after the last event.
    std::thread sender([tx = std::move(tx)]() mutable {
        for (int i = 0; i < 1000; ++i) tx.send(event::Status{std::to_string(i)});
        tx.send(event::Finished{});
    });
    int next = 0;
    bool finished = false, disconnected = false;
    // tryRecv does not wait, so the loop goes round again while nothing is there. Disconnected may
    // come only after every queued event, or next would stop short of 1000.
    while (!disconnected) {
        const Received r = rx.tryRecv();
        if (r.kind == Received::Kind::Disconnected) {
            disconnected = true;
        } else if (r.kind == Received::Kind::Event) {
            if (const auto* s = std::get_if<event::Status>(&*r.event)) {
                EXPECT_EQ(s->text, std::to_string(next++));
            } else {
                finished = true;
            }
        }
    }
    sender.join();
    EXPECT_EQ(next, 1000);
    EXPECT_TRUE(finished);

    // Sending to a window that is gone is dropped quietly.
    auto [tx2, rx2] = makeChannel();
    { EventReceiver gone = std::move(rx2); }
    // send reports false when the receiver is gone, and the event is lost without an error.
    EXPECT_FALSE(tx2.send(event::Status{"late"}));
}

TEST(LauncherContent, ShippedContentPassesAndBrokenContentFails) {
    EXPECT_TRUE(verify_content());
    EXPECT_EQ(SPLASHES[0].title, "Underwater Village");
    EXPECT_EQ(SPLASHES[1].title, "A Ribbon in the Deep");
    EXPECT_TRUE(RELEASE_NOTES.starts_with("Launcher 0.1.196\n"));

    const auto jpeg = [](int w, int h) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 90);
        auto* out = new std::string;
        // stb may hand over the image in several pieces, so the callback appends each to the
        // string behind ctx.
        stbi_write_jpg_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                               out, w, h, 3, pixels.data(), 80);
        std::string bytes = std::move(*out);
        delete out;
        return bytes;
    };
    // 1000 x 400 is the smallest size accepted. The other two miss one limit by a single pixel and
    // are ample in the other direction, so each tests one limit alone.
    const std::string ok = jpeg(1000, 400), narrow = jpeg(999, 1080), low = jpeg(1920, 399);
    const auto span = [](const std::string& s) {
        return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    };
    const std::string junk = "not an image";
    const struct {
        const char* name;
        // References and spans only view the strings above, which therefore have to outlive the
        // loop.
        const std::string& first;
        const std::string& second;
        std::string notes;
        std::string error;
    } cases[] = {
        {"smallest sizes", ok, ok, "Launcher 0.1.196", ""},
        {"version anywhere in the notes", ok, ok, "x\n- fixed in 0.1.196 too", ""},
        {"999 wide", narrow, ok, "0.1.196", "Invalid splash dimensions"},
        {"399 high, second slot", ok, low, "0.1.196", "Invalid splash dimensions"},
        {"old notes", ok, ok, "Launcher 0.1.195", "Missing launcher release notes"},
        {"bad first image hides the rest", junk, low, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Splash splashes[2] = {{"a", span(c.first)}, {"b", span(c.second)}};
        const Status s = verifyContentOf(splashes, c.notes, "0.1.196");
        // Here the first image, the second and the notes are all wrong. The first cannot be
        // decoded, and its error must win over the size error of the second; its exact wording is
        // left open.
        if (std::string(c.name).starts_with("bad first")) {
            ASSERT_FALSE(s);
            EXPECT_NE(s.error().message, "Invalid splash dimensions");
            continue;
        }
        if (c.error.empty()) {
            EXPECT_TRUE(s) << s.error().message;
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
        }
    }
}

}  // namespace
}  // namespace tevak2::launcher
