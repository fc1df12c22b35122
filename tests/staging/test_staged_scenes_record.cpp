/*
 * Stages capture scenes and startup checks in windowless sessions, then turns what each one leaves
 * behind into plain text. Every case builds its own Args and Session, runs the staging call with
 * its log output captured, and passes the session through the scene helpers, which print player,
 * entities, log and blocks in a fixed order. Two tests join those texts and compare the whole with
 * a named record, so table order, number format and line order are all part of the expected
 * result. A third test checks directly which dimension and player pose win when several flags are
 * set together.
 */
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/progression/ArkProgression.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Shotgun.h"
#include "server/Args.h"
#include "server/ChamberQa.h"
#include "session/Session.h"
#include "staging/CaptureStaging.h"
#include "staging/StartupChecks.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using namespace tevak2;

namespace {

// A bare session over one empty overworld: no arena, no window, so the chunk
// warm-ups return at once and only what a builder places is in the world.
std::unique_ptr<Session> sceneSession(const Args& args)
{
    auto s = std::make_unique<Session>();
    // Only slot 0 is filled, so any other dimension a scene enters has to be created by the
    // staging code. The constructor values are the same for every case, which keeps the recorded
    // scenes comparable between runs.
    s->world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 1234, "", false, GenMode::Overworld,
                                                         SuperflatConfig{});
    s->world.activeDim = DimId::Overworld;
    // The session takes its arguments here, so callers finish setting flags before calling this
    // helper.
    s->world.args = args;
    return s;
}

// Three decimals are the precision of every recorded float: 0.5 becomes 0.500, and a change that
// rounds to the same third decimal goes unseen. A tiny negative such as -0.0001 prints as -0.000,
// so its sign still shows. Text longer than 31 characters is cut to fit the buffer.
std::string sceneF3(float v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

std::string sceneV3(const glm::vec3& v)
{
    return sceneF3(v.x) + "," + sceneF3(v.y) + "," + sceneF3(v.z);
}

// An empty stack prints as a dash; otherwise the form is id, x, count, so three of item 5 give
// 5x3.
std::string sceneStack(const ItemStack& st)
{
    return st.empty() ? std::string("-") : std::to_string(st.id) + "x" + std::to_string(st.count);
}

// Every placed block kind with its count, bounding box and a hash of its cells.
std::string sceneBlocks(const World& w)
{
    struct Kind {
        int count = 0;
        // The bounds start inside out, low corner huge and high corner hugely negative, so the
        // first cell's min and max set both corners to that cell.
        glm::ivec3 lo{1 << 30}, hi{-(1 << 30)};
        uint64_t hash = testsupport::kRecordHashStart;
    };
    // An ordered map keyed by block id and then state gives the output lines a stable order, and
    // the same block in two states gets two lines.
    std::map<std::pair<int, int>, Kind> kinds;
    std::vector<ChunkPos> keys = w.loadedKeys();
    // The hash is carried from cell to cell, so the visiting order must be fixed. Sorting by x and
    // then z stops the order of loadedKeys from reaching the record.
    std::sort(keys.begin(), keys.end(), [](ChunkPos a, ChunkPos b) { return std::tie(a.x, a.z) < std::tie(b.x, b.z); });
    for (const ChunkPos cp : keys) {
        const std::shared_ptr<Chunk> c = w.getChunk(cp);
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const BlockId id = c->getBlock(x, y, z);
                    if (id == BlockId::Air)
                        continue;
                    // Chunk coordinates are scaled before the local offset is added, which also
                    // works for negative chunks: chunk -1 with x 15 gives -16 + 15 = -1, and chunk
                    // 2 with x 3 gives 35.
                    const glm::ivec3 p{cp.x * 16 + x, y, cp.z * 16 + z};
                    // The first cell of a kind creates its entry here, with zero count, inverted
                    // bounds and the hash start value.
                    Kind& k = kinds[{static_cast<int>(id), c->getBlockState(x, y, z)}];
                    ++k.count;
                    k.lo = glm::min(k.lo, p);
                    k.hi = glm::max(k.hi, p);
                    // Only the position is hashed, since id and state are already in the key. It
                    // reveals a block that moved while count and bounding box stayed equal. The
                    // unsigned cast wraps negatives in a defined way, so -1 is hashed as
                    // 4294967295.
                    for (int i = 0; i < 3; ++i)
                        k.hash = testsupport::recordHashValue(k.hash, static_cast<uint32_t>(p[i]), 4);
                }
    }
    std::string out;
    for (const auto& [key, k] : kinds) {
        // The longest possible line fits: nine ints of up to 11 characters, 16 hex digits and 23
        // fixed characters make 138, plus the terminator.
        char b[160];
        std::snprintf(b, sizeof b, "block %d/%d n=%d (%d,%d,%d)..(%d,%d,%d) %016llx\n", key.first, key.second, k.count,
                      k.lo.x, k.lo.y, k.lo.z, k.hi.x, k.hi.y, k.hi.z, static_cast<unsigned long long>(k.hash));
        out += b;
    }
    return out;
}

