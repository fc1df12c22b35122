/*
 * Paints every tile into one byte array with a 16 by 16 RGBA layer per tile index, then lays PNG
 * pictures over the layers whose names match their file names. A second array with a layer per
 * item id is cut from those block layers, so it needs the finished block pixels first and then
 * gets pictures of its own. The block naming code decides which file reaches which tile, so
 * changing its rules changes which override files match. Texture creation comes last and works on
 * the same arrays that callers can also fetch as plain pixels.
 */
#include "render/AtlasBuilder.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/ZodazedFlow.h"
#include "painter/TilePainter.h"
#include "util/Log.h"
#include "util/Paths.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

constexpr int kTileSize = 16;
// 16 * 16 * 4 = 1024 bytes, so layer n starts at byte n * 1024 in both the block and the item
// array.
constexpr size_t kLayerBytes = kTileSize * kTileSize * 4;
// Serves two ends: the picture shown when nothing better is found, and the mark of a face or icon
// without a picture, which naming and usage counting skip.
constexpr uint16_t kMissingTile = tileIndex(Tile::Missing);

// Larger override pictures are skipped rather than decoded into gigabytes.
constexpr int kMaxOverrideSide = 4096;

// Items whose pictures sit on a white background that must not show in the inventory,
// in the order they are cleared.
constexpr ItemId kWhiteBackgroundItems[] = {
    items::NectarineShard, items::AzuriteGemstone, items::FloatiteGemstone,
    items::BronzeDungeonKey, items::GildedPlume, items::CloudGlider,
};
static_assert(std::size(kWhiteBackgroundItems) == 6);

// Indexed by face number, the same index as BlockDef::tiles. A new order here would rename tiles
// and so change which override files match them.
const char* const faceNames[] = {"west", "east", "bottom", "top", "north", "south"};
static_assert(std::size(faceNames) == kFaceCount);

// Tiles no block face shows that the game still draws: the falls, the school door,
// clock and rooms, and the wire socket.
constexpr uint16_t kExtraUsedTiles[] = {946, 971, 985, 989, 990, 991, 992, 993, 994, 995, 996, 997, 998,
                                        999, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
static_assert(std::size(kExtraUsedTiles) == 23);

// Touches A to Z only and ignores the locale. Other bytes, such as those of accented UTF-8
// letters, must match exactly.
std::string asciiLower(std::string s)
{
    for (char& ch : s) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return s;
}

// Only the last extension is dropped: "Stone.Top.png" gives "stone.top".
std::string lowerStem(const fs::path& file)
{
    return asciiLower(file.stem().string());
}

// Regular ".png" files directly inside dir that keep() accepts, in byte order of their
// paths. A directory error ends the scan; what was found until then is kept.
template <typename Keep>
std::vector<fs::path> scanPngs(const std::string& dir, Keep keep)
{
    std::vector<fs::path> found;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A separate error code keeps one unreadable entry from ending the scan, since the loop
        // condition tests ec.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const fs::path& file = it->path();
        // The extension is compared with case, so "stone.PNG" is passed over although stems are
        // later matched without case.
        if (file.extension().native() != ".png")
            continue;
        if (keep(file))
            found.push_back(file);
    }
    // Directory order is unspecified, so sorting fixes which file wins when two differ only in
    // case: "Stone.png" comes before "stone.png" because 'S' is the smaller byte.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return found;
}

