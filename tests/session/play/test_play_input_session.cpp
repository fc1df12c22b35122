// Scripted passes of the input phase and the world step on a real session:
// driving and leaving vehicles, the player's own screen keys, the left-button
// tools, the Jorv portal's home crossing, the moon crystal, the heist lock and
// the command hooks. Each case sets its scene, presses its keys and checks.

#include "support/GlTestSupport.h"
#include "support/LiveSession.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "game/commands/Commands.h"
#include "game/progression/Achievements.h"
#include "server/Args.h"
#include "session/play/CommandActions.h"
#include "session/play/ControllerActions.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"
#include "game/sidemodes/FractalJourney.h"
#include "session/run/WorldEventDrain.h"
#include "session/state/GameState.h"
#include "session/state/KeyBindings.h"
#include "server/DimensionTable.h"
#include "server/HostWorld.h"
#include "session/state/HostStepState.h"
#include "session/play/PlayInput.h"
#include "session/play/PlayPass.h"
#include "session/play/PlayerMotion.h"
#include "dimension/Dimension.h"
#include "session/play/PortalShot.h"
#include "server/Streaming.h"
#include "session/play/VehicleDriving.h"
#include "session/story/DealershipHeist.h"
#include "session/screens/PlayScreens.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "session/run/WorldStep.h"
#include "ui/ControllerUi.h"
#include "net/Client.h"
#include "net/Host.h"
#include "inventory/Inventory.h"
#include "ui/CraftingViewerScreen.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tevak2 {

// The inventory screen's hidden state and search text, which no key reaches directly.
class InventoryScreenTestAccess {
public:
    // Clears the visible flag and nothing else, so the search text and the rest of the screen stay
    // as they were. That is the difference from close(), after which the next opening starts anew.
    static void hide(InventoryScreen& screen) { screen.visible_ = false; }
    // Hands out a reference, so a case can plant a text in the search and later read back whether
    // it survived.
    static std::string& search(InventoryScreen& screen) { return screen.search_; }
};

namespace {

namespace fs = std::filesystem;

// The fixture keeps one live session for the whole suite, so a case sees whatever an earlier one
// left behind. SetUp puts back the input, mode, velocity, health, seat and cars, but not the
// position, camera, inventory, level data or difficulty. A case that changes those has to save
// them first and restore them at its end.
class PlayInputSteps : public ::testing::Test {
protected:
    // Runs once before the first case, as building a session is costly next to a pass. The session
    // pointer is borrowed from the owner and may be null when no session could be made.
    static void SetUpTestSuite()
    {
        live = std::make_unique<testsupport::LiveSession>("tevak2-input-steps");
        session = live->session.get();
    }
    // The borrowed pointer is cleared before its owner goes, so it never points at a destroyed
    // session.
    static void TearDownTestSuite()
    {
        session = nullptr;
        live.reset();
    }
    void SetUp() override
    {
        // A skip in SetUp keeps googletest from running the case's body, which is why the bodies
        // dereference the session without a check of their own.
        if (!session)
            GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
        Session& s = *session;
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
        s.frame.gameState = GameState::Playing;
        s.world.player.mode = GameMode::Survival;
        s.world.player.vel = glm::vec3(0.0f);
        s.world.player.health = s.world.player.maxHealth;
        // The driven car is an index into the car list, with -1 for none. It has to be dropped
        // together with the list, or the closing pass would look for a car that is no longer
        // there.
        s.vehicleSeat.drivenCar = -1;
        s.world.bus.driving = false;
        s.world.cars.clear();
        pass(); // the keys of the last case are released
    }

    // One pass of the input phase with the given keys down for it.
    static void pass(std::initializer_list<int> keys = {})
    {
        // Only the keys are cleared here. The mouse buttons, the pad and the captured flag keep
        // their scripted values from pass to pass, so a case that presses a mouse button has to
        // let it go by hand.
        Session& s = *session;
        s.input.scripted.keys.fill(0);
        for (int k : keys)
            s.input.scripted.keys[static_cast<size_t>(k)] = 1;
        // The clock moves on by one frame of a 60 Hz game and is shared by the cases, so time runs
        // on from one case to the next. The world gets the same time as the input, because code
        // under test compares moments taken from both.
        now += 1.0 / 60.0;
        s.world.now = now;
        // The keys must be set before beginFrame, which takes them up for this pass. A press
        // counts as new when the previous beginFrame saw the key up, hence the empty pass()
        // between two presses of the same key.
        s.input.beginFrame(now);
        PlayRefs play = playRefs(s);
        inputPhase(play);
    }
    // Goes through the settings instead of a fixed key code, so the cases press whatever key the
    // session has bound to the action.
    static int key(Bind b) { return session->settings.key(b); }
    // Looks for an exact, whole line anywhere in the chat, which the cases share. Where a case
    // must tell a new line from an old one, it counts the lines or notes the length beforehand
    // instead.
    static bool chatHas(const std::string& text)
    {
        for (const Chat::Line& l : session->chat.lines)
            if (l.text == text)
                return true;
        return false;
    }
    // The ground under the player's column.
    static float groundY()
    {
        // Scans down from y 250 and stops at the first cell that rests on a solid block, so the
        // result is the top of the column and not the floor of a cave. With the highest solid
        // block at 63 it returns 64; a column without solid blocks gives 1. The floor keeps
        // negative positions in the right cell: -0.5 belongs to cell -1, where a plain cast would
        // give 0.
        const Dimension* d = currentDimension(session->world);
        const int x = static_cast<int>(std::floor(session->world.player.pos.x));
        const int z = static_cast<int>(std::floor(session->world.player.pos.z));
        int y = 250;
        while (y > 1 && !d->world.isSolid(x, y - 1, z))
            --y;
        return static_cast<float>(y);
    }

    // Owns the session together with its surroundings; the raw pointer below is just a shorter way
    // to reach it.
    static inline std::unique_ptr<testsupport::LiveSession> live;
    static inline Session* session = nullptr;
    static inline double now = 50.0;
};

// Seats the player by setting the index, then follows the state through leaving. The seat is freed
// in the input pass itself, while the engine's flag is looked at after a world step and the
// inVehicle flag after one more pass.
TEST_F(PlayInputSteps, DrivingACarSeatsThePlayerAndTheInventoryKeyLeavesIt)
{
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    Car car;
    // The car stands three blocks off while the seat check allows a tenth of a block, so the check
    // can pass only if the player was really moved to the car.
    car.pos = s.world.player.pos + glm::vec3(3.0f, 0.0f, 0.0f);
    car.id = 7;
    s.world.cars.push_back(car);
    // Index 0 is the car just added. Setting it directly leaves out the boarding, which has a case
    // of its own.
    s.vehicleSeat.drivenCar = 0;
    pass({key(Bind::MoveForward)});
    // The seat, give or take the pass's own body step after it.
    ASSERT_EQ(s.world.cars.size(), 1u);
    EXPECT_LT(glm::length(s.world.player.pos - (s.world.cars[0].pos + glm::vec3(0.0f, 0.9f, 0.0f))), 0.1f)
        << "the player sits in the seat";
    EXPECT_TRUE(s.world.player.inVehicle);
    EXPECT_TRUE(s.play.enginePlaying);
    // The key is shared: in a vehicle it means getting out, on foot it opens the inventory. One
    // press must do the first without also doing the second.
    pass({key(Bind::OpenInventory)});
    EXPECT_EQ(s.vehicleSeat.drivenCar, -1);
    EXPECT_FALSE(s.inventoryScreen && s.inventoryScreen->isOpen()) << "leaving does not open the inventory";
    // No frame loop runs here to work out the sub-steps, so the case fills in a single one of 1/60
    // s before it calls the world step.
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    worldStep(s);
    EXPECT_FALSE(s.play.enginePlaying) << "the engine stops once nothing is driven";
    pass();
    EXPECT_FALSE(s.world.player.inVehicle);
    // The position outlives the case, so it is put back, and the camera is brought along after it
    // because the position was written by hand.
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

// Follows one car from boarding to leaving: the choice among three cars, the camera and radio keys
// while driving, and the spot beside the door where the player is set down.
TEST_F(PlayInputSteps, UsingEntersTheNearestCarAndLeavingSetsThePlayerDownOnTheRight)
{
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    Car far, a, b;
    far.pos = start + glm::vec3(3.7f, 0.0f, 0.0f); // just beyond reach
    a.pos = start + glm::vec3(0.0f, 0.0f, 2.0f);
    b.pos = start + glm::vec3(0.0f, 0.0f, -2.0f); // as near as a: the earlier one wins
    far.id = 300, a.id = 301, b.id = 302;
    a.model = 1;
    // The order in the list matters, as the results are indexes: far is 0, a is 1 and b is 2. Both
    // a and b are exactly 2 blocks away, so the expected 1 shows that a tie keeps the earlier
    // entry.
    s.world.cars = {far, a, b};
    EXPECT_EQ(nearestCar(s.world.cars, start), 1);
    // Button 1 is the use button. It is down for a single pass and cleared by hand afterwards, so
    // that the later passes don't use anything again.
    s.input.scripted.mouse[1] = 1;
    pass();
    s.input.scripted.mouse[1] = 0;
    ASSERT_EQ(s.vehicleSeat.drivenCar, 1);
    // The driver number 0 stands for the local player and 255 for an empty seat, which is what the
    // check after leaving expects.
    EXPECT_EQ(s.world.cars[1].driver, 0);
    EXPECT_FLOAT_EQ(s.world.cars[1].rpm, 0.15f);
    // The name in this line comes from the model, which was set to 1 on this car alone, so the
    // text also shows which of the cars was entered.
    EXPECT_TRUE(chatHas("[CAR] EVCO SEAL - W/S drive, A/D steer, CTRL nitro, SHIFT handbrake, C camera, R radio, E exit."));

    const CarCamera camera = s.play.carCamera;
    // The empty pass lets go of the key, so that each round is a fresh press and steps the camera
    // once.
    for (int i = 0; i < 4; ++i) {
        pass({kKeyC});
        pass();
    }
    EXPECT_EQ(s.play.carCamera, camera) << "four presses of C come back round";
    const int station = s.world.worldState.radioStation;
    bool heardGenerated = false;
    // One press per station goes once round the whole dial, the silent station 0 included, and has
    // to end where it began. With three stations and a start at 1 the stops are 2, 0 and 1.
    for (int i = 0; i < radioStationCount(s.world.worldState.radio); ++i) {
        pass({kKeyR});
        pass();
        // This local hides the fixture's clock of the same name inside the loop. pass() is not
        // affected, as it is a member function and moves the fixture's own clock.
        const int now = s.world.worldState.radioStation;
        if (now == 0) {
            EXPECT_FALSE(s.music.playing()) << "RADIO OFF stops the music";
        } else if (radioStationIsChiptune(s.world.worldState.radio, now)) {
            heardGenerated = true;
            EXPECT_TRUE(s.music.playing()) << "the last station plays the generated music";
            EXPECT_EQ(s.music.currentFile(), "") << "generated music plays no file";
        }
    }
    EXPECT_TRUE(heardGenerated);
    EXPECT_EQ(s.world.worldState.radioStation, station);
    EXPECT_TRUE(chatHas("[RADIO] RADIO OFF"));

    Car& driven = s.world.cars[1];
    driven.yaw = 0.0f; // heading +x: the right is +z
    const glm::vec3 at = driven.pos;
    // A wall two blocks high where the door lets out: the player stands on it.
    Dimension* d = currentDimension(s.world);
    // The player is let out 2.2 blocks to the car's right, so this is the cell the wall must fill.
    // With the car at z 10.5 the spot is z 12.7, in cell 12.
    const glm::ivec3 door(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)),
                          static_cast<int>(std::floor(at.z + 2.2f)));
    // The two blocks are remembered before they are overwritten, as the ground belongs to the
    // shared session.
    const BlockId kept[2] = {d->world.getBlock(door.x, door.y, door.z), d->world.getBlock(door.x, door.y + 1, door.z)};
    d->world.setBlock(door.x, door.y, door.z, BlockId::Stone);
    d->world.setBlock(door.x, door.y + 1, door.z, BlockId::Stone);
    // The stones fill door.y and door.y + 1, so their top is at door.y + 2. With the car at height
    // 64 they are at 64 and 65 and the player should stand at 66, not inside the wall.
    pass({key(Bind::OpenInventory)});
    EXPECT_NEAR(s.world.player.pos.y, static_cast<float>(door.y + 2), 0.1f) << "set down on the wall's top";
    d->world.setBlock(door.x, door.y, door.z, kept[0]);
    d->world.setBlock(door.x, door.y + 1, door.z, kept[1]);
    EXPECT_EQ(s.vehicleSeat.drivenCar, -1);
    EXPECT_EQ(s.world.cars[1].driver, 255);
    EXPECT_EQ(s.world.cars[1].speed, 0.0f);
    EXPECT_NEAR(s.world.player.pos.z - at.z, 2.2f, 0.1f);
    EXPECT_NEAR(s.world.player.pos.x, at.x, 0.1f);
    EXPECT_NEAR(s.world.player.fallStartY, s.world.player.pos.y, 1.0f) << "no fall damage from the door";
    s.world.player.pos = start;
    s.world.cars.clear();
}

