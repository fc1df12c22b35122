#include "block/SpawnEggs.h"
#include "block/EntityKindName.h"

#include "block/ItemRegistry.h"
#include "block/Tile.h"

#include <string_view>

namespace tevak2 {
namespace {

// Built with to_array so that a missing row fails to compile instead of reading as a blank egg.
constexpr auto kSpawnEggs = std::to_array<SpawnEggDef>({
    {EntityType::Cow, "cow_spawn_egg"}, // 0: item 593, icon 358
    {EntityType::Pig, "pig_spawn_egg"}, // 1: item 594, icon 359
    {EntityType::Sheep, "sheep_spawn_egg"}, // 2: item 595, icon 360
    {EntityType::Chicken, "chicken_spawn_egg"}, // 3: item 596, icon 361
    {EntityType::Fish, "fish_spawn_egg"}, // 4: item 597, icon 362
    {EntityType::Villager, "villager_spawn_egg"}, // 5: item 598, icon 363
    {EntityType::ToskoCube, "tosko_cube_spawn_egg"}, // 6: item 599, icon 364
    {EntityType::Gubby, "gubby_spawn_egg"}, // 7: item 600, icon 365
    {EntityType::ArcticFox, "arctic_fox_spawn_egg"}, // 8: item 601, icon 366
    {EntityType::Kith09, "kith09_spawn_egg"}, // 9: item 602, icon 367
    {EntityType::TallAlien, "tall_alien_spawn_egg"}, // 10: item 603, icon 368
    {EntityType::Sipling, "sipling_spawn_egg"}, // 11: item 604, icon 369
    {EntityType::Brewling, "brewling_spawn_egg"}, // 12: item 605, icon 370
    {EntityType::Walrus, "walrus_spawn_egg"}, // 13: item 606, icon 371
    {EntityType::Jorv, "jorv_spawn_egg"}, // 14: item 607, icon 372
    {EntityType::Dilby, "dilby_spawn_egg"}, // 15: item 608, icon 373
    {EntityType::Zombie, "zombie_spawn_egg"}, // 16: item 609, icon 374
    {EntityType::IceZombie, "ice_zombie_spawn_egg"}, // 17: item 610, icon 375
    {EntityType::Skeleton, "skeleton_spawn_egg"}, // 18: item 611, icon 376
    {EntityType::Blastling, "blastling_spawn_egg"}, // 19: item 612, icon 377
    {EntityType::Spider, "spider_spawn_egg"}, // 20: item 613, icon 378
    {EntityType::Slime, "slime_spawn_egg"}, // 21: item 614, icon 379
    {EntityType::Secondman, "secondman_spawn_egg"}, // 22: item 615, icon 380
    {EntityType::GurgleToilet, "gurgle_toilet_spawn_egg"}, // 23: item 616, icon 381
    {EntityType::GurgleHalvorn, "gurgle_halvorn_spawn_egg"}, // 24: item 617, icon 382
    {EntityType::BoilerBot, "boiler_bot_spawn_egg"}, // 25: item 618, icon 383
    {EntityType::Wailer, "wailer_spawn_egg"}, // 26: item 619, icon 384
    {EntityType::Emberkin, "emberkin_spawn_egg"}, // 27: item 620, icon 385
    {EntityType::Fenwick, "fenwick_spawn_egg"}, // 28: item 621, icon 386
    {EntityType::Tevak, "tevak_spawn_egg"}, // 29: item 622, icon 387
    {EntityType::SleepyStar, "sleepy_star_spawn_egg"}, // 30: item 623, icon 388
    {EntityType::VESPIR, "vespir_spawn_egg"}, // 31: item 624, icon 389
    {EntityType::Kith39, "kith39_spawn_egg"}, // 32: item 625, icon 390
    {EntityType::Kith40, "kith40_spawn_egg"}, // 33: item 626, icon 391
    {EntityType::Kith41, "kith41_spawn_egg"}, // 34: item 627, icon 392
    {EntityType::Kith42, "kith42_spawn_egg"}, // 35: item 628, icon 393
    {EntityType::Kith43, "kith43_spawn_egg"}, // 36: item 629, icon 394
    {EntityType::Kith44, "kith44_spawn_egg"}, // 37: item 630, icon 395
    {EntityType::Kith45, "kith45_spawn_egg"}, // 38: item 631, icon 396
    {EntityType::Kith46, "kith46_spawn_egg"}, // 39: item 632, icon 397
    {EntityType::Kith47, "kith47_spawn_egg"}, // 40: item 633, icon 398
    {EntityType::Kith48, "kith48_spawn_egg"}, // 41: item 634, icon 399
    {EntityType::Kith49, "kith49_spawn_egg"}, // 42: item 635, icon 400
    {EntityType::Kith50, "kith50_spawn_egg"}, // 43: item 636, icon 401
    {EntityType::Kith51, "kith51_spawn_egg"}, // 44: item 637, icon 402
    {EntityType::Kith52, "kith52_spawn_egg"}, // 45: item 638, icon 403
    {EntityType::Kith53, "kith53_spawn_egg"}, // 46: item 639, icon 404
    {EntityType::Kith54, "kith54_spawn_egg"}, // 47: item 640, icon 405
    {EntityType::Kith55, "kith55_spawn_egg"}, // 48: item 641, icon 406
    {EntityType::Kith56, "kith56_spawn_egg"}, // 49: item 642, icon 407
    {EntityType::Kith57, "kith57_spawn_egg"}, // 50: item 643, icon 408
    {EntityType::Kith58, "kith58_spawn_egg"}, // 51: item 644, icon 409
    {EntityType::Kith59, "kith59_spawn_egg"}, // 52: item 645, icon 410
    {EntityType::Kith60, "kith60_spawn_egg"}, // 53: item 646, icon 411
    {EntityType::Kith61, "kith61_spawn_egg"}, // 54: item 647, icon 412
    {EntityType::Kith62, "kith62_spawn_egg"}, // 55: item 648, icon 413
    {EntityType::Kith63, "kith63_spawn_egg"}, // 56: item 649, icon 414
    {EntityType::Kith64, "kith64_spawn_egg"}, // 57: item 650, icon 415
    {EntityType::Kith65, "kith65_spawn_egg"}, // 58: item 651, icon 416
    {EntityType::Kith66, "kith66_spawn_egg"}, // 59: item 652, icon 417
    {EntityType::Kith67, "kith67_spawn_egg"}, // 60: item 653, icon 418
    {EntityType::Kith68, "kith68_spawn_egg"}, // 61: item 654, icon 419
    {EntityType::Kith69, "kith69_spawn_egg"}, // 62: item 655, icon 420
    {EntityType::Kith70, "kith70_spawn_egg"}, // 63: item 656, icon 421
    {EntityType::Kith71, "kith71_spawn_egg"}, // 64: item 657, icon 422
    {EntityType::Kith72, "kith72_spawn_egg"}, // 65: item 658, icon 423
    {EntityType::Kith73, "kith73_spawn_egg"}, // 66: item 659, icon 424
    {EntityType::FirehouseEmployee, "firehouse_employee_spawn_egg"}, // 67: item 660, icon 425
    {EntityType::HostileFirehouseEmployee, "hostile_firehouse_employee_spawn_egg"}, // 68: item 661, icon 426
    {EntityType::Therian, "therian_spawn_egg"}, // 69: item 662, icon 427
    {EntityType::Wolfinia, "wolfinia_spawn_egg"}, // 70: item 663, icon 428
    {EntityType::Mint, "mint_spawn_egg"}, // 71: item 664, icon 429
    {EntityType::Foxblade, "foxblade_spawn_egg"}, // 72: item 665, icon 430
    {EntityType::Rolo, "rolo_spawn_egg"}, // 73: item 666, icon 431
    {EntityType::WeedGoblin, "weed_goblin_spawn_egg"}, // 74: item 667, icon 432
    {EntityType::WeedCar, "weed_car_spawn_egg"}, // 75: item 668, icon 433
    {EntityType::HomeroomRaider, "homeroom_raider_spawn_egg"}, // 76: item 669, icon 434
    {EntityType::Rabbit, "rabbit_spawn_egg"}, // 77: item 670, icon 435
    {EntityType::CornGuard, "corn_guard_spawn_egg"}, // 78: item 714, icon 537
    {EntityType::Buffalo, "buffalo_spawn_egg"}, // 79: item 746, icon 593
    {EntityType::Bird, "bird_spawn_egg"}, // 80: item 747, icon 601
    {EntityType::Zorvek, "zorvek_spawn_egg"}, // 81: item 755, icon 622
    {EntityType::Orange, "orange_spawn_egg"}, // 82: item 756, icon 623
    {EntityType::MiniSleepyStar, "mini_sleepy_star_spawn_egg"}, // 83: item 757, icon 624
    {EntityType::NullMite, "null_mite_spawn_egg"}, // 84: item 758, icon 625
    {EntityType::PearlWraith, "pearl_wraith_spawn_egg"}, // 85: item 759, icon 626
    {EntityType::GlassWatcher, "glass_watcher_spawn_egg"}, // 86: item 760, icon 627
    {EntityType::LapisLibrarian, "lapis_librarian_spawn_egg"}, // 87: item 761, icon 628
    {EntityType::VoidCow, "void_cow_spawn_egg"}, // 88: item 762, icon 629
    {EntityType::SecondSentinel, "second_sentinel_spawn_egg"}, // 89: item 763, icon 630
    {EntityType::Scatling, "scatling_spawn_egg"}, // 90: item 764, icon 631
    {EntityType::CornbackScatling, "cornback_scatling_spawn_egg"}, // 91: item 765, icon 632
    {EntityType::DungBubble, "dung_bubble_spawn_egg"}, // 92: item 766, icon 633
    {EntityType::SterlingScatlord, "sterling_scatlord_spawn_egg"}, // 93: item 767, icon 634
    {EntityType::Dungworm, "dungworm_spawn_egg"}, // 94: item 768, icon 635
    {EntityType::SepticTank, "septic_tank_spawn_egg"}, // 95: item 769, icon 636
    {EntityType::ScatlingTrader, "scatling_trader_spawn_egg"}, // 96: item 770, icon 637
    {EntityType::ScatlingRaft, "scatling_raft_spawn_egg"}, // 97: item 771, icon 638
    {EntityType::StoolCrab, "stool_crab_spawn_egg"}, // 98: item 772, icon 639
    {EntityType::MethaneFirefly, "methane_firefly_spawn_egg"}, // 99: item 773, icon 640
    {EntityType::PipeEel, "pipe_eel_spawn_egg"}, // 100: item 774, icon 641
    {EntityType::Clogling, "clogling_spawn_egg"}, // 101: item 775, icon 642
    {EntityType::Scavenger, "scavenger_spawn_egg"}, // 102: item 776, icon 643
    {EntityType::DungwormQueen, "dungworm_queen_spawn_egg"}, // 103: item 777, icon 644
    {EntityType::GreatClog, "great_clog_spawn_egg"}, // 104: item 778, icon 645
    {EntityType::Donkey, "donkey_spawn_egg"}, // 105: item 884, icon 867
    {EntityType::Zint, "zint$_spawn_egg"}, // 106: item 885, icon 868
    {EntityType::Zuvovoz, "zuvovoz_spawn_egg"}, // 107: item 886, icon 869
    {EntityType::ShrillOtter, "shrill_otter_spawn_egg"}, // 108: item 887, icon 870
    {EntityType::DealDough, "deal_dough_spawn_egg"}, // 109: item 888, icon 871
    {EntityType::SnapVine, "snap_vine_spawn_egg"}, // 110: item 914, icon 924
    {EntityType::Skywhale, "skywhale_spawn_egg"}, // 111: item 915, icon 925
    {EntityType::Gustcloud, "gustcloud_spawn_egg"}, // 112: item 916, icon 926
    {EntityType::Runbird, "runbird_spawn_egg"}, // 113: item 917, icon 927
    {EntityType::SlabGolem, "slab_golem_spawn_egg"}, // 114: item 918, icon 928
    {EntityType::SkyMatron, "sky_matron_spawn_egg"}, // 115: item 919, icon 929
    {EntityType::SolarWarden, "solar_warden_spawn_egg"}, // 116: item 920, icon 930
    {EntityType::HologramCat, "hologram_cat_spawn_egg"}, // 117: item 922, icon 932
    {EntityType::DungeonBrute, "dungeon_brute_spawn_egg"}, // 118: item 923, icon 933
    {EntityType::DungeonCaster, "dungeon_caster_spawn_egg"}, // 119: item 924, icon 934
    {EntityType::DungeonSkitter, "dungeon_skitter_spawn_egg"}, // 120: item 925, icon 935
    {EntityType::Oriel, "oriel_spawn_egg"}, // 121: item 937, icon 970
    {EntityType::Numeral, "numeral_spawn_egg"}, // 122: item 938, icon 972
    {EntityType::Feep, "feep_spawn_egg"}, // 123: item 939, icon 973
    {EntityType::Fig, "fig_spawn_egg"}, // 124: item 940, icon 974
    {EntityType::Fow, "fow_spawn_egg"}, // 125: item 941, icon 975
    {EntityType::Fowl, "fowl_spawn_egg"}, // 126: item 942, icon 976
    {EntityType::TumbleBean, "tumble_bean_spawn_egg"}, // 127: item 951, icon 977
    {EntityType::EmberMoth, "ember_moth_spawn_egg"}, // 128: item 952, icon 978
    {EntityType::Vezava, "vezava_spawn_egg"}, // 129: item 960, icon 918
    {EntityType::CoffinRabbit, "coffin_rabbit_spawn_egg"}, // 130: item 961, icon 919
    {EntityType::Vantosh, "vantosh_spawn_egg"}, // 131: item 962, icon 920
    {EntityType::VantoshFurry, "furry_spawn_egg"}, // 132: item 963, icon 921
    {EntityType::VantoshObject, "object_show_character_spawn_egg"}, // 133: item 964, icon 922
    {EntityType::Tevak8dos, "tevak8dos_spawn_egg"}, // 134: item 965, icon 923
    {EntityType::Boymoder, "boymoder_spawn_egg"}, // 135: item 975, icon 1033
    {EntityType::Winter, "winter_spawn_egg"}, // 136: item 976, icon 1034
});
static_assert(kSpawnEggs.size() == items::SpawnEggCount);

// The egg row of an item id, decoded from the runs of egg ids; -1 for no egg.
int eggRowOfItem(ItemId id)
{
    if (id >= 593 && id <= 670)
        return id - 593;
    if (id == 714)
        return 78;
    if (id == 746 || id == 747)
        return id - 746 + 79;
    if (id >= 755 && id <= 778)
        return id - 674;
    if (id >= 884 && id <= 888)
        return id - 779;
    if (id >= 914 && id <= 920)
        return id - 804;
    if (id >= 922 && id <= 925)
        return id - 805;
    if (id >= 937 && id <= 942)
        return id - 816;
    if (id == 951 || id == 952)
        return id - 951 + 127;
    if (id >= 960 && id <= 965)
        return id - 831;
    if (id == 975 || id == 976)
        return id - 975 + 135;
    return -1;
}

// Icon tiles follow the egg rows in runs of their own.
uint16_t eggIconOfRow(int r)
{
    if (r <= 77)
        return static_cast<uint16_t>(358 + r);
    if (r == 78)
        return 537;
    if (r == 79)
        return 593;
    if (r == 80)
        return 601;
    if (r <= 104)
        return static_cast<uint16_t>(541 + r);
    if (r <= 109)
        return static_cast<uint16_t>(762 + r);
    if (r <= 116)
        return static_cast<uint16_t>(814 + r);
    if (r <= 120)
        return static_cast<uint16_t>(815 + r);
    if (r == 121)
        return 970;
    if (r <= 126)
        return static_cast<uint16_t>(850 + r);
    if (r <= 128)
        return static_cast<uint16_t>(977 + (r - 127));
    if (r <= 134)
        return static_cast<uint16_t>(789 + r);
    return static_cast<uint16_t>(898 + r);
}

} // namespace

const std::array<SpawnEggDef, items::SpawnEggCount>& spawnEggDefs()
{
    return kSpawnEggs;
}

bool isSpawnEggItem(ItemId id) { return eggRowOfItem(id) >= 0; }

EntityType entityForSpawnEgg(ItemId id)
{
    int r = eggRowOfItem(id);
    if (r < 0 || kSpawnEggs[r].type == EntityType::Villager)
        return EntityType::COUNT;
    return kSpawnEggs[r].type;
}

ItemId spawnEggForEntity(EntityType type)
{
    if (type == EntityType::LegacyOhioMob)
        type = EntityType::ToskoCube;
    if (type == EntityType::Villager)
        return ITEM_NONE;
    for (int r = 0; r < items::SpawnEggCount; ++r) {
        if (kSpawnEggs[r].type == type)
            return spawnEggItemAt(r);
    }
    return ITEM_NONE;
}

const char* spawnEggName(ItemId id)
{
    int r = eggRowOfItem(id);
    return r < 0 ? "" : kSpawnEggs[r].name;
}

std::string entityKindName(EntityType type)
{
    if (type == EntityType::LegacyOhioMob)
        type = EntityType::ToskoCube;
    static constexpr std::string_view kSuffix = "_spawn_egg";
    for (const SpawnEggDef& row : kSpawnEggs) {
        if (row.type != type)
            continue;
        std::string_view name = row.name;
        if (name.ends_with(kSuffix))
            name.remove_suffix(kSuffix.size());
        return std::string(name);
    }
    return {};
}

uint16_t spawnEggIcon(ItemId id)
{
    int r = eggRowOfItem(id);
    return r < 0 ? tileIndex(Tile::Missing) : eggIconOfRow(r);
}

} // namespace tevak2