bool isDirectory(const std::string& dir)
{
    // The error code overload does not throw; a missing folder or a failed query reads as false,
    // and the callers then skip the overrides.
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

// Loads a PNG and nearest-samples it onto one layer, all four channels as they are.
// False, with the layer untouched, when the file is unreadable, empty or oversized.
bool loadOverride(const fs::path& file, uint8_t* layer)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // stbi_info reads the size without decoding the pixels, so an oversized picture is turned away
    // before memory is spent on it.
    if (stbi_info(file.c_str(), &w, &h, &channels) == 0 || w <= 0 || h <= 0 || w > kMaxOverrideSide ||
        h > kMaxOverrideSide)
        return false;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; channels only reports the
    // file's own count.
    uint8_t* src = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (src == nullptr)
        return false;
    // stbi_load opens the file anew and rewrites w and h, so the limits are tested again before
    // these values index the pixels.
    if (w <= 0 || h <= 0 || w > kMaxOverrideSide || h > kMaxOverrideSide) {
        stbi_image_free(src);
        return false;
    }
    for (int r = 0; r < kTileSize; ++r) {
        // Integer scaling picks one source row per target row: at h = 64 row 1 reads row 4, at h =
        // 8 rows 0 and 1 both read row 0. Width is scaled on its own, so a picture that is not
        // square is stretched.
        const size_t sy = static_cast<size_t>(std::min(r * h / kTileSize, h - 1));
        for (int c = 0; c < kTileSize; ++c) {
            const size_t sx = static_cast<size_t>(std::min(c * w / kTileSize, w - 1));
            std::memcpy(layer + (r * kTileSize + c) * 4, src + (sy * static_cast<size_t>(w) + sx) * 4, 4);
        }
    }
    stbi_image_free(src);
    return true;
}

// Lower-cased item names to the lowest item id carrying them; empty names are left out.
std::unordered_map<std::string, int> itemIdsByName()
{
    std::unordered_map<std::string, int> ids;
    for (int id = 0; id < items::Count; ++id) {
        const char* name = ItemRegistry::get(static_cast<ItemId>(id)).name;
        if (name != nullptr && name[0] != '\0')
            ids.emplace(asciiLower(name), id);
    }
    return ids;
}

} // namespace

std::vector<uint8_t> AtlasBuilder::buildPixelsInternal(int& tileSize, int& layers, bool withBlockOverrides)
{
    tileSize = kTileSize;
    layers = kTileCount;
    // Starts as transparent black, which is what a texel keeps if the painter does not write it.
    std::vector<uint8_t> atlas(static_cast<size_t>(kTileCount) * kLayerBytes, 0);
    for (int t = 0; t < kTileCount; ++t)
        paintTile(atlas, static_cast<Tile>(t));
    // Pictures go on after the painting, so a file that fails to load leaves the painted tile in
    // place. The names are worked out only when the folder exists.
    if (withBlockOverrides) {
        const std::string dir = paths::assetPath("textures/blocks");
        if (isDirectory(dir))
            applyBlockOverrides(atlas, dir, canonicalBlockTileNames());
    }
    return atlas;
}

std::vector<uint8_t> AtlasBuilder::buildItemPixelsInternal(int& tileSize, int& layers, bool withBlockOverrides,
                                                           bool withItemOverrides)
{
    // The item loop below reads both registries. The naming step in buildPixelsInternal also fills
    // them, but it runs only when block overrides are wanted and their folder exists.
    BlockRegistry::init();
    ItemRegistry::init();
    int blockTileSize = 0;
    int blockLayers = 0;
    // Items copy from these layers, so a block override also shows on the items that use that
    // tile.
    const std::vector<uint8_t> blocks = buildPixelsInternal(blockTileSize, blockLayers, withBlockOverrides);

    tileSize = kTileSize;
    layers = items::Count;
    std::vector<uint8_t> itemAtlas(static_cast<size_t>(items::Count) * kLayerBytes, 0);
    for (int id = 0; id < items::Count; ++id) {
        // itemAtlasTile replaces an index beyond the block layers, which keeps the copy below
        // inside the block array.
        const uint16_t tile = itemAtlasTile(ItemRegistry::get(static_cast<ItemId>(id)), blockLayers);
        std::memcpy(itemAtlas.data() + static_cast<size_t>(id) * kLayerBytes,
                    blocks.data() + static_cast<size_t>(tile) * kLayerBytes, kLayerBytes);
    }

    if (withItemOverrides) {
        const std::string dir = paths::assetPath("textures/items");
        if (isDirectory(dir))
            applyItemOverrides(itemAtlas, dir);
    }
    // Runs after the item overrides, so a replacement picture for one of these items loses its
    // white border too.
    for (ItemId id : kWhiteBackgroundItems)
        clearWhiteBackground(itemAtlas.data() + static_cast<size_t>(id) * kLayerBytes);
    return itemAtlas;
}

