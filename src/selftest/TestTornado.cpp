/*
 * Exercises the tornado and cataclysm code in numbered phases, from constant tables and pure wind
 * sampling up to whole storms ticked over small worlds. The entry point initialises the block and
 * item registries, then runs the phases in order; each phase builds what it needs and hands
 * nothing to the next. Sampling phases start from tornado states written by hand, so no storm has
 * to grow first. Live phases advance a system in steps of a tenth of a second, then read its state
 * back or count what its hooks report.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TileCheck.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Tornado.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

// Nested so the suite's helpers shadow any of the same name in a neighbouring file.
namespace tornadocheck {
namespace {

// Both values must be finite, so a NaN or an infinity fails even when the two sides carry the same
// one. The tolerance is inclusive.
bool nearFloat(float a, float b, float tolerance = 0.001f)
{
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= tolerance;
}

bool finiteVec(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Builds a fully grown tornado directly, skipping warning and growth: radius equals targetRadius
// and intensity is 1. Velocity and the two timers keep the defaults of TornadoState, so a phase
// that depends on them has to set them, as windTornadoState does.
TornadoState matureTornadoState(uint8_t category, TornadoKind kind, uint32_t seed)
{
    TornadoState s;
    s.phase = TornadoSystem::Phase::Active;
    s.category = category;
    s.kind = kind;
    s.stage = TornadoStage::Mature;
    s.visualSeed = seed;
    s.rotation = 1.0f;
    s.pos = glm::vec3(0.0f, 64.0f, 0.0f);
    s.radius = tornadoMatureRadius(category, kind);
    s.targetRadius = s.radius;
    s.height = tornadoMatureHeight(category, kind);
    s.intensity = 1.0f;
    return s;
}

// A world, its entities and fire, and a tornado system over them, freed in
// reverse order of building.
struct TornadoSuiteFixture {
    // Members are initialised in declaration order whatever the initialiser list says, and each
    // later object is built from ones above it. Moving a field up would hand a constructor an
    // empty pointer to dereference.
    std::unique_ptr<World> world;
    std::unique_ptr<EntityManager> entities;
    std::unique_ptr<FireSystem> fire;
    std::unique_ptr<TornadoSystem> tornado;

    TornadoSuiteFixture(uint32_t worldSeed, uint32_t tornadoSeed)
        : world(std::make_unique<World>()),
          entities(std::make_unique<EntityManager>(*world, worldSeed, DimId::Overworld)),
          fire(std::make_unique<FireSystem>(*world, worldSeed)),
          tornado(std::make_unique<TornadoSystem>(*world, *entities, *fire, tornadoSeed))
    {
    }
    // The resets spell out the same order that implicit destruction would follow, so teardown
    // stays right even if the fields are rearranged.
    ~TornadoSuiteFixture()
    {
        tornado.reset();
        fire.reset();
        entities.reset();
        world.reset();
    }
};

// Coordinates count chunks of 16 blocks, not blocks: a point at x 120.5 lies in chunk 7. A chunk
// that already exists is only marked again.
void stitchTornadoChunk(World& world, int cx, int cz)
{
    world.getOrCreateChunk({cx, cz})->setState(Chunk::State::Stitched);
}

// Runs one update of 0.05 seconds with an empty inventory and no activity anchors. The caller
// supplies the clock, so repeated calls should pass rising times, such as 0.05 and then 0.1.
void entityStep(EntityManager& entities, Player& player, double time)
{
    Inventory inventory;
    const std::vector<EntityManager::ActivityAnchor> anchors;
    entities.update(player, inventory, 0.05f, time, false, false, false, anchors, 0.3f);
}

// Compares the discrete fields exactly and the floats within 0.00001, far tighter than nearFloat's
// default. A NaN on either side makes the states differ, since comparisons with it are false. A
// field added to TornadoState has to be added here too, or the determinism phase will not notice
// it diverging.
bool sameTornadoState(const TornadoState& a, const TornadoState& b)
{
    const auto close = [](float x, float y) {
        return std::isfinite(x) && std::isfinite(y) && std::fabs(x - y) <= 0.00001f;
    };
    return a.phase == b.phase && a.category == b.category && a.kind == b.kind && a.stage == b.stage &&
           a.visualSeed == b.visualSeed && glm::distance(a.pos, b.pos) < 0.00001f &&
           glm::distance(a.velocity, b.velocity) < 0.00001f && close(a.rotation, b.rotation) &&
           close(a.radius, b.radius) && close(a.targetRadius, b.targetRadius) && close(a.height, b.height) &&
           close(a.intensity, b.intensity) && close(a.secondsRemaining, b.secondsRemaining) &&
           close(a.ageSeconds, b.ageSeconds);
}

// Works on constants and table lookups alone, so it needs no world. The relations between the
// constants are asserted at compile time; the rows are then walked from weakest to strongest.
void tornadoCategoryPhases()
{
    // 1. How often a tornado is considered.
    CHECK(TornadoSystem::naturalCheckSeconds(1.0f) == TornadoSystem::kSevereCheckSeconds);
    CHECK(TornadoSystem::naturalCheckSeconds(0.5f) == TornadoSystem::kStormCheckSeconds);
    CHECK(TornadoSystem::naturalCheckSeconds(0.0f) == TornadoSystem::kFairCheckSeconds);
    CHECK(TornadoSystem::naturalCheckSeconds(TornadoSystem::kNoNaturalTornadoes) == 0u);

    // 2. The frame budget; four relations that hold by construction are counted first.
    static_assert(TornadoSystem::kSevereCheckSeconds < TornadoSystem::kStormCheckSeconds);
    static_assert(TornadoSystem::kStormCheckSeconds < TornadoSystem::kFairCheckSeconds);
    static_assert(TornadoSystem::kFrameBlockBudget > 0);
    static_assert(TornadoSystem::kMaxActiveDebris > TornadoSystem::kFrameBlockBudget);
    for (int i = 0; i < 4; ++i)
        selftest::report(true, "tornado constants", __FILE__, __LINE__);
    constexpr uint8_t kMaxTornadoCategory = TornadoSystem::kMaxTornadoCategory;
    // The strongest category must be able to spend its whole terrain budget within one frame; the
    // loop below asks the same of each row.
    CHECK(TornadoSystem::kFrameBlockBudget >= tornadoCategoryDef(kMaxTornadoCategory).terrainBudget);

    // 3. The category table.
    float previousRadius = 0.0f;
    // These carry the previous row's values into the next pass. Their starting zeros are not
    // compared, because category 0 skips the ordering checks.
    float previousHeight = 0.0f;
    float previousDamage = 0.0f;
    float previousLift = 0.0f;
    for (int category = 0; category <= 5; ++category) {
        const TornadoCategoryDef& c = tornadoCategoryDef(static_cast<uint8_t>(category));
        // The null test comes first because building a std::string from a null pointer is
        // undefined. Category 3, for example, must be named EF3.
        CHECK(c.name != nullptr && std::string(c.name) == "EF" + std::to_string(category));
        const float fields[] = {c.baseRadius,      c.height,       c.reachMultiplier, c.inflowAccel, c.tangentialAccel,
                                c.updraftAccel,    c.maxWindSpeed, c.terrainRate,     c.maxLiftHardness,
                                c.contactDamage,   c.durationMin,  c.durationMax,     c.translationMin,
                                c.translationMax};
        // Gathers the whole row into one result, so each category adds one check however many
        // fields the array lists.
        bool rowFiniteAndPositive = true;
        for (float f : fields)
            rowFiniteAndPositive = rowFiniteAndPositive && std::isfinite(f) && f > 0.0f;
        CHECK(rowFiniteAndPositive);
        CHECK(c.reachMultiplier > 1.0f);
        CHECK(c.durationMin <= c.durationMax);
        CHECK(c.translationMin <= c.translationMax);
        CHECK(c.terrainBudget > 0 && c.terrainBudget <= TornadoSystem::kFrameBlockBudget);
        // Growth must be strict: a row that merely equals the one before it fails. Updraft is
        // compared separately in the core wind phase.
        if (category > 0) {
            CHECK(c.baseRadius > previousRadius);
            CHECK(c.height > previousHeight);
            CHECK(c.contactDamage > previousDamage);
            CHECK(c.maxLiftHardness > previousLift);
        }
        previousRadius = c.baseRadius;
        previousHeight = c.height;
        previousDamage = c.contactDamage;
        previousLift = c.maxLiftHardness;
    }

    // 4. Clamping and contact damage.
    CHECK(std::string(tornadoCategoryDef(255).name) == "EF5");
    for (uint8_t category = 0; category <= 5; ++category)
        CHECK(TornadoSystem::baseContactDamage(category) == tornadoCategoryDef(category).contactDamage);
    CHECK(TornadoSystem::baseContactDamage(5) > TornadoSystem::baseContactDamage(0));
}

// The caller owns the clock that each pulse function adds to through a reference. When a condition
// fails the clock goes back to zero, so a victim who steps out of the core starts counting afresh
// on return instead of resuming a partial second.
void tornadoPulsePhases()
{
    // 5. Contact pulses: one per whole second in the core.
    const TornadoState damaging = matureTornadoState(5, TornadoKind::Cone, 0xD4A6E001u);
    float contactClock = 0.0f;
    // Nine steps of 0.1 reach only 0.9 seconds and pay nothing. The tenth completes the second,
    // returns one pulse and leaves the clock near zero.
    for (int i = 0; i < 9; ++i)
        CHECK(TornadoSystem::contactDamagePulses( damaging, damaging.pos, true, true, 0.1f, contactClock) == 0);
    CHECK(TornadoSystem::contactDamagePulses( damaging, damaging.pos, true, true, 0.1f, contactClock) == 1);
    // Compared with a tolerance because repeated additions of 0.1f do not sum to exactly one.
    CHECK(nearFloat(contactClock, 0.0f));
    for (int i = 0; i < 4; ++i)
        CHECK(TornadoSystem::contactDamagePulses( damaging, damaging.pos, true, true, 0.1f, contactClock) == 0);
    CHECK(contactClock > 0.39f);
    // About 0.4 seconds have built up here; a single call with the first flag false must discard
    // them.
    CHECK(TornadoSystem::contactDamagePulses( damaging, damaging.pos, false, true, 0.1f, contactClock) == 0);
    CHECK(contactClock == 0.0f);
    // Set by hand, so that the second flag is shown to clear the clock by itself while the first
    // stays true.
    contactClock = 0.6f;
    CHECK(TornadoSystem::contactDamagePulses( damaging, damaging.pos, true, false, 0.1f, contactClock) == 0);
    CHECK(contactClock == 0.0f);

    // 6. Disaster pulses: one per interval above the threshold.
    float disasterClock = 0.0f;
    // The interval is 0.75 seconds: seven steps reach 0.7 and pay nothing, the eighth reaches 0.8,
    // pays one pulse and carries the remaining 0.05 over.
    for (int i = 0; i < 7; ++i)
        CHECK(CataclysmSystem::damagePulses( 1.0f, 0.34f, 0.75f, 0.1f, true, disasterClock) == 0);
    CHECK(CataclysmSystem::damagePulses( 1.0f, 0.34f, 0.75f, 0.1f, true, disasterClock) == 1);
    CHECK(nearFloat(disasterClock, 0.05f));
    disasterClock = 0.4f;
    // An intensity equal to the threshold does not count as above it, and it clears the clock just
    // as the false flag does further down.
    CHECK(CataclysmSystem::damagePulses( 0.34f, 0.34f, 0.75f, 0.1f, true, disasterClock) == 0);
    CHECK(disasterClock == 0.0f);
    disasterClock = 0.4f;
    CHECK(CataclysmSystem::damagePulses( 1.0f, 0.34f, 0.75f, 0.1f, false, disasterClock) == 0);
    CHECK(disasterClock == 0.0f);
}

// Samples a point just over halfway out from the axis of each category's funnel, one block above
// its base, at full exposure.
void tornadoCoreWindPhase()
{
    // 7. The core of every category pulls in and lifts.
    for (uint8_t category = 0; category <= 5; ++category) {
        const TornadoState state = matureTornadoState(category, TornadoKind::Cone, 50343u + category);
        const glm::vec3 point(0.55f * state.radius, 65.0f, 0.0f);
        const TornadoWindSample captured = sampleTornadoWind(state, point, 1.0f);
        // The vertical part is dropped, so the dot product below measures only the horizontal pull
        // towards the axis; swirl at right angles to it adds nothing. The point lies 0.55 radii
        // out, so the vector being normalised has a length.
        const glm::vec3 towardCore =
            glm::normalize(glm::vec3(state.pos.x - point.x, 0.0f, state.pos.z - point.z));
        CHECK(captured.affected);
        CHECK(glm::dot(glm::vec3(captured.acceleration.x, 0.0f, captured.acceleration.z), towardCore) > 10.0f);
        CHECK(captured.acceleration.y > 30.0f);
        // Category 0 has no weaker neighbour to compare with.
        if (category > 0)
            CHECK(tornadoCategoryDef(category).updraftAccel > tornadoCategoryDef(category - 1).updraftAccel);
    }
}

// Pins the definition from two sides: the hurricane and tornado figures have ceilings, while the
// tsunami and earthquake figures have floors. Forces are then assembled by hand from the
// definition and sampled at fixed points, without a running system, so a change in tuning shows up
// here as a changed acceleration.
void revavAriForcePhases()
{
    // 8. The Revav Ari definition.
    const CataclysmDef& def = revavAriCataclysmDef();
    CHECK(def.tornadoCount == 1);
    CHECK(def.minTornadoCategory == 0);
    CHECK(def.maxTornadoCategory <= 1);
    CHECK(def.hurricane.radius <= 220.0f);
    CHECK(def.hurricane.tangentialAccel <= 20.0f);
    CHECK(def.hurricane.inflowAccel <= 8.0f);
    CHECK(def.hurricane.liftAccel <= 3.0f);
    CHECK(def.hurricane.terrainRate <= 0.5f);
    CHECK(def.tsunami.pushAccel > 70.0f && def.tsunami.liftAccel > 30.0f);
    CHECK(def.tsunami.height >= 10.0f && def.tsunami.terrainColumnsPerSecond >= 16.0f);
    CHECK(def.earthquake.magnitude >= 8.0f);

    // 9. The three force fields.
    const glm::vec3 center(0.0f, 64.0f, 0.0f);
    const glm::vec3 east(1.0f, 0.0f, 0.0f);
    // The initialisers are positional, and the three acceleration slots change meaning with the
    // kind: the first holds tangential, push or shake, the second inflow or backwash, the third
    // lift or heave. Reordering the struct's fields would silently mix them up.
    const CataclysmForce hurricane{CataclysmKind::Hurricane,
                                   center,
                                   east,
                                   def.hurricane.radius,
                                   1.0f,
                                   def.hurricane.peakIntensity,
                                   1.0f,
                                   def.hurricane.tangentialAccel,
                                   def.hurricane.inflowAccel,
                                   def.hurricane.liftAccel,
                                   0.0f,
                                   1u};
    const CataclysmForce tsunami{CataclysmKind::Tsunami,
                                 center,
                                 east,
                                 def.tsunami.halfWidth,
                                 def.tsunami.halfDepth,
                                 1.0f,
                                 1.0f,
                                 def.tsunami.pushAccel,
                                 def.tsunami.backwashAccel,
                                 def.tsunami.liftAccel,
                                 0.0f,
                                 1u};
    const CataclysmForce quake{
        CataclysmKind::Earthquake, center, east, def.earthquake.radius, 1.0f, 1.0f, 1.0f,
        def.earthquake.shakeAccel, 0.0f, def.earthquake.heaveAccel, 1.25f, 55u};
    const CataclysmSample hurricaneWind = sampleCataclysmForce(hurricane, glm::vec3(90.0f, 65.0f, 0.0f), 1.0f);
    const CataclysmSample wave = sampleCataclysmForce(tsunami, glm::vec3(0.0f, 65.0f, 8.0f), 1.0f);
    // Four blocks behind the front, against its eastward direction, the water pulls back: x goes
    // from above 60 at the front to below -10 here.
    const CataclysmSample backwash = sampleCataclysmForce(tsunami, glm::vec3(-4.0f, 65.0f, 8.0f), 1.0f);
    const CataclysmSample ground = sampleCataclysmForce(quake, glm::vec3(5.0f, 64.0f, 5.0f), 1.0f);
    CHECK(hurricaneWind.affected);
    CHECK(glm::length(hurricaneWind.acceleration) > 0.0f);
    // Bounded from above as well, because this hurricane is meant to push noticeably without
    // overpowering.
    CHECK(glm::length(hurricaneWind.acceleration) < 10.0f);
    CHECK(hurricaneWind.acceleration.y > 0.0f);
    CHECK(wave.affected);
    CHECK(wave.acceleration.x > 60.0f);
    CHECK(wave.acceleration.y > 30.0f);
    CHECK(backwash.affected);
    CHECK(backwash.acceleration.x < -10.0f);
    CHECK(ground.affected);
    CHECK(glm::length(ground.acceleration) > 10.0f);
}

// Builds the whole stack by hand, since the shared fixture has no cataclysm system. A long quiet
// run comes first, then the forced start, then a comparison of the live states with the forces
// derived from them.
void revavAriLivePhase()
{
    const CataclysmDef& def = revavAriCataclysmDef();
    // 10. A live cataclysm system: calm, then everything forced at once.
    auto world = std::make_unique<World>();
    stitchTornadoChunk(*world, 0, 0);
    auto entities = std::make_unique<EntityManager>(*world, 2827u, DimId::RevavAri);
    auto fire = std::make_unique<FireSystem>(*world, 2827u);
    auto tornado = std::make_unique<TornadoSystem>(*world, *entities, *fire, 2827u);
    auto disastersOwner = std::make_unique<CataclysmSystem>(*world, *entities, *fire, *tornado, 2827u);
    CataclysmSystem& disasters = *disastersOwner;
    const glm::vec3 focus(8.5f, 65.0f, 8.5f);
    // A hundred seconds of ticking must start neither a tornado nor the hurricane by itself.
    for (int i = 1; i <= 1000; ++i)
        disasters.tick(i * 0.1, 0.1f, focus, nullptr);
    CHECK(disasters.tornadoStates().empty());
    CHECK(!disasters.hurricane().active);

    disasters.forceAll(focus);
    disasters.tick(0.1, 0.1f, focus, nullptr);
    CHECK(disasters.tornadoStates().size() == def.tornadoCount);
    // Starts from whether there are any tornadoes, because the loop alone would pass an empty
    // list.
    bool allMild = !disasters.tornadoStates().empty();
    for (const TornadoState& s : disasters.tornadoStates())
        allMild = allMild && s.phase == TornadoSystem::Phase::Active &&
                  s.category >= def.minTornadoCategory && s.category <= def.maxTornadoCategory;
    CHECK(allMild);
    CHECK(disasters.hurricane().active);
    CHECK(disasters.hurricane().intensity <= 0.35f);
    CHECK(disasters.tsunami().active);
    // The earthquake is still inactive one tick after forceAll, yet the camera already shakes.
    CHECK(!disasters.earthquake().active);
    CHECK(disasters.cameraShake() > 0.0f);

    // These are computed from the states alone, so code that holds only a copy of a state arrives
    // at the same centre, radius and intensity as the running system.
    const CataclysmForce replicatedHurricane = CataclysmSystem::forceForHurricane(disasters.hurricane());
    const CataclysmForce replicatedTsunami = CataclysmSystem::forceForTsunami(disasters.tsunami());
    const CataclysmForce replicatedEarthquake = CataclysmSystem::forceForEarthquake(disasters.earthquake());
    Player creativePlayer;
    creativePlayer.mode = GameMode::Creative;
    // Standing right on the wave front, the player is refused because of the creative mode and not
    // because of distance.
    creativePlayer.pos = disasters.tsunami().front;
    CHECK(!CataclysmSystem::applyPlayerForce(*world, creativePlayer, replicatedTsunami, 0.1f));
    CHECK(glm::length(creativePlayer.vel) == 0.0f);
    CHECK(glm::distance(replicatedHurricane.center, disasters.hurricane().eye) < 0.001f);
    CHECK(nearFloat(replicatedHurricane.radius, disasters.hurricane().radius));
    CHECK(nearFloat(replicatedHurricane.intensity, disasters.hurricane().intensity));
    CHECK(glm::distance(replicatedTsunami.center, disasters.tsunami().front) < 0.001f);
    CHECK(glm::distance(replicatedTsunami.direction, disasters.tsunami().direction) < 0.001f);
    CHECK(nearFloat(replicatedTsunami.intensity, disasters.tsunami().intensity));
    CHECK(glm::distance(replicatedEarthquake.center, disasters.earthquake().epicenter) < 0.001f);
    CHECK(nearFloat(replicatedEarthquake.intensity, disasters.earthquake().intensity));
    // Reports directly with a label written out by hand, so the text has to be edited along with
    // the expression.
    selftest::report(nearFloat(CataclysmSystem::cameraShakeFor(disasters.tsunami(), disasters.earthquake()),
                               disasters.cameraShake()),
                     "nearFloat(CataclysmSystem::cameraShakeFor( disasters.tsunami(), disasters.earthquake()), "
                     "disasters.cameraShake())",
                     __FILE__, __LINE__);

    // An inactive hurricane exerts no force, yet its radius still passes through. The odd value
    // 177 shows that it is copied from the state and not taken from the definition.
    HurricaneState inactiveHurricane;
    inactiveHurricane.radius = 177.0f;
    CHECK(CataclysmSystem::forceForHurricane(inactiveHurricane).intensity == 0.0f);
    CHECK(CataclysmSystem::forceForHurricane(inactiveHurricane).radius == 177.0f);
    CHECK(CataclysmSystem::forceForTsunami(TsunamiState{}).intensity == 0.0f);
    CHECK(CataclysmSystem::forceForEarthquake(EarthquakeState{}).intensity == 0.0f);

    // Freed in reverse order of building, because each object was constructed from ones that are
    // freed after it.
    disastersOwner.reset();
    tornado.reset();
    fire.reset();
    entities.reset();
    world.reset();
}

// The common storm for the sample, player and mob phases. It stands four blocks in x from the
// player and the cow those phases place at 4.5, well inside the funnel's influence, and it moves
// and spins the other way from the plain mature state.
TornadoState windTornadoState()
{
    TornadoState s = matureTornadoState(5, TornadoKind::MultiVortex, 0xA11751A7u);
    s.rotation = -1.0f;
    s.pos = glm::vec3(8.5f, 65.0f, 4.5f);
    s.velocity = glm::vec3(5.0f, 0.0f, 1.5f);
    s.intensity = 0.96f;
    s.secondsRemaining = 70.0f;
    s.ageSeconds = 24.0f;
    return s;
}

// Walks the kinds by number, so the table's rows have to match the enum values 0 to 5. Each row
// must be found again by both of its names, which ties the table, the name functions and the
// parser together.
void tornadoKindPhases()
{
    // 11. The kind table.
    for (int kindIndex = 0; kindIndex <= 5; ++kindIndex) {
        const TornadoSystem::Kind kind = static_cast<TornadoSystem::Kind>(kindIndex);
        const TornadoVariantDef& v = tornadoVariantDef(kind);
        CHECK(v.kind == kind);
        CHECK(v.name != nullptr && v.name[0] != '\0');
        CHECK(v.displayName != nullptr && v.displayName[0] != '\0');
        const float scales[] = {v.radiusScale,     v.heightScale,  v.speedScale,   v.reachScale,   v.tangentialScale,
                                v.updraftScale,    v.terrainScale, v.wanderScale,  v.funnelDensity};
        bool scalesFiniteAndPositive = true;
        // The upper limit of 4 catches a scale typed in the wrong unit, which a test for positive
        // values alone would let through.
        for (float f : scales)
            scalesFiniteAndPositive = scalesFiniteAndPositive && std::isfinite(f) && f > 0.0f && f < 4.0f;
        CHECK(scalesFiniteAndPositive);
        CHECK(v.subVortices <= 8);
        CHECK(std::isfinite(tornadoMatureRadius(5, kind)) && tornadoMatureRadius(5, kind) > 1.0f);
        CHECK(std::isfinite(tornadoMatureHeight(5, kind)) && tornadoMatureHeight(5, kind) > 1.0f);
        CHECK(std::string(tornadoKindName(kind)) == v.name);
        CHECK(std::string(tornadoKindDisplayName(kind)) == v.displayName);
        // Reset before each parse, so a result left by the previous one cannot pass for a fresh
        // match.
        TornadoSystem::Kind parsed = TornadoSystem::Kind::Random;
        CHECK(parseTornadoKind(v.name, parsed) && parsed == kind);
        parsed = TornadoSystem::Kind::Random;
        CHECK(parseTornadoKind(v.displayName, parsed) && parsed == kind);
        // Compares each name with those of the earlier rows, fifteen pairs in all. Since parsing
        // goes by name, a duplicate would make one of the two kinds unreachable.
        for (int j = 0; j < kindIndex; ++j)
            CHECK(std::string(v.name) != tornadoVariantDef((TornadoSystem::Kind)j).name);
    }

    // 12. Kind relations and text forms.
    TornadoSystem::Kind parsedKind = TornadoSystem::Kind::Cone;
    CHECK(tornadoMatureRadius(5, TornadoSystem::Kind::Wedge) > tornadoMatureRadius(5, TornadoSystem::Kind::Cone));
    CHECK(tornadoMatureRadius(5, TornadoSystem::Kind::Cone) > tornadoMatureRadius(5, TornadoSystem::Kind::Rope));
    CHECK(tornadoVariantDef(TornadoSystem::Kind::MultiVortex).subVortices >= 2);
    CHECK(tornadoVariantDef(TornadoSystem::Kind::RainWrapped).rainWrapped);
    // The variable still holds Cone here, so a parser that returned true without writing its
    // result would fail. The spelling with a hyphen has to be accepted as well.
    CHECK(parseTornadoKind("multi-vortex", parsedKind) && parsedKind == TornadoSystem::Kind::MultiVortex);
    CHECK(parseTornadoKind("random", parsedKind) && parsedKind == TornadoSystem::Kind::Random);
    CHECK(!parseTornadoKind("definitely-not-a-tornado", parsedKind));
}

// Checks the breaking rule as a ladder over categories first, then pins single cases, among them
// blocks that even the strongest category must leave standing.
void tornadoBreakPhases()
{
    // 13. What may break: once a category breaks a block, every stronger one does.
    const BlockId ladderBlocks[] = {BlockId::LeavesOak, BlockId::Glass, BlockId::Wool, BlockId::Planks,
                                    BlockId::Stone};
    for (BlockId block : ladderBlocks) {
        // Latches at the first category that breaks the block; from then on a refusal by a
        // stronger one fails. The check after the loop also requires that category 5 or a weaker
        // one manages it.
        bool admitted = false;
        for (uint8_t category = 0; category <= 5; ++category) {
            const bool can = TornadoSystem::canBreak(block, category);
            CHECK(!admitted || can);
            admitted = admitted || can;
        }
        CHECK(admitted);
    }
    CHECK(TornadoSystem::canBreak(BlockId::LeavesOak, 0));
    CHECK(!TornadoSystem::canBreak(BlockId::Stone, 0));
    CHECK(TornadoSystem::canBreak(BlockId::Stone, 5));
    CHECK(!TornadoSystem::canBreak(BlockId::Chest, 5));
    CHECK(!TornadoSystem::canBreak(BlockId::Distiller, 5));
    CHECK(!TornadoSystem::canBreak(BlockId::SecondPortalFrame, 5));
    // Called without a category, the function must agree with category 2 for planks.
    CHECK(TornadoSystem::canBreak(BlockId::Planks) == TornadoSystem::canBreak(BlockId::Planks, 2));

    // 14. Wind resistance yields in the core.
    CHECK(nearFloat(TornadoSystem::playerWindScale(1.0f, 0.0f), 1.0f));
    // If wind is divided by resistance, 8 leaves 1/8 or 0.125, just under this bound. Closer in,
    // the resistance fades: at a core value of 0.95 nearly the full wind gets through, so no
    // amount of protection shown here holds at the centre.
    CHECK(TornadoSystem::playerWindScale(8.0f, 0.30f) < 0.13f);
    CHECK(TornadoSystem::playerWindScale(8.0f, 0.75f) > 0.20f);
    CHECK(TornadoSystem::playerWindScale(8.0f, 0.95f) > 0.99f);
}

void tornadoWindSamplePhase()
{
    // 15. A wind sample.
    const TornadoState windState = windTornadoState();
    // The point is the square root of 0.54 squared plus 0.11 squared, about 0.55 radii, from the
    // axis. Scaling by the radius keeps it inside the funnel if the table's sizes change.
    const glm::vec3 samplePoint = windState.pos + glm::vec3(0.54f * windState.radius, 2.0f, 0.11f * windState.radius);
    const TornadoWindSample a = sampleTornadoWind(windState, samplePoint, 1.0f);
    // Sampled again with equal arguments: the result must depend on the inputs alone, with no
    // random draw or hidden state.
    const TornadoWindSample b = sampleTornadoWind(windState, samplePoint, 1.0f);
    CHECK(a.affected && b.affected);
    CHECK(finiteVec(a.acceleration));
    CHECK(nearFloat(a.strength, b.strength));
    CHECK(nearFloat(a.core, b.core));
    CHECK(glm::distance(a.acceleration, b.acceleration) < 0.00001f);
    CHECK(a.strength > 0.0f && a.strength <= 1.0f);
    CHECK(a.core >= 0.0f && a.core <= 1.0f);

    // The third argument scales the wind: half must give a weaker but still present effect, and
    // zero must report the point as unaffected.
    const TornadoWindSample half = sampleTornadoWind(windState, samplePoint, 0.5f);
    // One block beyond the reach, where the wind has to stop entirely.
    const glm::vec3 farPoint = windState.pos + glm::vec3(tornadoReach(windState) + 1.0f, 0.0f, 0.0f);
    CHECK(half.affected && half.strength > 0.0f && half.strength < a.strength);
    CHECK(glm::length(half.acceleration) > 0.0f && glm::length(half.acceleration) < glm::length(a.acceleration));
    CHECK(!sampleTornadoWind(windState, samplePoint, 0.0f).affected);
    CHECK(!sampleTornadoWind(windState, farPoint).affected);
    // At the exact centre the direction to the axis has zero length, and normalising it without a
    // guard would give NaN.
    CHECK(finiteVec(sampleTornadoWind(windState, windState.pos).acceleration));

    // Takes the kind together with its own radius and height, then samples the same place in the
    // world, so the difference found below may come from size as well as shape.
    TornadoState coneState = windState;
    coneState.kind = TornadoKind::Cone;
    coneState.radius = tornadoMatureRadius(5, TornadoKind::Cone);
    coneState.targetRadius = coneState.radius;
    coneState.height = tornadoMatureHeight(5, TornadoKind::Cone);
    const TornadoWindSample coneWind = sampleTornadoWind(coneState, samplePoint);
    TornadoState otherSeed = windState;
    // Only the seed differs from the first state. Despite the name visualSeed it feeds the wind
    // too, so two sides that disagree on it would push a player differently.
    otherSeed.visualSeed ^= 0x55AAu;
    CHECK(coneWind.affected);
    CHECK(glm::distance(a.acceleration, coneWind.acceleration) > 0.01f);
    CHECK(glm::distance(a.acceleration, sampleTornadoWind(otherSeed, samplePoint).acceleration) > 0.0001f);
}

// Changes one condition at a time, mode or sky light, and clears the velocity before a refusal is
// measured. The sky cell is the one above the player's feet, which are at y 64.
void tornadoPlayerWindPhase()
{
    const TornadoState windState = windTornadoState();
    // 16. The wind on a player: only an exposed one who plays by survival rules.
    auto w = std::make_unique<World>();
    stitchTornadoChunk(*w, 0, 0);
    Player player;
    player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
    player.onGround = true;
    player.mode = GameMode::Creative;
    // The sky is open before the first call, so the refusal can only be due to the creative mode.
    w->setSky(4, 65, 4, 15);
    CHECK(!TornadoSystem::applyPlayerWind(*w, player, windState, 0.1f));
    CHECK(glm::length(player.vel) == 0.0f);

    player.mode = GameMode::Survival;
    CHECK(TornadoSystem::exposed(*w, player.pos));
    CHECK(TornadoSystem::applyPlayerWind(*w, player, windState, 0.1f));
    CHECK(glm::length(glm::vec3(player.vel.x, 0, player.vel.z)) > 0.0f);
    CHECK(player.vel.y > 0.0f);
    CHECK(player.tornadoWindTime > 0.0f);
    // The updraft has to clear the ground flag as well; otherwise the player would count as
    // standing while being lifted.
    CHECK(!player.onGround);

    // Removes the gust just received, so a zero speed after the covered call proves that nothing
    // was added.
    player.vel = glm::vec3(0.0f);
    w->setSky(4, 65, 4, 0);
    CHECK(!TornadoSystem::exposed(*w, player.pos));
    CHECK(!TornadoSystem::applyPlayerWind(*w, player, windState, 0.1f));
    CHECK(glm::length(player.vel) == 0.0f);

    // Opens the sky again, leaving spectator mode as the one reason for refusal.
    w->setSky(4, 65, 4, 15);
    player.mode = GameMode::Spectator;
    CHECK(!TornadoSystem::applyPlayerWind(*w, player, windState, 0.1f));
    CHECK(glm::length(player.vel) == 0.0f);
}

// Applies a gust, records it, then runs one ordinary entity step to see that the mob's own
// movement does not wipe it out.
void tornadoMobWindPhase()
{
    const TornadoState windState = windTornadoState();
    // 17. The wind on a mob, and what one entity step leaves of it.
    auto w = std::make_unique<World>();
    stitchTornadoChunk(*w, 0, 0);
    auto entities = std::make_unique<EntityManager>(*w, 44u, DimId::Overworld);
    // Keeps the netId and not the returned entity, because the cow is looked up again after the
    // step, when its place in the list may have changed.
    const uint32_t cowId = entities->spawn(EntityType::Cow, glm::vec3(4.5f, 70.0f, 4.5f)).netId;
    entities->applyTornadoWind(windState, 0.1f);
    int cowIndex = entities->indexOfNetId(cowId);
    const Entity* cow = entities->entityByNetId(cowId);
    // A cow that cannot be found yields a zero gust, so the checks below fail instead of following
    // a null pointer.
    const glm::vec3 gust = cow ? cow->vel : glm::vec3(0.0f);
    CHECK(cowIndex >= 0);
    CHECK(finiteVec(gust));
    CHECK(glm::length(glm::vec3(gust.x, 0, gust.z)) > 0.1f);
    CHECK(gust.y > 0.0f);

    Player player;
    player.mode = GameMode::Creative;
    player.pos = glm::vec3(4.5f, 70.0f, 4.5f);
    entityStep(*entities, player, 0.05);
    cowIndex = entities->indexOfNetId(cowId);
    CHECK(cowIndex >= 0);
    if (cowIndex >= 0) {
        const glm::vec3 after = entities->entityByNetId(cowId)->vel;
        const glm::vec3 afterHorizontal(after.x, 0.0f, after.z);
        const glm::vec3 gustHorizontal(gust.x, 0.0f, gust.z);
        CHECK(finiteVec(after));
        // Drag may take some of the push, but more than 40 percent of the horizontal speed must
        // remain, still pointing the same way and still rising.
        CHECK(glm::length(afterHorizontal) > glm::length(gustHorizontal) * 0.40f);
        CHECK(glm::dot(afterHorizontal, gustHorizontal) > 0.0f);
        CHECK(after.y > 0.0f);
    }
    entities.reset();
    w.reset();
}

// Follows one storm from its warning to calm, with a one-second warning to keep the run short. The
// hook counts each phase change, so a phase announced twice fails as surely as one left out.
void tornadoLifecyclePhase()
{
    const glm::vec3 home(8.5f, 65.0f, 8.5f);
    // 18. Warning, touch-down, three stages, calm.
    TornadoSuiteFixture fx(45u, 45u);
    stitchTornadoChunk(*fx.world, 0, 0);
    TornadoSystem& tornado = *fx.tornado;
    int warnings = 0;
    int active = 0;
    int idle = 0;
    // Installed before forceStart, so a phase announced during that call would be counted too.
    tornado.onPhase = [&](TornadoPhase phase, uint8_t) {
        warnings += phase == TornadoPhase::Warning ? 1 : 0;
        active += phase == TornadoPhase::Active ? 1 : 0;
        idle += phase == TornadoPhase::Idle ? 1 : 0;
    };
    tornado.forceStart(home, 5, 1.0f, TornadoKind::MultiVortex, -1.0f);
    CHECK(tornado.state().phase == TornadoSystem::Phase::Warning);
    CHECK(tornado.state().category == 5);
    CHECK(tornado.state().kind == TornadoSystem::Kind::MultiVortex);
    CHECK(tornado.state().stage == TornadoSystem::Stage::Developing);
    CHECK(tornado.state().visualSeed != 0);
    // The direction of spin is left to the system; either sign is accepted, but no speed other
    // than one.
    CHECK(std::abs(tornado.state().rotation) == 1.0f);
    CHECK(nearFloat(tornado.state().targetRadius, tornadoMatureRadius(5, TornadoSystem::Kind::MultiVortex)));
    CHECK(nearFloat(tornado.state().height, tornadoMatureHeight(5, TornadoSystem::Kind::MultiVortex)));

    // Half a second in, the warning still holds. The next loop runs to 1.1 seconds, one step past
    // the end, so rounding in the countdown cannot hide the touch-down.
    for (int i = 1; i <= 5; ++i)
        tornado.tick(i * 0.1, 0.1f, 1.0f, home, nullptr);
    CHECK(tornado.state().phase == TornadoSystem::Phase::Warning);
    for (int i = 6; i <= 11; ++i)
        tornado.tick(i * 0.1, 0.1f, 1.0f, home, nullptr);
    CHECK(tornado.state().phase == TornadoSystem::Phase::Active);
    CHECK(warnings == 1);
    CHECK(active == 1);

    bool finiteLifecycle = true;
    bool sawDeveloping = false;
    bool sawMature = false;
    bool sawDissipating = false;
    float maxRadius = 0.0f;
    // Allows almost 160 seconds and stops early at calm. Time goes on from 1.2, just after the
    // last tick above.
    for (int i = 0; i < 1599 && tornado.state().phase != TornadoSystem::Phase::Idle; ++i) {
        tornado.tick(1.2 + 0.1 * i, 0.1f, 1.0f, home, nullptr);
        const TornadoState& s = tornado.state();
        // The tick that ends the storm leaves a state that is no longer active, and its values are
        // not held to the limits below.
        if (s.phase != TornadoSystem::Phase::Active)
            continue;
        sawDeveloping = sawDeveloping || s.stage == TornadoStage::Developing;
        sawMature = sawMature || s.stage == TornadoStage::Mature;
        sawDissipating = sawDissipating || s.stage == TornadoStage::Dissipating;
        maxRadius = std::max(maxRadius, s.radius);
        // The radius may swell a tenth past its target and the intensity one percent past full;
        // anything beyond that, or below zero, fails the whole run.
        finiteLifecycle = finiteLifecycle && finiteVec(s.pos) && finiteVec(s.velocity) &&
                          std::isfinite(s.radius) && std::isfinite(s.intensity) &&
                          std::isfinite(s.secondsRemaining) && std::isfinite(s.ageSeconds) && s.radius >= 0.0f &&
                          s.radius <= 1.1f * s.targetRadius && s.intensity >= 0.0f && s.intensity <= 1.01f &&
                          s.secondsRemaining >= 0.0f && s.ageSeconds >= 0.0f;
    }
    CHECK(finiteLifecycle);
    CHECK(sawDeveloping && sawMature && sawDissipating);
    // The limits above would also pass a funnel that stayed thin, so it must really have grown to
    // most of its mature width.
    CHECK(maxRadius > tornadoMatureRadius(5, TornadoSystem::Kind::MultiVortex) * 0.85f);
    CHECK(tornado.state().phase == TornadoSystem::Phase::Idle);
    CHECK(idle == 1);
}

// The debris starts 116 blocks from the player and the cow 114 blocks above, so both would be lost
// if the entity step dropped things by plain distance or height.
void tornadoLoftedDebrisPhase()
{
    // 19. Far debris and a lofted mob survive an entity step.
    auto world = std::make_unique<World>();
    stitchTornadoChunk(*world, 0, 0);
    // The debris at x 120.5 needs its own chunk, since chunk 0 ends at x 16.
    stitchTornadoChunk(*world, 7, 0);
    auto entities = std::make_unique<EntityManager>(*world, 454u, DimId::Overworld);
    entities->spawnTornadoDebris(glm::vec3(120.5f, 70.0f, 4.5f), BlockId::Stone, glm::vec3(-12.0f, 30.0f, 0.0f));
    Entity& lofted = entities->spawn(EntityType::Cow, glm::vec3(4.5f, 184.0f, 4.5f));
    // Copied now because the update may move entities in memory, after which the reference could
    // not be used.
    const uint32_t loftedId = lofted.netId;
    lofted.stunTime = 0.8f;
    lofted.vel = glm::vec3(8.0f, 34.0f, 0.0f);
    Player player;
    player.mode = GameMode::Creative;
    player.pos = glm::vec3(4.5f, 70.0f, 4.5f);
    entityStep(*entities, player, 0.05);
    // Moving at -12 for 0.05 seconds, the debris shifts by about 0.6 blocks and stays well above x
    // 110. Both lists are searched, as a new entity may still be waiting among the pending ones.
    bool farDebrisAlive = false;
    for (const std::vector<Entity>* list : {&entities->entities(), &entities->pending()})
        for (const Entity& e : *list)
            farDebrisAlive = farDebrisAlive || (e.alive && e.debris && e.pos.x > 110.0f);
    CHECK(farDebrisAlive);
    const int loftedIndex = entities->indexOfNetId(loftedId);
    CHECK(loftedIndex >= 0);
    if (loftedIndex >= 0) {
        const Entity& after = *entities->entityByNetId(loftedId);
        CHECK(after.alive && after.pos.y > 180.0f && after.vel.y > 0.0f);
    }
    entities.reset();
    world.reset();
}

// Both storms share seed, category and kind, so only the length of the warning differs.
void tornadoWarningPhase()
{
    const glm::vec3 home(8.5f, 65.0f, 8.5f);
    // 20. A warning builds up in proportion to its length.
    TornadoSuiteFixture longFx(451u, 451u);
    TornadoSuiteFixture shortFx(451u, 451u);
    TornadoSystem& longWarning = *longFx.tornado;
    TornadoSystem& shortWarning = *shortFx.tornado;
    longWarning.forceStart(home, 3, 30.0f, TornadoKind::Cone, -1.0f);
    shortWarning.forceStart(home, 3, 2.0f, TornadoKind::Cone, -1.0f);
    // 150 ticks cover 15 of the 30 seconds and the ten ticks below cover 1 of 2, so both warnings
    // are halfway. Their radius and intensity, taken as fractions, must then agree.
    for (int i = 1; i <= 150; ++i)
        longWarning.tick(i * 0.1, 0.1f, 1.0f, home, nullptr);
    for (int i = 1; i <= 10; ++i)
        shortWarning.tick(i * 0.1, 0.1f, 1.0f, home, nullptr);
    CHECK(longWarning.state().phase == TornadoSystem::Phase::Warning);
    CHECK(shortWarning.state().phase == TornadoSystem::Phase::Warning);
    CHECK(longWarning.state().radius >= 0.0f);
    CHECK(shortWarning.state().radius >= 0.0f);
    CHECK(nearFloat(longWarning.state().radius / longWarning.state().targetRadius,
                    shortWarning.state().radius / shortWarning.state().targetRadius, 0.002f));
    CHECK(nearFloat(longWarning.state().intensity, shortWarning.state().intensity, 0.002f));
}

// Keeps a survival player at the moving centre until one pulse is delivered. The hook only records
// the damage, so unchanged health shows that the tornado does not subtract it itself; whoever
// installs the hook has to.
void tornadoContactDamagePhase()
{
    const glm::vec3 home(8.5f, 65.0f, 8.5f);
    // 21. Contact damage reaches the game through the hurt hook alone.
    TornadoSuiteFixture fx(452u, 452u);
    TornadoSystem& tornado = *fx.tornado;
    tornado.forceStart(home, 5, 0.0f, TornadoKind::Wedge, -1.0f);
    float rawDamage = 0.0f;
    int damagePulses = 0;
    fx.entities->onPlayerHurt = [&](float damage, const glm::vec3&) {
        rawDamage += damage;
        ++damagePulses;
    };
    Player player;
    player.mode = GameMode::Survival;
    double now = 0.0;
    for (int i = 0; i < 159 && damagePulses == 0; ++i) {
        const glm::vec3 at = tornado.state().pos;
        // Rounding down before the shift matters for negative positions: -0.5 becomes -1 and lands
        // in chunk -1, where a plain cast would give 0.
        stitchTornadoChunk(*fx.world, static_cast<int>(std::floor(at.x)) >> 4,
                           static_cast<int>(std::floor(at.z)) >> 4);
        player.pos = at;
        // Clears what the wind added on the previous tick, so speed does not build up over the
        // run.
        player.vel = glm::vec3(0.0f);
        // Opens the sky at head height, 1.7 above the feet, so the player counts as exposed
        // wherever the storm has drifted.
        fx.world->setSky(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y + 1.7f)),
                         static_cast<int>(std::floor(at.z)), 15);
        now += 0.1;
        tornado.tick(now, 0.1f, 1.0f, home, &player);
    }
    // The loop ends after the first tick that hurts, so a count of one also shows that this tick
    // did not fire twice.
    CHECK(damagePulses == 1);
    CHECK(nearFloat(rawDamage, TornadoSystem::baseContactDamage(5)));
    CHECK(player.health == player.maxHealth);
}

void tornadoDebrisImpactPhase()
{
    // 22. Debris that misses the local player is offered to the impact hook.
    auto world = std::make_unique<World>();
    stitchTornadoChunk(*world, 0, 0);
    auto entities = std::make_unique<EntityManager>(*world, 453u, DimId::Overworld);
    bool externalHit = false;
    float externalDamage = 0.0f;
    // Each axis of the reported box must have positive size, and the result is latched so a later
    // call cannot undo it. Returning true tells the manager that the debris struck something.
    entities->onDebrisImpact = [&](const EntityManager::DebrisImpact& hit) {
        externalHit = externalHit || (hit.boxMax.x > hit.boxMin.x && hit.boxMax.y > hit.boxMin.y &&
                                      hit.boxMax.z > hit.boxMin.z);
        externalDamage = hit.damage;
        return true;
    };
    entities->spawnTornadoDebris(glm::vec3(2.5f, 80.0f, 2.5f), BlockId::Planks, glm::vec3(24.0f, 2.0f, 0.0f));
    Player player;
    player.mode = GameMode::Creative;
    // Far from the debris's path, so the local player cannot be the one hit and the hook has to be
    // asked.
    player.pos = glm::vec3(100.0f, 80.0f, 100.0f);
    entityStep(*entities, player, 0.05);
    entityStep(*entities, player, 0.1);
    CHECK(externalHit);
    CHECK(externalDamage > 0.0f);
    entities.reset();
    world.reset();
}

// Two storms with equal seeds are ticked side by side, while a third has both its world seed and
// its tornado seed changed.
void tornadoDeterminismPhase()
{
    // 23. A tornado is its seed.
    const glm::vec3 there(31.5f, 70.0f, -18.5f);
    TornadoSuiteFixture fa(51u, 9001u);
    TornadoSuiteFixture fb(51u, 9001u);
    TornadoSuiteFixture fc(52u, 9002u);
    TornadoSystem& a = *fa.tornado;
    TornadoSystem& b = *fb.tornado;
    TornadoSystem& c = *fc.tornado;
    a.forceStart(there, 4, 0.0f, TornadoKind::Random, -1.0f);
    b.forceStart(there, 4, 0.0f, TornadoKind::Random, -1.0f);
    c.forceStart(there, 4, 0.0f, TornadoKind::Random, -1.0f);
    // One difference out of three is enough, since two seeds may well draw the same kind.
    const bool differentSeedChangesEvent = c.state().visualSeed != a.state().visualSeed ||
                                           glm::distance(c.state().pos, a.state().pos) > 0.001f ||
                                           c.state().kind != a.state().kind;
    bool deterministic = sameTornadoState(a.state(), b.state());
    for (int i = 1; i <= 240; ++i) {
        a.tick(i * 0.1, 0.1f, 1.0f, there, nullptr);
        b.tick(i * 0.1, 0.1f, 1.0f, there, nullptr);
        // Compared after every tick, so a brief divergence cannot be hidden by the states meeting
        // again later.
        deterministic = deterministic && sameTornadoState(a.state(), b.state());
    }
    CHECK(deterministic);
    // The storm was requested as Random, which must have been resolved to a real kind by the time
    // it starts.
    CHECK((uint8_t)a.state().kind < (uint8_t)TornadoSystem::Kind::Count);
    CHECK(differentSeedChangesEvent);
}

// Lays a floor of planks along the storm's expected path, then lets it run for thirty seconds
// while checking each tick's edits against the budget. The chunks are prepared in advance because
// the storm may only touch loaded ones.
void tornadoTerrainDamagePhase()
{
    const glm::vec3 home(8.5f, 65.0f, 8.5f);
    // 24. Terrain damage: within the frame budget and the debris cap, on loaded chunks only.
    TornadoSuiteFixture fx(46u, 46u);
    TornadoSystem& tornado = *fx.tornado;
    World& world = *fx.world;
    tornado.forceStart(home, 5, 0.0f, TornadoKind::Wedge, -1.0f);
    // A copy, so the path worked out below uses the starting position and velocity.
    const TornadoState start = tornado.state();
    CHECK(start.category == 5 && start.kind == TornadoSystem::Kind::Wedge);
    CHECK(start.targetRadius > tornadoMatureRadius(5, TornadoSystem::Kind::Cone));

    // Rounds up to whole chunks: a radius of 20 blocks gives 1.25 and so 2. The loops add two more
    // chunks on each side for drift.
    const int r = static_cast<int>(std::ceil(start.targetRadius / 16.0f));
    // Places a square of chunks every four seconds along a straight course, up to second 28 of the
    // 30 simulated.
    for (int t = 0; t <= 28; t += 4) {
        const int pcx = static_cast<int>(std::floor(start.pos.x + start.velocity.x * t)) >> 4;
        const int pcz = static_cast<int>(std::floor(start.pos.z + start.velocity.z * t)) >> 4;
        for (int cz = pcz - r - 2; cz <= pcz + r + 2; ++cz)
            for (int cx = pcx - r - 2; cx <= pcx + r + 2; ++cx) {
                // Neighbouring squares overlap; chunks already laid are left as they are.
                if (world.getChunk({cx, cz}))
                    continue;
                std::shared_ptr<Chunk> chunk = world.getOrCreateChunk({cx, cz});
                chunk->setState(Chunk::State::Stitched);
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        chunk->setBlock(x, 64, z, BlockId::Planks);
            }
    }
    // Taken after the floor is laid, so any chunk the storm itself creates shows up as a
    // difference at the end.
    const size_t loadedBefore = world.loadedCount();
    int replicatedEdits = 0;
    bool replicatedPayloadValid = true;
    // Every edit must be announced as air with state 0, which is what a listener needs to repeat
    // the removal in its own world.
    tornado.onBlockChanged = [&](const glm::ivec3&, BlockId block, uint8_t state) {
        ++replicatedEdits;
        replicatedPayloadValid = replicatedPayloadValid && block == BlockId::Air && state == 0;
    };
    int totalEdits = 0;
    bool budgetHeld = true;
    bool debrisBounded = true;
    size_t maxDebris = 0;
    double now = 0.0;
    for (int i = 0; i < 300 && tornado.state().phase != TornadoSystem::Phase::Idle; ++i) {
        now += 0.1;
        const int edits = tornado.tick(now, 0.1f, 1.0f, home, nullptr);
        totalEdits += edits;
        budgetHeld = budgetHeld && edits <= TornadoSystem::kFrameBlockBudget;
        const size_t debris = static_cast<size_t>(fx.entities->tornadoDebrisCount());
        maxDebris = std::max(maxDebris, debris);
        // A literal limit beside the constant checked below: raising kMaxActiveDebris does not
        // loosen this one.
        debrisBounded = debrisBounded && debris <= 128;
    }
    CHECK(budgetHeld);
    CHECK(replicatedPayloadValid);
    CHECK(totalEdits > 0);
    // Each edit counted by tick must reach the hook exactly once, or a listener's copy of the
    // world would drift from this one.
    CHECK(replicatedEdits == totalEdits);
    CHECK(maxDebris > 0 && maxDebris <= (size_t)TornadoSystem::kMaxActiveDebris);
    CHECK(debrisBounded);
    CHECK(world.loadedCount() == loadedBefore);
    // Still active at the end, so the figures above come from a full thirty seconds of damage and
    // not from a storm that died early.
    CHECK(tornado.state().phase == TornadoSystem::Phase::Active);
}

void tornadoAchievementPhase()
{
    // 25. The storm achievement's name and badge.
    CHECK(std::string(achievementDef(AchievementId::StormChaser).title) == "STORM CHASER");
    CHECK(achievementDef(AchievementId::StormChaser).iconTile == Tile::BadgeStormChaser);
}

} // namespace
} // namespace tornadocheck

// The registries are initialised before any phase runs, because the phases place blocks, spawn
// mobs and ask what may break. A new phase has to be added to this list by hand to run at all.
void testTornado()
{
    selftest::describe("tornado extreme weather");
    BlockRegistry::init();
    ItemRegistry::init();
    using namespace tornadocheck;
    tornadoCategoryPhases();
    tornadoPulsePhases();
    tornadoCoreWindPhase();
    revavAriForcePhases();
    revavAriLivePhase();
    tornadoKindPhases();
    tornadoBreakPhases();
    tornadoWindSamplePhase();
    tornadoPlayerWindPhase();
    tornadoMobWindPhase();
    tornadoLifecyclePhase();
    tornadoLoftedDebrisPhase();
    tornadoWarningPhase();
    tornadoContactDamagePhase();
    tornadoDebrisImpactPhase();
    tornadoDeterminismPhase();
    tornadoTerrainDamagePhase();
    tornadoAchievementPhase();
}

} // namespace tevak2
