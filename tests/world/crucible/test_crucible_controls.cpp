// The buttons and doors of the 24 chambers: where each stands, what kind it
// is, which buttons drive which door and how, and that every button is a
// button block standing on something solid.

#include "block/BlockRegistry.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::crucible;

namespace {

// The expected strings below depend on this exact spacing and punctuation.
std::string point(const glm::ivec3& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// A chamber's controls in world coordinates, buttons numbered in order.
std::string controlsOf(const Chamber& c)
{
    std::string out;
    if (!c.buttons.empty()) {
        out += "buttons:";
        // The separator goes before each entry except the first, so the list never ends in a
        // semicolon.
        for (size_t i = 0; i < c.buttons.size(); ++i)
            out += std::string(i ? ";" : "") + " " + std::to_string(i) + " " + point(c.buttons[i].pos) +
                   (c.buttons[i].kind == ButtonKind::Socket ? " socket" : " switch");
    }
    if (!c.doors.empty()) {
        // The doors part joins onto the buttons part if there is one; a chamber with neither gives
        // an empty string.
        out += out.empty() ? "doors:" : "; doors:";
        for (size_t i = 0; i < c.doors.size(); ++i) {
            const Door& d = c.doors[i];
            // The mask is printed in decimal with bit i for button i, so mask 2 is button 1 alone
            // and mask 3 is buttons 0 and 1.
            out += std::string(i ? ";" : "") + " " + point(d.lo) + " to " + point(d.hi) + " mask " +
                   std::to_string(d.buttons);
            if (d.mode == DoorMode::Timed) {
                char s[32];
                // %g drops trailing zeros, so 5.5 prints as "5.5s" and 4 as "4s". The time appears
                // for timed doors only.
                std::snprintf(s, sizeof s, " timed %gs", static_cast<double>(d.seconds));
                out += s;
            } else {
                // Any mode other than Timed or Latched prints as hold, so a mode added later needs
                // its own branch here.
                out += d.mode == DoorMode::Latched ? " latched" : " hold";
            }
        }
    }
    return out;
}

TEST(CrucibleControls, EveryChamberHasItsButtonsAndDoors)
{
    // Row k belongs to chamber k. The order of buttons matters as much as their places, because
    // the door masks refer to them by index: swapping the two in chamber 13 would make its latched
    // door answer to the other button.
    const char* const want[kChambers] = {
        "buttons: 0 (14, 65, 2) switch; doors: (20, 65, -1) to (20, 66, 0) mask 1 hold",
        "",
        "buttons: 0 (203, 65, 0) switch; doors: (219, 65, -1) to (219, 66, 0) mask 1 timed 5.5s",
        "",
        "",
        "buttons: 0 (498, 65, 0) switch; doors: (507, 65, -1) to (507, 66, 0) mask 1 hold",
        "",
        "",
        "buttons: 0 (778, 65, -2) socket; 1 (790, 65, 2) socket; doors: (779, 65, 5) to (780, 66, 5) mask 1 hold; "
        "(797, 65, -1) to (797, 66, 0) mask 3 hold",
        "",
        "",
        "",
        "buttons: 0 (1188, 65, -4) socket; doors: (1192, 65, -1) to (1192, 66, 0) mask 1 hold",
        "buttons: 0 (1264, 65, 4) switch; 1 (1284, 65, 0) socket; doors: (1268, 65, -1) to (1268, 66, 0) mask 1 "
        "latched; (1290, 65, -1) to (1290, 66, 0) mask 2 hold",
        "buttons: 0 (1378, 65, 3) socket; doors: (1384, 65, -5) to (1384, 66, -4) mask 1 hold",
        "buttons: 0 (1494, 65, 0) switch; doors: (1444, 65, -6) to (1445, 66, -6) mask 1 timed 4s",
        "buttons: 0 (1546, 65, -2) socket; 1 (1560, 79, 3) socket; doors: (1566, 79, -1) to (1566, 80, 0) mask 2 hold",
        "",
        "",
        "",
        "buttons: 0 (1955, 65, 0) socket; 1 (1930, 65, -3) switch; doors: (1963, 65, -1) to (1963, 66, 0) mask 3 "
        "timed 8s",
        "buttons: 0 (2050, 73, 0) socket; doors: (2056, 73, -1) to (2056, 74, 0) mask 1 hold",
        "buttons: 0 (2126, 65, 5) socket; doors: (2132, 65, -1) to (2132, 66, 0) mask 1 latched",
        "buttons: 0 (2229, 65, -5) switch; 1 (2288, 70, 0) socket; doors: (2232, 65, -1) to (2232, 66, 0) mask 1 "
        "timed 5s; (2298, 70, -1) to (2298, 71, 0) mask 2 hold",
    };
    for (int k = 0; k < kChambers; ++k)
        EXPECT_EQ(controlsOf(chamber(k)), want[k]) << "chamber " << k;
}

// A button floating above the floor or sunk into it could not be stepped on
// or take a cube.
TEST(CrucibleControls, EveryButtonIsAButtonBlockOnSolidGround)
{
    // Needed before the lookups below; the test above reads only the chamber records and does
    // without the registry.
    BlockRegistry::init();
    int buttons = 0;
    for (int k = 0; k < kChambers; ++k)
        for (const Button& b : chamber(k).buttons) {
            std::vector<uint16_t> blocks;
            std::vector<uint8_t> states;
            // The box is one cell wide and three high, so the results come in order of y: 0 is the
            // ground, 1 the button, 2 the cell above it.
            blocksIn(b.pos - glm::ivec3(0, 1, 0), b.pos + glm::ivec3(0, 1, 0), blocks, states);
            // Stops the test before the fixed indices 0 to 2 could run past a shorter result.
            ASSERT_EQ(blocks.size(), 3u);
            const BlockDef& below = BlockRegistry::get(static_cast<BlockId>(blocks[0]));
            EXPECT_TRUE(below.solid) << "chamber " << k << " button " << point(b.pos) << " on " << below.name;
            EXPECT_STREQ(BlockRegistry::get(static_cast<BlockId>(blocks[1])).name, "crucible_button")
                << "chamber " << k << " button " << point(b.pos);
            // The cell above must not be solid, or nothing could get onto the button.
            EXPECT_FALSE(BlockRegistry::get(static_cast<BlockId>(blocks[2])).solid)
                << "chamber " << k << " button " << point(b.pos) << " is covered";
            ++buttons;
        }
    // Agrees with the table above, where eight chambers have one button and five have two: 8 + 10
    // = 18. It also fails if the lists are empty and the loop checked nothing.
    EXPECT_EQ(buttons, 18);
}

} // namespace
