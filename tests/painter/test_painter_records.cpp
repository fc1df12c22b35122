// What the painters make for every argument they take, not only the ones today's
// tiles use, and what the realistic kit makes of one tile of every family: each
// picture written as a row of hashes, so a moved pixel names its picture and band.

#include "painter/IconPainters.h"
#include "painter/MachineFaces.h"
#include "painter/Painter.h"
#include "painter/RealisticTextures.h"
#include "painter/TilePainter.h"
#include "painter/ToolSprites.h"
#include "render/AtlasBuilder.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::painter_rows {

// Xors a byte in before each multiplication, so the result depends on the order of the bytes as
// well as their values. Overflow wraps modulo 2^64, which unsigned arithmetic guarantees. An empty
// range returns the start value. Both constants are baked into the recorded rows: changing either
// one changes the hashes in them.
uint64_t fnv(const uint8_t* p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A 16 x 16 layer: its opaque count and one short hash per four rows.
std::string layerRow(const uint8_t* layer)
{
    int opaque = 0;
    // The fourth byte of a pixel is its alpha. A pixel with alpha 1 counts the same as one with
    // 255, so this number shows a change of outline, not of strength.
    for (int i = 0; i < 256; ++i)
        opaque += layer[i * 4 + 3] != 0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%3d opaque", opaque);
    std::string out = buf;
    for (int band = 0; band < 4; ++band) {
        // Four rows of 16 pixels at 4 bytes are 256 bytes, so band 1 covers rows 4 to 7. The low
        // 32 bits of the hash are kept, which gives eight hex digits.
        std::snprintf(buf, sizeof buf, " %08x", static_cast<unsigned>(fnv(layer + band * 256, 256) & 0xffffffffu));
        out += buf;
    }
    return out;
}

// A blank, fully transparent 16 x 16 picture (16 * 16 * 4 = 1024 bytes) with a painter that draws
// into it. The bytes must be declared before the painter, because members are built in that order
// and the painter is made from them. Don't copy one: the copy's painter would still draw into the
// first object's bytes.
struct OneLayer {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1024, 0);
    Painter p{bytes, 0};
    std::string row() const { return layerRow(bytes.data()); }
};

TEST(PainterRecords, EveryMachineFaceAndBadge)
{
    std::ostringstream out;
    const int tint[3] = {200, 90, 40};
    for (int machine = 0; machine < 10; ++machine)
        for (int display = -1; display <= 7; ++display) {
            // A new layer for each picture, so nothing painted for the last display can show
            // through.
            OneLayer front;
            paintMachine(front.p, true, display, machine, nullptr);
            out << "machine " << machine << " display " << display << " front: " << front.row() << "\n";
        }
    for (int machine = 0; machine < 10; ++machine) {
        OneLayer plain, tinted;
        paintMachine(plain.p, false, 0, machine, nullptr);
        // Same machine and display as the plain side, so the two hashes on a row differ by the
        // tint alone.
        paintMachine(tinted.p, false, 0, machine, tint);
        out << "machine " << machine << " side: " << plain.row() << " tinted: " << tinted.row() << "\n";
    }
    // Runs from one before the first tile to one past the last, so that both out-of-range values
    // go through the lookup too.
    for (int tile = -1; tile <= kTileCount; ++tile) {
        const char* rows = nullptr;
        // Marker values: a lookup that fails must leave its outputs alone, and the checks below
        // would catch it writing to the rows or the red accent.
        int r = -1, g = -1, b = -1;
        if (!machineGlyph(static_cast<Tile>(tile), rows, r, g, b)) {
            EXPECT_EQ(rows, nullptr) << tile;
            EXPECT_EQ(r, -1) << tile;
            OneLayer none;
            // A tile without a glyph must get no badge at all, so the layer has to stay entirely
            // zero.
            paintMachineIdentity(none.p, static_cast<Tile>(tile));
            EXPECT_EQ(none.bytes, std::vector<uint8_t>(1024, 0)) << tile;
            continue;
        }
        OneLayer badge;
        paintMachineIdentity(badge.p, static_cast<Tile>(tile));
        out << "badge " << tile << " accent " << r << " " << g << " " << b << ": " << badge.row() << "\n";
    }
    // The rows are handed over as one text, so the order of the loops is part of the record, and
    // reordering them changes it.
    testsupport::expectMatchesRecord("painter_machine_faces", out.str());
}

