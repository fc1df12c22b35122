// What a cleared chamber lets go of: the staged walk's forward key, and the
// carried prop, which lands back where it was issued when no free spot is
// found (and stays put when it was never issued anywhere).

#include "block/BlockRegistry.h"
#include "input/Input.h"
#include "server/CarriedProp.h"
#include "server/ChamberQa.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ChamberRelease, StagedWalkLetsGoOfItsKeyOnce)
{
    struct Case {
        const char* name;
        bool active;
        int32_t key;
        bool released;
    };
    const Case cases[] = {
        {"walking: W is let go", true, 87, true},
        {"no walk: the player's own W stays", false, 87, false},
        {"a key past the table is never written", true, 349, false},
        {"no key bound", true, -1, false},
    };
    for (const Case& c : cases) {
        Input input;
        input.heldKeys[87] = 1;
        input.keyNow[87] = 1;
        ChamberQaStaging qa;
        qa.walkActive = c.active;
        endChamberQaWalk(qa, input, c.key);
        EXPECT_FALSE(qa.walkActive) << c.name;
        EXPECT_EQ(input.heldKeys[87] == 0, c.released) << c.name;
        EXPECT_EQ(input.keyNow[87] == 0, c.released) << c.name;
    }
    // The staged walk holds the key it is given, and no key past the table.
    for (const int32_t key : {87, 349, -1}) {
        Input input;
        ChamberQaStaging qa;
        beginChamberQaWalk(qa, input, key);
        EXPECT_TRUE(qa.walkActive) << key;
        EXPECT_EQ(input.heldKeys[87] == 1 && input.keyNow[87] == 1, key == 87) << key;
    }
}

TEST(ChamberRelease, PropWithoutAFreeSpotGoesHomeOrStays)
{
    World world;
    const AABB carrier{glm::vec3(-0.3f, 64.0f, -0.3f), glm::vec3(0.3f, 65.8f, 0.3f)};
    const glm::vec3 eye(0.0f, 65.6f, 0.0f);
    const glm::vec3 size(0.8f);
    const DropBounds chamber{glm::ivec3(-10, 60, -10), glm::ivec3(10, 80, 10)};
    const glm::vec3 hanging(0.0f, 65.0f, 2.0f);
    EXPECT_EQ(propLanding(world, hanging, size, glm::vec3(4.5f, 64.0f, 4.5f), carrier, eye, &chamber), hanging)
        << "in open air the prop is set down where it hangs";
    // Packed in stone, no spot within reach is free.
    BlockRegistry::init();
    for (int x = -4; x <= 4; ++x)
        for (int y = 61; y <= 68; ++y)
            for (int z = -2; z <= 6; ++z)
                world.setBlock(x, y, z, BlockId::Stone);
    EXPECT_EQ(propLanding(world, hanging, size, glm::vec3(4.5f, 64.0f, 4.5f), carrier, eye, &chamber),
              glm::vec3(4.5f, 64.0f, 4.5f));
    EXPECT_EQ(propLanding(world, hanging, size, glm::vec3(0.0f), carrier, eye, nullptr), hanging);
}
