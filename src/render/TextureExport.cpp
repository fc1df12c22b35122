/*
 * Writes the block and item atlases out as editable PNG files, one per texture, with a combined
 * sheet, a manifest and a README. Both exports follow the same path: make the folder, build the
 * pixels in memory, delete files of the numbered naming scheme, then write each layer and copy it
 * into the sheet. The manifest and sheet come after the loop because they gather what it handled,
 * and the README follows with the final count. A failed write ends the export with false and
 * leaves the files already written in place.
 */
#include "render/AtlasBuilder.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"

#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/PngFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

// Edge of one texture in pixels. The sheet is 16 such tiles across, and the literal 256 below
// relies on that.
constexpr int kTile = 16;

const char* const kBlockReadme[] = {
    "TEVAK 2 BLOCK TEXTURES",
    "",
    "Edit the string-named PNG files in this folder, then restart the game.",
    "Each filename is the canonical texture resource id and must stay unique.",
    "Use one PNG per resource id. 16x16 RGBA is recommended; other sizes are nearest-scaled.",
    "atlas.png is a reference sheet arranged by layer (16 columns); edit individual files.",
    "manifest.txt lists every exported layer.",
    "",
    "Regenerate/refresh this folder with:",
    "  tevak2 --export-block-textures",
    "",
};

const char* const kItemReadme[] = {
    "TEVAK 2 ITEM TEXTURES",
    "",
    "Edit the string-named PNG files in this folder, then restart the game.",
    "Each filename is the canonical item resource id and must stay unique.",
    "Use one 16x16 RGBA PNG per item; other sizes are nearest-scaled.",
    "atlas.png is a reference sheet arranged by the internal runtime table (16 columns).",
    "manifest.txt lists every exported item layer.",
    "",
    "Regenerate/refresh this folder with:",
    "  tevak2 --export-item-textures",
    "",
};

// create_directories returns false for a folder that already exists, so success is read from the
// error code and a directory check instead.
bool makeFolder(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return !ec && fs::is_directory(folder, ec);
}

// Matches digits, then an underscore, in a .png stem: 12_stone.png matches, while 12.png and
// stone_12.png do not.
bool isNumberedExport(const fs::path& file)
{
    if (file.extension().native() != ".png")
        return false;
    const std::string stem = file.stem().string();
    size_t digits = 0;
    while (digits < stem.size() && stem[digits] >= '0' && stem[digits] <= '9')
        ++digits;
    return digits > 0 && digits < stem.size() && stem[digits] == '_';
}

// Only regular files directly in the folder; errors end the scan and are otherwise ignored.
void removeNumberedExports(const std::string& folder)
{
    std::error_code ec;
    // Paths are gathered first and removed afterwards, since it is unspecified whether a running
    // directory iterator sees entries deleted meanwhile.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && isNumberedExport(it->path()))
            doomed.push_back(it->path());
    }
    for (const fs::path& p : doomed) {
        std::error_code rmEc;
        fs::remove(p, rmEc);
    }
}

// Each export file is written whole or not at all; the first failure names itself.
bool exportFailed(const std::string& path, const std::string& why)
{
    logWarn("render: texture export cannot write %s: %s", path.c_str(), why.c_str());
    // The fixed false lets the writers chain this call after a failed write with ||.
    return false;
}

bool writeText(const std::string& path, const std::ostringstream& text)
{
    const std::string s = text.str();
    std::string why;
    return atomicFileWrite(path, std::vector<uint8_t>(s.begin(), s.end()), {}, &why) || exportFailed(path, why);
}

bool writeLayer(const std::string& path, const uint8_t* layer)
{
    std::string why;
    return writePngFile(path, kTile, kTile, 4, layer, kTile * 4, &why) || exportFailed(path, why);
}

void copyToSheet(std::vector<uint8_t>& sheet, int index, const uint8_t* layer)
{
    // Tile 18 lands in column 2 of row 1, so its first pixel row starts at byte (16 * 256 + 32) *
    // 4 = 16512. The sheet must already be large enough for the index.
    const int col = index % 16;
    const int row = index / 16;
    for (int y = 0; y < kTile; ++y) {
        uint8_t* dst = sheet.data() + (static_cast<size_t>(row * kTile + y) * 256 + col * kTile) * 4;
        std::memcpy(dst, layer + static_cast<size_t>(y) * kTile * 4, kTile * 4);
    }
}

bool writeSheet(const std::string& folder, const std::vector<uint8_t>& sheet, int layers)
{
    // Rounds up to whole rows of 16: 17 layers give 2 rows, 32 pixels. The callers size the sheet
    // with the same formula, so the two must change together.
    const int height = (layers + 15) / 16 * kTile;
    std::string why;
    const std::string path = folder + "/atlas.png";
    return writePngFile(path, 256, height, 4, sheet.data(), 256 * 4, &why) || exportFailed(path, why);
}