// A car is entered within 3.6 blocks, the nearest that is free or the
// player's own; a car a guest drives is passed over.
TEST_F(PlayInputSteps, UseEntersTheNearestFreeCarWithinReach)
{
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    // One row describes the car in front, its distance along +z and who sits in it. The second
    // car's place is derived from that distance in the loop.
    struct Row {
        const char* what;
        float nearDistance;
        uint8_t nearDriver;
        int entered; // index of the car entered, -1 none
    };
    // The first two rows sit on either side of the 3.6 block reach. The last two have a second,
    // free car in reach, so they tell a car that is passed over from a car that is chosen.
    const Row rows[] = {
        {"at 3.5 blocks", 3.5f, kNoDriver, 0},
        {"at 3.7 blocks", 3.7f, kNoDriver, -1},
        {"at 4.4 blocks, in the host's tolerance but not in reach", 4.4f, kNoDriver, -1},
        {"a guest's car is passed over", 1.0f, 3, 1},
        {"the player's own", 1.0f, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Car nearCar, other;
        nearCar.pos = start + glm::vec3(0.0f, 0.0f, row.nearDistance);
        nearCar.driver = row.nearDriver;
        nearCar.id = 400;
        // A near car at 1 block gets a free neighbour 3 blocks behind the player, within reach.
        // For the distance rows the neighbour goes 40 blocks away, where it can't be entered and
        // -1 remains a possible result.
        other.pos = start + glm::vec3(0.0f, 0.0f, row.nearDistance < 3.0f ? -3.0f : -40.0f);
        other.id = 401;
        s.world.cars = {nearCar, other};
        // The previous row may have seated the player and set them down beside a car, so every row
        // starts from the same spot.
        s.world.player.pos = start;
        s.input.scripted.mouse[1] = 1;
        pass();
        s.input.scripted.mouse[1] = 0;
        EXPECT_EQ(s.vehicleSeat.drivenCar, row.entered);
        // The key is pressed only if a car was entered; on foot the same press would open the
        // inventory and disturb the next row.
        if (s.vehicleSeat.drivenCar >= 0)
            pass({key(Bind::OpenInventory)});
        // The key is let go while the list still holds its cars, and the list is emptied after
        // that.
        pass();
        s.world.cars.clear();
    }
    s.world.player.pos = start;
}

// A joined player's use asks the host for the nearest car that is free or its
// own within 3.6 blocks; a car another player drives is passed over, and a car
// out of reach is not asked for.
TEST_F(PlayInputSteps, AGuestAsksTheHostForTheNearestFreeCarInReach)
{
    // Runs a real host and a real client in this process and makes the session a guest of that
    // host. What is checked is the request that reaches the host, because the guest's own seat
    // must not change yet.
    Session& s = *session;
    net::Host host;
    // Port 0 lets the system choose a free port, which the client then reads from the host's
    // transport. That way the case doesn't collide with something else already listening.
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, s.world.seed));
    // With a client in place the session acts as a joined guest. It has to be taken out again at
    // the end, or the following cases would run as guests too.
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "driver"));
    double clock = 1.0;
    // Pumps both ends once. The protocol's clock jumps by 0.05 s while the real wait is a
    // millisecond, enough for packets to pass through the loopback, so 300 steps cover 15 s of
    // protocol time in a fraction of that.
    const auto step = [&] {
        clock += 0.05;
        host.update(clock, net::PlayerState{});
        s.frame.client->update(clock, net::PlayerState{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The number of steps is bounded, so a join that fails ends in the assertion below and not in
    // an endless loop.
    for (int i = 0; i < 300 && host.clientStates().empty(); ++i)
        step();
    ASSERT_FALSE(host.clientStates().empty()) << "the guest joined";
    for (int i = 0; i < 40; ++i)
        step(); // the host's word on its world, which a vehicle request names
    const glm::vec3 start = s.world.player.pos;
    const uint8_t self = s.frame.client->localId;
    struct Row {
        const char* what;
        float freeAt, otherAt; // blocks from the player; the other car is another guest's
        bool asked;
    };
    const Row rows[] = {
        {"a free car beside another's", 3.5f, 1.0f, true},
        {"only another's in reach", 6.0f, 1.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Car free, other;
        free.id = 500;
        free.pos = start + glm::vec3(row.freeAt, 0.0f, 0.0f);
        other.id = 501;
        // One above the guest's own number is a number that is not its own, which is all the car
        // needs to count as taken by somebody else.
        other.driver = static_cast<uint8_t>(self + 1);
        other.pos = start + glm::vec3(0.0f, 0.0f, row.otherAt);
        s.world.cars = {free, other};
        s.world.player.pos = start;
        s.input.scripted.mouse[1] = 1;
        pass();
        s.input.scripted.mouse[1] = 0;
        pass();
        std::vector<net::InVehicleAction> asked;
        // Stops at the first request that arrives. In the row where nothing should be asked all 60
        // steps are used up before the empty list is taken as the answer.
        for (int i = 0; i < 60 && asked.empty(); ++i) {
            step();
            asked = host.drainVehicleActions();
        }
        ASSERT_EQ(asked.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            // The request names the car by its id, 500 for the free one, and not by its index in
            // the guest's list.
            EXPECT_EQ(asked[0].action, 0);
            EXPECT_EQ(asked[0].vehicleId, 500u);
        }
        EXPECT_EQ(s.vehicleSeat.drivenCar, -1) << "the seat is the host's to give";
    }
    s.world.cars.clear();
    // The client says goodbye while the host still runs, then it is dropped, and the host stops
    // last.
    s.frame.client->disconnect();
    s.frame.client.reset();
    host.stop();
    s.world.player.pos = start;
}

// Away from the overworld the vehicles take no use: a chest there still opens.
TEST_F(PlayInputSteps, OutsideTheOverworldAUsePassesTheVehiclesBy)
{
    // Puts a car at the player's back and a chest before them in another dimension. One use must
    // reach the chest although the car is close enough to be entered in the overworld.
    Session& s = *session;
    const DimId before = s.world.activeDim;
    const glm::vec3 start = s.world.player.pos;
    Dimension* jade = getOrCreateDimension(s.world, DimId::Jade, false);
    ASSERT_NE(jade, nullptr);
    s.world.activeDim = DimId::Jade;
    const glm::ivec3 feet(0, 80, 0);
    // The player stands at the origin, on the edge between chunks: cell -1 already lies in chunk
    // -1. Missing chunks are added empty and marked as generated; those that exist are kept as
    // they are.
    for (int cx = -1; cx <= 0; ++cx)
        for (int cz = -1; cz <= 0; ++cz)
            if (!jade->world.getChunk({cx, cz})) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                jade->world.insertChunk(c);
            }
    jade->world.setBlock(feet.x + 2, feet.y, feet.z, BlockId::Chest);
    s.world.player.pos = glm::vec3(feet) + glm::vec3(0.5f, 0.0f, 0.5f);
    // The added chunks are empty and offer no floor, so the player flies to stay level with the
    // chest.
    s.world.player.flying = true;
    s.world.player.camera.yaw = 0.0f; // along +x, at the chest
    // The chest's near face is 1.5 blocks ahead, and a view 25 degrees down drops about 0.7 blocks
    // on the way there.
    s.world.player.camera.pitch = -25.0f;
    s.world.player.syncCamera();
    Car car;
    car.pos = s.world.player.pos + glm::vec3(-2.0f, 0.0f, 0.0f); // would be in reach in the overworld
    s.world.cars = {car};
    s.input.scripted.mouse[1] = 1;
    pass();
    s.input.scripted.mouse[1] = 0;
    ASSERT_TRUE(s.inventoryScreen);
    EXPECT_TRUE(s.inventoryScreen->isOpen()) << "the chest opened";
    EXPECT_EQ(s.vehicleSeat.drivenCar, -1);
    s.inventoryScreen->close();
    s.world.cars.clear();
    // The dimension goes back before the position and the closing pass, so that pass already runs
    // in the world the next case expects.
    s.world.activeDim = before;
    s.world.player.pos = start;
    s.world.player.syncCamera();
    pass();
}

// The vehicles' uses keep their places in the one order of use actions: a bed
// in reach is used before a car beside the player is entered, and while the
// player drives, the drive ends the pass before any bed is used.
TEST_F(PlayInputSteps, VehiclesTakeTheirPlacesInTheUseOrder)
{
    // Both rivals are set up for the same click: the bed in front of the player and the car
    // behind. The first click is made on foot, the second while driving, and the bed's respawn
    // mark tells whether the bed was reached.
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    const glm::vec3 start = s.world.player.pos;
    // The level data is copied whole, since using a bed writes several of its fields.
    const LevelData level = s.world.level;
    s.world.player.pos.y = groundY();
    s.world.player.syncCamera();
    const glm::vec3 feet = s.world.player.pos;
    // The bed lies two cells ahead along +x and the car two blocks the other way. Both are within
    // reach, so only the order of the use actions decides.
    const glm::ivec3 bed(static_cast<int>(std::floor(feet.x)) + 2, static_cast<int>(std::floor(feet.y)),
                         static_cast<int>(std::floor(feet.z)));
    // The bed, its head, and the clear cells above both the respawn asks for.
    const glm::ivec3 cells[] = {bed, bed + glm::ivec3(0, 0, 1), bed + glm::ivec3(0, 1, 0), bed + glm::ivec3(0, 2, 0),
                                bed + glm::ivec3(0, 1, 1), bed + glm::ivec3(0, 2, 1)};
    std::vector<std::pair<BlockId, uint8_t>> kept;
    // The state is kept beside the block type, as setting the type alone would lose how a block
    // was turned.
    for (const glm::ivec3& c : cells)
        kept.emplace_back(d->world.getBlock(c.x, c.y, c.z), d->world.getBlockState(c.x, c.y, c.z));
    for (const glm::ivec3& c : cells)
        d->world.setBlockWithState(c.x, c.y, c.z, BlockId::Air, 0);
    // The two halves of the bed differ by their state, 0 for this one and 8 for the head, one cell
    // further along z.
    d->world.setBlockWithState(bed.x, bed.y, bed.z, BlockId::Bed, 0);
    d->world.setBlockWithState(bed.x, bed.y, bed.z + 1, BlockId::Bed, 8);
    // Turns the line from the eye to the bed into angles, with yaw 0 along +x. A line of (2, -1.3,
    // 0) gives yaw 0 and a pitch of about -33 degrees.
    const glm::vec3 to = glm::vec3(bed) + glm::vec3(0.5f, 0.3f, 0.5f) - s.world.player.eyePos();
    s.world.player.camera.yaw = glm::degrees(std::atan2(to.z, to.x));
    s.world.player.camera.pitch = glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
    s.world.player.syncCamera();
    const float yaw = s.world.player.camera.yaw, pitch = s.world.player.camera.pitch;
    Car car;
    car.pos = feet - glm::vec3(2.0f, 0.0f, 0.0f);
    car.id = 410;
    s.world.cars = {car};
    // The place and the view are set again before each click, because boarding and driving move
    // the player and the second click must aim at the same bed.
    const auto use = [&] {
        s.world.player.pos = feet;
        s.world.player.camera.yaw = yaw;
        s.world.player.camera.pitch = pitch;
        s.world.player.syncCamera();
        s.input.scripted.mouse[1] = 1;
        pass();
        s.input.scripted.mouse[1] = 0;
    };

    // The mark is cleared before both clicks, so if it is set afterwards this click has set it.
    s.world.level.campfireSpawnValid = false;
    use();
    EXPECT_TRUE(s.world.level.campfireSpawnValid) << "the bed comes first";
    EXPECT_EQ(s.world.level.campfireSpawnX, bed.x);
    EXPECT_EQ(s.vehicleSeat.drivenCar, -1) << "the car waits for a use with no bed in front";

    s.world.level.campfireSpawnValid = false;
    // The seat and the inVehicle flag are set together, as in the middle of a drive. The player
    // still stands at the bed with the view on it, so only the drive can keep the bed from being
    // used.
    s.vehicleSeat.drivenCar = 0;
    s.world.player.inVehicle = true;
    use();
    EXPECT_FALSE(s.world.level.campfireSpawnValid) << "driving ends the pass first";
    EXPECT_EQ(s.vehicleSeat.drivenCar, 0);
    EXPECT_LT(glm::length(s.world.player.pos - (s.world.cars[0].pos + glm::vec3(0.0f, 0.9f, 0.0f))), 0.1f)
        << "the driver sits in the seat";
    // The car is left by its key and the key released before the blocks and the car go, so no
    // later pass finds a driver without a car.
    pass({key(Bind::OpenInventory)});
    pass();

    for (size_t i = 0; i < kept.size(); ++i)
        d->world.setBlockWithState(cells[i].x, cells[i].y, cells[i].z, kept[i].first, kept[i].second);
    s.world.cars.clear();
    s.world.level = level;
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

// Takes one showroom car through the notice, a payment that fails and the theft. At the end the
// lock is asked for a second time, to show that it takes effect and is announced once.
TEST_F(PlayInputSteps, AShowroomCarWarnsFirstAndStealingLocksTheWorldOnce)
{
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    const bool found = s.world.worldState.dealershipFound;
    const glm::ivec3 site = s.world.worldState.dealershipSite;
    const LevelData level = s.world.level;
    // A dealership whose slot 1 stands under the player; slot 0 was taken.
    const glm::vec2 slot1 = dealershipCarOffset(1);
    // The site is worked out backwards from the player: the start less the offset of slot 1,
    // rounded down to a block. With a start of 10.5 and an offset of 4 the site is at 6 and the
    // slot at 10, half a block from the player.
    s.world.worldState.dealershipFound = true;
    s.world.worldState.dealershipSite = glm::ivec3(static_cast<int>(std::floor(start.x - slot1.x)), 64,
                                              static_cast<int>(std::floor(start.z - slot1.y)));
    // The taken cars are a bit mask with one bit per slot. The value 1 marks slot 0, the value 2
    // in the check below marks slot 1, and after the theft both bits give 0b11.
    s.world.level.dealershipCarsTaken = 1;
    s.world.level.nightmareLocked = false;
    EXPECT_EQ(nearestShowroomSlot(s.world.worldState.dealershipSite, true, 1, start), 1);
    EXPECT_EQ(nearestShowroomSlot(s.world.worldState.dealershipSite, true, 2, start), -1) << "a taken slot is skipped";
    EXPECT_EQ(nearestShowroomSlot(s.world.worldState.dealershipSite, false, 1, start), -1);

    s.input.scripted.mouse[1] = 1;
    pass();
    s.input.scripted.mouse[1] = 0;
    ASSERT_TRUE(s.play.screens.heist.pending) << "the notice opens instead of a car";
    EXPECT_EQ(s.play.screens.heist.slot, 1);
    EXPECT_TRUE(s.world.cars.empty());
    // The payment is tried first because it leaves the notice open, so the same notice can then be
    // answered with Y.
    pass({'P'});
    EXPECT_TRUE(s.play.screens.heist.pending) << "a declined payment keeps the notice";
    // The balance is read from the pack and not written out, as the pack is shared and may hold
    // credits from elsewhere.
    EXPECT_TRUE(chatHas("[EVCO] Payment declined: " + std::to_string(evcoDrugBalance(s.world.inventory)) +
                        " / 4096 drug credits."));
    // Lets go of P, so that Y in the next pass is the one key that is down.
    pass();
    pass({'Y'});
    EXPECT_FALSE(s.play.screens.heist.pending);
    EXPECT_TRUE(s.world.level.nightmareLocked);
    EXPECT_EQ(s.world.level.dealershipCarsTaken, 0b11);
    ASSERT_EQ(s.world.cars.size(), 1u);
    EXPECT_EQ(s.world.cars[0].id, 257u);
    EXPECT_EQ(s.world.cars[0].model, dealershipCarModel(1));
    EXPECT_EQ(s.vehicleSeat.drivenCar, 0) << "the thief drives off at once";
    EXPECT_EQ(s.world.player.difficulty, Difficulty::Nightmare);
    EXPECT_STREQ(achievementDef(55).title, "JOYRIDE") << "the achievement the heist unlocks";
    // The lock only leaves an event in the world; draining turns it into a chat line. The lines
    // can therefore be counted only after this call, and the second attempt is drained before the
    // second count too.
    drainWorldEvents(s);
    const auto locks = std::count_if(s.chat.lines.begin(), s.chat.lines.end(), [](const Chat::Line& l) {
        return l.text == heistLockMessage(HeistTarget::Car);
    });
    lockHeistDifficulty(s.world, HeistTarget::Building);
    drainWorldEvents(s);
    // This count goes by the beginning of the line, which would also catch an announcement for the
    // building. It must equal the earlier count of the car's exact line.
    EXPECT_EQ(std::count_if(s.chat.lines.begin(), s.chat.lines.end(),
                            [](const Chat::Line& l) { return l.text.rfind("[EVCO] You took the", 0) == 0; }),
              locks) << "a locked world locks once";

    // The thief is still at the wheel, so the car is left before the list is emptied. Restoring
    // the level data also lifts the lock, which lets the difficulty stay at Normal afterwards.
    pass({key(Bind::OpenInventory)});
    s.world.level = level;
    s.world.worldState.dealershipFound = found;
    s.world.worldState.dealershipSite = site;
    s.world.player.difficulty = Difficulty::Normal;
    s.world.player.pos = start;
    s.world.cars.clear();
}

// Calls the pick-up directly, twice in a row. The first call hands over the gun, loads it and sets
// the lock; the second must find the case marked as taken and add nothing.
TEST_F(PlayInputSteps, TheDisplayCaseShotgunComesLoadedOnceWithTwelveShells)
{
    Session& s = *session;
    const LevelData level = s.world.level;
    const ShotgunState gun = s.world.worldState.shotgun;
    const Difficulty difficulty = s.world.player.difficulty;
    s.world.level.dealershipShotgunTaken = false;
    s.world.level.nightmareLocked = false;
    // Starts in the middle of a reload, so the idle state checked later can come only from the
    // pick-up.
    s.world.worldState.shotgun.phase = ShotgunPhase::Reload;
    // The pack may already hold guns or shells, so the checks compare with these counts and not
    // with fixed totals.
    const int guns = s.world.inventory.count(items::Shotgun);
    const int shells = s.world.inventory.count(items::ShotgunShell);
    pickUpShotgun(s.world);
    drainWorldEvents(s);
    EXPECT_TRUE(s.world.level.dealershipShotgunTaken);
    EXPECT_TRUE(s.world.level.nightmareLocked) << "taking it is the heist";
    EXPECT_EQ(s.world.inventory.count(items::Shotgun), guns + 1);
    EXPECT_EQ(s.world.inventory.count(items::ShotgunShell), shells + 12);
    EXPECT_EQ(s.world.worldState.shotgun.shells, kShotgunCapacity);
    EXPECT_EQ(s.world.worldState.shotgun.phase, ShotgunPhase::Idle);
    EXPECT_TRUE(chatHas("[SHOTGUN] Loaded. LMB fires, R reloads, RMB shoulders it."));
    pickUpShotgun(s.world);
    EXPECT_EQ(s.world.inventory.count(items::Shotgun), guns + 1) << "the case holds one gun";
    EXPECT_EQ(s.world.inventory.count(items::ShotgunShell), shells + 12);

    // Takes out just what the first call put in, one gun and twelve shells, and leaves the rest of
    // the pack alone.
    s.world.inventory.remove(items::Shotgun, 1);
    s.world.inventory.remove(items::ShotgunShell, 12);
    s.world.level = level;
    s.world.worldState.shotgun = gun;
    s.world.player.difficulty = difficulty;
}

// The pad's own buttons in and out of each vehicle: X crafts only on foot,
// the action list offers the car camera only in a car.
TEST_F(PlayInputSteps, PadButtonsInAndOutOfEachVehicle)
{
    // Goes through the three places a player can be with the same two presses, then tries the
    // quick search's pointer with each stick in turn.
    Session& s = *session;
    ASSERT_TRUE(s.inventoryScreen);
    const glm::vec3 start = s.world.player.pos;
    // The car column holds the driven car's index, with -1 for none. The last two columns say what
    // must result: whether X opens crafting and whether the camera action is on the list.
    struct Row {
        const char* where;
        int32_t car;
        bool bus;
        bool crafting;
        bool carCamera;
    };
    const Row rows[] = {
        {"on foot", -1, false, true, false},
        {"in a car", 0, false, false, true},
        {"on the bus", -1, true, false, false},
    };
    // A reading is set even for -1, so the pad stays connected with no button down. The reading
    // stays in place after the call, as pass() clears the keys alone.
    auto padPass = [&](int button) {
        Input::PadReading pad;
        if (button >= 0)
            pad.buttons[static_cast<size_t>(button)] = 1;
        s.input.scripted.pad = pad;
        pass();
    };
    for (const Row& r : rows) {
        Car car;
        car.pos = start + glm::vec3(3.0f, 0.0f, 0.0f);
        car.id = 7;
        // The car exists in all three rows, also on foot and on the bus, so its mere presence
        // can't be what brings up the camera action.
        s.world.cars.assign(1, car);
        s.vehicleSeat.drivenCar = r.car;
        s.world.bus.driving = r.bus;
        s.world.bus.pos = start;
        s.world.bus.flying = false;
        // A pass with the buttons up comes before each press, so that the press is seen as new.
        padPass(-1);
        padPass(kPadX);
        ASSERT_TRUE(s.input.usingPad) << r.where;
        EXPECT_EQ(s.inventoryScreen->isOpen(), r.crafting) << r.where << ": X opens crafting";
        s.inventoryScreen->close();
        padPass(-1);
        padPass(kPadBack);
        ASSERT_TRUE(s.play.screens.actionMenu.isOpen()) << r.where;
        const std::vector<padui::Action>& actions = s.play.screens.actionMenu.actions;
        const bool camera = std::any_of(actions.begin(), actions.end(),
                                        [](const padui::Action& a) { return a.label == "Car camera"; });
        EXPECT_EQ(camera, r.carCamera) << r.where << ": the action list";
        // Opening the menu with an empty list replaces this row's actions, so none of them is left
        // over for the next row.
        s.play.screens.actionMenu.open({});
        // The seat is cleared before the car list, and the released pass follows when neither
        // vehicle is driven any longer.
        s.vehicleSeat.drivenCar = -1;
        s.world.bus.driving = false;
        s.world.cars.clear();
        padPass(-1);
        s.world.player.pos = start;
        s.world.player.syncCamera();
    }

    // The quick search's pointer follows the right stick, up being up.
    QuickHotbarSearchState& q = s.play.screens.quick;
    Input::PadReading pad;
    pad.buttons[kPadX] = 1; // keeps the pad the active input
    s.input.scripted.pad = pad;
    s.input.scripted.captured = true; // as in play: the sticks move no menu pointer
    pass({kKeyTab});
    ASSERT_TRUE(q.active);
    // The pointer's resting place is the base for both sticks: the left one must leave it exactly
    // here and the right one must move it.
    const glm::vec2 rest = q.aim;
    pad.axes[1] = -1.0f; // the left stick up: not the pointer's
    s.input.scripted.pad = pad;
    pass({kKeyTab});
    EXPECT_EQ(q.aim, rest);
    // The left stick goes back to rest before the right one is pushed, so any movement comes from
    // the right stick alone.
    pad.axes[1] = 0.0f;
    pad.axes[3] = -1.0f; // the right stick up
    s.input.scripted.pad = pad;
    pass({kKeyTab});
    // Screen heights grow downwards, so moving up makes y smaller. The push has to carry the
    // pointer more than 15 units in this one pass while x stays put.
    EXPECT_LT(q.aim.y, rest.y - 15.0f) << "the pointer goes up with the stick";
    EXPECT_NEAR(q.aim.x, rest.x, 0.01f);
    s.input.scripted.pad.reset();
    // The pad is taken away first; Escape then ends the search while Tab is still held, and the
    // next pass lets both keys go.
    pass({kKeyTab, kKeyEscape});
    pass();
    EXPECT_FALSE(q.active);
    s.input.scripted.captured = false;
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

// Starts at the wheel without boarding and checks driving, boosting and leaving in turn. For
// leaving, the bus is lifted into the air by hand.
TEST_F(PlayInputSteps, TheBusGathersSpeedAndAnAirborneBusIsSetDownToLeave)
{
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    s.world.bus.driving = true;
    s.world.bus.pos = start;
    s.world.bus.speed = 0.0f;
    s.world.bus.fuel = 100.0f; // as boarding leaves it
    s.world.bus.flying = false;
    // Thirty passes are half a second of driving. Plain driving must leave the fuel at exactly
    // 100, so the drop after the next pass can only come from the boost.
    for (int i = 0; i < 30; ++i)
        pass({key(Bind::MoveForward)});
    EXPECT_GT(s.world.bus.speed, 2.0f);
    EXPECT_FLOAT_EQ(s.world.bus.fuel, 100.0f);
    pass({key(Bind::MoveForward), key(Bind::Sprint)});
    EXPECT_LT(s.world.bus.fuel, 100.0f) << "boosting drains the meter";
    // The bus hangs 40 blocks up with its flying flag set, so leaving it has to find the ground
    // below and can't just keep the height.
    s.world.bus.pos = glm::vec3(start.x, start.y + 40.0f, start.z);
    s.world.bus.flying = true;
    pass({key(Bind::OpenInventory)});
    EXPECT_FALSE(s.world.bus.driving);
    // Measured after leaving, in the column where the player now is, since being set down may have
    // changed the column.
    const float ground = groundY();
    EXPECT_FLOAT_EQ(s.world.bus.pos.y, ground) << "the bus is set down on the ground";
    EXPECT_NEAR(s.world.player.pos.y, ground + 1.5f, 0.05f) << "the player beside it (then the pass's body step)";
    s.world.player.pos = start;
}

// The bus key puts the bus down under the player and seats them; once they
// have left, using beside the bus boards it again, unless a guest drives it.
TEST_F(PlayInputSteps, TheBusKeyBoardsThePlacedBusAndUseBoardsItAgain)
{
    // Begins with a bus that was never placed and a key in the selected slot. The first use places
    // and boards; the later ones try the placed bus with another driver in it and then with the
    // seat free.
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    const float pitch = s.world.player.camera.pitch;
    const uint64_t words = s.world.level.achievements;
    // The achievement's bit is cleared first, so finding it set later shows that this boarding
    // earned it.
    s.world.level.achievements &= ~(uint64_t{1} << static_cast<int>(AchievementId::WheelsOnTheBus));
    setAchievementNotifier(true);
    // Ties the level's achievement words to this scope. It has to be a named object that lives to
    // the end of the case; a temporary would be gone before the first use.
    const AchievementBinding bound({&s.world.level.achievements, &s.world.level.achievementsHigh, {}, {}, {}});
    Inventory& inv = s.world.inventory;
    // The slot is saved as a whole, because the key replaces its contents and is then used up.
    const ItemStack held = inv.slot(inv.selectedHotbar());
    ItemStack busKey;
    busKey.id = items::DovUreziviBus;
    busKey.count = 1;
    inv.slot(inv.selectedHotbar()) = busKey;
    s.world.bus = BusDriveState{};
    // Flying and the vehicle camera start as the opposite of what boarding should leave, so both
    // checks after it show a real change. The camera's old value is also what leaving must bring
    // back.
    s.world.player.flying = true;
    s.vehicleSeat.vehicleCamera = false;
    s.world.player.pos.y = groundY();
    s.world.player.camera.pitch = -89.0f; // down at the block underfoot
    s.world.player.syncCamera();
    // Adds a pass with the button up after the click, so that the next call is a new press and not
    // a held button.
    const auto use = [&s] {
        s.input.scripted.mouse[1] = 1;
        pass();
        s.input.scripted.mouse[1] = 0;
        pass();
    };

    use();
    ASSERT_TRUE(s.world.bus.active) << "the bus is placed";
    EXPECT_TRUE(s.world.bus.driving);
    EXPECT_EQ(s.world.bus.driver, 0) << "the local player's seat: no guest can take it";
    EXPECT_TRUE(hasAchievement(s.world.level.achievements, AchievementId::WheelsOnTheBus));
    EXPECT_TRUE(s.vehicleSeat.vehicleCamera);
    EXPECT_FALSE(s.world.player.flying);
    EXPECT_TRUE(s.world.player.inVehicle);
    EXPECT_EQ(inv.slot(inv.selectedHotbar()).count, 0) << "the key is spent";

    pass({key(Bind::OpenInventory)});
    pass();
    EXPECT_FALSE(s.world.bus.driving);
    EXPECT_EQ(s.world.bus.driver, 255);
    EXPECT_FALSE(s.vehicleSeat.vehicleCamera) << "the view from before boarding";

    // The driver's number alone makes the bus taken; no guest needs to be connected for this.
    // Setting it to 255 below frees the seat again.
    s.world.bus.driver = 4; // a guest took it meanwhile
    use();
    EXPECT_FALSE(s.world.bus.driving) << "a guest's bus is not free";
    s.world.bus.driver = 255;
    use();
    EXPECT_TRUE(s.world.bus.driving) << "using beside the placed bus boards it";
    EXPECT_EQ(s.world.bus.driver, 0);
    pass({key(Bind::OpenInventory)});
    pass();

    s.world.bus = BusDriveState{};
    inv.slot(inv.selectedHotbar()) = held;
    s.world.level.achievements = words;
    s.world.player.camera.pitch = pitch;
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

// First the journal key in a world without a journal, then two screen keys pressed together with
// the walk key. The player's place shows whether a pass went on past the screen key.
TEST_F(PlayInputSteps, ScreenKeysEndThePassAndTheJournalMayBeOff)
{
    Session& s = *session;
    s.world.level.journalEnabled = false;
    pass({key(Bind::Journal)});
    EXPECT_TRUE(chatHas("Adventure Journal is disabled for this world"));
    s.world.level.journalEnabled = true;
    // A screen key ends the pass: the walk key of the same pass moves nothing.
    const glm::vec3 before = s.world.player.pos;
    pass({key(Bind::Stats), key(Bind::MoveForward)});
    pass({key(Bind::Achievements), key(Bind::MoveForward)});
    EXPECT_LT(glm::length(glm::vec2(s.world.player.pos.x - before.x, s.world.player.pos.z - before.z)), 0.01f);
    EXPECT_TRUE(s.play.screens.stats.open) << "the stats key opened its screen";
    s.play.screens.stats.open = false;
    s.play.screens.achievements.close();
    // Opening a screen lets go of the pointer, and the screens were closed here by hand, so the
    // pointer is captured again for the next case.
    capturePointer(s.window, s.input, true);
}

// Presses the same keys with the palette open and then closed, so that the second half proves that
// the keys work when nothing holds them back.
TEST_F(PlayInputSteps, TheDebugPaletteHoldsTheWalkAndTheBreakingSpeedKeys)
{
    Session& s = *session;
    s.world.player.mode = GameMode::Creative;
    // A reference, so the value is written into the level's rules, where the input phase reads and
    // changes it.
    int32_t& rule = s.world.level.gameRules.creativeBlockBreakingSpeed;
    rule = 5;
    s.debugSuite.paletteOpen = true;
    const glm::vec3 before = s.world.player.pos;
    // The keypad key is pressed together with the walk key, and ten more passes of walking follow,
    // so that even a slow start would add up to more than the allowed 0.01 blocks.
    pass({key(Bind::MoveForward), kKeypadPlus});
    for (int i = 0; i < 10; ++i)
        pass({key(Bind::MoveForward)});
    EXPECT_LT(glm::length(glm::vec2(s.world.player.pos.x - before.x, s.world.player.pos.z - before.z)), 0.01f)
        << "the palette holds the player's step";
    EXPECT_EQ(rule, 5) << "and the breaking-speed keys";
    s.debugSuite.paletteOpen = false;
    // The empty pass makes the next press a new one. That press takes the rule from 5 to 4, one
    // step per press, with a lower value from the plus key.
    pass();
    pass({kKeypadPlus});
    EXPECT_EQ(rule, 4);
    s.world.player.mode = GameMode::Survival;
}

// Tells a hidden screen from a closed one by the text in its search. The planted word survives the
// first kind of opening and not the second.
TEST_F(PlayInputSteps, TheInventoryKeyShowsAHiddenScreenAsItWas)
{
    Session& s = *session;
    ASSERT_TRUE(s.inventoryScreen);
    InventoryScreen& screen = *s.inventoryScreen;
    screen.open(false);
    InventoryScreenTestAccess::search(screen) = "torch";
    InventoryScreenTestAccess::hide(screen);
    ASSERT_TRUE(screen.hidden());
    pass({key(Bind::OpenInventory)});
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(InventoryScreenTestAccess::search(screen), "torch") << "shown again, not opened anew";
    screen.close();
    pass(); // the key is let go first
    pass({key(Bind::OpenInventory)});
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(InventoryScreenTestAccess::search(screen), "") << "a closed screen opens anew";
    screen.close();
    capturePointer(s.window, s.input, true);
}

// The open screen crafts by the player's difficulty: under Nightmare its
// table makes no bed, whatever the pack holds.
TEST_F(PlayInputSteps, TheOpenScreenCraftsNoBedWhileThePlayerPlaysNightmare)
{
    // Tries the same recipe with the same pack under two difficulties. The craft is started
    // through the screen, so the refusal is the screen's own and not that of the recipe table.
    Session& s = *session;
    ASSERT_TRUE(s.inventoryScreen);
    InventoryScreen& screen = *s.inventoryScreen;
    const ItemId bed = itemOfBlock(BlockId::Bed);
    const std::vector<Recipe>& table = Crafting::recipes();
    // The recipe is found by what it makes, so the case doesn't depend on its place in the table.
    // doCraft wants that place, which is worked out below as the distance from the beginning.
    const auto recipe = std::find_if(table.begin(), table.end(), [bed](const Recipe& r) { return r.out.id == bed; });
    ASSERT_NE(recipe, table.end());
    const Inventory kept = s.world.inventory;
    s.world.inventory.clearAll();
    // Twice the needed amount rules out a shortage as the reason for a missing bed.
    for (const Ingredient& in : recipe->in)
        s.world.inventory.add(in.id, in.count * 2);
    const int index = static_cast<int>(recipe - table.begin());
    struct Case {
        Difficulty difficulty;
        int beds; // held after one craft
    };
    // Nightmare comes first, because the pack is not reset between the rows: 0 beds and untouched
    // ingredients, then 1 bed under Hard. The other way round the bed made under Hard would still
    // be counted.
    for (const Case& c : {Case{Difficulty::Nightmare, 0}, Case{Difficulty::Hard, 1}}) {
        SCOPED_TRACE(difficultyName(c.difficulty));
        s.world.player.difficulty = c.difficulty;
        screen.open(true);
        pass();
        screen.doCraft(index, false);
        screen.close();
        EXPECT_EQ(s.world.inventory.count(bed), c.beds);
    }
    s.world.player.difficulty = Difficulty::Normal;
    s.world.inventory = kept;
    capturePointer(s.window, s.input, true);
}

// The flag is worked out in the pass from the selected slot and the mode, so each change of either
// needs a pass before it can be read.
TEST_F(PlayInputSteps, ToolsTakeTheLeftButton)
{
    Session& s = *session;
    const ItemStack kept = s.world.inventory.slot(0);
    s.world.inventory.selected = 0;
    for (ItemId item : {items::Shotgun, items::Chisel, items::PortalGun}) {
        s.world.inventory.slot(0) = ItemStack(item, 1);
        pass();
        EXPECT_TRUE(s.world.player.leftButtonTool) << item;
    }
    // The portal gun is still in the slot from the loop, so the flag can go out only because of
    // the mode. The bucket below is then tried in Survival, where only the item can be the reason.
    s.world.player.mode = GameMode::Spectator;
    pass();
    EXPECT_FALSE(s.world.player.leftButtonTool) << "never in Spectator";
    s.world.player.mode = GameMode::Survival;
    s.world.inventory.slot(0) = ItemStack(items::Bucket, 1);
    pass();
    EXPECT_FALSE(s.world.player.leftButtonTool);
    s.world.inventory.slot(0) = kept;
}

// A sneaking right-click that opens the tool-tier viewer, from either hand,
// spends the click: the block in the other hand is not placed and the block
// clicked is not used, also while the button stays down; without the viewer
// the same click places the block or uses the block clicked.
TEST_F(PlayInputSteps, ASneakClickThatOpensTheTierViewerDoesNothingElse)
{
    // Each row makes one long sneaking click at the same spot and looks at three results: the
    // viewer, the block above the aimed one, and the line the inscription says.
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    const glm::vec3 start = s.world.player.pos;
    const ItemStack keptHand = s.world.inventory.slot(0), keptOff = s.world.inventory.slot(Inventory::OFFHAND);
    const int keptSelected = s.world.inventory.selected;
    const int px = static_cast<int>(std::floor(start.x)), pz = static_cast<int>(std::floor(start.z));
    const int gy = static_cast<int>(groundY());
    // The aimed block is two cells ahead in the layer the player stands on, and the cell above it
    // is where a placed block would go.
    const glm::ivec3 aimed(px + 2, gy - 1, pz), above = aimed + glm::ivec3(0, 1, 0);
    // A flat strip of ground ahead, clear above, so the ray reaches the aimed block's top.
    std::vector<std::pair<glm::ivec3, BlockId>> kept;
    // Covers three columns from one below the feet to two above them, twelve cells in all. The
    // player's own column is remembered but left unchanged; the two ahead become stone with air
    // above.
    for (int dx = 0; dx <= 2; ++dx)
        for (int dy = -1; dy <= 2; ++dy) {
            const glm::ivec3 c(px + dx, gy + dy, pz);
            kept.emplace_back(c, d->world.getBlock(c.x, c.y, c.z));
            if (dx > 0)
                d->world.setBlock(c.x, c.y, c.z, dy < 0 ? BlockId::Stone : BlockId::Air);
        }
    const std::string forgeLine = "[FORGE] Bring four diamonds. The cache holds a Fire Ant and four Inferno bricks. "
                                  "Repair this broken forge at a crafting table and carry it with you.";
    // Counts the line instead of looking for it, so a row can tell its own line from those that
    // earlier rows left in the chat.
    auto forgeLines = [&] {
        int n = 0;
        for (const Chat::Line& l : s.chat.lines)
            n += l.text == forgeLine ? 1 : 0;
        return n;
    };
    const ItemStack none;
    // The last three fields are the expected results: the viewer opens, the planks are placed, the
    // clicked block is used. At most one of them is true in a row.
    struct Row {
        const char* what;
        ItemStack hand, offhand;
        BlockId aimedBlock;
        bool tiers, placed, used;
    } const rows[] = {
        {"the viewer in hand, planks in the offhand", {items::CraftingViewer, 1}, {itemOfBlock(BlockId::Planks), 5},
         BlockId::Stone, true, false, false},
        {"planks in hand, the viewer in the offhand", {itemOfBlock(BlockId::Planks), 5}, {items::CraftingViewer, 1},
         BlockId::Stone, true, false, false},
        {"the viewer in hand on the forge's inscription", {items::CraftingViewer, 1},
         {itemOfBlock(BlockId::Planks), 5}, BlockId::ForgeInscription, true, false, false},
        {"planks alone are placed", {itemOfBlock(BlockId::Planks), 5}, none, BlockId::Stone, false, true, false},
        {"the inscription speaks to a sneaking click", {itemOfBlock(BlockId::Planks), 5}, none,
         BlockId::ForgeInscription, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both cells are set again for each row, since the row before may have put planks in the
        // upper one.
        d->world.setBlock(aimed.x, aimed.y, aimed.z, r.aimedBlock);
        d->world.setBlock(above.x, above.y, above.z, BlockId::Air);
        s.world.inventory.selected = 0;
        s.world.inventory.slot(0) = r.hand;
        s.world.inventory.slot(Inventory::OFFHAND) = r.offhand;
        s.world.player.pos = glm::vec3(static_cast<float>(px) + 0.5f, static_cast<float>(gy), static_cast<float>(pz) + 0.5f);
        s.world.player.onGround = true;
        s.world.player.syncCamera();
        // Aims at the middle of the block's upper face, so a placed block lands in the cell above
        // and not beside it.
        s.world.player.camera.lookAt(glm::vec3(aimed) + glm::vec3(0.5f, 1.0f, 0.5f));
        const int said = forgeLines();
        const int sneak = key(Bind::Sneak);
        pass({sneak}); // crouched before the click
        s.input.scripted.mouse[1] = 1;
        // The button stays down for twelve passes, 0.2 s, so an action that fires again under a
        // held button would show. The counts below allow a single plank, 5 down to 4, and a single
        // line.
        for (int i = 0; i < 12; ++i)
            pass({sneak});
        s.input.scripted.mouse[1] = 0;
        pass({sneak});
        const CraftingViewerScreen& viewer = s.play.screens.viewer;
        // View 1 is the tool-tier page; a viewer open on another page would not satisfy the row.
        EXPECT_EQ(viewer.isOpen() && viewer.view() == 1, r.tiers) << "the tool-tier viewer";
        EXPECT_EQ(d->world.getBlock(above.x, above.y, above.z), r.placed ? BlockId::Planks : BlockId::Air);
        // The planks are in whichever hand doesn't hold the viewer. In the rows without a viewer
        // they are in the main hand.
        const ItemStack& planks = r.hand.id == items::CraftingViewer ? s.world.inventory.slot(Inventory::OFFHAND)
                                                                     : s.world.inventory.slot(0);
        EXPECT_EQ(planks.count, r.placed ? 4 : 5) << "planks spent";
        EXPECT_EQ(forgeLines() - said, r.used ? 1 : 0) << "the inscription's line";
        // The viewer is closed and the pointer captured before the released pass, so the next row
        // starts in plain play.
        s.play.screens.viewer.close();
        capturePointer(s.window, s.input, true);
        pass();
    }
    for (const auto& [c, block] : kept)
        d->world.setBlock(c.x, c.y, c.z, block);
    s.world.inventory.slot(0) = keptHand;
    s.world.inventory.slot(Inventory::OFFHAND) = keptOff;
    s.world.inventory.selected = keptSelected;
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

// Sets up the same crossing twice, half a second and then five seconds after the last one, and
// expects the trip only the second time.
TEST_F(PlayInputSteps, AHomePortalLeadsToTheStoredReturnPointOnceASecond)
{
    Session& s = *session;
    ASSERT_EQ(s.world.activeDim, DimId::Overworld);
    // A return point in the loaded ground nearby (the overworld origin, where
    // a home portal without one leads, is not loaded in this session).
    const glm::vec3 back = s.world.player.pos + glm::vec3(2.0f, 1.0f, 0.0f);
    s.world.level.jorvReturnValid = true;
    s.world.level.jorvReturnDim = 0;
    s.world.level.jorvReturnX = back.x;
    s.world.level.jorvReturnY = back.y;
    s.world.level.jorvReturnZ = back.z;
    // A flying player at rest doesn't sink between the passes. The exact comparison with the start
    // position below depends on that.
    s.world.player.mode = GameMode::Creative;
    s.world.player.flying = true;
    const glm::vec3 start = s.world.player.pos;
    pass();
    JorvPortalShot& shot = s.play.jorvShot;
    // Clears what an earlier shot left before the fields are filled in by hand. With returnHome
    // set, the opening leads to the stored point and not into a pocket.
    shot.reset();
    shot.returnHome = true;
    PortalOpening& o = shot.opening;
    o.open = 1;
    o.dim = static_cast<int32_t>(DimId::Overworld);
    o.openT = 1.0f;
    o.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::vec3(1.0f, 0.0f, 0.0f);
    // The body's centre lies just behind the portal; last pass it was in
    // front of it: this pass's move crossed it.
    o.center = s.world.player.pos + glm::vec3(0.0f, s.world.player.size.y * 0.5f, 0.05f);
    // Measured along the portal's normal, the body's last centre is 0.5 in front and the present
    // one 0.05 behind. The change of side is what counts as a crossing.
    s.play.lastJorvCentre = o.center + glm::vec3(0.0f, 0.0f, 0.5f);
    s.play.lastPocketCrossing = now - 0.5; // a crossing within 1 s does not count
    pass();
    EXPECT_EQ(s.world.player.pos, start) << "too soon after the last crossing";
    // The same crossing is set up once more with the last one 5 s back, so time is all that
    // differs from the attempt that was refused.
    s.play.lastJorvCentre = o.center + glm::vec3(0.0f, 0.0f, 0.5f);
    s.play.lastPocketCrossing = now - 5.0;
    pass();
    EXPECT_EQ(s.world.activeDim, DimId::Overworld);
    EXPECT_NEAR(s.world.player.pos.x, back.x, 1e-4f);
    EXPECT_NEAR(s.world.player.pos.z, back.z, 1e-4f);
    EXPECT_FALSE(s.play.jorvShot.opening.open) << "the shot is reset after the crossing";
    EXPECT_DOUBLE_EQ(s.play.lastPocketCrossing, now);
    s.world.player.pos = start;
    s.world.player.flying = false;
    s.world.player.syncCamera();
    s.world.level.jorvReturnValid = false;
}

// The physics walks the openings placed where the player stands: in a dungeon
// run those keyed with the run, in a pocket those keyed with its address.
TEST_F(PlayInputSteps, ThePlayersMotionTakesTheKeyOfTheInstanceItStandsIn)
{
    // Puts a made-up run and a made-up pocket into the world's slots and takes one motion step in
    // each dimension. The step must record the key of the instance that belongs to the active
    // dimension.
    Session& s = *session;
    const DimId wasDim = s.world.activeDim;
    const glm::vec3 was = s.world.player.pos;
    const bool wasFlying = s.world.player.flying;
    // The slots are saved in the same kinds of pointer the world uses: the run is shared, the
    // pocket is a plain pointer.
    DimensionRuns& runs = s.world.dimensionRuns;
    const std::shared_ptr<Dimension> wasRun = runs.dungeonRun;
    const uint32_t wasGroup = runs.dungeonGroup;
    Dimension* const wasPocket = runs.pocket;
    // The run is made with 5 but expected under the group number 7, so a key taken from the
    // dimension itself would be noticed. The pocket is made with 11 and is expected under 11.
    const auto run = std::make_shared<Dimension>(DimId::Dungeon, 5, "", false, GenMode::Overworld, SuperflatConfig{});
    const auto pocket =
        std::make_shared<Dimension>(DimId::JorvPocket, 11, "", false, GenMode::Superflat, SuperflatConfig{});
    // In the last row the run and the pocket are still in their slots, but the player stands in
    // neither, so the key must be 0.
    struct Row {
        DimId dim;
        int32_t key;
    } rows[] = {{DimId::Dungeon, 7}, {DimId::JorvPocket, 11}, {wasDim, 0}};
    s.world.player.flying = true;
    for (const Row& r : rows) {
        runs.dungeonRun = run;
        runs.dungeonGroup = 7;
        // The plain pointer doesn't keep the pocket alive; the local shared pointer does. It must
        // be out of the slot again before this case ends.
        runs.pocket = pocket.get();
        s.world.activeDim = r.dim;
        s.world.player.pos = was;
        s.world.player.vel = glm::vec3(0.0f);
        PlayRefs play = playRefs(s);
        playerMotionStep(play, true);
        EXPECT_EQ(s.play.motion.instance, r.key) << static_cast<int>(r.dim);
        // Put back at the end of each row and not just once at the end. The check above is an
        // EXPECT, which goes on after a failure, so the restoring is reached either way.
        s.world.activeDim = wasDim;
        runs.dungeonRun = wasRun;
        runs.dungeonGroup = wasGroup;
        runs.pocket = wasPocket;
    }
    s.world.player.pos = was;
    s.world.player.flying = wasFlying;
    s.world.player.syncCamera();
}

// Opens a portal by hand and looks for its hum among the sound slots after one world step.
TEST_F(PlayInputSteps, AnOpenPocketPortalHumsFromWhereItStands)
{
    Session& s = *session;
    JorvPortalShot& shot = s.play.jorvShot;
    shot.reset();
    PortalOpening& o = shot.opening;
    o.open = 1;
    o.dim = static_cast<int32_t>(s.world.activeDim);
    o.openT = 1.0f;
    o.normal = glm::vec3(0.0f, 0.0f, -1.0f);
    // Four blocks from the eye, so the hum's place can't be confused with the listener's own.
    o.center = s.world.player.eyePos() + glm::vec3(0.0f, 0.0f, 4.0f);
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    worldStep(s);
    // The slots are shared by all kinds of portal, so the search asks for one that is in use and
    // carries this portal's hum.
    const PortalSoundscape::Slot* hum = nullptr;
    for (const PortalSoundscape::Slot& slot : s.portalSounds.slots())
        if (slot.used && slot.hum == PortalHum::Jorv)
            hum = &slot;
    ASSERT_NE(hum, nullptr) << "the open portal hums";
    EXPECT_LT(glm::length(hum->pos - o.center), 1e-4f) << "at the opening's centre";
    EXPECT_FLOAT_EQ(hum->loudness, 1.0f);
    // With the opening gone, a further world step lets the sounds follow before the next case
    // runs.
    shot.reset();
    worldStep(s);
}

TEST_F(PlayInputSteps, APocketTripThatNeverStartsLeavesEverythingAsItWas)
{
    Session& s = *session;
    s.world.player.mode = GameMode::Creative;
    s.world.player.flying = true;
    const glm::vec3 start = s.world.player.pos;
    // Remembered before the attempt, as the counter must come out unchanged from a trip that was
    // refused.
    const uint32_t counter = s.world.level.jorvPocketSerial;
    s.world.level.jorvReturnValid = false;
    JorvPortalShot& shot = s.play.jorvShot;
    shot.reset();
    PortalOpening& o = shot.opening;
    o.open = 1;
    o.dim = static_cast<int32_t>(DimId::Overworld);
    o.openT = 1.0f;
    o.center = s.world.player.pos + glm::vec3(0.0f, s.world.player.size.y * 0.5f, 0.05f);
    s.play.lastJorvCentre = o.center + glm::vec3(0.0f, 0.0f, 0.5f);
    // Puts the last crossing far into the past, so the one second wait between crossings can't be
    // what holds the player back.
    s.play.lastPocketCrossing = -1e9;
    // A Jade-bound world holds the player in Jade: the travel is refused after
    // the pocket was made and the way home stored, which must both be undone.
    s.world.level.jadeBound = true;
    s.world.activeDim = DimId::Jade;
    pass();
    s.world.level.jadeBound = false;
    EXPECT_EQ(s.world.activeDim, DimId::Jade);
    s.world.activeDim = DimId::Overworld;
    EXPECT_EQ(s.world.player.pos, start);
    EXPECT_EQ(s.world.level.jorvPocketSerial, counter) << "no pocket is counted";
    EXPECT_FALSE(s.world.level.jorvReturnValid) << "no return point is stored for a trip that never starts";
    shot.reset();
    s.world.player.flying = false;
}

// Two separate checks. The first stands the player on a crystal and charges in input passes; the
// second sets a wrong difficulty in a locked world and lets a world step correct it.
TEST_F(PlayInputSteps, MoonCrystalChargesAndTheHeistLockHoldsNightmare)
{
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    // The block just under the feet: the small step down of 0.2 before rounding takes a player at
    // height 64.0 to cell 63.
    const glm::ivec3 under(static_cast<int>(std::floor(s.world.player.pos.x)), static_cast<int>(std::floor(s.world.player.pos.y - 0.2f)),
                           static_cast<int>(std::floor(s.world.player.pos.z)));
    const BlockId old = d->world.getBlock(under.x, under.y, under.z);
    d->world.setBlock(under.x, under.y, under.z, BlockId::ShinyMoonCrystal);
    s.world.player.moonChargeActive = true;
    s.world.player.moonCharge = 0.0f;
    s.world.player.moonChargeMax = 0.05f;
    pass();
    // The charge grows by 4 per second, which is about 0.067 in one pass and already more than the
    // maximum of 0.05. The expected value is therefore the maximum, and the second pass must not
    // go beyond it.
    EXPECT_NEAR(s.world.player.moonCharge, 4.0f / 60.0f > 0.05f ? 0.05f : 4.0f / 60.0f, 1e-5f);
    pass();
    EXPECT_FLOAT_EQ(s.world.player.moonCharge, 0.05f) << "up to its maximum";
    s.world.player.moonChargeActive = false;
    d->world.setBlock(under.x, under.y, under.z, old);

    // With the lock set, Easy can't last: the world step, not the input pass, puts Nightmare back.
    s.world.level.nightmareLocked = true;
    s.world.player.difficulty = Difficulty::Easy;
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    worldStep(s);
    EXPECT_EQ(s.world.player.difficulty, Difficulty::Nightmare);
    s.world.level.nightmareLocked = false;
    s.world.player.difficulty = Difficulty::Normal;
}

// Has the hooks installed into a command context and calls several of them as a command would.
// Each one is first checked to be set, because calling an empty hook would end the case with an
// exception.
TEST_F(PlayInputSteps, CommandHooksOfTheLocalPlayer)
{
    Session& s = *session;
    CommandCtx ctx;
    CommandRefs commands = commandRefs(playRefs(s));
    installCommandHooks(commands, ctx, "/portalanywhere");
    ASSERT_TRUE(ctx.setPortalAnywhere);
    const bool was = s.play.portalAnywhere;
    // The argument -1 switches to the opposite of the present value and 0 switches off. Both
    // return the new value, and the second call leaves the setting off.
    EXPECT_EQ(ctx.setPortalAnywhere(-1), !was);
    EXPECT_EQ(s.play.portalAnywhere, !was);
    EXPECT_FALSE(ctx.setPortalAnywhere(0));
    ASSERT_TRUE(ctx.neighborReadout);
    EXPECT_FALSE(ctx.neighborReadout().empty());
    ASSERT_TRUE(ctx.summon);
    EXPECT_FALSE(ctx.summon("no_such_mob", s.world.player.pos)) << "an unknown name summons nothing";
    ASSERT_TRUE(ctx.startTornado);
    // Not every dimension has a tornado, so this part runs only where there is one. The rain is
    // switched off first, so the rain found afterwards was brought by the storm.
    if (currentDimension(s.world)->tornado) {
        s.world.weather.raining = false;
        EXPECT_TRUE(ctx.startTornado(s.world.player.pos + glm::vec3(60.0f, 0.0f, 0.0f), 2, 9));
        EXPECT_TRUE(s.world.weather.raining) << "the storm brings rain at once";
        EXPECT_FLOAT_EQ(s.world.weather.changeTimer, 30.0f) << "and the weather turns in 30 s";
    }
    // This hook is only checked to be there and not called, as the rest of the case goes on in the
    // present world.
    ASSERT_TRUE(ctx.travelToArk);
    ASSERT_TRUE(ctx.openJournal);
    s.world.level.journalEnabled = false;
    ctx.openJournal();
    EXPECT_TRUE(chatHas("Adventure Journal is disabled for this world"));
    s.world.level.journalEnabled = true;
    // An unknown verb answers as the interpreter does for every unknown line.
    Commands::run("/NoSuchVerb 1 2", ctx);
    // The answer repeats the verb in lower case and leaves out its arguments. The check for an
    // empty list comes first, because back() on one is undefined.
    ASSERT_FALSE(ctx.out.empty());
    EXPECT_EQ(ctx.out.back(), "Unknown command: /nosuchverb  (try /help)");
}

// At the shore's question the reply comes from keys 1 to 3, pad buttons 2, 3
// and 5, or a click on a reply box; a click between the boxes answers nothing.
TEST_F(PlayInputSteps, TheShoreQuestionTakesAKeyAPadButtonOrAClickOnAReply)
{
    // Brings a fresh journey to its question for each row, makes one input and reads the answer.
    // The story step is called directly, without pass(), which would clear the scripted keys
    // before they were seen.
    Session& s = *session;
    // In key and pad, -1 means that nothing is pressed. In answer, -1 means that the question is
    // still open, and the replies count from 0, so key 2 gives 1.
    struct Case {
        const char* how;
        int key, pad;
        glm::vec2 pointer; // screen fractions; x < 0 leaves the pointer off the replies
        bool click;
        int answer;
    };
    // The last three rows are there for what must not answer: a click in the gap at 0.77 between
    // the boxes at 0.74 and 0.80, a click to the left of them, and a pointer on a box without a
    // click.
    const Case cases[] = {
        {"key 2", kKey1 + 1, -1, {-1.0f, 0.0f}, false, 1},
        {"pad 2", -1, 2, {-1.0f, 0.0f}, false, 0},
        {"pad 3", -1, 3, {-1.0f, 0.0f}, false, 1},
        {"pad 5", -1, 5, {-1.0f, 0.0f}, false, 2},
        {"a click on the first box", -1, -1, {0.5f, 0.74f}, true, 0},
        {"a click on the second box", -1, -1, {0.5f, 0.80f}, true, 1},
        {"a click on the third box", -1, -1, {0.5f, 0.85f}, true, 2},
        {"a click between two boxes", -1, -1, {0.5f, 0.77f}, true, -1},
        {"a click beside the boxes", -1, -1, {0.15f, 0.80f}, true, -1},
        {"the pointer resting on a box", -1, -1, {0.5f, 0.80f}, false, -1},
    };
    const DimId was = s.world.activeDim;
    // The fractions are scaled by the size of the HUD, so a pointer at 0.5 on a width of 1280 is
    // at 640. A HUD that has no size yet counts as 1, which keeps the pointer from collapsing to
    // zero.
    const float w = s.hud.width > 0.0f ? s.hud.width : 1.0f;
    const float h = s.hud.height > 0.0f ? s.hud.height : 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        s.journey = FractalJourney{};
        s.journey.update(68.0f, FractalJourney::Input{}); // contact made
        FractalJourney::Input push;
        push.push = true;
        // Steps of 0.05 s with the push held bring the journey to its question. The limit of 4000
        // steps, 200 s of the journey, turns a question that never comes into a failed assertion.
        for (int i = 0; i < 4000 && !s.journey.choosing(); ++i)
            s.journey.update(0.05f, push);
        ASSERT_TRUE(s.journey.choosing());
        s.world.activeDim = DimId::Fractal;
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
        s.input.scripted.pad.reset();
        s.frame.pointer = glm::vec2(0.0f);
        now += 1.0 / 60.0;
        // This first frame sees everything released. The press set after it is then new in the
        // second frame, which is what an answer needs.
        s.input.beginFrame(now);
        if (c.key >= 0)
            s.input.scripted.keys[static_cast<size_t>(c.key)] = 1;
        if (c.pad >= 0) {
            // A pad reading is made only for the rows that press a pad button; in the others there
            // is no pad at all.
            s.input.scripted.pad.emplace();
            s.input.scripted.pad->buttons[static_cast<size_t>(c.pad)] = 1;
        }
        if (c.pointer.x >= 0.0f)
            s.frame.pointer = glm::vec2(c.pointer.x * w, c.pointer.y * h);
        if (c.click)
            s.input.scripted.mouse[0] = 1;
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        StoryRefs story = storyRefs(s);
        fractalJourneyStep(story);
        EXPECT_EQ(s.journey.answer(), c.answer);
    }
    // The input and the dimension are put back before the closing pass, so that pass plays in the
    // ordinary world with nothing held.
    s.input.scripted.keys.fill(0);
    s.input.scripted.mouse.fill(0);
    s.input.scripted.pad.reset();
    s.world.activeDim = was;
    s.journey = FractalJourney{};
    pass();
}

// A joined guest's way back only asks its host: the shore's farewell waits
// for the host's landing outside the Fractal, and a request the host drops
// (refused or never answered) leaves the journey at its contact to ask again.
TEST_F(PlayInputSteps, AGuestLeavingTheJourneyHearsTheFarewellOnlyOnceTheHostLandsIt)
{
    // Replaces the travel call with one that merely notes the request, then plays the host's part
    // by hand, once landing the guest and once dropping the request.
    Session& s = *session;
    struct Case {
        const char* how;
        bool hostLands;
    };
    const Case cases[] = {
        {"the host lands the guest outside", true},
        {"the host drops the request", false},
    };
    const DimId was = s.world.activeDim;
    // Counts the farewells from a given line on, so those of earlier rows and cases are left out.
    const auto farewells = [&](size_t from) {
        const std::vector<std::string> said = s.chat.transcript();
        return std::count_if(said.begin() + static_cast<std::ptrdiff_t>(from), said.end(),
                             [](const std::string& l) { return l.rfind("[aveldra] You may return", 0) == 0; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        s.journey = FractalJourney{};
        FractalJourney::Input hold;
        hold.leaveHeld = true;
        s.journey.update(12.0f, FractalJourney::Input{});
        // The key has been held for 1.99 s of the 2 s it takes. One more frame of about 0.017 s
        // passes the mark, so the leaving happens inside the step under test and not here.
        s.journey.update(1.99f, hold);
        ASSERT_FALSE(s.journey.over());
        s.world.activeDim = DimId::Fractal;
        s.input.scripted.keys.fill(0);
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        s.input.scripted.keys[88] = 1;
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        const size_t lines = s.chat.transcript().size();
        StoryRefs story = storyRefs(s);
        // Returns true as for a trip that was accepted, but leaves the active dimension alone.
        // That is a guest's position: the request is out and the player hasn't moved.
        story.travelTo = [&](DimId, const glm::vec3&, bool, int32_t, bool) {
            s.world.travel.status.requested = true; // asked; the host answers later
            return true;
        };
        fractalJourneyStep(story);
        EXPECT_EQ(farewells(lines), 0) << "nothing is said before the host answers";
        // The key is released while the request is still open, so that the waiting doesn't depend
        // on its being held.
        s.input.scripted.keys.fill(0);
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        fractalJourneyStep(story); // still waiting
        EXPECT_EQ(farewells(lines), 0);
        EXPECT_TRUE(s.journey.over());
        // The request is no longer open in either row. Whether the player was landed shows only in
        // the active dimension, which the next line changes for the first row.
        s.world.travel.status.requested = false;
        if (c.hostLands)
            s.world.activeDim = DimId::Overworld;
        // Two steps, so that a farewell said again in the second one would be counted. The loop's
        // counter hides the fixture's pass() here, which is why the frames are stepped by hand.
        for (int pass = 0; pass < 2; ++pass) {
            now += 1.0 / 60.0;
            s.input.beginFrame(now);
            fractalJourneyStep(story);
        }
        EXPECT_EQ(farewells(lines), c.hostLands ? 1 : 0);
        if (!c.hostLands) {
            EXPECT_FALSE(s.journey.over());
            EXPECT_TRUE(s.journey.contact());
            s.world.activeDim = DimId::Overworld; // a later way out says nothing of this one
            fractalJourneyStep(story);
            EXPECT_EQ(farewells(lines), 0);
        }
    }
    s.input.scripted.keys.fill(0);
    s.world.travel.status.requested = false;
    s.world.activeDim = was;
    s.journey = FractalJourney{};
    pass();
}

// Quitting to the title and playing on: nothing the first session left in
// play, the host's tables or the seat reaches the second; what lives for the
// run stays.
TEST_F(PlayInputSteps, ASecondSessionStartsWithNothingOfTheFirst)
{
    // Leaves marks in many places, quits to the title and checks each of them. A pass and a world
    // step then look for late effects that the fields alone would not show.
    Session& s = *session;
    s.world.dynamics.raid.running = true;              // a raid whose raiders are gone
    s.world.dynamics.tornadoNotices.lastPhase = 2;     // a tornado on the ground
    s.world.dynamics.tornadoNotices.wasClose = true;
    // This and the gun's mode are set to something other than their starting values, so it can be
    // seen that quitting leaves them alone. The end of the case sets them back.
    s.play.portalSnap = false;
    s.play.gunMode = 3;
    s.play.enginePlaying = true;
    s.world.hostState.travel.pocketCounter = 9;
    s.hostState.client.ridden = 44;
    s.world.hostPlayers.rides[3] = RemoteRide{0, 12};
    s.remotePlayers.push(3, s.world.player.pos, 0.0f, now);
    Car car;
    car.id = 7;
    s.world.cars.push_back(car);
    // The index is valid for the car just added, since SetUp emptied the list before the case
    // began.
    s.vehicleSeat.drivenCar = 0;
    s.vehicleSeat.vehicleCamera = true;

    ScreenRefs screens = screenRefs(s);
    quitToMainMenu(screens);
    EXPECT_EQ(s.frame.gameState, GameState::MainMenu);
    EXPECT_FALSE(s.play.enginePlaying);
    EXPECT_FALSE(s.world.dynamics.raid.running);
    EXPECT_EQ(s.world.dynamics.tornadoNotices.lastPhase, 0);
    EXPECT_FALSE(s.play.portalSnap) << "the placement snap lives for the run";
    EXPECT_EQ(s.play.gunMode, 3) << "so does the liquid gun's mode";
    EXPECT_EQ(s.world.hostState.travel.pocketCounter, 0u);
    EXPECT_EQ(s.hostState.client.ridden, 0u);
    EXPECT_TRUE(s.world.hostPlayers.rides.empty());
    EXPECT_EQ(s.remotePlayers.trackCount(), 0u);
    EXPECT_EQ(s.vehicleSeat.drivenCar, -1);
    EXPECT_FALSE(s.vehicleSeat.vehicleCamera);

    // The second session plays a pass and a world step.
    s.world.cars.clear();
    s.frame.gameState = GameState::Playing;
    // The shards are a raid's reward, so an unchanged count shows that the first session's raid
    // was not brought to an end in the second.
    const int shards = s.world.inventory.count(items::ZuvovozShardOverworld);
    const size_t lines = s.chat.lines.size();
    pass();
    worldStep(s);
    drainWorldEvents(s);
    EXPECT_EQ(s.world.inventory.count(items::ZuvovozShardOverworld), shards) << "no reward for the first session's raid";
    // Looks only at lines said since the second session began. A tornado phase carried over from
    // the first would be taken for a storm that has just ended and be announced here.
    for (size_t i = lines; i < s.chat.lines.size(); ++i)
        EXPECT_NE(s.chat.lines[i].text, "[WEATHER] The tornado has lifted.");
    EXPECT_FALSE(s.world.player.inVehicle);
    s.play.portalSnap = true;
    s.play.gunMode = 0;
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// The controller's action menu answers in every pass of play, before the gates
// of the world's simulation and input: while the world stands still (a still
// capture), while a trip waits for the host's answer and during a story scene,
// Enter on its row still runs the chosen action.
TEST_F(PlayInputSteps, TheActionMenuAnswersWhileTheWorldInputWaits)
{
    // Runs the real frame loop for three frames in each situation, because the order of the menu
    // and the gates belongs to the loop and can't be seen from inputPhase alone.
    Session& s = *session;
    struct Case {
        const char* what;
        bool simulated;
        bool tripAsked;
        bool storyScene;
    };
    const Case cases[] = {
        {"in plain play", true, false, false},
        {"while the world is not simulated", false, false, false},
        {"while a trip waits for the host", true, true, false},
        {"during a story scene", true, false, true},
    };
    // Saved because the rows change it; the request and the scene flag are simply switched off at
    // the end.
    const bool liveSim = s.world.args.liveSim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.world.args.liveSim = c.simulated;
        s.world.travel.status.requested = c.tripAsked;
        s.frame.storyScene.running = c.storyScene;
        padui::Action alt;
        alt.label = "Hold Alt";
        alt.id = kActionToggleAlt;
        s.play.screens.actionMenu.open({alt});
        // The chosen action switches the latch to its other state, so the state before is needed
        // to see that it ran once.
        const bool altBefore = s.input.keyLatched(kKeyLeftAlt);
        int passes = 0;
        LoopDriver driver;
        // Detaches the real keyboard, so that only scripted keys count. Enter is up in the first
        // frame, down in the second, when one frame has been counted, and up again in the third,
        // which makes one clean press.
        driver.afterEvents = [&](Session& x) {
            x.input.device = nullptr;
            x.input.scripted.keys.fill(0);
            x.input.scripted.keys[kKeyEnter] = passes == 1 ? 1 : 0;
        };
        // Closing the window is how the loop is ended after the third frame. The flag is taken
        // back after the loop, or the next row's loop would find the window already closing.
        driver.afterFrame = [&](Session& x) {
            if (++passes >= 3)
                x.window->setShouldClose(true);
        };
        runFrameLoop(s, driver);
        s.window->setShouldClose(false);
        EXPECT_FALSE(s.play.screens.actionMenu.isOpen());
        EXPECT_NE(s.input.keyLatched(kKeyLeftAlt), altBefore) << "the chosen action ran";
        // A latch left on would act as a held Alt key in later cases, so it is switched off.
        if (s.input.keyLatched(kKeyLeftAlt))
            s.input.toggleAltLatch();
    }
    s.world.args.liveSim = liveSim;
    s.world.travel.status.requested = false;
    s.frame.storyScene.running = false;
    s.frame.gameState = GameState::Playing;
}


// Holding the leave key for 2 s ends the journey: with a way out the player
// travels and the shore's farewell is said; with the way shut the journey
// starts again at its contact, 68 s in, the pointer free for the passages.
TEST_F(PlayInputSteps, LeavingTheJourneyTravelsOrStartsItAgainAtContact)
{
    // The same hold is made twice with a travel call that succeeds or fails. The answer of that
    // call alone decides whether the journey ends or goes back to its contact.
    Session& s = *session;
    // The seconds are what the journey's clock must show after the step, with -1 for a journey
    // that has ended and whose clock isn't read.
    struct Case {
        const char* how;
        bool travels;
        float secondsInside; // after the pass; -1: the journey is over
        bool farewell;
    };
    const Case cases[] = {
        {"the way out is open", true, -1.0f, true},
        {"the way out is shut", false, FractalJourney::kContactSeconds, false},
    };
    const DimId was = s.world.activeDim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        s.journey = FractalJourney{};
        FractalJourney::Input hold;
        hold.leaveHeld = true;
        s.journey.update(12.0f, FractalJourney::Input{});
        s.journey.update(1.99f, hold);
        ASSERT_FALSE(s.journey.over());
        s.world.activeDim = DimId::Fractal;
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
        s.input.scripted.pad.reset();
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        // Pressed between two frames, so that it is new in the second one. Together with the 1.99
        // s already held it completes the 2 s.
        s.input.scripted.keys[88] = 1;
        now += 1.0 / 60.0;
        s.input.beginFrame(now);
        const size_t lines = s.chat.transcript().size();
        int trips = 0;
        StoryRefs story = storyRefs(s);
        // Counts its calls, so that a leaving that asks for the trip more than once is noticed. A
        // refused trip returns false and leaves the player in the Fractal.
        story.travelTo = [&](DimId to, const glm::vec3&, bool, int32_t, bool) {
            ++trips;
            if (c.travels)
                s.world.activeDim = to; // a game alone lands at once
            return c.travels;
        };
        fractalJourneyStep(story);
        EXPECT_EQ(trips, 1);
        if (c.secondsInside < 0.0f) {
            EXPECT_TRUE(s.journey.over());
        } else {
            EXPECT_FALSE(s.journey.over());
            EXPECT_FLOAT_EQ(s.journey.secondsInside(), c.secondsInside);
            EXPECT_TRUE(s.journey.contact());
            EXPECT_FALSE(s.input.scripted.captured);
        }
        const std::vector<std::string> said = s.chat.transcript();
        // The last line counts only if the transcript has grown. Without that, the second row
        // would find the first row's farewell at the end and take it for its own.
        EXPECT_EQ(said.size() > lines && said.back().rfind("[aveldra] You may return", 0) == 0, c.farewell);
    }
    s.input.scripted.keys.fill(0);
    s.world.activeDim = was;
    s.journey = FractalJourney{};
    pass();
}


// Using an Eye of the Second on a frame of The Second puts the eyes into the
// ring: twelve of them open the portal and are spent; with fewer the frame
// says how many there are; anywhere else the eye only goes still.
TEST_F(PlayInputSteps, TwelveEyesOfTheSecondOpenTheFrameTheyAreUsedOn)
{
    // Builds the same small field for each row, gives the player a counted number of eyes and
    // clicks once. The chat line, the block in the middle and the eyes left over must agree with
    // one another.
    Session& s = *session;
    struct Case {
        const char* what;
        int eyes;
        bool onFrame;
        const char* line;
        bool opens;
    };
    const Case cases[] = {
        {"twelve eyes on a frame", 12, true, "[THE SECOND] Twelve eyes lock into place. The Second portal opens.", true},
        {"eleven eyes on a frame", 11, true, "[THE SECOND] The portal needs 12 Eyes of the Second. You have 11.", false},
        {"twelve eyes on stone", 12, false, "[EYE] The Eye of the Second goes still.", false},
    };
    const DimId before = s.world.activeDim;
    const glm::vec3 start = s.world.player.pos;
    const Inventory kept = s.world.inventory;
    s.world.activeDim = DimId::Overworld;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    const glm::ivec3 feet(0, 140, 0);
    // The middle of the ring is three cells ahead and one below the feet, so its blocks run from x
    // 1 to 5 and from z -2 to 2. They reach across the chunk border at z 0, which is why chunks on
    // both sides are prepared.
    const glm::ivec3 centre = feet + glm::ivec3(3, -1, 0);
    for (int cx = -1; cx <= 0; ++cx)
        for (int cz = -1; cz <= 0; ++cz)
            if (!d->world.getChunk({cx, cz})) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                d->world.insertChunk(c);
            }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = -2; dz <= 2; ++dz) {
                // True where exactly one of the two distances is 2, which gives the sides of a 5
                // by 5 square without its corners: four sides of three, twelve frames. (2, 1) is a
                // frame, (2, 2) and (1, 1) are not.
                const bool frame = (std::abs(dx) == 2) != (std::abs(dz) == 2);
                // Without a frame, two rows of stone stand at the near and far side, so the click
                // still hits a block at the same place and only the kind of block differs.
                const BlockId b = !c.onFrame ? (std::abs(dx) == 2 ? BlockId::Stone : BlockId::Air)
                                             : (frame ? BlockId::SecondPortalFrame : BlockId::Air);
                d->world.setBlock(centre.x + dx, centre.y, centre.z + dz, b);
            }
        s.world.player.pos = glm::vec3(feet) + glm::vec3(0.5f, 0.0f, 0.5f);
        s.world.player.flying = true;
        s.world.player.vel = glm::vec3(0.0f);
        // Aims at the near side of the ring, a little below the top face of its middle block. Two
        // cells back from the centre is x 1, right in front of the player.
        const glm::vec3 aim = glm::vec3(centre + glm::ivec3(-2, 0, 0)) + glm::vec3(0.5f, 0.98f, 0.5f);
        const glm::vec3 to = aim - s.world.player.eyePos();
        s.world.player.camera.yaw = glm::degrees(std::atan2(to.z, to.x));
        s.world.player.camera.pitch = glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
        s.world.player.syncCamera();
        s.world.inventory.selected = 0;
        // Eyes elsewhere in the pack would be counted as well, so they are taken out first. After
        // that the total is just the stack put into slot 0.
        s.world.inventory.remove(items::EyeOfTheSecond, s.world.inventory.count(items::EyeOfTheSecond));
        s.world.inventory.slot(0) = ItemStack(items::EyeOfTheSecond, c.eyes);
        const size_t lines = s.chat.transcript().size();
        s.input.scripted.mouse[1] = 1;
        pass();
        s.input.scripted.mouse[1] = 0;
        pass();
        const std::vector<std::string> said = s.chat.transcript();
        bool found = false;
        // Compares beginnings, so a line may go on after the expected words. Only lines said since
        // the click are looked at.
        for (size_t i = lines; i < said.size(); ++i)
            found = found || said[i].rfind(c.line, 0) == 0;
        // Gathers the same lines as the message of a failure, to show what was said instead.
        std::string tail;
        for (size_t i = lines; i < said.size(); ++i)
            tail += said[i] + "\n";
        EXPECT_TRUE(found) << tail;
        EXPECT_EQ(d->world.getBlock(centre.x, centre.y, centre.z) == BlockId::SecondPortal, c.opens);
        // Only an opened portal uses up the eyes, twelve down to none; a frame that is short of
        // eyes and plain stone both leave the stack as it was.
        EXPECT_EQ(s.world.inventory.count(items::EyeOfTheSecond), c.opens ? 0 : c.eyes);
    }
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            d->world.setBlock(centre.x + dx, centre.y, centre.z + dz, BlockId::Air);
    s.world.inventory = kept;
    s.world.player.flying = false;
    s.world.activeDim = before;
    s.world.player.pos = start;
    s.world.player.syncCamera();
    pass();
}

// The trip's phantom players stand on the ground about them, found by the play
// pass's own probe, even while the player hovers well above it.
TEST_F(PlayInputSteps, ThePlayPassStandsTheTripsPhantomsOnTheGround)
{
    // Lets a trip run while the player hovers, then checks the footing of each phantom against the
    // blocks of the world. This goes through playPass, which supplies the ground to the trip.
    Session& s = *session;
    const glm::vec3 was = s.world.player.pos;
    // At 9.5 blocks above the ground, a phantom placed at the player's own height would hang in
    // the air and fail the check.
    s.world.player.pos.y = groundY() + 9.5f;
    s.trip.debugSimulate(2.2f, false, 24301u);
    for (int i = 0; i < 30; ++i) {
        PlayRefs play = playRefs(s);
        playPass(play);
    }
    const Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    // Without any phantoms the loop below would check nothing and pass.
    EXPECT_FALSE(s.trip.phantoms().empty());
    for (const TripPhantom& ph : s.trip.phantoms()) {
        const int x = static_cast<int>(std::floor(ph.pos.x)), z = static_cast<int>(std::floor(ph.pos.z));
        bool standing = false;
        // Tries the cells around the phantom's height and accepts one less than a block away that
        // is free and has a solid block under it. At height 64.0 only cell 64 is near enough, as
        // 63 and 65 are exactly 1 away.
        for (int y = static_cast<int>(std::floor(ph.pos.y)) - 1; y <= static_cast<int>(std::floor(ph.pos.y)) + 1; ++y)
            standing = standing ||
                       (std::fabs(ph.pos.y - y) < 1.0f && d->world.isSolid(x, y - 1, z) && !d->world.isSolid(x, y, z));
        EXPECT_TRUE(standing) << ph.name << " at " << ph.pos.x << ", " << ph.pos.y << ", " << ph.pos.z;
    }
    // After the reset one more play pass lets the player's state follow the ended trip, before the
    // position is put back.
    s.trip.reset();
    PlayRefs play = playRefs(s);
    playPass(play);
    s.world.player.pos = was;
}


// The driven car's camera sets how wide the player's own view eases: the
// cinematic camera narrows it while driven, and leaving the car widens it back.
TEST_F(PlayInputSteps, ADrivenCarsCameraNarrowsTheViewUntilThePlayerLeaves)
{
    // Lets the view settle twice, first in the car and then on foot, and compares both widths with
    // the player's own setting.
    Session& s = *session;
    const glm::vec3 start = s.world.player.pos;
    const CarCamera camera = s.play.carCamera;
    Car car;
    car.pos = start;
    car.id = 9;
    s.world.cars.push_back(car);
    s.vehicleSeat.drivenCar = 0;
    s.play.carCamera = CarCamera::Cinematic;
    s.world.clockStep.subSteps = 1;
    s.world.clockStep.subStepLength = 1.0f / 60.0f;
    // Ninety passes, each with its world step, are 1.5 s, time enough for the width to ease to its
    // goal. The velocity is cleared before each step, so that speed has no part in the result.
    auto settle = [&] {
        for (int i = 0; i < 90; ++i) {
            pass();
            s.world.player.vel = glm::vec3(0.0f);
            worldStep(s);
        }
    };
    settle();
    // With a setting of 70 degrees the driven view should settle at 60.2, give or take 0.7.
    EXPECT_NEAR(s.world.player.camera.fovDeg, s.settings.fov * 0.86f, 0.01f * s.settings.fov) << "driven, cinematic";
    // The seat and the car are taken away directly, without the leave key, as only the view's way
    // back matters here.
    s.vehicleSeat.drivenCar = -1;
    s.world.cars.clear();
    settle();
    EXPECT_NEAR(s.world.player.camera.fovDeg, s.settings.fov, 0.01f * s.settings.fov) << "on foot again";
    s.play.carCamera = camera;
    s.world.player.pos = start;
    s.world.player.syncCamera();
}

} // namespace
} // namespace tevak2

namespace tevak2 {

// A player knocked flat and placed by a command stands where it was put: the
// lying body does not drag it back to where it fell.
TEST_F(PlayInputSteps, ALyingPlayerPlacedByACommandStaysWhereItWasPut)
{
    // Drives the player's controller directly with an input that has no keys pressed. The player
    // is knocked over, placed by the command's own function while lying, and then watched for half
    // a second.
    Session& s = *session;
    ASSERT_TRUE(s.controller);
    PlayerController& controller = *s.controller;
    const int was = controller.ragdollMode;
    controller.ragdollMode = 1;
    Input in;
    // This local clock hides the fixture's and is used for the controller alone. It moves on
    // inside the call below, by one frame each time.
    double now = 100.0;
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            controller.update(in, 1.0 / 60.0, false, now += 1.0 / 60.0, 0.1f);
    };
    // The push goes up and along z. Twenty frames, a third of a second, then let the body fly
    // before the command moves the player.
    ASSERT_TRUE(controller.triggerRagdoll(glm::vec3(0.0f, 6.0f, 9.0f), true));
    step(20);
    // The goal is about 38 blocks from the fallen body, while the last check allows 1 block, so a
    // player dragged back can't be mistaken for one who stayed.
    const glm::vec3 there = s.world.player.pos + glm::vec3(-30.0f, 0.0f, 24.0f);
    CommandRefs commands = commandRefs(playRefs(s));
    placePlayer(commands, there);
    // Read back after the call, since the command may settle on a spot a little off the one it was
    // given. The later check is against this place.
    const glm::vec3 put = s.world.player.pos;
    step(30);
    EXPECT_FALSE(s.world.player.ragdolled);
    // Only x and z are compared, as the height may still change while the player finds the ground.
    EXPECT_LT(glm::distance(glm::vec2(s.world.player.pos.x, s.world.player.pos.z), glm::vec2(put.x, put.z)), 1.0f)
        << "at (" << s.world.player.pos.x << ", " << s.world.player.pos.y << ", " << s.world.player.pos.z << ")";
    controller.ragdollMode = was;
}

} // namespace tevak2

namespace tevak2 {

// An opening placed while its partner leads into a pocket world loads that
// pocket at once, and wakes the fluids beside the partner in that pocket's own
// world, not in whatever world the pocket slot holds.
TEST_F(PlayInputSteps, APortalShotLoadsThePartnersPocketAndWakesItsFluids)
{
    // Fires at a wall while the pair's other opening is already set, by hand, in a pocket that
    // isn't loaded. A first shot must load the pocket; a second, with water now beside the far
    // opening, must wake that water.
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->id, DimId::JorvPocket);
    const glm::vec3 was = s.world.player.pos;
    const float wasYaw = s.world.player.camera.yaw, wasPitch = s.world.player.camera.pitch;
    const bool wasAnywhere = s.play.portalAnywhere;
    // Each hotbar slot has its own pair of openings, so the case works on the pair of the slot in
    // hand. The name below is a reference to it, and the copy keeps its contents for the end.
    const int slot = s.world.inventory.selectedHotbar();
    PortalPair& pair = s.world.portalGun.pairs[static_cast<size_t>(slot)];
    const PortalPair keptPair = pair;
    s.world.player.pos.y = groundY();
    s.world.player.camera.yaw = 0.0f;
    s.world.player.camera.pitch = 0.0f;
    const glm::vec3 f = s.world.player.camera.front();
    // Takes the axis the view mostly follows and makes it a step of one block. A view along +x
    // gives (1, 0, 0) ahead and (0, 0, 1) to the side.
    const bool alongX = std::fabs(f.x) >= std::fabs(f.z);
    const glm::ivec3 ahead(alongX ? (f.x > 0 ? 1 : -1) : 0, 0, alongX ? 0 : (f.z > 0 ? 1 : -1));
    const glm::ivec3 side(ahead.z, 0, ahead.x);
    const glm::ivec3 feet(glm::floor(s.world.player.pos));
    std::vector<std::pair<glm::ivec3, BlockId>> kept;
    // Builds a small range before the player: three blocks deep, five wide and six high, 90 cells.
    // The layer below the feet and the third block ahead become stone, a floor and a wall; the
    // rest is cleared for the shot.
    for (int k = 1; k <= 3; ++k)
        for (int w = -2; w <= 2; ++w)
            for (int h = -1; h <= 4; ++h) {
                const glm::ivec3 c = feet + ahead * k + side * w + glm::ivec3(0, h, 0);
                kept.emplace_back(c, d->world.getBlock(c.x, c.y, c.z));
                d->world.setBlock(c.x, c.y, c.z, k == 3 || h < 0 ? BlockId::Stone : BlockId::Air);
            }
    s.play.portalAnywhere = true;

    constexpr uint32_t kAddress = 0x5EED0A7Bu;
    // The address must be unknown at first; otherwise finding the pocket later would not show that
    // the shot had loaded it.
    ASSERT_EQ(s.world.dimensionRuns.pockets.count(kAddress), 0u);
    pair.clear();
    // Index 1 is the orange opening, the partner of the blue one that is about to be fired.
    PortalOpening& far = pair.p[1];
    far.open = 1;
    far.dim = static_cast<int32_t>(DimId::JorvPocket);
    far.address = kAddress;
    far.center = glm::vec3(8.5f, 90.0f, 8.5f);
    far.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    far.up = glm::vec3(0.0f, 1.0f, 0.0f);
    far.right = glm::vec3(1.0f, 0.0f, 0.0f);
    // The opening covers the cells 89 and 90, one above the other. They reach from height 89 to
    // 91, which puts the centre at 90.0.
    far.cellLow = glm::ivec3(8, 89, 8);
    far.cellHigh = glm::ivec3(8, 90, 8);
    far.openT = 1.0f;

    PlayRefs play = playRefs(s);
    firePortalShot(play, PortalColor::Blue);
    ASSERT_TRUE(pair.p[0].open) << "the blue opening takes on the wall";
    // Pockets are kept by their address, so this looks for the very pocket the partner names and
    // not for whichever is current.
    const auto parked = s.world.dimensionRuns.pockets.find(kAddress);
    ASSERT_NE(parked, s.world.dimensionRuns.pockets.end()) << "the partner's pocket is loaded by the shot";
    Dimension& pocket = *parked->second;
    ASSERT_TRUE(pocket.fluid);

    // Water beside the far opening, then a second shot relinks the pair.
    pocket.world.setBlock(8, 90, 9, BlockId::Water);
    ASSERT_EQ(pocket.world.getBlock(8, 90, 9), BlockId::Water);
    pocket.world.getChunk(ChunkPos{0, 0})->setState(Chunk::State::Stitched); // its land is in
    // Taken after the water was set, so whatever the setting itself may have queued is already
    // counted and the rise comes from the shot.
    const size_t before = pocket.fluid->pending();
    firePortalShot(play, PortalColor::Blue);
    EXPECT_GT(pocket.fluid->pending(), before) << "the water beside the far opening looks again";

    pair = keptPair;
    // Undoes the changes in the opposite order to that in which they were made.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        d->world.setBlock(it->first.x, it->first.y, it->first.z, it->second);
    s.play.portalAnywhere = wasAnywhere;
    s.world.player.pos = was;
    s.world.player.camera.yaw = wasYaw;
    s.world.player.camera.pitch = wasPitch;
    // Must come after the old pair is back, because until then the far opening still asks for its
    // pocket. The local reference to the pocket is not to be used after this call.
    keepPortalDimensionsLoaded(s.world, PortalDimensionHooks{}); // the pocket goes again
}

} // namespace tevak2