int AtlasBuilder::applyBlockOverrides(std::vector<uint8_t>& atlas, const std::string& folder,
                                      const std::array<std::string, kTileCount>& names)
{
    // A short buffer is refused as a whole, because the layer offsets further down are not checked
    // again.
    if (atlas.size() < static_cast<size_t>(kTileCount) * kLayerBytes)
        return 0;
    std::unordered_map<std::string, int> tileOfName;
    for (int t = 0; t < kTileCount; ++t) {
        if (!names[t].empty())
            tileOfName.emplace(asciiLower(names[t]), t); // the lower tile keeps a shared name
    }
    // Only files with a known tile name pass, which is why the at() lookup in the loop cannot
    // throw. A file named "atlas" is left out even if a tile had that name.
    const std::vector<fs::path> files = scanPngs(folder, [&](const fs::path& file) {
        return file.stem().string() != "atlas" && tileOfName.count(lowerStem(file)) != 0;
    });
    std::array<bool, kTileCount> done{};
    int count = 0;
    for (const fs::path& file : files) {
        const int t = tileOfName.at(lowerStem(file));
        if (done[t])
            continue;
        if (!loadOverride(file, atlas.data() + static_cast<size_t>(t) * kLayerBytes))
            continue;
        // Set only after a successful load, so if "Stone.png" is broken, "stone.png" still gets
        // its turn. The first readable file wins.
        done[t] = true;
        ++count;
    }
    if (count > 0)
        logInfo("block texture overrides: %d from %s", count, folder.c_str());
    return count;
}

int AtlasBuilder::applyItemOverrides(std::vector<uint8_t>& itemAtlas, const std::string& folder)
{
    if (itemAtlas.size() < static_cast<size_t>(items::Count) * kLayerBytes)
        return 0;
    ItemRegistry::init();
    // A name shared by several items leads to the lowest id only; the others keep the picture
    // copied from the block layers.
    const std::unordered_map<std::string, int> ids = itemIdsByName();
    const std::vector<fs::path> files = scanPngs(folder, [](const fs::path&) { return true; });
    std::array<bool, items::Count> done{};
    int count = 0;
    for (const fs::path& file : files) {
        // Names are matched here instead of in the scan, so unknown files are passed over without
        // a message.
        const auto it = ids.find(lowerStem(file));
        if (it == ids.end() || done[it->second])
            continue;
        if (!loadOverride(file, itemAtlas.data() + static_cast<size_t>(it->second) * kLayerBytes))
            continue;
        done[it->second] = true;
        ++count;
    }
    if (count > 0)
        logInfo("item texture overrides: %d from %s", count, folder.c_str());
    return count;
}

uint16_t AtlasBuilder::itemAtlasTile(const ItemDef& item, int blockLayers)
{
    // The item's own icon comes first. A block item whose icon is Missing shows the block's top
    // face instead, and an index at or past blockLayers falls back to Missing.
    uint16_t tile = item.icon;
    if (tile == kMissingTile && item.isBlock && item.blockId != BlockId::Air)
        tile = BlockRegistry::get(item.blockId).tiles[FACE_POS_Y];
    if (tile >= blockLayers)
        tile = kMissingTile;
    return tile;
}

// Every near-white pixel joined to the border through near-white pixels (4-connected)
// becomes transparent; enclosed highlights keep their alpha, colours stay.
void AtlasBuilder::clearWhiteBackground(uint8_t* layer)
{
    bool marked[kTileSize][kTileSize] = {};
    // 256 entries are enough, since a pixel is marked as it is queued and so enters at most once.
    int queueX[kTileSize * kTileSize];
    int queueY[kTileSize * kTileSize];
    int head = 0;
    int tail = 0;
    auto take = [&](int x, int y) {
        // The bounds are tested before marked is read, so the fill can offer neighbours outside
        // the tile without checking them itself.
        if (x < 0 || y < 0 || x >= kTileSize || y >= kTileSize || marked[y][x])
            return;
        uint8_t* p = layer + (y * kTileSize + x) * 4;
        // All three channels must reach 224: (230, 224, 255) is cleared, (255, 255, 223) stops the
        // fill. Alpha is not looked at, so white pixels that are already transparent still carry
        // the fill onward.
        if (p[0] < 224 || p[1] < 224 || p[2] < 224)
            return;
        marked[y][x] = true;
        p[3] = 0;
        queueX[tail] = x;
        queueY[tail] = y;
        ++tail;
    };
    // Seeds the fill from all four edges. Corners are offered twice, and the mark rejects the
    // second offer.
    for (int k = 0; k < kTileSize; ++k) {
        take(k, 0);
        take(k, kTileSize - 1);
        take(0, k);
        take(kTileSize - 1, k);
    }
    while (head < tail) {
        const int x = queueX[head];
        const int y = queueY[head];
        ++head;
        take(x - 1, y);
        take(x + 1, y);
        take(x, y - 1);
        take(x, y + 1);
    }
}

