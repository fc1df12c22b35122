// What two guests of one host see of the session through the host's whole
// step: the spawn biome every player list names, and a guest's command lines
// and their answers, which the other guest reads too, while a refused line
// and its refusal stay with the sender.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/HostStep.h"
#include "server/HostWorld.h"
#include "server/WorldEvents.h"
#include "server/WorldFiles.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "support/TempHome.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// One session acting as host and two real clients on the loopback address, all driven from the
// test's own thread by frame(). The three chat lists only grow, so a test notes their sizes and
// reads what came after with since(). The temporary home is declared first, so it exists before
// the session is built and goes away after the session and both clients are destroyed.
struct SessionViewRig {
    testsupport::TempHome home{"joined_session_view"};
    WorldSession w;
    net::Client actor, witness;
    net::PlayerState actorState, witnessState;
    std::vector<std::string> actorChat, witnessChat, hostChat;
    // Simulated seconds, moved on only by frame() in steps of 0.05: 20 frames are one second of
    // game time however long they really take.
    double now = 1.0;

    explicit SessionViewRig(GenMode kind = GenMode::Superflat)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 4242;
        w.genMode = kind;
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, w.seed, "", false, kind, SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        // The host's player stands about 55 blocks from where the actor starts, so a guest later
        // found within 3 blocks of it must have been moved there.
        w.player.pos = {40.0f, 70.0f, 40.0f};
        actorState.pos = {4.0f, 70.0f, -2.0f};
        witnessState.pos = {-4.0f, 70.0f, 2.0f};
    }
    // One turn of the whole session: the host steps, each guest takes the position the host holds
    // for it, then both clients update and their new chat is collected. What a client sends here
    // is met by the host in a later frame at the earliest, so tests allow several frames for a
    // reply.
    void frame()
    {
        now += 0.05;
        w.now = now;
        w.stepLength = 0.05f;
        stepHost(w, dedicatedHostFacts(w));
        // Taking the events empties the queue, so a line is recorded once; events of other kinds
        // are dropped here.
        for (WorldEvent& e : w.events.take())
            if (e.kind == WorldEventKind::Chat)
                hostChat.push_back(e.text);
        // The guests have no movement of their own. Without this copy they would go on reporting
        // their starting spots after the host had placed them elsewhere.
        for (const net::PlayerState& p : w.host->clientStates()) {
            if (p.id == actor.myId())
                actorState.pos = p.pos;
            if (p.id == witness.myId())
                witnessState.pos = p.pos;
        }
        actor.update(now, actorState);
        witness.update(now, witnessState);
        for (const std::string& l : actor.drainChatLines())
            actorChat.push_back(l);
        for (const std::string& l : witness.drainChatLines())
            witnessChat.push_back(l);
        // The sockets need real time to deliver, which the simulated clock doesn't give them.
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // The condition is tested before each frame and once more at the end, so one that already
    // holds costs no frame, and one met by the very last frame still counts. It may be called
    // again after it has returned true.
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    void frames(int n)
    {
        frameUntil([] { return false; }, n);
    }
    // As the game hosts: its callbacks, its profile and its mode in the session's bytes.
    bool join(uint8_t hostMode = 0)
    {
        // Port 0 lets the system pick a free one, which is why the port is read back from the
        // transport once the host has started. The clients then get up to 600 frames, 30 simulated
        // seconds, to both hold a nonzero world epoch.
        configureHost(w, w.host.get(), HostProfile{"host", "", "", hostMode}, net::PlayerSkinData{});
        if (!w.host->startDirect("127.0.0.1", 0, w.seed))
            return false;
        const uint16_t port = w.host->transport().localPort();
        return actor.connect("127.0.0.1", port, "actor") && witness.connect("127.0.0.1", port, "witness") &&
               frameUntil([this] { return actor.worldEpoch() != 0 && witness.worldEpoch() != 0; }, 600);
    }
    // The lines a list got since the mark.
    static std::vector<std::string> since(const std::vector<std::string>& lines, size_t mark)
    {
        // A mark past the end is clamped to the size and gives an empty list instead of an invalid
        // range.
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())), lines.end()};
    }
    static size_t count(const std::vector<std::string>& lines, const std::string& line)
    {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

// Works out the expected biome straight from the session's generator, not from anything sent over
// the network. The floor matters for negative spawns: -0.5 belongs to column -1, while a bare cast
// would give 0.
uint8_t biomeAtSpawn(WorldSession& w)
{
    WorldRefs refs = worldOnlyRefs(w);
    const glm::vec3 spawn = findSpawnPosition(refs);
    return static_cast<uint8_t>(w.dimensions[0]->generator().biomeAt(static_cast<int>(std::floor(spawn.x)),
                                                                      static_cast<int>(std::floor(spawn.z))));
}

} // namespace