namespace tevak2 {

// With --profile a placed opening is logged in the words players grep for:
// the line starts with "portal placed:" right after the level tag.
TEST_F(PlayInputSteps, AProfiledPortalShotLogsThePlacedLine)
{
    // Fires the orange opening at a wall with profiling switched on and reads what was written to
    // the error stream.
    Session& s = *session;
    Dimension* d = currentDimension(s.world);
    ASSERT_NE(d, nullptr);
    const glm::vec3 was = s.world.player.pos;
    const float wasYaw = s.world.player.camera.yaw, wasPitch = s.world.player.camera.pitch;
    // Both switches are saved, since they belong to the session and would otherwise change the
    // shots and the log of later cases.
    const bool wasAnywhere = s.play.portalAnywhere, wasProfile = s.world.args.profile;
    PortalPair& pair = s.world.portalGun.pairs[static_cast<size_t>(s.world.inventory.selectedHotbar())];
    const PortalPair keptPair = pair;
    s.world.player.pos.y = groundY();
    s.world.player.camera.yaw = 0.0f;
    s.world.player.camera.pitch = 0.0f;
    const glm::vec3 f = s.world.player.camera.front();
    const bool alongX = std::fabs(f.x) >= std::fabs(f.z);
    const glm::ivec3 ahead(alongX ? (f.x > 0 ? 1 : -1) : 0, 0, alongX ? 0 : (f.z > 0 ? 1 : -1));
    const glm::ivec3 side(ahead.z, 0, ahead.x);
    const glm::ivec3 feet(glm::floor(s.world.player.pos));
    std::vector<std::pair<glm::ivec3, BlockId>> kept;
    // The same range as for the pocket case: floor, wall and clear space between, with the old
    // blocks kept for the end.
    for (int k = 1; k <= 3; ++k)
        for (int w = -2; w <= 2; ++w)
            for (int h = -1; h <= 4; ++h) {
                const glm::ivec3 c = feet + ahead * k + side * w + glm::ivec3(0, h, 0);
                kept.emplace_back(c, d->world.getBlock(c.x, c.y, c.z));
                d->world.setBlock(c.x, c.y, c.z, k == 3 || h < 0 ? BlockId::Stone : BlockId::Air);
            }
    s.play.portalAnywhere = true;
    s.world.args.profile = true;
    // An empty pair before the shot, so the opening found afterwards was made by it.
    pair.clear();

    PlayRefs play = playRefs(s);
    // The capture begins right before the shot and ends right after it, so the text holds little
    // but the shot's own output.
    testing::internal::CaptureStderr();
    firePortalShot(play, PortalColor::Orange);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pair.p[1].open) << "the orange opening takes on the wall";
    // The side is 1 because orange is index 1 of the pair. The text stops after the word for the
    // address, so its value is left open, while the two spaces after the level tag are part of
    // what must match.
    const std::string want = "[info]  portal placed: side=1 dim=" + std::to_string(static_cast<int>(d->id)) + " address=";
    EXPECT_NE(err.find(want), std::string::npos) << err;

    // The pair is restored before the wall is taken down, so no opening is left on blocks that are
    // about to change.
    pair = keptPair;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        d->world.setBlock(it->first.x, it->first.y, it->first.z, it->second);
    s.play.portalAnywhere = wasAnywhere;
    s.world.args.profile = wasProfile;
    s.world.player.pos = was;
    s.world.player.camera.yaw = wasYaw;
    s.world.player.camera.pitch = wasPitch;
}

} // namespace tevak2