// Prints one entity as one line. Type, position, yaw, size and variant appear for every entity,
// while the other fields appear only when they differ from a resting value, so a new word on a
// line means that a field was set. The list passed as all must be the one that holds the entity's
// relatives, because parents are looked up in it.
std::string sceneEntity(const Entity& e, const std::vector<Entity>& all)
{
    // Replaces a raw family id with the position of its first match in the list, so the record
    // does not depend on the id values themselves. Zero stays 0 and an id without a match becomes
    // a question mark: if parent 41 sits at index 2 and parent 42 is absent, the line reads #2+?.
    auto familyIndex = [&](uint32_t id) {
        if (id == 0)
            return std::string("0");
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].familyId == id)
                return "#" + std::to_string(i);
        return std::string("?");
    };
    std::string t = "mob " + std::to_string(static_cast<int>(e.type)) + " at " + sceneV3(e.pos) + " yaw " + sceneF3(e.yaw) +
                    " size " + sceneV3(e.size) + " var " + std::to_string(e.variant);
    // Either part alone is enough to print both, so a home at the origin still shows if it has a
    // radius.
    if (e.homePos != glm::vec3(0.0f) || e.homeRadius != 0.0f)
        t += " home " + sceneV3(e.homePos) + " r " + sceneF3(e.homeRadius);
    if (e.displayMain != ITEM_NONE)
        t += " shows " + std::to_string(e.displayMain);
    if (e.equipMain != ITEM_NONE)
        t += " holds " + std::to_string(e.equipMain);
    if (e.equipArmor != std::array<uint16_t, 4>{ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE})
        t += " armour " + std::to_string(e.equipArmor[0]) + "/" + std::to_string(e.equipArmor[1]) + "/" +
             std::to_string(e.equipArmor[2]) + "/" + std::to_string(e.equipArmor[3]);
    for (const ItemStack& st : e.inventory)
        t += " carries " + sceneStack(st);
    if (e.itemId != ITEM_NONE)
        t += " item " + std::to_string(e.itemId) + "x" + std::to_string(e.itemCount);
    if (e.grandparent)
        t += " grandparent";
    if (e.familyGeneration != 0 || e.parentFamilyA != 0 || e.parentFamilyB != 0)
        t += " gen " + std::to_string(e.familyGeneration) + " of " + familyIndex(e.parentFamilyA) + "+" +
             familyIndex(e.parentFamilyB);
    if (e.age != 0.0f)
        t += " age " + sceneF3(e.age);
    if (e.burnTime != 0.0f)
        t += " burns " + sceneF3(e.burnTime);
    // The two limits differ at the edge: a lifetime of exactly 1000 is left out, while an idle
    // timer of exactly 100 is printed further down. Shorter values never reach the record.
    if (e.lifetime > 1000.0f)
        t += " lasts " + sceneF3(e.lifetime);
    if (e.ridden)
        t += " ridden";
    if (e.onGround)
        t += " grounded";
    if (e.idleTimer >= 100.0f)
        t += " still " + sceneF3(e.idleTimer);
    // The tactic timer and alert level are printed only for an angry entity; changes to them on a
    // calm one go unrecorded.
    if (e.angry)
        t += " angry " + sceneF3(e.tacticTimer) + " " + sceneF3(e.alert);
    if (e.heldByPlayer)
        t += " held";
    return t + "\n";
}

