// The client's travel steps in a joined game: a death asks the host for the
// way back except in the chambers, a frame with no crossing waits for no host
// answer, and staged portal previews fill only the cells the client lacks.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "server/PortalPreviews.h"
#include "server/WorldSession.h"
#include "session/Session.h"
#include "session/run/TravelWiring.h"
#include "session/travel/JorvCrossing.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/travel/Respawn.h"
#include "session/travel/TravelRefs.h"
#include "ui/Chat.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

constexpr const char* kSharedReturn = "[MULTIPLAYER] Shared return-to-spawn requested.";

std::unique_ptr<Dimension> flatDimension(DimId id)
{
    return std::make_unique<Dimension>(id, 5, "", false, GenMode::Superflat, SuperflatConfig{});
}

bool chatHas(const Chat& chat, const std::string& text)
{
    return std::any_of(chat.lines.begin(), chat.lines.end(), [&](const Chat::Line& l) { return l.text == text; });
}

PortalOpening openingIn(DimId dim)
{
    PortalOpening o;
    o.open = 1;
    o.dim = static_cast<int32_t>(dim);
    return o;
}

} // namespace

// A joined player waits, as it fell, for its host to put it where it wakes: at
// the spawn the host picks, or in the chambers at the start of the chamber it
// died in, which its own game names and restarts; alone it wakes there at once.
TEST(ClientRespawn, AJoinedPlayerWakesOnlyWhereItsHostPutsIt)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool joined;
        DimId dim;
        bool sharedReturn; // the shared return to spawn is asked
        bool waits;        // for the host's placement
    };
    const Case cases[] = {
        {"joined, in the overworld", true, DimId::Overworld, true, true},
        {"joined, in a dungeon", true, DimId::Dungeon, true, true},
        {"joined, in the chambers", true, DimId::Crucible, false, true},
        {"alone, in the chambers", false, DimId::Crucible, false, false},
        {"alone, in the overworld", false, DimId::Overworld, false, false},
    };
    const glm::vec3 home(3.5f, 70.0f, -2.5f);
    const glm::vec3 diedAt = crucible::chamber(0).start + glm::vec3(6.0f, 0.0f, 2.0f);
    for (const Case& c : cases) {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] = flatDimension(DimId::Overworld);
        s->world.activeDim = c.dim;
        if (c.joined)
            s->frame.client = std::make_unique<net::Client>();
        s->world.player.pos = diedAt;
        s->world.player.health = 0.0f;
        TravelRefs t = travelRefs(*s);
        int warmUps = 0;
        t.warmUpAt = [&warmUps](const glm::vec3&) { ++warmUps; return false; };
        t.newWorldSpawn = [home] { return home; };

        const bool ready = respawnPlayer(t);
        EXPECT_EQ(chatHas(s->chat, kSharedReturn), c.sharedReturn) << c.what;
        EXPECT_EQ(ready, c.waits) << c.what << ": a client waits for nothing; a local waking waits for its chunks";
        EXPECT_EQ(warmUps, c.waits ? 0 : 1) << c.what;
        // A joined player is whole again only where the host's answer puts it.
        EXPECT_EQ(s->world.player.health > 0.0f, !c.waits) << c.what;
        EXPECT_EQ(s->world.travel.status.respawnAwaited, c.waits) << c.what;
        if (c.waits) {
            EXPECT_EQ(s->world.player.pos, diedAt) << c.what << ": the host moves it";
        } else if (c.dim == DimId::Crucible) {
            EXPECT_EQ(s->world.player.pos, crucible::chamber(0).start) << c.what;
        } else {
            EXPECT_NEAR(s->world.player.pos.x, home.x, 0.01f) << c.what;
        }
        if (c.dim == DimId::Crucible) {
            EXPECT_EQ(s->world.player.camera.yaw, crucible::chamber(0).startYaw) << c.what << ": facing the chamber";
        }
    }
}

TEST(ClientJorvStep, NoCrossingLeavesNoArrivalPending)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool shot;
        DimId shotDim;
    };
    const Case cases[] = {
        {"no shot", false, DimId::Overworld},
        {"a shot in another world", true, DimId::Inferno},
        {"an open portal not walked through", true, DimId::Overworld},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] = flatDimension(DimId::Overworld);
        s->frame.client = std::make_unique<net::Client>();
        s->world.player.pos = glm::vec3(0.5f, 70.0f, 0.5f);
        s->world.player.vel = glm::vec3(1.0f, 0.0f, 0.0f);
        if (c.shot) {
            s->play.jorvShot.opening = openingIn(c.shotDim);
            s->play.jorvShot.opening.center = glm::vec3(0.5f, 71.0f, 10.5f);
            s->play.jorvShot.opening.openT = 1.0f;
        }
        s->play.jorvArrival = glm::vec3(7.0f);
        TravelRefs t = travelRefs(*s);
        for (int frame = 0; frame < 3; ++frame)
            jorvShotStep(t);
        EXPECT_FALSE(s->hostState.client.arrival.pending) << c.what;
        EXPECT_EQ(s->play.jorvArrival, glm::vec3(7.0f)) << c.what;
    }
}

// Cells of the player's world the client already holds, whether sent or made
// unchanged from the seed, keep what they have; another world's are filled even
// where the same cell of this one is held.
TEST(ClientPortalPreviews, StagedChunksFillOnlyWhatTheClientLacks)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] = flatDimension(DimId::Overworld);
    s->world.dimensions[static_cast<size_t>(DimId::Inferno)] = flatDimension(DimId::Inferno);
    s->frame.client = std::make_unique<net::Client>();
    ClientChunkBook& book = s->hostState.client.book;
    const ChunkPos sent{1, 0}, pristine{0, 1}, missing{2, 2};
    book.receivedChunks.insert(sent);
    book.pristineChunks.insert(pristine);
    PortalPreviewState& st = s->hostState.previews;
    for (ChunkPos pos : {sent, pristine, missing})
        st.staged.push_back({openingIn(DimId::Overworld), pos, {1, 2, 3}});
    st.staged.push_back({openingIn(DimId::Inferno), pristine, {4}});

    TravelRefs t = travelRefs(*s);
    std::vector<std::pair<DimId, ChunkPos>> installed;
    t.installReceivedChunk = [&installed](Dimension& d, ChunkPos pos, const std::vector<uint8_t>&) {
        installed.push_back({d.id, pos});
        return true;
    };
    for (int frame = 0; frame < 3; ++frame)
        stepPortalPreviews(t);

    const std::vector<std::pair<DimId, ChunkPos>> want = {{DimId::Overworld, missing}, {DimId::Inferno, pristine}};
    EXPECT_EQ(installed, want);
    EXPECT_TRUE(st.staged.empty());
    EXPECT_EQ(book.receivedChunks.count(missing), 1u) << "a filled cell of the player's world counts as sent";
    EXPECT_EQ(book.receivedChunks.size(), 2u);
    EXPECT_EQ(st.installed[s->world.dimensions[0].get()].size(), 3u) << "every staged cell is done with";
}