// N is deduced from the array, so the line lists need neither a count nor an end marker.
template <size_t N>
bool writeReadme(const std::string& folder, const char* const (&lines)[N], int count)
{
    std::ostringstream out;
    for (const char* line : lines)
        out << line << '\n';
    out << "Exported textures: " << count << '\n';
    return writeText(folder + "/README.txt", out);
}

} // namespace

std::string AtlasBuilder::safeItemName(const ItemDef& item, int id)
{
    std::string name = item.name != nullptr ? std::string(item.name) : std::string();
    if (name.empty())
        name = "item_" + std::to_string(id);
    // Works byte by byte: each byte outside the ASCII letters, digits, - and _ becomes one
    // underscore, so oak:log turns into oak_log.
    for (char& ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '-' || ch == '_';
        if (!ok)
            ch = '_';
    }
    return name;
}

bool AtlasBuilder::exportBlockTextures(const std::string& folder)
{
    if (!makeFolder(folder))
        return false;
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> atlas = buildPixelsInternal(tileSize, layers, false);
    const std::array<bool, kTileCount> used = usedBlockTiles();
    const std::array<std::string, kTileCount> names = canonicalBlockTileNames();
    // Runs after the atlas is built and before the first write, so it cannot delete a file of this
    // export.
    removeNumberedExports(folder);

    std::ostringstream manifest;
    manifest << "# Block texture resource id -> editable texture (16x16 RGBA)\n";
    std::vector<uint8_t> sheet(static_cast<size_t>((layers + 15) / 16 * kTile) * 256 * 4, 0);
    int written = 0;
    for (int t = 0; t < std::min(layers, kTileCount); ++t) {
        if (!used[static_cast<size_t>(t)] || (static_cast<size_t>(t) + 1) * kAtlasLayerBytes > atlas.size())
            continue;
        const std::string name = names[static_cast<size_t>(t)].empty() ? "tile" : names[static_cast<size_t>(t)];
        const uint8_t* layer = atlas.data() + static_cast<size_t>(t) * kAtlasLayerBytes;
        // Placed by tile index rather than by the count written, so skipped tiles leave blank
        // cells in the sheet.
        copyToSheet(sheet, t, layer);
        if (!writeLayer(folder + "/" + name + ".png", layer))
            return false;
        manifest << name << ' ' << name << ".png\n";
        ++written;
    }
    if (!writeText(folder + "/manifest.txt", manifest) || !writeSheet(folder, sheet, layers))
        return false;
    return writeReadme(folder, kBlockReadme, written);
}

bool AtlasBuilder::exportItemTextures(const std::string& folder)
{
    if (!makeFolder(folder))
        return false;
    // Comes before the registry's count and names are read below.
    ItemRegistry::init();
    int tileSize = 0;
    int layers = 0;
    const std::vector<uint8_t> atlas = buildItemPixelsInternal(tileSize, layers, true, false);
    removeNumberedExports(folder);

    std::ostringstream manifest;
    manifest << "# Item resource id -> editable texture (16x16 RGBA)\n";
    const int count = std::min(layers, static_cast<int>(ItemRegistry::count()));
    std::vector<uint8_t> sheet(static_cast<size_t>((layers + 15) / 16 * kTile) * 256 * 4, 0);
    std::vector<std::string> safeNames;
    int written = 0;
    for (int id = 0; id < count; ++id) {
        // Later ids need still more bytes, so the first one past the end stops the loop.
        if ((static_cast<size_t>(id) + 1) * kAtlasLayerBytes > atlas.size())
            break;
        const std::string name = safeItemName(ItemRegistry::get(static_cast<ItemId>(id)), id);
        safeNames.push_back(name);
        const uint8_t* layer = atlas.data() + static_cast<size_t>(id) * kAtlasLayerBytes;
        if (!writeLayer(folder + "/" + name + ".png", layer))
            return false;
        copyToSheet(sheet, id, layer);
        manifest << name << ' ' << name << ".png\n";
        ++written;
    }
    if (!writeText(folder + "/manifest.txt", manifest) || !writeSheet(folder, sheet, layers))
        return false;
    if (!writeReadme(folder, kItemReadme, written))
        return false;
    std::ostringstream csv;
    csv << "legacy_numeric_id,string_id\n";
    // Each id from 0 adds one name in the loop above, so the position in safeNames is the numeric
    // id.
    for (size_t id = 0; id < safeNames.size(); ++id)
        csv << id << ',' << safeNames[id] << '\n';
    return writeText(folder + "/numeric_item_id_conversion.csv", csv);
}

} // namespace tevak2