TEST(PainterRecords, EveryIconOfEveryArgument)
{
    std::ostringstream out;
    // One past each end of the egg table too: a guard must keep them in range.
    for (int row = -1; row <= 137; ++row) {
        OneLayer egg;
        spawnEggIcon(egg.p, row);
        out << "egg " << row << ": " << egg.row() << "\n";
    }
    for (int piece = 0; piece <= 4; ++piece)
        for (const MaterialColour& m : kArmorMaterials) {
            OneLayer armour;
            armorPiece(armour.p, piece, m.r, m.g, m.b);
            out << "armour " << piece << " " << m.r << "," << m.g << "," << m.b << ": " << armour.row() << "\n";
        }
    // Fully transparent, half and solid. Since the opaque count takes in anything above 0, the
    // step from 128 to 255 shows in the hashes.
    for (const int a : {0, 128, 255}) {
        OneLayer orb;
        orbIcon(orb.p, 90, 200, 120, a);
        out << "orb alpha " << a << ": " << orb.row() << "\n";
    }
    OneLayer fish, meat, bone, empty, filled, bun, fry;
    fishIcon(fish.p, 120, 150, 180);
    meatIcon(meat.p, 190, 80, 70, false);
    // The same colours as the plain meat, so a difference between the two rows comes from the
    // bone.
    meatIcon(bone.p, 190, 80, 70, true);
    bucketIcon(empty.p, false);
    bucketIcon(filled.p, true);
    bunPalaceIcon(bun.p);
    fry_depotIcon(fry.p);
    out << "fish: " << fish.row() << "\nmeat: " << meat.row() << "\nmeat with bone: " << bone.row()
        << "\nbucket: " << empty.row() << "\nfilled bucket: " << filled.row() << "\nbun palace: " << bun.row()
        << "\nfry depot: " << fry.row() << "\n";
    // The place in this list is the tool number in the record: 0 pickaxe, 1 axe, 2 shovel, 3
    // sword. A new sprite belongs at the end, and the loop bound of 4 must grow with it.
    const char* const* sprites[] = {kPickaxeSprite, kAxeSprite, kShovelSprite, kSwordSprite};
    for (int s = 0; s < 4; ++s)
        for (const MaterialColour& m : kToolMaterials) {
            OneLayer tool;
            toolSprite(tool.p, m.r, m.g, m.b, sprites[s]);
            out << "tool " << s << " " << m.r << "," << m.g << "," << m.b << ": " << tool.row() << "\n";
        }
    testsupport::expectMatchesRecord("painter_icons", out.str());
}

// The painting kit's own primitives over a spread of arguments.
TEST(PainterRecords, KitPrimitivesOverTheirArguments)
{
    std::ostringstream out;
    for (const int seed : {0, 1, 77, 4096})
        for (const int cells : {1, 2, 4, 8, 16}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "vnoise seed %d cells %d:", seed, cells);
            out << buf;
            // Six samples along the diagonal, from (0, 15) by way of (3, 12) to (15, 0), so both
            // coordinates vary. Four decimals are written, and a smaller drift can pass unseen.
            for (int i = 0; i < 16; i += 3) {
                std::snprintf(buf, sizeof buf, " %.4f", vnoise16(i, 15 - i, seed, cells));
                out << buf;
            }
            out << "\n";
        }
    for (const int levels : {1, 4, 16, 24})
        for (const float contrast : {0.0f, 0.3f, 1.0f}) {
            OneLayer shaded;
            fillShaded(shaded.p, 120, 100, 80, 31, contrast, levels, 6);
            out << "shaded levels " << levels << " contrast " << contrast << ": " << shaded.row() << "\n";
        }
    for (const int amp : {0, 1, 9}) {
        OneLayer noise;
        // 250 and 5 lie within 9 of the ends of a byte, so the largest amplitude leaves room to
        // run past 255 or below 0. Amplitude 0 gives the base to compare with.
        noise.p.fillNoise(250, 5, 128, amp, 12);
        out << "noise amplitude " << amp << ": " << noise.row() << "\n";
    }
    for (const int seed : {3, 4, 500}) {
        OneLayer ore, gel;
        // The blobs go over a noise ground made with the same seed, so an ore row changes when
        // either painter does. The gel is laid on a blank layer.
        ore.p.fillNoise(90, 90, 90, 4, seed);
        oreBlobs(ore.p, 220, 40, 40, seed);
        gelCoat(gel.p, 60, 200, 90, 150, seed);
        out << "ore seed " << seed << ": " << ore.row() << " gel: " << gel.row() << "\n";
    }
    for (const bool variant : {false, true}) {
        OneLayer cable;
        paintCable(cable.p, variant);
        out << "cable " << variant << ": " << cable.row() << "\n";
    }
    OneLayer missing;
    missingTexture(missing.p);
    out << "missing: " << missing.row() << "\n";
    testsupport::expectMatchesRecord("painter_kit_primitives", out.str());
}

