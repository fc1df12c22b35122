#pragma once

// The block atlas (one 16 x 16 RGBA layer per Tile) and the item atlas (one layer per
// item id), painted procedurally, with the player's PNG overrides from
// "textures/blocks" and "textures/items" applied. Nothing is cached: every call
// repaints and rescans. Main thread.

#include "block/Tile.h"
#include "render/Texture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct BlockDef;
struct ItemDef;

// The block-atlas layer that holds a tile's picture.
constexpr size_t layerOf(Tile tile)
{
    return static_cast<size_t>(tile);
}

// Bytes of one 16 x 16 RGBA atlas layer.
inline constexpr size_t kAtlasLayerBytes = 16 * 16 * 4;

class AtlasBuilder {
public:
    // Block atlas with block overrides; sets 16 and 1069.
    static std::vector<uint8_t> buildPixels(int& tileSize, int& layers);
    // Item atlas with block and item overrides; sets 16 and 979.
    static std::vector<uint8_t> buildItemPixels(int& tileSize, int& layers);
    // The block atlas as `build` uploads it: `buildPixels` with every clear texel
    // given the colour of its tile's visible ones (alpha stays 0), so that the mip
    // levels blend a cut-out plant with its own colour, not with black.
    static std::vector<uint8_t> buildUploadPixels(int& tileSize, int& layers);
    // The block atlas as a 2D array texture (mipmapped, nearest).
    static Texture build(rhi::Device& device);
    // The realistic atlas: one 128 x 128 picture per layer synthesised from the block
    // atlas on up to 16 threads of its own; sets 128 and the block layer count.
    static std::vector<uint8_t> buildRealisticPixels(int& tileSize, int& layers);
    // The realistic atlas as a 2D array texture (mipmapped, linear).
    static Texture buildRealistic(rhi::Device& device);
    // One "<tile name>.png" per named tile in the folder; true when at least one was
    // written and none failed.
    static bool exportRealisticTextures(const std::string& folder);
    // The item atlas as a 2D array texture; hands the pixels and the tile size to the
    // caller when asked for them.
    static Texture buildItems(rhi::Device& device, std::vector<uint8_t>* pixelsOut = nullptr,
                              int* tileSizeOut = nullptr);
    // Editable PNG folders of the generated pictures (one file per used tile or per
    // item, a manifest, a reference sheet and a read-me); true when all was written.
    // Old numbered exports ("0001_stone.png") in the folder are removed first.
    static bool exportBlockTextures(const std::string& folder);
    static bool exportItemTextures(const std::string& folder);
    // The item's resource id made file-safe, or "item_" + id when it has none.
    static std::string safeItemName(const ItemDef& item, int id);

    // The item id that an override file of this name retextures, or -1.
    static int itemTextureOverrideTarget(const std::string& fileName);
    // The canonical name of every tile ("" for a tile without one), index = Tile value.
    static std::vector<std::string> blockTileNames();

    // The builders behind the above; the texture export passes its own override flags.
    static std::vector<uint8_t> buildPixelsInternal(int& tileSize, int& layers, bool withBlockOverrides);
    static std::vector<uint8_t> buildItemPixelsInternal(int& tileSize, int& layers, bool withBlockOverrides,
                                                        bool withItemOverrides);

    // Steps of the builders, open to the texture export and the tests.
    // Applies the block override PNGs of a folder to the tiles named in names; returns
    // how many tiles were replaced and logs the count when there were any.
    static int applyBlockOverrides(std::vector<uint8_t>& atlas, const std::string& folder,
                                   const std::array<std::string, kTileCount>& names);
    // The same for item override PNGs named by item resource id.
    static int applyItemOverrides(std::vector<uint8_t>& itemAtlas, const std::string& folder);
    // The block-atlas layer an item's picture is copied from.
    static uint16_t itemAtlasTile(const ItemDef& item, int blockLayers);
    // Makes the near-white background of one 16 x 16 layer transparent.
    static void clearWhiteBackground(uint8_t* layer);

    // Canonical names and used tiles of the block table, for the override loader and
    // the texture export.
    static std::array<std::string, kTileCount> canonicalBlockTileNames();
    static std::array<bool, kTileCount> usedBlockTiles();
    // The naming rules over blocks 1 .. count - 1 of any table (row 0 is air).
    // When tiles of two blocks would share a name, the lower block keeps it and the
    // higher one's tiles are named from fallbackNames[b] (its item's resource id) when
    // given and different, else from its name + "_" + its id, so no file is written twice.
    static std::array<std::string, kTileCount> canonicalTileNamesOf(const BlockDef* blocks, int count,
                                                                    const std::vector<std::string>* fallbackNames = nullptr);
};

} // namespace tevak2