// One table row: the dimension and structure arguments, plus a function that sets further flags. A
// plain function pointer is enough because the lambdas in the tables capture nothing. It is called
// without a null check, so every row must supply one.
struct StagedSceneCase {
    const char* dim;
    const char* structure;
    void (*arm)(Args&);
};

// Fills the arm field of rows that need no further flags, which lets the loops call it
// unconditionally.
void sceneNoFlags(Args&) {}

// The pose, look and mode a capture scene leaves, what it spawned, its log and
// the blocks it placed.
std::string sceneText(Session& s, bool staged, const std::string& log)
{
    const Player& p = s.world.player;
    std::string t = std::string(staged ? "staged" : "not staged") + " dim " +
                    std::to_string(static_cast<int>(s.world.activeDim)) + "\n";
    t += "player " + sceneV3(p.pos) + " yaw " + sceneF3(p.camera.yaw) + " pitch " + sceneF3(p.camera.pitch) +
         (p.flying ? " flying" : "") + (p.onGround ? " grounded" : "") + " mode " +
         std::to_string(static_cast<int>(p.mode)) + "\n";
    // Only the first slot is printed here. The startup test prints slots 0 to 8 itself, so there a
    // filled slot 0 appears twice.
    if (!s.world.inventory.slot(0).empty())
        t += "slot 0 " + sceneStack(s.world.inventory.slot(0)) + "\n";
    const ChamberQaStaging& qa = s.world.activeWorld.qa;
    // The route and adhesion fields count from 0, so a negative value means unset and 0 must
    // already trigger the line. The other fields trigger it when nonzero or true.
    if (qa.timerStart || qa.walkActive || qa.variantB || qa.shoot || qa.routeChamber >= 0 || qa.adhesionPhase >= 0)
        t += "qa timer " + std::to_string(qa.timerStart) + " walk " + std::to_string(qa.walkActive) + " route " +
             std::to_string(qa.routeChamber) + " adhesion " + std::to_string(qa.adhesionPhase) + (qa.variantB ? " B" : "") + (qa.shoot ? " shoot" : "") + "\n";
    if (s.world.level.tutorialStage != 0)
        t += "tutorial stage " + std::to_string(s.world.level.tutorialStage) + "\n";
    // Looked up after staging, so this is the dimension the scene ended in. It must exist, since
    // the result is dereferenced at once. Entities and blocks placed in any other dimension are
    // not recorded.
    Dimension& d = *currentDimension(s.world);
    const std::vector<Entity>& all = d.entities->entities();
    // Entities are printed in stored order, so #n in a family note refers to the n-th mob line,
    // counting from zero.
    for (const Entity& e : all)
        t += sceneEntity(e, all);
    // Parents of a pending entity are searched among the pending ones only, so a parent already in
    // the live list prints as a question mark.
    for (const Entity& e : d.entities->pending())
        t += "pending " + sceneEntity(e, d.entities->pending());
    // Splits the log so each line gets its own prefix. A final newline adds no extra line, but a
    // blank line inside is kept: a, blank, b gives three log lines, the middle one empty after the
    // prefix. A last line without a newline is still taken whole.
    size_t at = 0;
    while (at < log.size()) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        t += "log " + line + "\n";
        at = end == std::string::npos ? log.size() : end + 1;
    }
    return t + sceneBlocks(d.world);
}

} // namespace