// The realistic kit's picture of the first tile of every family, of each kind of source
// (opaque, cut out, translucent) a family meets, and which family each named tile takes.
TEST(PainterRecords, RealisticPictureOfEveryFamily)
{
    const std::vector<std::string> names = AtlasBuilder::blockTileNames();
    std::vector<uint8_t> atlas(static_cast<size_t>(kTileCount) * 1024, 0);
    for (int t = 0; t < kTileCount; ++t)
        paintTile(atlas, static_cast<Tile>(t));
    std::ostringstream out;
    std::map<int, int> firstOf;
    for (int t = 0; t < static_cast<int>(names.size()); ++t) {
        if (names[t].empty())
            continue;
        const int f = static_cast<int>(familyOf(names[t]));
        // Written for each named tile, not just the chosen ones, so a rule that moves a tile to
        // another family shows even if no picture changes.
        out << "tile " << t << " " << names[t] << " family " << f << "\n";
        const Src src = readSrc(atlas.data() + static_cast<size_t>(t) * 1024);
        // Packs family and kind of source into one key: a cut-out, non-translucent tile of family
        // 5 gets 5 * 4 + 1 = 21. emplace keeps the entry already there, so the lowest tile number
        // stands for its kind.
        firstOf.emplace(f * 4 + (src.cutout ? 1 : 0) + (src.translucent ? 2 : 0), t);
    }
    std::vector<uint8_t> picture(static_cast<size_t>(kRealisticPixels) * 4);
    std::vector<int> chosen;
    // The map walks its keys in rising order, so pictures come out by family and then by kind,
    // whatever their tile numbers.
    for (const auto& [kind, tile] : firstOf)
        chosen.push_back(tile);
    chosen.push_back(-1); // an unnamed layer is enlarged, not synthesised
    for (const int tile : chosen) {
        // The unnamed case borrows the pixels of tile 1; it is the empty name passed below that
        // makes it unnamed.
        const int source = tile < 0 ? 1 : tile;
        const uint8_t* layer = atlas.data() + static_cast<size_t>(source) * 1024;
        synthesizeRealisticLayer(layer, tile < 0 ? std::string() : names[tile], source, picture.data());
        const Src src = readSrc(layer);
        char buf[160];
        std::snprintf(buf, sizeof buf, "picture %d %s: coverage %.3f alpha %.3f cutout %d translucent %d:", tile,
                      tile < 0 ? "(unnamed)" : names[tile].c_str(), src.coverage, src.meanAlpha, src.cutout,
                      src.translucent);
        out << buf;
        // Sixteen rows a band: a change names where in the picture it lies.
        for (int band = 0; band < 8; ++band) {
            // A band is 16 rows of 128 pixels at 4 bytes, 8192 bytes, so band 3 starts at byte
            // 24576 and the eight bands cover 128 rows.
            std::snprintf(buf, sizeof buf, " %08x",
                          static_cast<unsigned>(fnv(picture.data() + band * 16 * 128 * 4, 16 * 128 * 4) & 0xffffffffu));
            out << buf;
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("painter_realistic_families", out.str());
}

} // namespace tevak2::painter_rows