std::vector<uint8_t> AtlasBuilder::buildPixels(int& tileSize, int& layers)
{
    return buildPixelsInternal(tileSize, layers, true);
}

std::vector<uint8_t> AtlasBuilder::buildItemPixels(int& tileSize, int& layers)
{
    return buildItemPixelsInternal(tileSize, layers, true, true);
}

std::vector<uint8_t> AtlasBuilder::buildUploadPixels(int& tileSize, int& layers)
{
    // Gives fully transparent texels the mean colour of their layer while their alpha stays 0.
    // Filtering and mip averaging mix the colour of neighbours whatever their alpha, so leftover
    // black would darken the edges of cut-out tiles. buildPixels itself returns the colours
    // unfilled.
    std::vector<uint8_t> pixels = buildPixels(tileSize, layers);
    const size_t texels = static_cast<size_t>(tileSize) * static_cast<size_t>(tileSize);
    for (size_t layer = 0; layer < static_cast<size_t>(layers); ++layer) {
        uint8_t* base = pixels.data() + layer * texels * 4;
        uint64_t sum[3] = {0, 0, 0};
        uint64_t weight = 0;
        for (size_t i = 0; i < texels; ++i) {
            const uint8_t* p = base + i * 4;
            // Colours are weighted by alpha, so hidden colours count for nothing. A red of 200 at
            // alpha 255 and one of 100 at alpha 85 give 59500 / 340 = 175.
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<uint64_t>(p[c]) * p[3];
            weight += p[3];
        }
        // A layer with no visible texel has no mean colour, and the division below would be by
        // zero.
        if (weight == 0)
            continue;
        // Adding half the weight rounds to the nearest value. The sums are complete by now, so
        // overwriting texels does not affect them.
        for (size_t i = 0; i < texels; ++i) {
            uint8_t* p = base + i * 4;
            if (p[3] != 0)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((sum[c] + weight / 2) / weight);
        }
    }
    return pixels;
}

Texture AtlasBuilder::build(rhi::Device& device)
{
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> pixels = buildUploadPixels(tileSize, layers);
    Texture texture;
    texture.create2DArray(device, tileSize, tileSize, layers, pixels.data(), true, true);
    return texture;
}

Texture AtlasBuilder::buildItems(rhi::Device& device, std::vector<uint8_t>* pixelsOut, int* tileSizeOut)
{
    int tileSize = 0;
    int layers = 0;
    // Item pixels are uploaded as buildItemPixels returns them, without the colour fill used for
    // block tiles.
    std::vector<uint8_t> pixels = buildItemPixels(tileSize, layers);
    Texture texture;
    texture.create2DArray(device, tileSize, tileSize, layers, pixels.data(), true, true);
    // The array is moved out only after the upload has read it. Either out pointer may be null
    // when the caller does not want that value.
    if (pixelsOut != nullptr)
        *pixelsOut = std::move(pixels);
    if (tileSizeOut != nullptr)
        *tileSizeOut = tileSize;
    return texture;
}

