// How often each crop and sapling grows on its soil at each stage: a thousand visits from one seed
// each, counted. A changed chance, soil or stage rule moves the counts.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/FloraSystem.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

// Four kinds on five soils at three stages give 60 lines of text, compared with the stored record
// in one go at the end.
TEST(FloraGrowRolls, EachCropAndSaplingGrowsAsOftenAsRecordedOnEachSoil)
{
    BlockRegistry::init();
    const BlockId kinds[] = {BlockId::SweetPotatoCrop0, BlockId::GarlicCrop, BlockId::BerrySapling,
                             BlockId::GoldwoodSapling};
    const BlockId soils[] = {BlockId::Manure, BlockId::Dirt, BlockId::SakuraGrass, BlockId::TilledSakuraGrass,
                             BlockId::Grass};
    std::string text;
    for (const BlockId kind : kinds) {
        for (const BlockId soil : soils) {
            for (uint8_t stage = 0; stage <= 2; ++stage) {
                // A new world and the same seed for each case keep the lines independent: adding
                // or reordering a case leaves the counts of the others alone.
                World w;
                w.setBlock(5, 10, 7, soil);
                w.setBlockWithState(5, 11, 7, kind, stage);
                const Chunk& chunk = *w.getChunk({0, 0});
                FloraSystem f;
                f.rng = FloraSystem::seedFor(4242u);
                Flora::TickOutput out;
                for (int i = 0; i < 1000; ++i)
                    f.visit(w, chunk, 5, 11, 7, kind, {}, out);
                // -1 is written when nothing grew; otherwise the stage of the last growth entry is
                // kept.
                int toStage = -1;
                for (const auto& [pos, s] : out.cropGrown)
                    toStage = s;
                // Kinds and soils are written as their enum numbers, so renumbering BlockId
                // changes the text even where growth is the same. The uint8_t stage is promoted to
                // int and prints as a digit.
                text += std::to_string(int(kind)) + " on " + std::to_string(int(soil)) + " stage " +
                        std::to_string(stage) + ": grown " + std::to_string(out.cropGrown.size()) + " to " +
                        std::to_string(toStage) + " ripe " + std::to_string(out.readyTrees.size()) + " broken " +
                        std::to_string(out.brokenSaplings.size()) + " edits " + std::to_string(out.edits.size()) +
                        "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("flora_grow_rolls", text);
}

} // namespace
} // namespace tevak2
