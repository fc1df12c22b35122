// Writes a played world's level record through the level writer of the build it
// is linked against, so that tests/data keeps a file each earlier build really
// wrote. Not part of this build: compiled by hand against an older checkout's
// build folder (see README). -DWITH_OPENINGS for builds whose portal guns place
// openings.
//
//   level-sample-writer OUT_PATH WORLD_NAME

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "level/LevelData.h"

#include <cstdio>

using namespace tevak2;

namespace {

ItemStack stack(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

void fillPlayer(LevelData& d)
{
    d.seed = 90210;
    d.activeDim = 0;
    d.px = 131.5;
    d.py = 71.0;
    d.pz = -42.25;
    d.yaw = 135.0f;
    d.pitch = -12.5f;
    d.health = 17.0f;
    d.hunger = 14.0f;
    d.saturation = 2.5f;
    d.gamemode = 0;
    d.difficulty = 3;
    d.timeOfDay = 0.72f;
    d.playTime = 5432.5f;
    d.xp = 345;
    d.selectedHotbar = 4;
    d.campfireSpawnValid = true;
    d.campfireSpawnDim = 0;
    d.campfireSpawnX = 120;
    d.campfireSpawnY = 68;
    d.campfireSpawnZ = -40;
}

void fillInventory(LevelData& d)
{
    d.inv[0] = stack(items::DiamondSword, 1);
    d.inv[1] = stack(items::DiamondPickaxe, 1);
    d.inv[2] = stack(items::Bread, 12);
    d.inv[3] = stack(items::Apple, 5);
    d.inv[4] = stack(items::PortalGun, 1);
    d.inv[9] = stack(items::IronIngot, 64);
    d.inv[10] = stack(items::IronIngot, 23);
    d.inv[20] = stack(items::Diamond, 7);
    d.inv[21] = stack(items::AnimalCage, 1);
    d.inv[21].caged.type = 3;
    d.inv[21].caged.health = 6.0f;
    d.inv[21].caged.traits = AnimalTraits{110, 95, 120, 100, 90, 105};
    d.inv[36] = stack(items::IronHelmet, 1);
    d.inv[37] = stack(items::IronChest, 1);
    d.inv[38] = stack(items::IronLeggings, 1);
    d.inv[39] = stack(items::IronBoots, 1);
    d.inv[40] = stack(items::Shield, 1);
    d.backpack = {stack(items::Diamond, 64), stack(items::Apple, 3)};
}

void fillWorld(LevelData& d)
{
    LevelData::Chest chest;
    chest.x = 125;
    chest.y = 69;
    chest.z = -41;
    chest.slots[0] = stack(items::IronIngot, 9);
    chest.slots[26] = stack(items::Diamond, 2);
    d.chests = {chest};

    LevelData::SavedMob dog;
    dog.type = 3;
    dog.flags = 0x01; // tamed
    dog.x = 130.5f;
    dog.y = 71.0f;
    dog.z = -43.5f;
    dog.yaw = 90.0f;
    dog.health = 8.0f;
    d.mobs = {dog};
}

#ifdef WITH_OPENINGS
// An open blue portal on a wall beside the spawn, in the gun of slot 4.
void fillOpening(LevelData& d)
{
    PortalOpening& o = d.portals.gun[4].p[0];
    o.open = 1;
    o.dim = 0;
    o.center = {128.5f, 70.0f, -44.0f};
    o.normal = {0, 0, 1};
    o.up = {0, 1, 0};
    o.right = {1, 0, 0}; // up = normal x right
    o.cellLow = {128, 69, -45};
    o.cellHigh = {128, 70, -45};
    o.supports[0] = {128, 69, -45};
    o.supports[1] = {128, 70, -45};
    o.supportCount = 2;
    o.openT = 1.0f;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_PATH WORLD_NAME\n", argv[0]);
        return 2;
    }
    BlockRegistry::init();
    ItemRegistry::init();
    LevelData d;
    d.worldName = argv[2];
    fillPlayer(d);
    fillInventory(d);
    fillWorld(d);
#ifdef WITH_OPENINGS
    fillOpening(d);
#endif
    std::string why;
    if (!saveLevel(argv[1], d, why)) {
        std::fprintf(stderr, "not saved: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