TEST(JoinedSessionView, EveryPlayerListNamesTheBiomeAtTheWorldSpawn)
{
    for (const GenMode kind : {GenMode::Superflat, GenMode::Overworld}) {
        SCOPED_TRACE(kind == GenMode::Superflat ? "superflat" : "overworld");
        SessionViewRig r(kind);
        ASSERT_TRUE(r.join(1));
        const uint8_t expected = biomeAtSpawn(r.w);
        // 255 is what the wait below takes as "no biome yet", so an expected value of 255 would
        // make that wait meaningless.
        ASSERT_NE(expected, 255);
        r.frameUntil([&] { return r.witness.sessionInfo().spawnBiome != 255; }, 100);
        EXPECT_EQ(r.w.host->sessionInfo().spawnBiome, expected) << "the host's own list";
        EXPECT_EQ(r.actor.sessionInfo().spawnBiome, expected);
        EXPECT_EQ(r.witness.sessionInfo().spawnBiome, expected);
        EXPECT_EQ(r.witness.sessionInfo().defaultGameMode, 1) << "the byte beside it stays";
    }
}

// A guest's command line and its answers reach every player; a refusal stays
// with its sender, as issue 118 asked.
TEST(JoinedSessionView, AGuestsCommandLinesAndAnswersReachEveryPlayerButRefusalsStayWithTheSender)
{
    struct Case {
        const char* line;
        bool isPublic;
        std::vector<std::string> everyone; // what both guests and the host's chat read, in order
        std::string senderAlone;           // what the sender alone reads, if anything
        size_t answers;                    // of the everyone lines, "[WORLD n] " answers
    };
    const Case cases[] = {
        {"/seed", false, {"<actor> /seed", "[WORLD 1] Seed: 4242"}, "", 1},
        {"/help", true, {"<actor> /help"}, "", 13},
        {"/time set day", false, {"<actor> /time set day"}, "", 1},
        {"/give @s diamond 64", true, {}, "[WORLD 1] Only the host can use /give on a public server.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SessionViewRig r;
        r.w.args.isPublic = c.isPublic;
        ASSERT_TRUE(r.join());
        ASSERT_EQ(r.actor.myId(), 1);
        // Lets the chatter of joining arrive before the marks are set, so it isn't counted as part
        // of the command's result.
        r.frames(20);
        const size_t a0 = r.actorChat.size(), w0 = r.witnessChat.size(), h0 = r.hostChat.size();
        ASSERT_TRUE(r.actor.sendChat(c.line));
        // A fixed run instead of a wait for the answer, because the refused case must also show
        // that nothing reaches the others.
        r.frames(60);
        const std::vector<std::string> actorSaw = SessionViewRig::since(r.actorChat, a0);
        const std::vector<std::string> witnessSaw = SessionViewRig::since(r.witnessChat, w0);
        const std::vector<std::string> hostSaw = SessionViewRig::since(r.hostChat, h0);
        for (const std::string& l : c.everyone) {
            EXPECT_EQ(SessionViewRig::count(actorSaw, l), 1u) << l;
            EXPECT_EQ(SessionViewRig::count(witnessSaw, l), 1u) << l;
            EXPECT_EQ(SessionViewRig::count(hostSaw, l), 1u) << l;
        }
        // Counts lines that begin with the prefix, leaving out the refusal, which carries the same
        // prefix. So the sender of the refused /give counts 0 answers, though it did read one such
        // line.
        const auto answered = [](const std::vector<std::string>& lines) {
            return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.rfind("[WORLD 1] ", 0) == 0 && l.find("Only the host can use") == std::string::npos;
            }));
        };
        EXPECT_EQ(answered(actorSaw), c.answers);
        EXPECT_EQ(answered(witnessSaw), c.answers) << "the witness reads what the command answered";
        if (!c.senderAlone.empty()) {
            EXPECT_EQ(SessionViewRig::count(actorSaw, c.senderAlone), 1u);
            EXPECT_EQ(SessionViewRig::count(actorSaw, std::string("<actor> ") + c.line), 1u);
            EXPECT_TRUE(witnessSaw.empty()) << "the witness reads nothing of a refused line";
            EXPECT_TRUE(hostSaw.empty());
        }
    }
}

// A guest arrives where the host's own player stands. A dedicated host has no
// player there: no body of its own is relayed to its guests, nor struck.
TEST(JoinedSessionView, ADedicatedHostHasNoBodyWhereItsGuestsArrive)
{
    for (const bool dedicated : {false, true}) {
        SCOPED_TRACE(dedicated ? "dedicated" : "hosted from a game");
        SessionViewRig r;
        r.w.args.dedicated = dedicated;
        ASSERT_TRUE(r.join());
        r.frames(20);
        const auto hostBodySeen = [&r] {
            for (const net::PlayerState& p : r.actor.players())
                if (p.id == 0)
                    return true;
            return false;
        };
        EXPECT_EQ(hostBodySeen(), !dedicated) << "the host's own body among the players the guest sees";
        EXPECT_LT(glm::distance(r.actorState.pos, r.w.player.pos), 3.0f) << "the guest arrived where it stands";
        // Capture starts after the join, so the log searched below holds only what was written
        // during the blow and the five frames after it.
        testing::internal::CaptureStderr();
        r.actor.sendAttack(1, 0, 1.0f, glm::vec3(0.0f), false);
        r.frames(5);
        const std::string log = testing::internal::GetCapturedStderr();
        // The refusal must be logged when dedicated and must be absent otherwise, where the host
        // does have a body to strike.
        EXPECT_EQ(log.find("blow refused: at no creature or player the host has there") != std::string::npos, dedicated)
            << log;
    }
}
