/*
 * Checks the block and item tables, resource ids, prop models and painted pictures against fixed
 * expectations and against each other. The tables are filled first; then the block atlas is built
 * once in memory, and small lambdas measure its tiles by alpha, hash and colour count. A second
 * atlas, with one layer per item id, is compared with the block faces it should copy. Pictures are
 * handled as RGBA, four bytes a pixel, and the loops that walk them depend on the tile sizes
 * worked out along the way.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "block/SpawnEggs.h"
#include "block/ItemIds.h"
#include "world/DimId.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "render/AtlasBuilder.h"
#include "render/MobRenderer.h"
#include "render/PropModels.h"
#include "render/StaticModelRenderer.h"
#include "util/Paths.h"
#include "selftest/RegistryFigures.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <stb_image.h>

namespace tevak2 {

namespace {

// The wobble toy is listed in DealDough's drops and yet never dropped by any
// mob; the bread beside it is.
void checkDealDoughDrops()
{
    CHECK(!EntityManager::shouldDropMobItem(EntityType::DealDough, items::WobbleToy, DimId::Overworld));
    CHECK(EntityManager::shouldDropMobItem(EntityType::DealDough, items::Bread, DimId::Overworld));
    // The flags gather over the whole drop list, so neither the order of the drops nor extra
    // entries matter.
    bool bread = false, pb = false, wobble_toy = false;
    for (const MobDef::Drop& d : mobDef(EntityType::DealDough).drops) {
        bread = bread || (d.id == items::Bread && d.chance >= 1.0f);
        pb = pb || d.id == items::PeanutButter;
        // The toy must be listed as exactly one item at a chance of 0.1, compared with a small
        // tolerance because it is a float, even though shouldDropMobItem refuses it.
        wobble_toy = wobble_toy ||
                     (d.id == items::WobbleToy && d.minN == 1 && d.maxN == 1 && std::fabs(d.chance - 0.1f) < 0.00001f);
    }
    CHECK(bread && pb && wobble_toy);
}

// The asset pictures the registries lean on: each must be there and decode
// whole, so a cut-off or garbled file fails as a missing one does.
void checkAssetFiles()
{
    static constexpr const char* kFiles[] = {
        "img/mobs/homeroomraid.png", "img/mobs/cow_hide.png",     "img/mobs/tosko_pet.png",
        "img/mobs/pig_skin.png",     "img/mobs/sheep_fleece.png", "fonts/ui_sans_atlas.png",
    };
    // A file added to or taken from the list stops the build until this count is changed with it,
    // so an asset cannot drop out unnoticed.
    static_assert(std::size(kFiles) == 6);
    for (const char* file : kFiles) {
        const std::string path = paths::assetPath(file);
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
        // file's own count and is not used. A failed load gives null, which stbi_image_free
        // accepts.
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
        CHECK(pixels != nullptr && w > 0 && h > 0);
        stbi_image_free(pixels);
    }
}

} // namespace

void testRegistries()
{
    selftest::describe("registries");
    // Everything below reads these two tables, so both have to be filled before the first get.
    BlockRegistry::init();
    ItemRegistry::init();
    BlockRegistry::debugDump();

    // Block table.
    CHECK(BlockRegistry::count() == kBlockCount);
    CHECK(BlockRegistry::get(BlockId::Air).isAir());
    CHECK(BlockRegistry::get(BlockId::Stone).solid);
    CHECK(BlockRegistry::get(BlockId::Stone).opaque);
    // Opaque and solid are separate flags: the fence further down is solid without being opaque,
    // so neither may be worked out from the other.
    CHECK(!BlockRegistry::get(BlockId::Glass).opaque);
    CHECK(BlockRegistry::get(BlockId::Water).liquid);
    CHECK(!BlockRegistry::get(BlockId::Water).solid);
    CHECK(BlockRegistry::get(BlockId::Lava).lightEmission == 15);
    // The unlit and lit torch are two block ids, and light belongs to the lit one alone.
    CHECK(BlockRegistry::get(BlockId::Torch).lightEmission == 0);
    CHECK(BlockRegistry::get(BlockId::TorchLit).lightEmission == 14);
    // The sign carries the meaning here: bedrock and the two altars below must have a hardness
    // under zero, so code that compares hardness has to allow for negative values.
    CHECK(BlockRegistry::get(BlockId::Bedrock).hardness < 0.0f);
    // Grass wears different tiles on top and underneath. Swapped face constants would show up
    // here, while a block with the same tile all round would hide them.
    CHECK(BlockRegistry::get(BlockId::Grass).tiles[FACE_POS_Y] == tileIndex(Tile::GrassTop));
    CHECK(BlockRegistry::get(BlockId::Grass).tiles[FACE_NEG_Y] == tileIndex(Tile::Dirt));
    CHECK(BlockRegistry::get(BlockId::OhioGrass).tiles[FACE_POS_Y] == tileIndex(Tile::OhioGrassTop));
    CHECK(BlockRegistry::get(BlockId::OhioGrass).tiles[FACE_NEG_Y] == tileIndex(Tile::CursedDirt));
    CHECK(BlockRegistry::get(BlockId::CursedMemeBlock).lightEmission == 5);
    CHECK(BlockRegistry::get(BlockId::OhioCavestone).solid);
    CHECK(BlockRegistry::get(BlockId::OhioCavestone).hardness > BlockRegistry::get(BlockId::Stone).hardness);
    CHECK(BlockRegistry::get(BlockId::OhioMemeOre).lightEmission == 4);
    CHECK(BlockRegistry::get(BlockId::Gravestone).solid);
    CHECK(BlockRegistry::get(BlockId::HayBale).solid);
    CHECK(BlockRegistry::get(BlockId::Manure).bestTool == ToolType::Shovel);
    CHECK(BlockRegistry::get(BlockId::SweetPotatoCrop0).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::SweetPotatoCrop2).solid);
    CHECK(BlockRegistry::get(BlockId::ServerBlock).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::ServerBlock).minTier == tier::Wood);
    // Wrapping the name in std::string makes == compare the text; two plain char pointers would be
    // compared by address. The stored name also differs from the enum's, so one cannot be derived
    // from the other.
    CHECK(std::string(BlockRegistry::get(BlockId::ServerBlock).name) == "server_rack");
    CHECK(BlockRegistry::get(BlockId::SiliconOre).minTier == tier::Stone);
    CHECK(BlockRegistry::get(BlockId::Bamboo).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::JungleWood).tiles[FACE_POS_Y] == tileIndex(Tile::JungleLogTop));
    CHECK(BlockRegistry::get(BlockId::PalmWood).tiles[FACE_POS_Y] == tileIndex(Tile::PalmLogTop));
    CHECK(BlockRegistry::get(BlockId::OilBlock).bestTool == ToolType::None);
    CHECK(BlockRegistry::get(BlockId::PowerPlant).shape == BlockShape::Cube);
    CHECK(BlockRegistry::get(BlockId::PowerPlant).lightEmission == 10);
    CHECK(std::string(BlockRegistry::get(BlockId::PowerPlant).name) == "power_plant");
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::PowerPlant)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::PowerPlant)).icon == tileIndex(Tile::IconPowerPlant));
    CHECK(BlockRegistry::get(BlockId::PurpleIce).tiles[FACE_POS_Y] == tileIndex(Tile::PurpleIce));
    CHECK(BlockRegistry::get(BlockId::NeodymiumOre).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::JorvOre).minTier == tier::Iron);
    // Sludge is a liquid that can still be selected and may not be replaced by placing a block, so
    // these properties cannot be inferred from the liquid flag.
    CHECK(BlockRegistry::get(BlockId::Sludge).liquid);
    CHECK(!BlockRegistry::get(BlockId::Sludge).solid);
    CHECK(BlockRegistry::get(BlockId::Sludge).selectable);
    CHECK(!BlockRegistry::get(BlockId::Sludge).replaceable);
    CHECK(BlockRegistry::get(BlockId::WateryStool).liquid);
    CHECK(!BlockRegistry::get(BlockId::WateryStool).solid);
    CHECK(std::string(BlockRegistry::get(BlockId::WateryStool).name) == "watery_stool");
    CHECK(BlockRegistry::get(BlockId::RubberWood).tiles[FACE_POS_Y] == tileIndex(Tile::RubberLogTop));
    CHECK(BlockRegistry::get(BlockId::Schist).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::Schist).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::DeepOceanFloor).tiles[FACE_POS_Y] == tileIndex(Tile::DeepOceanFloor));
    CHECK(BlockRegistry::get(BlockId::Kelp).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::Coral).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::SulfuricWater).liquid);
    CHECK(!BlockRegistry::get(BlockId::SulfuricWater).solid);
    CHECK(BlockRegistry::get(BlockId::TaiwanGrass).tiles[FACE_POS_Y] == tileIndex(Tile::TaiwanGrassTop));
    CHECK(BlockRegistry::get(BlockId::FABCOFoundry).tiles[FACE_POS_Y] == tileIndex(Tile::FABCOFoundryTop));
    CHECK(BlockRegistry::get(BlockId::RedcapGrass).tiles[FACE_POS_Y] == tileIndex(Tile::RedcapGrassTop));
    CHECK(BlockRegistry::get(BlockId::StarGrass).tiles[FACE_POS_Y] == tileIndex(Tile::StarGrassTop));
    CHECK(BlockRegistry::get(BlockId::StarCrystalOre).lightEmission == 8);
    CHECK(BlockRegistry::get(BlockId::SleepyStarAltar).hardness < 0.0f);
    CHECK(BlockRegistry::get(BlockId::HomeroomAltar).hardness < 0.0f);
    CHECK(BlockRegistry::get(BlockId::HomeroomAltar).lightEmission >= 12);
    CHECK(BlockRegistry::get(BlockId::Seashell).shape == BlockShape::GroundQuad);
    CHECK(!BlockRegistry::get(BlockId::Seashell).solid);
    CHECK(BlockRegistry::get(BlockId::Fence).shape == BlockShape::Fence);
    CHECK(BlockRegistry::get(BlockId::Fence).solid);
    CHECK(!BlockRegistry::get(BlockId::Fence).opaque);
    CHECK(BlockRegistry::get(BlockId::Fire).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::Fire).solid);
    CHECK(BlockRegistry::get(BlockId::Fire).replaceable);
    CHECK(BlockRegistry::get(BlockId::Fire).lightEmission == 15);
    // Fire exists as a block without a block item. Its id still has an entry in the item table,
    // which is why loops over block ids test isBlock before they expect an icon.
    CHECK(!ItemRegistry::get(itemOfBlock(BlockId::Fire)).isBlock);
    CHECK(std::string(BlockRegistry::get(BlockId::UraniumDeposit).name) == "uranium_deposit");
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).lightEmission == 4);
    CHECK(BlockRegistry::get(BlockId::EphedraSinica).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::EphedraSinica).solid);
    // The distiller's front is on the positive Z face, whereas the metal foundry below has its
    // front on the negative one, so there is no single front side to rely on.
    CHECK(BlockRegistry::get(BlockId::Distiller).tiles[FACE_POS_Z] == tileIndex(Tile::DistillerFront));
    CHECK(BlockRegistry::get(BlockId::Distiller).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::MetalFoundry).tiles[FACE_NEG_Z] == tileIndex(Tile::MetalFoundryFront));
    CHECK(BlockRegistry::get(BlockId::LevitationBlock).lightEmission == 10);
    CHECK(BlockRegistry::get(BlockId::FirehouseSign).tiles[FACE_POS_Y] == tileIndex(Tile::FirehouseSign));

    // Item table, first part.
    CHECK(ItemRegistry::get(items::Compass).icon == tileIndex(Tile::IconCompass));
    CHECK(ItemRegistry::get(items::Compass).maxStack > 1);
    CHECK(ItemRegistry::get(items::FirehouseCompass).maxStack > 1);
    CHECK(ItemRegistry::get(items::MagnetRod).icon == tileIndex(Tile::IconMagnetRod));
    CHECK(ItemRegistry::get(items::JorvIngot).icon == tileIndex(Tile::IconJorvIngot));
    CHECK(ItemRegistry::get(items::NeodymiumIngot).icon == tileIndex(Tile::IconNeodymiumIngot));
    CHECK(ItemRegistry::get(items::Minimap).icon == tileIndex(Tile::IconMinimap));
    CHECK(ItemRegistry::get(items::ZuvovozShardOverworld).icon == tileIndex(Tile::IconZuvovozOverworld));
    CHECK(ItemRegistry::get(items::ZuvovozShardSecond).icon == tileIndex(Tile::IconZuvovozSecond));
    CHECK(ItemRegistry::get(items::ZuvovozShardRevavAri).icon == tileIndex(Tile::IconZuvovozRevavAri));
    CHECK(ItemRegistry::get(items::ZuvovozShardInferno).icon == tileIndex(Tile::IconZuvovozInferno));
    CHECK(ItemRegistry::get(items::ZuvovozShardTaiwan).icon == tileIndex(Tile::IconZuvovozTaiwan));
    CHECK(ItemRegistry::get(items::ZuvovozShardSulfur).icon == tileIndex(Tile::IconZuvovozSulfur));
    CHECK(ItemRegistry::get(items::ZuvovozShardREDCAP).icon == tileIndex(Tile::IconZuvovozREDCAP));
    CHECK(ItemRegistry::get(items::ZuvovozShardPoop).icon == tileIndex(Tile::IconZuvovozPoop));
    CHECK(ItemRegistry::byName("zuvovoz_shard_poop") == items::ZuvovozShardPoop);
    CHECK(ItemRegistry::get(items::StarCrystal).icon == tileIndex(Tile::IconStarCrystal));
    CHECK(ItemRegistry::get(items::BobFragment).icon == tileIndex(Tile::IconBobFragment));
    CHECK(ItemRegistry::get(items::SmokedBrisket).foodPoints == 9);
    CHECK(ItemRegistry::get(items::LavaBucket).maxStack == 1);
    // Tiers are compared through toolTierRank and not by their raw values. The checks below fix
    // the order wood, stone, iron, diamond, and put elemental above kinetic.
    CHECK(toolTierRank(ItemRegistry::get(items::MagneticDilbyPickaxe).toolTier) > toolTierRank(tier::Diamond));
    CHECK(toolTierRank(tier::Stone) > toolTierRank(tier::Wood));
    CHECK(toolTierRank(tier::Iron) > toolTierRank(tier::Stone));
    CHECK(toolTierRank(tier::Diamond) > toolTierRank(tier::Iron));
    CHECK(toolTierRank(tier::Elemental) > toolTierRank(tier::Kinetic));
    CHECK(ItemRegistry::get(items::SakuraPickaxe).toolTier == tier::Sakura);
    CHECK(ItemRegistry::get(items::GoldwoodPickaxe).toolTier == tier::Goldwood);
    CHECK(ItemRegistry::get(items::ElectricPickaxe).toolTier == tier::Electric);
    // Strictly above diamond. As the list below starts with this sword and never falls, the other
    // swords in it beat diamond as well.
    CHECK(ItemRegistry::get(items::MagneticDilbySword).attackDamage > ItemRegistry::get(items::DiamondSword).attackDamage);

    const std::vector<ItemId> jadeSwords = {
        items::MagneticDilbySword,
        items::SakuraSword,
        ItemRegistry::byName("lavender_sword"),
        ItemRegistry::byName("goldwood_sword"),
        ItemRegistry::byName("rubber_sword"),
        ItemRegistry::byName("silicon_sword"),
        ItemRegistry::byName("kinetic_sword"),
    };
    // The order of the list is the rule: each sword must hit at least as hard as the one before
    // it, and ties pass. Starting at 1 keeps i - 1 inside the list.
    for (size_t i = 1; i < jadeSwords.size(); ++i)
        CHECK(ItemRegistry::get(jadeSwords[i]).attackDamage >= ItemRegistry::get(jadeSwords[i - 1]).attackDamage);
    CHECK(ItemRegistry::get(items::SakuraSword).attackDamage > 4.0f);
    CHECK(ItemRegistry::get(items::DuskSword).attackDamage == 5.0f);
    CHECK(ItemRegistry::get(items::FirePickaxe).toolSpeed == 50.0f);
    CHECK(ItemRegistry::get(items::LeafAxe).toolSpeed == 50.0f);
    CHECK(ItemRegistry::get(items::IceShovel).toolSpeed == 50.0f);
    // The three elemental tools above and the tier's default must agree on 50, so changing one
    // means changing the others.
    CHECK(toolTierDefaultSpeed(tier::Elemental) == 50.0f);

    // Resource ids: the names saves store.
    CHECK(ItemRegistry::resourceId(itemOfBlock(BlockId::Dirt)) == "dirt");
    // Checked in both directions, since an id that is written but cannot be read back would lose
    // the item on loading.
    CHECK(ItemRegistry::fromResourceId("dirt") == itemOfBlock(BlockId::Dirt));
    // The id need not match the constant's name. Renaming it to match would leave the old text in
    // saves without its item.
    CHECK(ItemRegistry::resourceId(items::FoxbladeSword) == "tailless");
    CHECK(ItemRegistry::resourceId(items::RepulsionGel) == "bottled_repulsion_gel");
    CHECK(ItemRegistry::resourceId(items::PropulsionGel) == "bottled_propulsion_gel");
    CHECK(ItemRegistry::fromResourceId("bottled_repulsion_gel") == items::RepulsionGel);
    CHECK(ItemRegistry::fromResourceId("bottled_propulsion_gel") == items::PropulsionGel);
    // The gel blocks own the plain names and the bottled items carry a prefix. Mixing them up
    // would turn a stored bottle into a block or the other way round.
    CHECK(ItemRegistry::fromResourceId("repulsion_gel") == itemOfBlock(BlockId::GelRepulsion));
    CHECK(ItemRegistry::fromResourceId("propulsion_gel") == itemOfBlock(BlockId::GelPropulsion));

    // No two items, block items included, share a name.
    std::set<std::string> resourceIds;
    // insert reports false in second when the name is already in the set, so the later of two
    // equal names fails.
    for (int id = 0; id < items::Count; ++id)
        CHECK(resourceIds.insert(ItemRegistry::get(static_cast<ItemId>(id)).name).second);

    // Override files named by resource id retexture that item; numbered tile names none.
    CHECK(AtlasBuilder::itemTextureOverrideTarget("elemental_chest.png") == itemOfBlock(BlockId::ElementalChest));
    CHECK(AtlasBuilder::itemTextureOverrideTarget("stick.png") == items::Stick);
    CHECK(AtlasBuilder::itemTextureOverrideTarget("0001_stone.png") == -1);

    // The item export writes a block item as its block's face tile, byte for byte.
    {
        // The export goes to a folder of its own, apart from the game's assets.
        const ScratchFolder scratch("tevak2_item_export_identity");
        const std::string exportDir = scratch.path + "/items";
        CHECK(AtlasBuilder::exportItemTextures(exportDir));
        int ew = 0;
        int eh = 0;
        int channels = 0;
        // Forced to four channels so that the pixels have the same layout as the atlas and can be
        // compared byte by byte.
        unsigned char* exportedChest = stbi_load((exportDir + "/elemental_chest.png").c_str(), &ew, &eh, &channels, 4);
        int canonicalSize = 0;
        int canonicalLayers = 0;
        const std::vector<uint8_t> canonicalBlocks = AtlasBuilder::buildPixels(canonicalSize, canonicalLayers);
        CHECK(exportedChest != nullptr);
        CHECK(ew == 16 && eh == 16);
        // The tile's position in the atlas, written as a plain number: it has to follow if tiles
        // are renumbered. At 16 x 16 x 4 = 1024 bytes a tile, its pixels start at byte 874 * 1024
        // = 894976.
        constexpr size_t kChestTile = 874;
        // The comparison reads 1024 bytes from both pictures, so it runs only when the export
        // loaded, both tile sizes are 16 and the atlas reaches past the end of this tile.
        if (exportedChest != nullptr && canonicalSize == 16 && ew == 16 && eh == 16 &&
            canonicalBlocks.size() >= (kChestTile + 1) * 1024)
            CHECK(std::memcmp(exportedChest, canonicalBlocks.data() + kChestTile * 1024, 1024) == 0);
        stbi_image_free(exportedChest);
        CHECK(std::filesystem::exists(exportDir + "/numeric_item_id_conversion.csv"));
    }

    CHECK(ItemRegistry::get(items::ThanksgivingStack).foodPoints >= 10);
    CHECK(ItemRegistry::get(items::HomeroomRaidActivator).icon == tileIndex(Tile::IconHomeroomRaidActivator));

    checkAssetFiles();

    // The prop models of the two cars, the red car, the pump shotgun and the phone load.
    for (int prop : {PropCar, PropCar2, PropRedCar, PropShotgun, PropPhone}) {
        // The prop constants serve as indexes into the file table, so the order of the constants
        // and that of the table must stay in step.
        const char* modelPath = kPropModelFiles[prop];
        StaticModel model;
        CHECK(loadStaticModel(paths::assetPath(modelPath), model));
        CHECK(!model.vertices.empty());
        CHECK(!model.indices.empty());
        // Asks for some extent on all three axes, so a model that has vertices but is squashed
        // flat still fails.
        CHECK(model.size().x > 0.01f && model.size().y > 0.01f && model.size().z > 0.01f);
    }

    // Block atlas: no block face or item icon may be missing, empty or the missing picture.
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> atlas = AtlasBuilder::buildPixels(tileSize, layers);
    // Bytes in one tile: width times height times four channels, so 16 * 16 * 4 = 1024. The
    // lambdas below use it as the stride from tile to tile.
    const size_t tileBytes = static_cast<size_t>(tileSize) * static_cast<size_t>(tileSize) * 4;
    // Null for a tile the atlas does not hold, which then reads as empty.
    auto tilePixels = [&](auto tile) -> const uint8_t* {
        // The generic parameter lets callers pass a Tile, a table's uint16_t or a plain int; all
        // become an index here.
        const size_t t = static_cast<size_t>(tile);
        // The whole tile has to fit, not just its first byte: tile 2 needs 3 * 1024 = 3072 bytes.
        // The zero test matters because with empty tiles every index would seem to fit.
        if (tileBytes == 0 || (t + 1) * tileBytes > atlas.size())
            return nullptr;
        return atlas.data() + t * tileBytes;
    };
    auto alphaSum = [&](auto tile) {
        uint64_t sum = 0;
        if (const uint8_t* p = tilePixels(tile)) {
            // Alpha is the fourth byte of each pixel, hence the start at 3. The sum is zero just
            // when the tile is fully transparent or absent; a solid 16 x 16 tile gives 256 * 255 =
            // 65280.
            for (size_t i = 3; i < tileBytes; i += 4)
                sum += p[i];
        }
        return sum;
    };
    auto tileHash = [&](auto tile) {
        // This is 64-bit FNV-1a: start value, then xor and multiply for each byte. Tiles the atlas
        // does not hold all return the start value and so look identical to each other. The
        // multiplication wraps, which is well defined for unsigned integers.
        uint64_t h = 14695981039346656037ull;
        if (const uint8_t* p = tilePixels(tile)) {
            for (size_t i = 0; i < tileBytes; ++i) {
                h ^= p[i];
                h *= 1099511628211ull;
            }
        }
        return h;
    };
    // Counts the distinct RGB colours among pixels that are not fully transparent. Alpha is
    // otherwise ignored, so the same colour at two opacities counts once.
    auto pixelColourCount = [&](auto tile) {
        std::array<uint32_t, 256> seen{};
        int n = 0;
        if (const uint8_t* p = tilePixels(tile)) {
            // Stopping at 256 colours keeps the writes inside seen, so a result of 256 means that
            // many or more.
            for (size_t i = 0; i < tileBytes && n < 256; i += 4) {
                if (p[i + 3] == 0)
                    continue;
                // Packs the three channels into one number for a quick comparison: 255, 128, 0
                // becomes 0xFF8000.
                const uint32_t colour = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
                // Searches just the n entries filled so far. The unused rest of the array is zero
                // and would otherwise make black look already seen.
                if (std::find(seen.begin(), seen.begin() + n, colour) == seen.begin() + n)
                    seen[static_cast<size_t>(n++)] = colour;
            }
        }
        return n;
    };

    // Kept for the two loops below. Comparing hashes as well as indexes catches a tile that has
    // its own number but was painted with the missing picture.
    const uint64_t missingHash = tileHash(Tile::Missing);
    // Starts at 1, leaving out id 0. The item's icon is looked up here in the block atlas by tile
    // number; the item atlas built later is indexed by item id instead.
    for (int id = 1; id < ItemRegistry::count(); ++id) {
        const ItemDef& item = ItemRegistry::get(static_cast<ItemId>(id));
        CHECK(item.icon != tileIndex(Tile::Missing));
        CHECK(alphaSum(item.icon) > 0);
        // The check below reads the same for every id, so the id, name and tile are printed first
        // to show which item is at fault.
        if (tileHash(item.icon) == missingHash)
            std::fprintf(stderr, "  missing item texture: id=%d name=%s tile=%d\n", id, item.name, item.icon);
        CHECK(tileHash(item.icon) != missingHash);
    }
    for (int id = 1; id < BlockRegistry::count(); ++id) {
        // Walks the faces one by one, since a block may have good sides and still lack its top or
        // bottom.
        for (uint16_t face : BlockRegistry::get(static_cast<BlockId>(id)).tiles) {
            CHECK(face != tileIndex(Tile::Missing));
            CHECK(alphaSum(face) > 0);
            CHECK(tileHash(face) != missingHash);
        }
    }

    // A table or furnace that merely shows its base material has a valid, visible picture and
    // would pass the loops above; comparing it with that material exposes it.
    CHECK(tileHash(Tile::CraftingTableTop) != tileHash(Tile::Planks));
    CHECK(tileHash(Tile::CraftingTableSide) != tileHash(Tile::Planks));
    CHECK(tileHash(Tile::FurnaceFront) != tileHash(Tile::Stone));
    CHECK(tileHash(Tile::FurnaceSide) != tileHash(Tile::Stone));

    // Atlas sizes.
    CHECK(tileSize == 16);
    // The atlas must hold exactly one layer per Tile value. Loops further down run to kTileCount
    // and rely on that.
    CHECK(layers == kTileCount);
    int itemTileSize = 0;
    int itemLayers = 0;
    // In this atlas the layer number is the item id, so a picture starts at id * itemLayerBytes,
    // whatever tile number its icon has.
    std::vector<uint8_t> itemAtlas = AtlasBuilder::buildItemPixels(itemTileSize, itemLayers);
    CHECK(itemTileSize == 16);
    CHECK(itemLayers == items::Count);
    CHECK(itemAtlas.size() == static_cast<size_t>(itemTileSize) * itemTileSize * itemLayers * 4);
    // Worked out from the item atlas's own tile size; the machine check compares it with tileBytes
    // before it treats layers from the two atlases as equal in length.
    const size_t itemLayerBytes = static_cast<size_t>(itemTileSize) * static_cast<size_t>(itemTileSize) * 4;
    // The reads below stay inside the array even when the sizes above are wrong.
    itemAtlas.resize(std::max({itemAtlas.size(), itemLayerBytes * items::Count,
                               itemLayerBytes * static_cast<size_t>(std::max(itemLayers, 0))}));

    // Sprite items keep a cut-out background.
    const ItemId cutOutItems[] = {items::NectarineShard, items::GildedPlume, items::CloudGlider,
                                  items::AzuriteGemstone, items::BronzeDungeonKey, items::FloatiteGemstone,
                                  items::NumeralSol};
    for (ItemId id : cutOutItems) {
        const size_t base = static_cast<size_t>(id) * itemLayerBytes;
        // Byte 3 is the alpha of the top left pixel. A sprite whose background was filled in is
        // opaque there.
        CHECK(itemAtlas[base+3]==0);
        int visible = 0;
        for (int i = 0; i < itemTileSize * itemTileSize; ++i) {
            if (itemAtlas[base + static_cast<size_t>(i) * 4 + 3] != 0)
                ++visible;
        }
        // More than 10 visible pixels rules out a nearly blank picture, and fewer than the full
        // 256 of a 16 x 16 tile rules out one without any cut-out.
        CHECK(visible>10 && visible<itemTileSize*itemTileSize);
    }

    // Machine icons copy their block's front and differ in shape.
    const BlockId machines[] = {
        BlockId::SaturationChamber, BlockId::RubberExtractor, BlockId::RubberRefiner,
        BlockId::YarnBattery, BlockId::SiliconFrameConstructor, BlockId::FrackingChamber,
        BlockId::OilCombustionChamber, BlockId::CarbonCell, BlockId::TreeGrowthTerrarium,
        BlockId::CrystalGrowthChamber, BlockId::JadeCityCatCreator, BlockId::SiliconUpgrader,
        BlockId::MachineManagementHub, BlockId::ElectricFurnace, BlockId::ChipManufacturer,
        BlockId::WireFactory, BlockId::AdvancedOilCombustionChamber, BlockId::GadgetFactoryFront,
        BlockId::GadgetFactoryRear, BlockId::HairballBattery, BlockId::HairballDuplicator,
        BlockId::OreMiningDrill, BlockId::SuperfuelMixer, BlockId::SuperfuelCombustionChamber,
        BlockId::DungeonGate, BlockId::HeartAssemblerController, BlockId::FrameAssemblerController,
        BlockId::ElectricAlloyerController, BlockId::HeatsyncFactoryController, BlockId::ThunderBattery,
        BlockId::ElementalProcessingUnitBlock, BlockId::JadeGateConstructorController, BlockId::SuperSuckyMachine,
    };
    // One bit for each pixel of a 10 x 10 window, collected as the loop goes so that each machine
    // is compared with the ones before it.
    std::vector<std::bitset<100>> silhouettes;
    for (BlockId id : machines) {
        const BlockDef& block = BlockRegistry::get(id);
        // Blocks that can be turned show their front on the negative Z face; for the others the
        // top face stands in.
        const uint16_t front = block.oriented ? block.tiles[FACE_NEG_Z] : block.tiles[FACE_POS_Y];
        const ItemId item = itemOfBlock(id);
        CHECK(ItemRegistry::get(item).icon == front);
        const size_t faceBase = static_cast<size_t>(front) * tileBytes;
        const size_t iconBase = static_cast<size_t>(item) * itemLayerBytes;
        // Both ranges have to be as long as each other and the face must lie inside the block
        // atlas, otherwise the comparison below would read past the end. The && makes a failed
        // test count as a failed check without touching the pixels.
        const bool faceInAtlas = tileBytes == itemLayerBytes && faceBase + tileBytes <= atlas.size();
        CHECK(faceInAtlas && std::equal(atlas.begin() + static_cast<std::ptrdiff_t>(faceBase),
                                        atlas.begin() + static_cast<std::ptrdiff_t>(faceBase + tileBytes),
                                        itemAtlas.begin() + static_cast<std::ptrdiff_t>(iconBase)));
        std::bitset<100> silhouette;
        for (int y = 2; y <= 11; ++y) {
            for (int x = 3; x <= 12; ++x) {
                const uint8_t* p = &itemAtlas[iconBase + static_cast<size_t>(y * itemTileSize + x) * 4];
                // Marks a pixel as light when its three channels add up to more than 200 of a
                // possible 765. The window starts at x 3, y 2, so the pixel at x 5, y 3 goes to
                // bit 1 * 10 + 2 = 12.
                silhouette[static_cast<size_t>((y - 2) * 10 + (x - 3))] = p[0] + p[1] + p[2] > 200;
            }
        }
        // A machine that is a recoloured copy of another keeps the same light and dark pattern and
        // fails here, even though its bytes differ.
        for (const std::bitset<100>& previous : silhouettes)
            CHECK(previous != silhouette);
        silhouettes.push_back(silhouette);
    }

    // No item picture is fully transparent.
    for (int layer = 0; layer < itemLayers; ++layer) {
        // Sums one layer's alpha, as alphaSum does for the block atlas; that lambda reads the
        // other array and cannot be used here.
        uint64_t alpha = 0;
        for (size_t i = 3; i < itemLayerBytes; i += 4)
            alpha += itemAtlas[static_cast<size_t>(layer) * itemLayerBytes + i];
        CHECK(alpha > 0);
    }

    // Block tiles carry colour detail, down to 2 x 2 pixel cells.
    auto subCellDetail = [&](int tile) {
        int detail = 0;
        const uint8_t* p = tilePixels(tile);
        if (p == nullptr)
            return 0;
        // Moves two pixels at a time and demands a full cell, so a 16 x 16 tile gives 64 cells,
        // and an odd last row or column would be left out.
        for (int cy = 0; cy + 1 < tileSize; cy += 2) {
            for (int cx = 0; cx + 1 < tileSize; cx += 2) {
                const uint8_t* cell[4] = {
                    p + static_cast<size_t>(cy * tileSize + cx) * 4,
                    p + static_cast<size_t>(cy * tileSize + cx + 1) * 4,
                    p + static_cast<size_t>((cy + 1) * tileSize + cx) * 4,
                    p + static_cast<size_t>((cy + 1) * tileSize + cx + 1) * 4,
                };
                // The first visible pixel is the one the rest are compared with. Three candidates
                // are enough: if only the fourth is visible, nothing is left to compare it with.
                int ref = -1;
                for (int i = 0; i < 3 && ref < 0; ++i) {
                    if (cell[i][3] != 0)
                        ref = i;
                }
                if (ref < 0)
                    continue;
                // Adds at most 3 per cell. With red, red, blue and a transparent pixel the cell
                // adds 1, for the blue one.
                for (int i = ref + 1; i < 4; ++i) {
                    if (cell[i][3] != 0 && (cell[i][0] != cell[ref][0] || cell[i][1] != cell[ref][1] ||
                                            cell[i][2] != cell[ref][2]))
                        ++detail;
                }
            }
        }
        return detail;
    };
    // One flag per tile, so a tile shared by several faces or blocks is measured once and cannot
    // inflate the totals below.
    std::array<bool, kTileCount> isBlockTile{};
    for (int id = 1; id < kBlockCount; ++id) {
        for (uint16_t face : BlockRegistry::get(static_cast<BlockId>(id)).tiles) {
            // The upper bound keeps a bad tile number from writing outside the array; such a face
            // is left to the earlier face checks.
            if (face != tileIndex(Tile::Missing) && face < kTileCount)
                isBlockTile[face] = true;
        }
    }
    int blockTileCount = 0;
    int detailedBlockTiles = 0;
    int maxBlockTileColours = 0;
    int subCellDetailCells = 0;
    for (int t = 0; t < kTileCount; ++t) {
        if (!isBlockTile[static_cast<size_t>(t)])
            continue;
        ++blockTileCount;
        const int colours = pixelColourCount(t);
        maxBlockTileColours = std::max(maxBlockTileColours, colours);
        // Seven colours or more count as detailed, the same limit that stone and dirt have to pass
        // below.
        if (colours > 6)
            ++detailedBlockTiles;
        subCellDetailCells += subCellDetail(t);
    }
    // These are lower limits, not exact totals, so adding blocks does not break them, while losing
    // a large share of the painted tiles does.
    CHECK(blockTileCount >= 100);
    CHECK(detailedBlockTiles >= 40);
    CHECK(maxBlockTileColours > 6);
    CHECK(subCellDetailCells >= 100);
    CHECK(pixelColourCount(Tile::Stone) > 6);
    CHECK(pixelColourCount(Tile::Dirt) > 6);

    // The power plant shows its cyan core and hazard stripes.
    CHECK(alphaSum(Tile::PowerPlant) > 0);
    CHECK(alphaSum(Tile::IconPowerPlant) > 0);
    // Counts for one tile. A pixel may fall into more than one group: 60, 180, 200 adds up to 440
    // and is both bright and cyan.
    struct ColourStats {
        int opaque = 0;
        int bright = 0;
        int cyan = 0;
        int hazard = 0;
    };
    auto colourStats = [&](Tile tile) {
        ColourStats s;
        if (const uint8_t* p = tilePixels(tile)) {
            for (size_t i = 0; i < tileBytes; i += 4) {
                const int r = p[i];
                const int g = p[i + 1];
                const int b = p[i + 2];
                // Pixels with an alpha of 200 or less are skipped before anything is counted, so
                // the other three figures never exceed opaque.
                if (p[i + 3] <= 200)
                    continue;
                ++s.opaque;
                if (r + g + b > 420)
                    ++s.bright;
                // Low red with high green and blue, as in 40, 200, 220. The hazard test is the
                // reverse, high red and green with little blue, so no pixel can match both.
                if (r <= 79 && g >= 151 && b >= 181)
                    ++s.cyan;
                if (r > 220 && g > 170 && b < 80)
                    ++s.hazard;
            }
        }
        return s;
    };
    const ColourStats pp = colourStats(Tile::PowerPlant);
    const ColourStats ppi = colourStats(Tile::IconPowerPlant);
    // The block tile has to be nearly solid, 250 of its 256 pixels; the icon below needs 100,
    // which leaves room for a transparent surround.
    CHECK(pp.opaque >= 250);
    CHECK(pp.bright >= 30);
    CHECK(pp.cyan >= 12);
    CHECK(pp.hazard >= 6);
    CHECK(ppi.opaque >= 100);
    CHECK(ppi.bright >= 30);
    CHECK(ppi.cyan >= 12);
    CHECK(ppi.hazard >= 6);

    // Newer tiles are painted and all differ.
    std::vector<uint16_t> newTiles;
    // Ranges of tile numbers with both ends included, so 505 to 505 adds one tile. Being plain
    // numbers, they have to be adjusted if the tiles are renumbered.
    for (const auto& [first, last] : {std::pair{242, 319}, std::pair{354, 357}, std::pair{436, 477},
                                      std::pair{505, 505}, std::pair{592, 592}, std::pair{602, 614},
                                      std::pair{956, 957}}) {
        for (int t = first; t <= last; ++t)
            newTiles.push_back(static_cast<uint16_t>(t));
    }
    for (uint16_t t : newTiles)
        CHECK(alphaSum(t) > 0);
    // Starting j at i + 1 compares each pair once and never a tile with itself, which would always
    // match. The seven ranges give 141 tiles and so 9870 pairs.
    for (size_t i = 0; i < newTiles.size(); ++i) {
        for (size_t j = i + 1; j < newTiles.size(); ++j)
            CHECK(tileHash(newTiles[i]) != tileHash(newTiles[j]));
    }

    // Spawn eggs are painted, and neighbours in the list never share a picture.
    for (int i = 0; i < items::SpawnEggCount; ++i) {
        const uint16_t eggTile = spawnEggIcon(spawnEggItemAt(i));
        CHECK(alphaSum(eggTile) > 0);
        // The first egg has no predecessor. Only direct neighbours are compared, so two eggs
        // further apart in the list may look alike.
        if (i >= 1)
            CHECK(tileHash(eggTile) != tileHash(spawnEggIcon(spawnEggItemAt(i - 1))));
    }

    // Item table, second part.
    CHECK(ItemRegistry::count() == items::Count);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Stone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::CursedMemeBlock)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::OhioCavestone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::OhioMemeOre)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Gravestone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::HayBale)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Manure)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::ServerBlock)).isBlock);
    // The item for the unlit torch block shows the lit torch's picture, so an item's icon cannot
    // be assumed to be its own block's face.
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Torch)).icon == tileIndex(Tile::TorchLit));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Water)).icon == tileIndex(Tile::IconWaterBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Lava)).icon == tileIndex(Tile::IconLavaBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::InfernoPortal)).icon == tileIndex(Tile::IconInfernoPortalBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::SecondPortal)).icon == tileIndex(Tile::IconSecondPortalBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Wool)).icon == tileIndex(Tile::IconWool));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Corn)).icon == tileIndex(Tile::IconCorn));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Seashell)).icon == tileIndex(Tile::Seashell));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Fence)).icon == tileIndex(Tile::Fence));
    CHECK(ItemRegistry::get(items::Lead).icon == tileIndex(Tile::IconLead));
    CHECK(ItemRegistry::get(items::FishingRod).icon == tileIndex(Tile::IconFishingRod));
    CHECK(ItemRegistry::get(items::FishingRod).maxStack == 1);
    CHECK(ItemRegistry::get(items::AnimalFeed).icon == tileIndex(Tile::IconAnimalFeed));
    CHECK(ItemRegistry::get(items::AnimalFeed).maxStack == 64);
    CHECK(ItemRegistry::get(items::SpaceHelmet).icon == tileIndex(Tile::IconSpaceHelmet));
    // Slot numbers in use here: 1 for this helmet, 4 for the boots and 5 for the wobble toy
    // further down.
    CHECK(ItemRegistry::get(items::SpaceHelmet).armorSlot == 1);
    CHECK(ItemRegistry::get(items::Tevak4Notebook).icon == tileIndex(Tile::IconTevak4Notebook));
    CHECK(ItemRegistry::get(items::NullPetal).icon == tileIndex(Tile::IconNullPetal));
    CHECK(ItemRegistry::get(items::CantusShard).icon == tileIndex(Tile::IconCantusShard));
    CHECK(ItemRegistry::get(items::StarfallPearl).icon == tileIndex(Tile::IconStarfallPearl));
    CHECK(ItemRegistry::get(items::VoidSilk).icon == tileIndex(Tile::IconVoidSilk));
    CHECK(ItemRegistry::get(items::LapisLens).icon == tileIndex(Tile::IconLapisLens));
    CHECK(ItemRegistry::get(items::GlassKey).icon == tileIndex(Tile::IconGlassKey));
    CHECK(ItemRegistry::get(items::ObsidianSeal).icon == tileIndex(Tile::IconObsidianSeal));
    CHECK(ItemRegistry::get(items::SecondCompass).icon == tileIndex(Tile::IconSecondCompass));
    CHECK(ItemRegistry::get(items::LevitationCharm).icon == tileIndex(Tile::IconLevitationCharm));
    CHECK(ItemRegistry::get(items::RiftBread).icon == tileIndex(Tile::IconRiftBread));
    CHECK(ItemRegistry::get(items::RiftBread).foodPoints >= 5);
    CHECK(ItemRegistry::get(items::ObservatoryMap).icon == tileIndex(Tile::IconObservatoryMap));
    CHECK(ItemRegistry::get(items::RoyalSecondRelic).icon == tileIndex(Tile::IconRoyalSecondRelic));
    CHECK(std::string(ItemRegistry::get(items::EyeOfTheSecond).name) == "eye_of_the_second");
    CHECK(std::string(ItemRegistry::get(items::SecondPearl).name) == "second_pearl");
    CHECK(std::string(BlockRegistry::get(BlockId::SecondStone).name) == "second_stone");
    // The block id is used directly as an item id. Ids without a block item, such as fire's, are
    // skipped, as they need no block icon.
    for (int id = 0; id < kBlockCount; ++id) {
        if (ItemRegistry::get(static_cast<ItemId>(id)).isBlock)
            CHECK(ItemRegistry::get(static_cast<ItemId>(id)).icon != tileIndex(Tile::Missing));
    }
    CHECK(ItemRegistry::get(items::DiamondPickaxe).maxStack == 1);
    CHECK(ItemRegistry::get(items::DiamondPickaxe).tool == ToolType::Pickaxe);
    // Only the order matters here, so both foods can be rebalanced as long as cooking still
    // improves the meat.
    CHECK(ItemRegistry::get(items::CookedGubbyMeat).foodPoints > ItemRegistry::get(items::GubbyMeat).foodPoints);
    CHECK(ItemRegistry::get(items::CookedGubbyMeat).icon == tileIndex(Tile::IconCookedGubbyMeat));
    CHECK(ItemRegistry::get(items::MilkBucket).maxStack == 1);
    // Food and health points are separate values: the sweet potato gives 2 and 12, the pancakes 4
    // and 20, so neither follows from the other by a fixed factor.
    CHECK(ItemRegistry::get(items::SweetPotato).foodPoints == 2);
    CHECK(ItemRegistry::get(items::SweetPotato).healthPoints == 12);
    CHECK(ItemRegistry::get(items::SweetPotatoPancakes).foodPoints == 4);
    CHECK(ItemRegistry::get(items::SweetPotatoPancakes).healthPoints == 20);
    CHECK(ItemRegistry::get(items::ChickenStar).foodPoints == 5);
    CHECK(ItemRegistry::get(items::FABCOChip).icon == tileIndex(Tile::IconFabcoChip));
    CHECK(ItemRegistry::get(items::SiliconIngot).icon == tileIndex(Tile::IconSiliconIngot));
    CHECK(ItemRegistry::get(items::Coconut).foodPoints == 3);
    CHECK(ItemRegistry::get(items::EggSack).icon == tileIndex(Tile::IconEggSack));
    CHECK(ItemRegistry::get(items::FoxBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::SlimeBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::SlimeBoots).armorPoints == 2);
    CHECK(ItemRegistry::get(items::SlimeBoots).icon == tileIndex(Tile::IconSlimeBoots));
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).armorPoints == 3);
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).icon == tileIndex(Tile::IconWeightedSlimeBoots));
    CHECK(ItemRegistry::get(items::Clampy).icon == tileIndex(Tile::IconClampy));
    CHECK(ItemRegistry::get(items::DovUreziviBus).maxStack == 1);
    // The trimmers count as shears, so code that looks for shears by tool type accepts them
    // without knowing this item.
    CHECK(ItemRegistry::get(items::HedgeTrimmers).tool == ToolType::Shears);
    CHECK(ItemRegistry::get(items::PhysicsBall).maxStack == 1);
    CHECK(ItemRegistry::get(items::SoftbodyBall).maxStack == 1);
    CHECK(ItemRegistry::get(items::SoftbodyBall).icon == tileIndex(Tile::IconSoftbodyBall));
    CHECK(ItemRegistry::get(items::WobbleToy).armorSlot == 5);
    CHECK(ItemRegistry::get(items::WobbleToy).maxStack == 1);
    CHECK(ItemRegistry::get(items::WobbleToy).icon == tileIndex(Tile::IconWobbleToy));
    // The flag is tested both ways, set for the toy and clear for the diamond below, so a flag
    // stuck at one value fails.
    CHECK(ItemRegistry::get(items::WobbleToy).developerOnly);
    CHECK(ItemRegistry::byName("wobble_toy") == items::WobbleToy);
    CHECK(!ItemRegistry::get(items::Diamond).developerOnly);

    checkDealDoughDrops();

    CHECK(ItemRegistry::get(items::Ram).icon == tileIndex(Tile::IconRam));
    CHECK(MobRenderer::itemGeometry(items::Ram) == MobRenderer::ItemGeometry::Sprite);
    CHECK(MobRenderer::itemGeometry(items::PCP) == MobRenderer::ItemGeometry::Sprite);
    // The dirt block item is drawn as a cube, while the loose items above are flat sprites;
    // testing both keeps one answer from serving for everything.
    CHECK(MobRenderer::itemGeometry(itemOfBlock(BlockId::Dirt)) == MobRenderer::ItemGeometry::Cube);

    // Far above the 64 of animal feed: a stack count of 4096 does not fit in one byte, so code
    // that stores or sends counts needs a wider type.
    CHECK(ItemRegistry::get(items::Stick).maxStack == 4096);
    CHECK(!ItemRegistry::get(items::Stick).isBlock);
    CHECK(ItemRegistry::get(items::Stick).tool == ToolType::None);
}

} // namespace tevak2