// A change detector: the record holds the whole output, no rule states each line.
TEST(StagedSets, EveryCaptureSceneFramesItsOwnViewRecord)
{
    // Rows run in this order and the record follows it, so adding, moving or removing a row
    // changes the expected text. Besides plain names the table covers prefixed forms such as
    // at:300,-200 and biome:birch, and inputs with little to go on, such as a bare at: or
    // biome:nothing.
    const StagedSceneCase cases[] = {
        {"", "", sceneNoFlags},
        {"", "seashell", sceneNoFlags},
        {"", "ohio_gate", sceneNoFlags},
        {"", "waterfall", sceneNoFlags},
        {"", "bridge", sceneNoFlags},
        {"", "taiga", sceneNoFlags},
        {"", "savanna", sceneNoFlags},
        {"", "swamp", sceneNoFlags},
        {"", "jungle", sceneNoFlags},
        {"", "snowy", sceneNoFlags},
        {"", "mountains", sceneNoFlags},
        {"", "coral", sceneNoFlags},
        {"", "lake", sceneNoFlags},
        {"", "confluence", sceneNoFlags},
        {"", "deep_ocean", sceneNoFlags},
        {"", "at:300,-200", sceneNoFlags},
        {"", "at:", sceneNoFlags},
        {"", "biome:birch", sceneNoFlags},
        {"", "biome:creek", sceneNoFlags},
        {"", "biome:nothing", sceneNoFlags},
        {"", "icefloor", sceneNoFlags},
        {"", "volcano", sceneNoFlags},
        {"", "spring", sceneNoFlags},
        {"", "cliffs", sceneNoFlags},
        {"", "ravine", sceneNoFlags},
        {"", "ocean", sceneNoFlags},
        {"", "whitespace", sceneNoFlags},
        {"", "shapes", sceneNoFlags},
        {"", "stronghold", sceneNoFlags},
        {"", "village", sceneNoFlags},
        {"", "bun_palace", sceneNoFlags},
        {"", "fry_depot", sceneNoFlags},
        {"", "tim", sceneNoFlags},
        {"", "steel_mill", sceneNoFlags},
        {"", "farmers_market", sceneNoFlags},
        {"", "biscuit_barn", sceneNoFlags},
        {"", "datacenter", sceneNoFlags},
        {"", "busstation", sceneNoFlags},
        {"", "icecastle", sceneNoFlags},
        {"", "pellvar_yacht", sceneNoFlags},
        {"", "truckstop", sceneNoFlags},
        {"", "firehouse_subs", sceneNoFlags},
        {"", "dungeon", sceneNoFlags},
        {"", "zodazed_gate", sceneNoFlags},
        {"", "progression_one", sceneNoFlags},
        {"", "tutorial_spawn", [](Args& a) { a.tutorial = true; }},
        {"", "tutorial_finale", [](Args& a) { a.tutorial = true; }},
        {"", "tutorial_other", [](Args& a) { a.tutorial = true; }},
        {"inferno", "", sceneNoFlags},
        {"", "hairdryer", sceneNoFlags},
        {"poop_dimension", "", sceneNoFlags},
        {"poop_dimension", "homeroom", sceneNoFlags},
        {"weed", "phone", sceneNoFlags},
        {"weed", "limelight", sceneNoFlags},
        {"weed", "news_net", sceneNoFlags},
        {"weed", "stadium", sceneNoFlags},
        {"jade", "oil", sceneNoFlags},
        {"jade", "moon_asteroid", sceneNoFlags},
        {"jade", "city", sceneNoFlags},
        {"ark", "", [](Args& a) { a.noahsArk = true; }},
        {"bob", "wastes", sceneNoFlags},
        {"bob", "", [](Args& a) { a.boss = true; }},
        {"cirrus", "cage", sceneNoFlags},
        {"cirrus", "lift", sceneNoFlags},
        {"cirrus", "overview", sceneNoFlags},
        {"cirrus", "causeway", sceneNoFlags},
        {"cirrus", "causeway2", sceneNoFlags},
        {"cirrus", "", sceneNoFlags},
        {"jorv_pocket", "pad", sceneNoFlags},
        {"jorv_pocket", "", [](Args& a) { a.jorvAddr = "0x1F"; }},
        {"crucible_labs", "chamber0", sceneNoFlags},
        {"crucible_labs", "chamber2_route", sceneNoFlags},
        {"crucible_labs", "chamber3_timer", sceneNoFlags},
        {"crucible_labs", "chamber3_routeB", sceneNoFlags},
        {"crucible_labs", "chamber4_shoot", sceneNoFlags},
        {"crucible_labs", "chamber4_button", sceneNoFlags},
        {"crucible_labs", "chamber5_over", sceneNoFlags},
        {"crucible_labs", "chamber6_turret", sceneNoFlags},
        {"crucible_labs", "chamber7_shield", sceneNoFlags},
        {"crucible_labs", "chamber8_lift", sceneNoFlags},
        {"crucible_labs", "chamber9_pipe", sceneNoFlags},
        {"crucible_labs", "chamber19_route", [](Args& a) { a.fist = true; }},
        {"the_zodazed", "", sceneNoFlags},
        {"the_zodazed", "zodazed_arrival", sceneNoFlags},
        {"the_zodazed", "school", sceneNoFlags},
        {"the_zodazed", "school_hall", sceneNoFlags},
        {"the_zodazed", "school_room2", sceneNoFlags},
        {"the_zodazed", "school_room5", sceneNoFlags},
        {"the_zodazed", "latte_gate", sceneNoFlags},
        {"the_zodazed", "falls", sceneNoFlags},
        {"the_zodazed", "zodazed_wildlife", sceneNoFlags},
        {"the_zodazed", "numeral_laser", sceneNoFlags},
        {"fractal_world", "", [](Args& a) { a.tripPage = 1; }},
        {"dungeon_gate", "", sceneNoFlags},
        {"jade", "", [](Args& a) { a.jadetech = true; }},
        {"weed", "oriel", sceneNoFlags},
    };
    std::string text;
    for (const StagedSceneCase& c : cases) {
        // Fresh arguments and a fresh session for each row keep flags, blocks and entities of one
        // scene from leaking into the next.
        Args args;
        args.screenshot = "capture.png";
        args.dim = c.dim;
        args.structure = c.structure;
        // Runs after the common fields are set, so a row could override them, and before the
        // session is built, so its flags reach the world.
        c.arm(args);
        std::unique_ptr<Session> s = sceneSession(args);
        // Both streams are captured around the staging call alone. Each capture has to be ended
        // before the next row starts another one on the same stream.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool staged = stageCaptureScene(*s);
        // Standard output comes first and errors second, whatever the order in which they were
        // written, so the record shows no interleaving between the two.
        const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        // The heading names only dimension and structure; flags set by the row's function do not
        // appear in it.
        text += std::string("== ") + c.dim + "/" + c.structure + "\n" + sceneText(*s, staged, log);
    }
    // No scene asked: the stage site by the shore near the origin.
    Args args;
    // Dimension and structure keep their default values here, unlike in the table rows.
    args.screenshot = "capture.png";
    std::unique_ptr<Session> s = sceneSession(args);
    testing::internal::CaptureStderr();
    // This call yields an optional status instead of a bool. The status goes into the heading,
    // with a dash for none, and the word staged below it is therefore a constant.
    const std::optional<int> status = stageCapture(*s);
    const std::string log = testing::internal::GetCapturedStderr();
    text += std::string("== shore stage site status ") + (status ? std::to_string(*status) : "-") + "\n" +
            sceneText(*s, true, log);
    // Compared once, after every scene has run, so a single changed scene still produces the
    // complete new text.
    testsupport::expectMatchesRecord("staged_capture_scenes", text);
}

