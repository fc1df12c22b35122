/*
 * Tests the mushroom trip from the items that start it to the journey that ends it: doses, forage
 * odds, sound variation, the fractal generator, rage from PCP and the paged journey itself. The
 * magicTrip functions each set up their own state, apart from a shared creative player. The
 * journey checks drive FractalJourney purely through update calls with a time step and an input.
 * magicJourneyPhases and magicJourneyPassages share one journey and depend on their order, because
 * the second begins at the point of contact where the first stops.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "entity/Player.h"
#include "game/sidemodes/FractalJourney.h"
#include "game/sidemodes/MushroomTrip.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace tevak2 {

namespace {

// Expects a player in creative mode, for whom these items must be edible.
void magicTripItems(const Player& full)
{
    const ItemDef& magic = ItemRegistry::get(items::MagicMushroom);
    CHECK(std::strcmp(magic.name, "magic_mushroom") == 0);
    CHECK(magic.foodPoints == 3 && magic.healthPoints == 2);
    CHECK(PlayerController::canEatItem(full, items::MagicMushroom));
    // Looked up by number rather than through a constant, so the id 696 itself is pinned to the
    // plain mushroom.
    const ItemDef& plain = ItemRegistry::get(static_cast<ItemId>(696));
    CHECK(std::strcmp(plain.name, "mushroom") == 0 && plain.icon == static_cast<uint16_t>(Tile::IconMushroom));
    CHECK(plain.foodPoints == 3 && plain.healthPoints == 0);
    const ItemDef& agaric = ItemRegistry::get(items::FlyAgaric);
    CHECK(std::strcmp(agaric.name, "fly_agaric") == 0 && agaric.icon == static_cast<uint16_t>(Tile::IconFlyAgaric));
    CHECK(PlayerController::canEatItem(full, items::FlyAgaric));
}

// The first argument of consume sets how many doses a breakthrough takes: the fifth at 5, the
// fifteenth at 15. With the second argument false, no number of doses brings one.
void magicTripDoses()
{
    MushroomTrip trip;
    // Minimum intensity after each of the first four doses, none of which may trigger the
    // breakthrough yet.
    const float bounds[4] = {0.1f, 0.5f, 0.9f, 0.99f};
    for (const float bound : bounds) {
        trip.consume(5, true, false);
        CHECK(trip.intensity() > bound && !trip.takeBreakthrough());
    }
    trip.consume(5, true, false);
    CHECK(trip.takeBreakthrough());
    // Taking the breakthrough clears it, so a second call in a row finds nothing.
    CHECK(!trip.takeBreakthrough());
    trip.reset();
    CHECK(trip.load() == 0.0f && trip.doses() == 0 && trip.intensity() == 0.0f);
    CHECK(!trip.takeBreakthrough());

    MushroomTrip infernoTrip;
    for (int k = 0; k < 14; ++k)
        infernoTrip.consume(15, true, false);
    CHECK(!infernoTrip.takeBreakthrough());
    infernoTrip.consume(15, true, false);
    CHECK(infernoTrip.takeBreakthrough());

    MushroomTrip spheresOff;
    float previous = 0.0f;
    for (int k = 0; k < 40; ++k) {
        spheresOff.consume(5, false, true);
        CHECK(!spheresOff.takeBreakthrough());
        // Without a breakthrough to end the climb, intensity must keep rising strictly through all
        // forty doses and end well above 1.
        CHECK(spheresOff.intensity() > previous);
        previous = spheresOff.intensity();
    }
    CHECK(spheresOff.doses() == 40 && spheresOff.load() > 9.0f && spheresOff.intensity() > 2.9f);
}

// Tallies what foraging yields over a square of columns and checks the shares, not single results.
void magicTripForage()
{
    int kinds[4] = {0, 0, 0, 0};
    // Covers 129 × 129 = 16641 columns. Kinds 1 and 3 must each come up in roughly 4 to 7 percent
    // of them, and kind 2 in about 1 to 2 percent. The mask with 3 keeps the index inside the
    // array.
    for (int z = -64; z <= 64; ++z)
        for (int x = -64; x <= 64; ++x)
            ++kinds[MushroomTrip::forageKind(1337u, x, z) & 3];
    CHECK(kinds[1] > 700 && kinds[1] < 1200);
    CHECK(kinds[2] > 150 && kinds[2] < 350);
    CHECK(kinds[3] > 700 && kinds[3] < 1200);
    // The same seed and column must give the same drop each time.
    CHECK(MushroomTrip::forageDrop(1337u, -17, 23) == MushroomTrip::forageDrop(1337u, -17, 23));
    int hot[4] = {0, 0, 0, 0};
    // Here there are 65 × 65 = 4225 positions. Kind 3 dominates with about 88 to 92 percent, and
    // kind 1 must not occur at all.
    for (int z = -32; z <= 32; ++z)
        for (int x = -32; x <= 32; ++x)
            ++hot[MushroomTrip::infernoForageKind(1337u, x, 48, z) & 3];
    CHECK(hot[3] > 3700 && hot[3] < 3900);
    CHECK(hot[2] > 150 && hot[2] < 300);
    CHECK(hot[1] == 0 && hot[0] > 150 && hot[0] < 300);
}

void magicTripAudio()
{
    // A distortion amount of zero has to return the sample unchanged, while full amount must alter
    // it audibly.
    const float dry = AudioManager::distortSfxSample(0.42f, 0.0f, 1.2f);
    CHECK(std::abs(dry - 0.42f) < 0.0001f);
    CHECK(std::abs(AudioManager::distortSfxSample(0.42f, 1.0f, 1.2f) - dry) > 0.01f);
    uint32_t rng = 0x12345678u;
    // A function returning 1.0 for both values would pass the range checks, so these flags demand
    // that rate and gain really move and that draws differ from one another.
    bool rateMoves = false, gainMoves = false, drawsDiffer = false;
    std::pair<float, float> last{-1.0f, -1.0f};
    for (int k = 0; k < 128; ++k) {
        const std::pair<float, float> v = AudioManager::nextPlaybackVariation(rng);
        CHECK(v.first >= 0.97f && v.first <= 1.03f);
        CHECK(v.second >= 0.94f && v.second <= 1.06f);
        rateMoves = rateMoves || std::abs(v.first - 1.0f) > 0.001f;
        gainMoves = gainMoves || std::abs(v.second - 1.0f) > 0.001f;
        // The first draw is skipped, since the starting pair of -1 would count as a difference on
        // its own.
        drawsDiffer = drawsDiffer || (k > 0 && (v.first != last.first || v.second != last.second));
        last = v;
    }
    CHECK(rateMoves && gainMoves && drawsDiffer);
}

// The fractal world should leave its chunks empty; one block at the origin column is sampled for
// that.
void magicTripFractalGenerator()
{
    auto fractalGen = std::make_unique<WorldGen>(1337u, GenMode::Fractal, SuperflatConfig{});
    CHECK(fractalGen->biomeAt(0, 0) == Biome::FractalWorld);
    auto empty = std::make_unique<Chunk>(ChunkPos{0, 0});
    fractalGen->generateChunk(*empty);
    CHECK(empty->getBlock(0, 32, 0) == BlockId::Air);
}

// Walks rage through its life: it holds the player at 1 health against a lethal hit, runs out,
// stacks up to a cap, and once gone protects no more.
void magicTripPcp(const Player& full)
{
    const ItemDef& pcp = ItemRegistry::get(items::PCP);
    CHECK(std::strcmp(pcp.name, "pcp") == 0);
    CHECK(pcp.icon == static_cast<uint16_t>(Tile::IconPCP));
    CHECK(PlayerController::canEatItem(full, items::PCP));
    auto boostedOwner = std::make_unique<Player>();
    Player& boosted = *boostedOwner;
    boosted.mode = GameMode::Survival;
    boosted.health = 20.0f;
    boosted.rageTime = 120.0f;
    boosted.rageLevel = 2;
    boosted.rageHold = false;
    // The fixture's starting values.
    CHECK(boosted.mode == GameMode::Survival);
    CHECK(boosted.health == 20.0f);
    CHECK(boosted.rageTime == 120.0f);
    CHECK(boosted.rageLevel == 2);
    CHECK(!boosted.rageHold);
    // A hit of 100 against 20 health would kill, but active rage stops it at 1 and sets the hold
    // flag.
    Survival::damage(boosted, 100.0f);
    CHECK(boosted.health == 1.0f && boosted.rageHold);
    // 119 of the 120 seconds pass and the hold remains. The next 2 seconds overshoot the end, and
    // the time must stop at exactly 0, not below.
    Survival::tick(boosted, 119.0f);
    CHECK(boosted.health == 1.0f && boosted.rageTime > 0.0f);
    Survival::tick(boosted, 2.0f);
    CHECK(boosted.rageTime == 0.0f && boosted.rageLevel == 0 && !boosted.rageHold);
    // Eight doses are more than the limits allow, so level and time must stop at 5 and 300.
    for (int k = 0; k < 8; ++k)
        Survival::takePcpDose(boosted);
    CHECK(boosted.rageLevel == 5 && boosted.rageTime == 300.0f);
    // Rage is cleared by hand so that an ordinary small hit kills again, with health ending at 0
    // and not below.
    boosted.rageTime = 0.0f;
    boosted.rageLevel = 0;
    boosted.rageHold = false;
    Survival::damage(boosted, 2.0f);
    CHECK(boosted.health == 0.0f);
}

// An input with the pointer in the middle and nothing pressed, used to let time pass and as a base
// that tests modify.
FractalJourney::Input magicJourneyIdle()
{
    FractalJourney::Input in;
    in.mouseX = 0.5f;
    in.mouseY = 0.5f;
    in.aspect = 16.0f / 9.0f;
    return in;
}

// Pushes once and reports whether the ball reached a shore within the next 180 frames, about three
// seconds. A second of idling comes first so that each push starts from a settled journey.
bool hitShore(FractalJourney& journey)
{
    const float frame = 1.0f / 60.0f;
    journey.update(1.0f, magicJourneyIdle());
    FractalJourney::Input flick = magicJourneyIdle();
    flick.push = true;
    // The result is gathered from the push frame on. In the loop, update stands left of the or, so
    // frames keep running after a hit.
    bool impact = journey.update(frame, flick).impact;
    for (int k = 0; k < 180; ++k)
        impact = journey.update(frame, magicJourneyIdle()).impact || impact;
    return impact;
}

// Steps a fresh journey through its phases by elapsed time: 24 seconds, then 60, then contact by
// 68. It leaves the journey in contact on page 0, as magicJourneyPassages requires.
void magicJourneyPhases(FractalJourney& journey)
{
    CHECK(journey.phase() == FractalJourney::Phase::Unravel);
    // Negative and infinite steps must be ignored; otherwise a single bad frame time could rewind
    // the journey or jump to its end.
    CHECK(!journey.update(-1.0f, magicJourneyIdle()).contact);
    CHECK(journey.secondsInside() == 0.0f);
    CHECK(!journey.update(std::numeric_limits<float>::infinity(), magicJourneyIdle()).contact);
    FractalJourney::Input inventory = magicJourneyIdle();
    inventory.toggleInventory = true;
    // A zero step still handles input, so the inventory can be toggled without time passing.
    journey.update(0.0f, inventory);
    CHECK(journey.inventoryOpen());
    journey.selectedSlot = 8;
    journey.update(24.0f, magicJourneyIdle());
    CHECK(journey.phase() == FractalJourney::Phase::Contradiction);
    CHECK(journey.dissolution() == 0.0f);
    journey.update(36.0f, magicJourneyIdle());
    CHECK(journey.phase() == FractalJourney::Phase::EgoDeath && journey.dissolution() > 0.0f &&
          journey.dissolution() < 1.0f);
    CHECK(journey.update(8.0f, magicJourneyIdle()).contact);
    CHECK(journey.contact() && journey.dissolution() == 1.0f);
    CHECK(!journey.inventoryOpen());
    // Contact is reported by one update only, and waiting does not turn pages.
    CHECK(!journey.update(100.0f, magicJourneyIdle()).contact);
    CHECK(journey.passage() == 0);
}

// Needs a journey in contact on page 0. Five hits lead to the question, where further hits do
// nothing until a valid answer is given.
void magicJourneyPassages(FractalJourney& journey)
{
    for (int page = 0; page < 5; ++page) {
        CHECK(hitShore(journey));
        CHECK(journey.passage() == page + 1);
    }
    CHECK(journey.choosing());
    CHECK(!hitShore(journey));
    CHECK(journey.passage() == FractalJourney::kQuestion);
    FractalJourney::Input answer = magicJourneyIdle();
    // Choice 3 is not on offer and must leave the question open; choice 1 settles it and decides
    // the text that follows.
    answer.choice = 3;
    journey.update(0.0f, answer);
    CHECK(journey.choosing());
    answer.choice = 1;
    journey.update(0.0f, answer);
    CHECK(!journey.choosing() && journey.answer() == 1);
    CHECK(hitShore(journey));
    CHECK(journey.text().find("generosity") != std::string::npos);
    for (int page = journey.passage(); page <= 14; ++page) {
        CHECK(!journey.text().empty());
        CHECK(hitShore(journey));
        CHECK(journey.passage() == page + 1);
    }
    // The last page is pushed by hand instead of through hitShore, because completed has to be
    // counted over every one of 600 frames. It must come up exactly once, and together with
    // escaped.
    const float frame = 1.0f / 60.0f;
    journey.update(1.0f, magicJourneyIdle());
    FractalJourney::Input flick = magicJourneyIdle();
    flick.push = true;
    journey.update(frame, flick);
    int completions = 0;
    for (int k = 0; k < 600; ++k) {
        const FractalJourney::Result r = journey.update(frame, magicJourneyIdle());
        CHECK(!r.completed || r.escaped);
        completions += r.completed ? 1 : 0;
    }
    CHECK(completions == 1);
}

// Drags the ball to both shores at four window shapes, with a new journey each time.
void magicJourneyDragging()
{
    const float aspects[4] = {0.6f, 1.0f, 16.0f / 9.0f, 3.0f};
    for (const float aspect : aspects) {
        for (const float shore : {0.0f, 1.0f}) {
            FractalJourney drag;
            // 70 seconds lie past the point of contact, and the extra second lets the ball settle.
            drag.update(70.0f, magicJourneyIdle());
            drag.update(1.0f, magicJourneyIdle());
            FractalJourney::Input mouse = magicJourneyIdle();
            mouse.mouseX = shore;
            mouse.mouseY = 0.34f;
            mouse.aspect = aspect;
            mouse.mousePressed = true;
            mouse.mouseDown = true;
            // Pressing away from the ball must not grab it, even with the pointer already at the
            // shore.
            CHECK(!drag.update(0.016f, mouse).impact && drag.passage() == 0);
            mouse.mouseX = drag.ball().x;
            mouse.mouseY = drag.ball().y;
            drag.update(0.016f, mouse);
            // The button stays down but is no longer newly pressed, so this frame is a drag.
            // Reaching the shore in one frame turns one page.
            mouse.mousePressed = false;
            mouse.mouseX = shore;
            mouse.mouseY = 0.34f;
            const bool turned = drag.update(0.016f, mouse).impact;
            CHECK(turned && drag.passage() == 1);
            // Holding the ball at the shore for two more seconds must not turn further pages.
            for (int k = 0; k < 100; ++k)
                CHECK(!drag.update(0.02f, mouse).impact);
            CHECK(drag.passage() == 1);
        }
    }
}

// Tries the leave key at four times, from the very start to well after contact. Leaving early
// counts as escaped but not as completed.
void magicJourneyLeaving()
{
    for (const float start : {0.0f, 30.0f, 60.0f, 90.0f}) {
        FractalJourney escape;
        escape.update(start, magicJourneyIdle());
        FractalJourney::Input leave = magicJourneyIdle();
        leave.leaveHeld = true;
        CHECK(!escape.update(1.0f, leave).escaped);
        // Letting go briefly resets the hold. Without that, the next second would bring the total
        // to two and already end the journey; instead it takes two unbroken seconds.
        escape.update(0.1f, magicJourneyIdle());
        CHECK(!escape.update(1.0f, leave).escaped);
        const FractalJourney::Result out = escape.update(1.0f, leave);
        CHECK(out.escaped && !out.completed);
        // The exit is reported once, even while the key stays down.
        CHECK(!escape.update(2.0f, leave).escaped);
    }
}

} // namespace

// Entry point of the suite. Blocks and items are registered first, as the item checks read them at
// once.
void testMagicMushroomTrip()
{
    selftest::describe("magic mushroom hallucination + breakthrough");
    BlockRegistry::init();
    ItemRegistry::init();
    auto fullOwner = std::make_unique<Player>();
    Player& full = *fullOwner;
    full.mode = GameMode::Creative;
    magicTripItems(full);
    magicTripDoses();
    magicTripForage();
    magicTripAudio();
    magicTripFractalGenerator();
    magicTripPcp(full);
    FractalJourney journey;
    magicJourneyPhases(journey);
    magicJourneyPassages(journey);
    magicJourneyDragging();
    magicJourneyLeaving();
}

} // namespace tevak2