int AtlasBuilder::itemTextureOverrideTarget(const std::string& fileName)
{
    // Answers which item a file name would change, with the same lower-casing and lowest-id rule
    // as applyItemOverrides. Folder and extension are ignored, so a name ending in ".jpg" also
    // gets an id although the scan takes only ".png".
    ItemRegistry::init();
    const std::string stem = lowerStem(fs::path(fileName));
    for (int id = 0; id < items::Count; ++id) {
        const char* name = ItemRegistry::get(static_cast<ItemId>(id)).name;
        if (name != nullptr && name[0] != '\0' && asciiLower(name) == stem)
            return id;
    }
    return -1;
}

std::vector<std::string> AtlasBuilder::blockTileNames()
{
    // The position in the result is the tile index; tiles that nothing names stay as empty strings
    // and must not be dropped.
    const std::array<std::string, kTileCount> names = canonicalBlockTileNames();
    return std::vector<std::string>(names.begin(), names.end());
}

std::array<std::string, kTileCount> AtlasBuilder::canonicalBlockTileNames()
{
    // The override loader runs inside buildPixels, which may come before anything
    // else has filled the table.
    BlockRegistry::init();
    // The naming code takes a plain array, so the definitions are copied into one indexed by block
    // id.
    std::vector<BlockDef> table(static_cast<size_t>(BlockRegistry::count()));
    for (int b = 0; b < BlockRegistry::count(); ++b)
        table[static_cast<size_t>(b)] = BlockRegistry::get(static_cast<BlockId>(b));
    ItemRegistry::init();
    // The name of each block's item serves as a second choice when two blocks carry the same name.
    std::vector<std::string> itemNames(static_cast<size_t>(BlockRegistry::count()));
    for (int b = 0; b < BlockRegistry::count(); ++b) {
        const char* itemName = ItemRegistry::get(itemOfBlock(static_cast<BlockId>(b))).name;
        itemNames[static_cast<size_t>(b)] = itemName != nullptr ? itemName : "";
    }
    return canonicalTileNamesOf(table.data(), BlockRegistry::count(), &itemNames);
}