// The Jade and Weed entries come before the tutorial and stream-test poses, so
// those poses stand in the dimension entered.
TEST(StagedSets, SpecialEntriesComeBeforeTheTutorialAndStreamTestPoses)
{
    // Each row sets exactly one of the two pose flags and names the dimension the player must end
    // in. The last row enters no special dimension and shows the stream-test pose in the
    // overworld.
    const struct {
        const char* dim;
        const char* structure;
        bool tutorial, streamTest;
        DimId entered;
    } cases[] = {
        {"jade", "", true, false, DimId::Jade},
        {"jade", "multiblock_guide", false, true, DimId::Jade},
        {"weed", "oriel", true, false, DimId::Weed},
        {"weed", "oriel", false, true, DimId::Weed},
        {"", "", false, true, DimId::Overworld},
    };
    for (const auto& c : cases) {
        // Names the row in any failure message, since all rows share the same expectations.
        SCOPED_TRACE(std::string(c.dim) + "/" + c.structure + (c.tutorial ? " tutorial" : " stream test"));
        Args args;
        args.screenshot = "capture.png";
        args.dim = c.dim;
        args.structure = c.structure;
        // Set for every row with an empty structure, which is the first Jade row and also the last
        // one. That last row still expects the overworld, so the flag alone must not move the
        // player out of it.
        args.jadetech = c.structure[0] == '\0';
        args.tutorial = c.tutorial;
        args.streamTest = c.streamTest;
        std::unique_ptr<Session> s = sceneSession(args);
        testing::internal::CaptureStderr();
        // A non-fatal check on purpose of control flow: a fatal one would leave the test while the
        // capture is still open, and the line that ends it would not run.
        EXPECT_TRUE(stageCaptureScene(*s));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->world.activeDim, c.entered);
        const Player& p = s->world.player;
        EXPECT_TRUE(p.flying);
        if (c.tutorial) {
            // The tutorial pose is the same fixed point in whichever dimension was entered, and
            // the comparison is exact, without tolerance.
            EXPECT_EQ(p.pos, glm::vec3(88.0f, 96.0f, 145.0f));
        } else {
            // The height comes from the generator of the dimension now active, so a pose computed
            // before the entry would fail wherever the two terrains differ at the origin. With a
            // height of 70 the expected y is 94.
            const int h = currentDimension(s->world)->generator().terrainHeightAt(0, 0);
            EXPECT_EQ(p.pos, glm::vec3(0.5f, h + 24.0f, 0.5f));
        }
    }
}

