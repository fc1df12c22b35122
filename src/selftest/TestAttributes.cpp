// The fourteen player attributes through the "/attribute" command: what the
// body, reach and physics derive from them, the command's values, clamps,
// rotation and completions, and the attribute section of the level file.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ByteIO.h"
#include "world/GameRules.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace tevak2 {

namespace {

// The comparison is strict and false for NaN, so a NaN on either side fails the check.
bool attrNear(float a, float b, float tol)
{
    return std::fabs(a - b) < tol;
}

// Compares the straight-line distance, so one tolerance covers the three axes together.
bool attrVecEq(const glm::vec3& a, const glm::vec3& b)
{
    return glm::distance(a, b) < 1e-5f;
}

float attrScale(const Player& p)
{
    return p.attributes.get(AttributeId::Scale);
}

// The command on a survival player.
void checkAttributeCommand()
{
    Player p;
    CommandCtx c{};
    c.player = &p;
    // Output is cleared before each command, so the checks on its first line, last line or line
    // count see the latest command alone.
    auto run = [&c](const char* line) {
        c.out.clear();
        Commands::run(line, c);
    };

    CHECK(p.attributes.isDefault());

    // Scale 2 doubles the 0.6 by 1.8 survival body, the 1.62 eye height and the reach of 5. The
    // camera has to follow at once, as no tick runs between the command and the checks.
    run("/attribute scale set 2");
    CHECK(attrVecEq(p.size, {1.2f, 3.6f, 1.2f}));
    CHECK(attrNear(p.eyeHeight, 3.24f, 1e-5f));
    CHECK(attrNear(p.camera.pos.y, p.pos.y + 3.24f, 1e-4f));
    CHECK(attrNear(p.reachDistance(), 10.0f, 1e-5f));
    CHECK(attrNear(p.stepHeightScale(), 2.0f, 1e-5f));
    CHECK(!c.out.empty() && c.out.back() == "scale = 2");

    struct ScaleRow {
        const char* line;
        float scale;
    };
    // The rows run in order, each starting from the scale the last one left: 2 + 0.5 = 2.5, then
    // ~-1 is relative and gives 1.5, and 1000 is held to 16. The nan and junk rows must leave that
    // 16 alone, and "size" works as another name for scale. Reordering rows changes the expected
    // values.
    const ScaleRow scaleRows[] = {
        {"/attribute scale add 0.5", 2.5f}, {"/attribute scale set ~-1", 1.5f}, {"/attribute size set 1000", 16.0f},
        {"/attribute scale set nan", 16.0f}, {"/attribute scale set junk", 16.0f}, {"/attribute scale reset", 1.0f},
    };
    for (const ScaleRow& row : scaleRows) {
        run(row.line);
        CHECK(attrScale(p) == row.scale);
    }
    CHECK(attrVecEq(p.size, {0.6f, 1.8f, 0.6f}));

    // This mode has a base body of 0.3 by 0.9, so width 3 and height 2 give 0.9 by 1.8. The body
    // shape is measured against the survival body instead: 0.9 / 0.6 = 1.5 and 1.8 / 1.8 = 1.
    p.mode = GameMode::DaloQuorrin;
    run("/attribute width set 3");
    run("/attribute height set 2");
    CHECK(attrVecEq(p.size, {0.9f, 1.8f, 0.9f}));
    CHECK(attrNear(p.eyeHeight, 1.62f, 1e-5f));
    const glm::vec3 shape = p.bodyShape();
    CHECK(attrVecEq(shape, {1.5f, 1.0f, 1.5f}));
    // Rebuilds the body from its shape alone. The mode's base is half the survival body, so the
    // shape is doubled to get the attributes back: 1.5 becomes width 3 and 1 becomes height 2.
    Player proxy;
    proxy.mode = p.mode;
    proxy.attributes.set(AttributeId::Width, shape.x * 2.0f);
    proxy.attributes.set(AttributeId::Height, shape.y * 2.0f);
    CHECK(attrVecEq(proxy.modeBodySize(), p.size));

    run("/attribute reset");
    CHECK(p.attributes.isDefault());
    CHECK(attrVecEq(p.size, {0.3f, 0.9f, 0.3f}));
    p.mode = GameMode::Survival;
    // Assigning the mode leaves the size as it was, so it is derived again by hand before the
    // survival checks.
    p.size = p.modeBodySize();

    // Scale is back at 1, so the 10 now comes from block reach alone. Attributes set from here on
    // stay in force until they are set or reset again.
    run("/attribute block_reach set 2");
    CHECK(attrNear(p.reachDistance(), 10.0f, 1e-5f));
    run("/attribute entity_reach set 3");
    CHECK(p.entityReachScale() == 3.0f);
    // The player's own gravity scale and the attribute multiply: 0.5 * -1 = -0.5. The scale then
    // goes back to 1 so that it does not carry into later checks.
    p.gravityScale = 0.5f;
    run("/attribute gravity set -1");
    CHECK(p.gravityMultiplier() == -0.5f);
    p.gravityScale = 1.0f;
    run("/attribute movement_speed set 2");
    CHECK(p.movementScale() == 2.0f);
    run("/attribute jump set 1.5");
    CHECK(attrNear(p.jumpVelocityScale(), 1.5f, 1e-5f));
    run("/attribute step_height set 2");
    CHECK(p.stepHeightScale() == 2.0f);
    // What is taken is one minus the resistance, so 0.75 lets 0.25 through. An oversized value of
    // 4 must end at exactly 0, as a negative result would pull the player the wrong way.
    run("/attribute knockback_resistance set 0.75");
    CHECK(attrNear(p.knockbackTaken(), 0.25f, 1e-6f));
    run("/attribute knockback_resistance set 4");
    CHECK(p.knockbackTaken() == 0.0f);
    run("/attribute max_health set 40");
    CHECK(p.maxHealth == 40.0f);
    // Health is raised to the new maximum first, so that the reset has to bring it down to 20
    // along with the maximum.
    p.health = 40.0f;
    run("/attribute max_health reset");
    CHECK(p.maxHealth == 20.0f);
    CHECK(p.health == 20.0f);
    // Health is refilled before each landing so that the loss is counted from 20. At half damage
    // the landing with 13 costs 5, and at zero even 30 costs nothing.
    run("/attribute fall_damage set 0.5");
    p.health = 20.0f;
    Survival::onLanded(p, 13.0f, 0.0f);
    CHECK(attrNear(p.health, 15.0f, 1e-4f));
    run("/attribute fall_damage set 0");
    p.health = 20.0f;
    Survival::onLanded(p, 30.0f, 0.0f);
    CHECK(p.health == 20.0f);

    run("/attribute yaw set 45");
    CHECK(p.camera.yaw == 45.0f);
    // Yaw wraps round: 45 + 270 = 315, which is stored as -45. Pitch does not wrap but stops at
    // 89.
    run("/attribute yaw add 270");
    CHECK(attrNear(p.camera.yaw, -45.0f, 1e-4f));
    run("/attribute pitch set ~120");
    CHECK(p.camera.pitch == 89.0f);
    run("/attribute rotation set 10 -20");
    CHECK(p.camera.yaw == 10.0f && p.camera.pitch == -20.0f);
    // With add, a plain number and a ~ number mean the same: 10 + 5 = 15 and -20 + 5 = -15.
    run("/attribute rotation add 5 ~5");
    CHECK(p.camera.yaw == 15.0f && p.camera.pitch == -15.0f);
    run("/attribute rotation reset");
    CHECK(p.camera.yaw == -90.0f && p.camera.pitch == 0.0f);

    run("/attribute nonsense get");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    CHECK(!c.out.empty() && c.out.front().rfind("unknown attribute", 0) == 0);
    // Without arguments the command prints one line per attribute and one more.
    run("/attribute");
    CHECK(c.out.size() == static_cast<size_t>(AttributeId::COUNT) + 1);
}

// Break and place intervals of a creative player.
void checkAttributeIntervals()
{
    Player q;
    q.mode = GameMode::Creative;
    GameRules rules;
    rules.spawnMobs = true;
    rules.freezeTime = false;
    rules.creativeBlockBreakingSpeed = 4;
    PlayerController qc(q);
    // The controller keeps a pointer to the rules, so they are declared before it and outlive it.
    qc.rules = &rules;

    CHECK(attrNear(qc.chiselCarveInterval(), 0.2f, 1e-5f));
    CHECK(qc.chiselCarveInterval() == qc.instantBreakInterval());
    // Doubling the break speed halves the creative interval from 0.2 to 0.1. The value stays at 2
    // for the survival checks below, where mining level 25 halves the interval again, from 0.055
    // to 0.0275.
    q.attributes.set(AttributeId::BreakSpeed, 2.0f);
    CHECK(attrNear(qc.chiselCarveInterval(), 0.1f, 1e-5f));
    q.mode = GameMode::Survival;
    CHECK(attrNear(qc.chiselCarveInterval(), 0.055f, 1e-5f));
    q.stat(StatKind::Mining).level = 25;
    CHECK(attrNear(qc.chiselCarveInterval(), 0.0275f, 1e-5f));
    CHECK(attrNear(PlayerController::placeRepeatInterval(q, false), 0.12f, 1e-6f));
    CHECK(attrNear(PlayerController::placeRepeatInterval(q, true), 0.25f, 1e-6f));
    // The place speed divides the repeat interval: 0.12 / 4 = 0.03.
    q.attributes.set(AttributeId::PlaceSpeed, 4.0f);
    CHECK(attrNear(PlayerController::placeRepeatInterval(q, false), 0.03f, 1e-6f));
}

// Completions with the cursor at the end of the line.
void checkAttributeCompletions()
{
    struct CompletionRow {
        const char* line;
        int cursor;
        std::vector<std::string> options;
    };
    // Each cursor equals the length of its line and must change with it. A trailing space starts a
    // new, empty word, so the third row lists all actions and the fourth offers the default value.
    // The lists are compared in order.
    const CompletionRow rows[] = {
        {"/attr", 5, {"/attribute"}},
        {"/attribute sc", 13, {"scale"}},
        {"/attribute scale ", 17, {"get", "set", "add", "reset"}},
        {"/attribute max_health set ", 26, {"20"}},
    };
    for (const CompletionRow& row : rows)
        CHECK(Commands::suggest(row.line, row.cursor).options == row.options);
}

// Removes the attribute section from a saved level file and rewrites its end
// marker (tag, length, checksum) over the shorter body; false when the file
// cannot be read, holds no such section or cannot be written back.
bool cutAttributeSection(const std::string& path)
{
    std::vector<uint8_t> bytes;
    {
        // The inner block closes the input stream before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Builds the five bytes that open the section, a four-byte tag and the count, to use as a
    // search pattern. With fourteen attributes of four bytes each the whole section is 5 + 56 = 61
    // bytes.
    ByteWriter head;
    head.u32(levelfile::tag("ATTR"));
    head.u8(static_cast<uint8_t>(kAttributeCount));
    const size_t section = head.data.size() + 4 * kAttributeCount;
    // This check also keeps the subtraction below from stepping in front of the first byte.
    if (bytes.size() < levelfile::kEndBytes + section)
        return false;
    const auto bodyEnd = bytes.end() - static_cast<std::ptrdiff_t>(levelfile::kEndBytes);
    // Takes the last match, so equal bytes earlier in the file are passed over. The search stops
    // before the end marker and yields bodyEnd when nothing matches; a match too close to the end
    // to hold a whole section is refused as well.
    const auto at = std::find_end(bytes.begin(), bodyEnd, head.data.begin(), head.data.end());
    if (at == bodyEnd || bodyEnd - at < static_cast<std::ptrdiff_t>(section))
        return false;
    std::vector<uint8_t> body(bytes.begin(), at);
    body.insert(body.end(), at + static_cast<std::ptrdiff_t>(section), bodyEnd);
    ByteWriter out;
    out.data = std::move(body);
    // The order of these writes is part of the format. The length counts the whole file, so 8 is
    // added for the length and checksum fields still to come: a 100-byte body is 104 with the tag,
    // and 112 is stored. The checksum covers everything before itself, tag and length included.
    out.u32(levelfile::kEndTag);
    out.u32(static_cast<uint32_t>(out.data.size() + 8));
    out.u32(crc32(out.data.data(), out.data.size()));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
    return static_cast<bool>(file);
}

// The level file's attribute section, and a file without it.
void checkAttributeLevelFile()
{
    const ScratchFolder scratch("tevak2_attributes");
    const std::string path = scratch.path + "/tevak2_attributes_test.dat";
    LevelData saved;
    // Both values differ from the defaults, so a load that skipped the section would fail the
    // comparison.
    saved.attributes.set(AttributeId::Height, 2.5f);
    saved.attributes.set(AttributeId::Gravity, -1.0f);
    CHECK(saveLevel(path, saved));
    LevelData loaded;
    CHECK(loadLevel(path, loaded));
    CHECK(loaded.attributes.v == saved.attributes.v);

    // The file as an older version wrote it: the attribute section (tag,
    // count byte, fourteen floats) taken out, the end marker sealed again.
    if (!cutAttributeSection(path))
        std::printf("  could not take the attribute section out of %s\n", path.c_str());
    LevelData old;
    // Starts from a value that is not the default, to show that loading a file without the section
    // resets the attributes instead of keeping the caller's. If the cut failed, the file still
    // holds height 2.5 and gravity -1, and the last check fails.
    old.attributes.set(AttributeId::Scale, 3.0f);
    CHECK(loadLevel(path, old));
    CHECK(old.attributes.isDefault());
}

} // namespace

void testAttributes()
{
    selftest::describe("attributes: /attribute command, derived body/reach/physics, save");
    BlockRegistry::init();
    ItemRegistry::init();
    checkAttributeCommand();
    checkAttributeIntervals();
    checkAttributeCompletions();
    checkAttributeLevelFile();
}

} // namespace tevak2
