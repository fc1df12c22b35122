/*
 * Holds the tutorial's progress rules, its texts and the contents of its chests. A stage is a
 * number from 0 to 5 that nextStage advances and that also indexes the title and instruction
 * tables. Stage numbers are clamped on entry, so out-of-range values are accepted. The chest and
 * altar positions are fixed coordinates that have to match the blocks placed by
 * TutorialWorld::stamp.
 */
#include "world/themed/TutorialWorld.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "world/ContainerStore.h"

#include <algorithm>

namespace tevak2 {

namespace {

// The upper bound 5 is the last index of the six-entry title and instruction tables; a new stage
// has to change all three and nextStage.
int tutorialClampStage(int stage) { return std::clamp(stage, 0, 5); }

const char* const kTutorialTitles[6] = {
    "LOOK AND MOVE", "GETTING WOOD", "CRAFTING TOOLS", "MINING AND SMELTING", "BUILDING A BRIDGE", "EXPLORE THE WORLD",
};

const char* const kTutorialInstructions[6] = {
    "Walk out of the unfinished shelter and follow the gravel path.",
    "Hold left click on an oak log until it breaks.",
    "Use the western crafting pavilion to make a pickaxe.",
    "Mine coal and iron in the eastern shelter, then smelt an iron ingot.",
    "Take planks from the bridge chest and place four over the water gap.",
    "Gate open. Press L for routes, then follow the road to the star altar for the Zuvovoz lesson.",
};

const char* const kTutorialLessonLines[4] = {
    "1. Collect the six active Zuvovoz Shards shown in the Adventure Journal (L).",
    "2. Find the Sixfold Gate in the Overworld. Six offerings open the way to Zuvovoz.",
    "3. Track the Sixfold Gate with your compass. Deposit shards in its six sockets.",
    "4. Enter the open gate and use the Ark altar. Your offering is saved; retries are free.",
};

struct TutorialStock {
    ItemId id;
    int32_t count;
};

struct TutorialChest {
    glm::ivec3 pos;
    TutorialStock slots[6];
};

constexpr ItemId tutorialBlockItem(BlockId b) { return itemOfBlock(b); }

// Each position is one where the world builders put a Chest block, so moving a chest means editing
// both places. Entries left out of a slot list are zero-initialised, with count 0.
const TutorialChest kTutorialChests[] = {
    {{0, 65, -27}, {{tutorialBlockItem(BlockId::Planks), 8}, {items::Bread, 4}, {tutorialBlockItem(BlockId::Torch), 8}}},
    {{-20, 65, -4}, {{tutorialBlockItem(BlockId::WoodOak), 8}, {items::Stick, 8}}},
    {{27, 65, -4}, {{items::Coal, 8}, {tutorialBlockItem(BlockId::Torch), 12}, {items::Apple, 3}}},
    {{0, 65, 10}, {{tutorialBlockItem(BlockId::Planks), 16}, {tutorialBlockItem(BlockId::Cobblestone), 16}}},
    {{-21, 66, 105}, {{items::LapisDust, 12}, {items::Compass, 1}, {items::Minimap, 1}, {items::Bread, 8}}},
    {{26, 66, 105}, {{items::CinnabarDust, 16}, {items::IronIngot, 6}, {items::FlintAndSteel, 1}}},
    {{0, 66, 129}, {{items::EyeOfTheSecond, 4}, {items::EmberkinPowder, 8}, {items::GoldIngot, 8}}},
    {{70, 66, 101}, {{items::Compass, 1}, {items::CookedFish, 8}, {items::GoldIngot, 4}}},
    {{31, 58, 123},
     {{items::DiamondSword, 1},
      {items::DiamondPickaxe, 1},
      {items::DiamondHelmet, 1},
      {items::DiamondChest, 1},
      {items::DiamondLegs, 1},
      {items::DiamondBoots, 1}}},
};

} // namespace

// Moves at most one stage per call and looks only at the current stage's condition. With stage 0
// and every condition met it returns 1, and five calls are needed to reach 5. A condition that
// turns false later does not move the player back.
int TutorialWorld::nextStage(int stage, bool leftShelter, bool gotWood, bool craftedPickaxe, bool smeltedIron,
                             int bridgePlanks)
{
    switch (tutorialClampStage(stage)) {
    case 0: return leftShelter ? 1 : 0;
    case 1: return gotWood ? 2 : 1;
    case 2: return craftedPickaxe ? 3 : 2;
    case 3: return smeltedIron ? 4 : 3;
    // Four planks are enough, the number the stage 4 instruction asks for; the bridge chest holds
    // 16.
    case 4: return bridgePlanks > 3 ? 5 : 4;
    default: return 5;
    }
}

std::string TutorialWorld::stageTitle(int stage) { return kTutorialTitles[tutorialClampStage(stage)]; }

std::string TutorialWorld::stageInstruction(int stage) { return kTutorialInstructions[tutorialClampStage(stage)]; }

std::string TutorialWorld::finaleLessonLine(int line) { return kTutorialLessonLines[std::clamp(line, 0, 3)]; }

glm::ivec3 TutorialWorld::finaleLessonAltarPosition() { return {0, 65, 56}; }

// A circle of radius 12 around the middle of the altar's block, edge included and height ignored:
// x 12.5, z 56.5 gives exactly 144 and is inside.
bool TutorialWorld::inFinaleLessonArea(const glm::vec3& p)
{
    const float dx = p.x - 0.5f;
    const float dz = p.z - 56.5f;
    return dx * dx + dz * dz <= 144.0f;
}

void TutorialWorld::stockContainers(ContainerStore& store)
{
    for (const TutorialChest& chest : kTutorialChests) {
        ContainerStore::Slots slots{};
        for (size_t i = 0; i < std::size(chest.slots); ++i) {
            // Skips the unused tail of a list, so those slots stay as value-initialised above.
            if (chest.slots[i].count <= 0)
                continue;
            slots[i].id = chest.slots[i].id;
            slots[i].count = chest.slots[i].count;
        }
        store.set(chest.pos, slots);
    }
}

} // namespace tevak2