// A change detector: the record holds the whole output, no rule states each line.
TEST(StagedSets, EveryStartupCheckStagesItsSceneRecord)
{
    // Many rows share an empty dimension and structure and differ only in their flags. Chained
    // assignments pass one true value to several flags; the comma form is used where a second
    // field needs a value of its own, such as a number or a camera name. Unlike in the scene
    // table, the screenshot name is set only by the rows that want it.
    const StagedSceneCase cases[] = {
        {"", "", sceneNoFlags},
        {"", "", [](Args& a) { a.portalOcean = true; }},
        {"", "", [](Args& a) { a.portalOcean = a.portalOceanGeyser = true; }},
        {"", "", [](Args& a) { a.portalGun = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalPeek = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalPeek = a.portalOrientation = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalStraddle = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalStraddle = a.thirdPerson = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalCurrentScene = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalWater = true; }},
        {"", "", [](Args& a) { a.portalGun = true, a.portalCurrent = 0; }},
        {"", "", [](Args& a) { a.portalGun = true, a.portalCurrent = 1; }},
        {"", "", [](Args& a) { a.portalGun = a.portalCrossDim = true; }},
        {"", "", [](Args& a) { a.portalGun = a.portalCrossDim = a.portalCurrentScene = true; }},
        {"", "", [](Args& a) { a.jorvPortal = true; }},
        {"", "", [](Args& a) { a.liquidGun = true; }},
        {"", "", [](Args& a) { a.liquidGun = a.portalGun = true; }},
        {"", "", [](Args& a) { a.fluidStress = true; }},
        {"", "zodazed_gate", sceneNoFlags},
        {"", "", [](Args& a) { a.theftWarn = true; }},
        {"", "", [](Args& a) { a.busFly = true; }},
        {"", "", [](Args& a) { a.car = true; }},
        {"", "", [](Args& a) { a.car = true, a.carCam = "first"; }},
        {"", "", [](Args& a) { a.car = true, a.carCam = "second"; }},
        {"", "", [](Args& a) { a.car = true, a.carCam = "cinematic"; }},
        {"", "", [](Args& a) { a.car = true, a.carCam = "other"; }},
        {"", "", [](Args& a) { a.shotgun = true; }},
        {"", "", [](Args& a) { a.shotgunAimCheck = true; }},
        {"", "", [](Args& a) { a.shotgunAimCheck = true, a.screenshot = "capture.png"; }},
        {"", "", [](Args& a) { a.zorvekCut = true; }},
        {"", "ark_gate", [](Args& a) { a.screenshot = "capture.png"; }},
        {"", "ark_gate_partial", [](Args& a) { a.screenshot = "capture.png"; }},
        {"", "ark_gate_open", [](Args& a) { a.screenshot = "capture.png"; }},
        {"", "progression_compass", [](Args& a) { a.screenshot = "capture.png"; }},
        {"", "ark_gate", sceneNoFlags},
    };
    std::string text;
    for (const StagedSceneCase& c : cases) {
        Args args;
        args.dim = c.dim;
        args.structure = c.structure;
        c.arm(args);
        std::unique_ptr<Session> s = sceneSession(args);
        // Set before the checks run. A fixed, nonzero frame time keeps anything derived from it
        // repeatable, and a start time copied from it would print as 12.500, distinct from an
        // unset zero.
        s->frame.lastFrameTime = 12.5;
        testing::internal::CaptureStderr();
        const std::optional<int> status = runStartupChecks(*s);
        const std::string log = testing::internal::GetCapturedStderr();
        // The loop variable is a reference into the array, so subtracting the array start gives
        // the row index. The index serves as the heading because names repeat, and inserting a row
        // renumbers all headings after it.
        text += "== case " + std::to_string(&c - cases) + " status " + (status ? std::to_string(*status) : "-") + "\n";
        // Only the first portal pair is recorded. Each open end gets its own line, so a single
        // opening shows up even when the pair is not linked.
        const PortalPair& pair = s->world.portalGun.pairs[0];
        for (int k = 0; k < 2; ++k)
            if (pair.p[k].open)
                text += "opening " + std::to_string(k) + " at " + sceneV3(pair.p[k].center) + " normal " +
                        sceneV3(pair.p[k].normal) + " dim " + std::to_string(pair.p[k].dim) + "\n";
        if (s->world.portalGun.pairs[0].linked())
            text += "linked\n";
        // A basin at the zero position counts as none and prints nothing.
        if (s->frame.fluidSite.basin != glm::ivec3(0))
            text += "basin " + std::to_string(s->frame.fluidSite.basin.x) + "," +
                    std::to_string(s->frame.fluidSite.basin.y) + "," + std::to_string(s->frame.fluidSite.basin.z) + "\n";
        if (s->theftWarning.shown)
            text += "theft warning " + std::to_string(s->theftWarning.hudShown) + " " +
                    std::to_string(s->theftWarning.counter) + " " + sceneF3(static_cast<float>(s->theftWarning.startedAt)) + "\n";
        if (s->worldPassContext.camera.thirdPerson)
            text += "third person\n";
        const JorvPortalShot& shot = s->play.jorvShot;
        // Distance travelled and an open portal count as well as flight, so a shot that has
        // already landed is still recorded.
        if (shot.flying || shot.travelled != 0.0f || shot.opening.open)
            text += "jorv shot " + sceneV3(shot.position) + " travelled " + sceneF3(shot.travelled) +
                    (shot.opening.open ? " opened at " + sceneV3(shot.opening.center) : std::string()) + "\n";
        const BusDriveState& bus = s->world.bus;
        if (bus.active || bus.flying)
            text += "bus " + sceneV3(bus.pos) + " pitch " + sceneF3(bus.pitch) + " speed " + sceneF3(bus.speed) + " fuel " +
                    sceneF3(bus.fuel) + (bus.flying ? " flying" : "") + (bus.boosting ? " boosting" : "") + "\n";
        for (const Car& car : s->world.cars)
            text += "car " + std::to_string(car.model) + " " + sceneV3(car.pos) + " yaw " + sceneF3(car.yaw) + " speed " +
                    sceneF3(car.speed) + " steer " + sceneF3(car.steer) + " pitch " + sceneF3(car.pitch) + " nitro " +
                    sceneF3(car.nitro) + " rpm " + sceneF3(car.rpm) + (car.boosting ? " boosting" : "") +
                    (car.settled ? " settled" : "") + "\n";
        // Printed for every case, with or without a car, so the rows that differ only in camera
        // name can be told apart by this line.
        text += "car camera " + std::to_string(static_cast<int>(s->play.carCamera)) + " driven " +
                std::to_string(s->vehicleSeat.drivenCar) + "\n";
        const ShotgunState& gun = s->world.worldState.shotgun;
        if (gun.shells != 0 || gun.recoil != 0.0f || gun.phase != ShotgunPhase::Idle)
            text += "shotgun " + std::to_string(gun.shells) + " drill " + std::to_string(gun.drillShells) + " phase " +
                    std::to_string(static_cast<int>(gun.phase)) + " recoil " + sceneF3(gun.recoil) + "\n";
        uint64_t holes = testsupport::kRecordHashStart;
        // Hole positions are hashed in thousandths, rounded to the nearest: 1.2344 becomes 1234
        // and 1.2346 becomes 1235. Float noise that stays within one step leaves the hash alone. A
        // negative coordinate wraps in the cast, so -0.5 is hashed as 4294966796.
        for (const BulletHole& h : s->bulletHoles.holes())
            for (int i = 0; i < 3; ++i)
                holes = testsupport::recordHashValue(holes, static_cast<uint32_t>(std::lround(h.pos[i] * 1000.0f)), 4);
        if (!s->bulletHoles.holes().empty())
            text += "holes " + std::to_string(s->bulletHoles.holes().size()) + " " + std::to_string(holes) + "\n";
        if (s->world.worldState.dealershipFound)
            text += "dealership " + std::to_string(s->world.worldState.dealershipSite.x) + "," +
                    std::to_string(s->world.worldState.dealershipSite.y) + "," +
                    std::to_string(s->world.worldState.dealershipSite.z) + "\n";
        const ArkProgression::State& st = s->world.level.progression;
        // Any one of the three facts prints the whole line, so the gateway position can appear
        // beside a validity of 0. For the forge only its validity is shown.
        if (st.gateway.valid || st.forge.valid || st.deposited != 0)
            text += "gate " + std::to_string(st.gateway.valid) + " " + std::to_string(st.gateway.pos.x) + "," +
                    std::to_string(st.gateway.pos.y) + "," + std::to_string(st.gateway.pos.z) + " forge " +
                    std::to_string(st.forge.valid) + " deposited " + std::to_string(st.deposited) + "\n";
        if (s->world.level.guidance.target != ArkProgression::Target::None)
            text += "tracking " + std::to_string(static_cast<int>(s->world.level.guidance.target)) + " discovered " +
                    std::to_string(s->world.level.guidance.discovered) + "\n";
        text += "selected " + std::to_string(s->world.inventory.selected) + "\n";
        for (int i = 0; i < 9; ++i)
            if (!s->world.inventory.slot(i).empty())
                text += "slot " + std::to_string(i) + " " + sceneStack(s->world.inventory.slot(i)) + "\n";
        // The staged word is constant here; the outcome of the checks is the status in the
        // heading. The scene text comes last, so each case ends with its log and blocks.
        text += sceneText(*s, true, log);
    }
    testsupport::expectMatchesRecord("staged_startup_checks", text);
}