std::array<std::string, kTileCount> AtlasBuilder::canonicalTileNamesOf(const BlockDef* blocks, int count,
                                                                       const std::vector<std::string>* fallbackNames)
{
    std::array<std::string, kTileCount> names;
    // Zero means no name yet; the lowest real priority is 501, so the first candidate for a tile
    // is accepted.
    std::array<int, kTileCount> priority{};
    std::array<int, kTileCount> namer{};
    // Holds the part after the block name, such as "_side", so that a later rename can swap the
    // name and keep the ending.
    std::array<std::string, kTileCount> suffix;
    constexpr unsigned kSides = (1u << FACE_NEG_X) | (1u << FACE_POS_X) | (1u << FACE_NEG_Z) | (1u << FACE_POS_Z);
    constexpr unsigned kTop = 1u << FACE_POS_Y;
    constexpr unsigned kBottom = 1u << FACE_NEG_Y;

    for (int b = 1; b < count; ++b) {
        const BlockDef& block = blocks[b];
        const std::string blockName = block.name != nullptr ? block.name : "";
        for (int face = 0; face < 6; ++face) {
            const uint16_t t = block.tiles[face];
            if (t == kMissingTile || t >= kTileCount)
                continue;
            // Collects every face of this block that shows tile t as a bit mask. A tile on several
            // faces gives the same candidate each time, and the repeats change nothing.
            unsigned faces = 0;
            int n = 0;
            int first = -1;
            for (int g = 0; g < 6; ++g) {
                if (block.tiles[g] != t)
                    continue;
                faces |= 1u << g;
                ++n;
                if (first < 0)
                    first = g;
            }
            // The more telling use of a tile wins. A tile on the four sides scores 900 as "_side",
            // one on both top and bottom 502 as "_end", and one on west, east and top 503 as
            // "_west", after its lowest face. A block showing it on all six faces scores 1000 and
            // takes the name over.
            int candidatePriority = 500 + n;
            std::string candidate;
            if (n == 6) {
                candidatePriority = 1000;
                candidate = blockName;
            } else if (faces == kSides) {
                candidatePriority = 900;
                candidate = blockName + "_side";
            } else if (faces == kTop) {
                candidatePriority = 800;
                candidate = blockName + "_top";
            } else if (faces == kBottom) {
                candidatePriority = 790;
                candidate = blockName + "_bottom";
            } else if (faces == (kTop | kBottom)) {
                candidate = blockName + "_end";
            } else {
                candidate = blockName + "_" + faceNames[first];
            }
            // The strict comparison leaves ties with the lower block id, so a block added at the
            // end renames a tile only by scoring higher.
            if (candidatePriority > priority[t]) {
                priority[t] = candidatePriority;
                // Must come before the move on the next line, which empties candidate.
                suffix[t] = candidate.substr(blockName.size());
                names[t] = std::move(candidate);
                namer[t] = b;
            }
        }
    }

    // Two blocks may share a name (a retired block keeps its old one); a shared file
    // name would export one tile twice and let one override file change both.
    std::map<std::string, int> lowestNamer;
    // Finds the lowest block id behind each name. If blocks 12 and 40 are both called "ore" and
    // fully cover tiles 70 and 90, both tiles are "ore" so far, and block 12 owns the name.
    for (int t = 0; t < kTileCount; ++t) {
        if (names[t].empty())
            continue;
        auto [it, fresh] = lowestNamer.emplace(names[t], namer[t]);
        if (!fresh)
            it->second = std::min(it->second, namer[t]);
    }
    // Names that stay are gathered before any renaming, so an item name is not chosen when a later
    // tile keeps it.
    std::set<std::string> taken;
    for (int t = 0; t < kTileCount; ++t) {
        if (!names[t].empty() && lowestNamer[names[t]] == namer[t])
            taken.insert(names[t]);
    }
    // In the example tile 90 takes the item name of block 40, or "ore_40" if that name is empty,
    // the same as the block's, or already taken.
    for (int t = 0; t < kTileCount; ++t) {
        if (names[t].empty() || lowestNamer[names[t]] == namer[t])
            continue;
        const int b = namer[t];
        const std::string blockName = blocks[b].name != nullptr ? blocks[b].name : "";
        std::string base;
        if (fallbackNames != nullptr && static_cast<size_t>(b) < fallbackNames->size() &&
            !(*fallbackNames)[static_cast<size_t>(b)].empty() && (*fallbackNames)[static_cast<size_t>(b)] != blockName)
            base = (*fallbackNames)[static_cast<size_t>(b)];
        // The check covers the whole name with its ending, so two tiles of one block can end up
        // with different bases.
        if (base.empty() || taken.count(base + suffix[t]) != 0)
            base = blockName + "_" + std::to_string(b);
        names[t] = base + suffix[t];
        taken.insert(names[t]);
    }

    // These fixed names are written last and replace whatever the blocks gave those tiles.
    // Direction 0 is left out in both loops.
    for (int dir = 1; dir < 6; ++dir)
        names[tileIndex(ZodazedFlow::normal[dir])] = "zodazed_fall_" + asciiLower(ZodazedFlow::directionName[dir]);
    for (int dir = 1; dir < 6; ++dir)
        names[tileIndex(ZodazedFlow::compact[dir])] =
            "compact_zodazed_fall_" + asciiLower(ZodazedFlow::directionName[dir]);
    names[985] = "zodazed_school_door_upper";
    names[989] = "wire_socket";
    names[990] = "zodazed_school_clock";
    // Rooms 0 to 7 fill tiles 991 to 998; room 3 is tile 994.
    for (int room = 0; room < 8; ++room)
        names[991 + room] = "zodazed_school_room_" + std::to_string(room);
    return names;
}

std::array<bool, kTileCount> AtlasBuilder::usedBlockTiles()
{
    BlockRegistry::init();
    std::array<bool, kTileCount> used{};
    for (int b = 1; b < BlockRegistry::count(); ++b) {
        const BlockDef& block = BlockRegistry::get(static_cast<BlockId>(b));
        for (uint16_t t : block.tiles) {
            // The same test as in the naming code, so Missing and out-of-range indices do not
            // count as use.
            if (t != kMissingTile && t < kTileCount)
                used[t] = true;
        }
    }
    // Entries index the array directly and so must stay below kTileCount.
    for (uint16_t t : kExtraUsedTiles)
        used[t] = true;
    return used;
}

} // namespace tevak2
