// The Latte guide for every mix of its four signals, the Revav Ari guide at the
// fragment count where its text turns, the Scatling target of each stage and
// the shards the offering asks for.
#include "game/progression/DimensionGuides.h"
#include "game/progression/ZorvekRitual.h"
#include "world/gen/WorldGen.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>

using namespace tevak2;

namespace {

void writeMarker(std::ostream& out, const GuideMarker& m)
{
    // An invalid marker leaves only this word, so whatever its label, position or colour hold
    // cannot change the record.
    if (!m.valid) {
        out << " none";
        return;
    }
    out << " " << m.label << " at " << m.pos.x << " " << m.pos.y << " " << m.pos.z << " rgb " << m.colour.r << " "
        << m.colour.g << " " << m.colour.b;
}

void writeGuide(std::ostream& out, const GuideObjective& g)
{
    // The order and separators here are part of the kept text; changing one changes the row of
    // each guide in the records.
    out << (g.active ? "active " : "idle ") << g.title << " | " << g.step << " | " << g.detail << " | " << g.tip
        << " | accent " << g.accent.r << " " << g.accent.g << " " << g.accent.b << " | primary";
    writeMarker(out, g.primary);
    out << " | secondary";
    writeMarker(out, g.secondary);
    out << "\n";
}

} // namespace

TEST(GuideRecords, LatteGuideForEachSignalMix)
{
    const int bits[] = {15, 21, 22, 26};
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    for (int mix = 0; mix < 16; ++mix) {
        // The four bits of mix pick from the table: mix 5 has bits 0 and 2, so it sets signals 15
        // and 22 and its row names 408000 in hex.
        uint32_t signals = 0;
        for (int i = 0; i < 4; ++i)
            if (mix & (1 << i))
                signals |= uint32_t{1} << bits[i];
        out << "signals " << std::hex << signals << std::dec << ": ";
        writeGuide(out, latteGuide(12345u, signals));
    }
    testsupport::expectMatchesRecord("latte_guide", out.str());
}

TEST(GuideRecords, RevavAriGuideAroundTheLastFragment)
{
    const WorldGen gen(12345u, GenMode::RevavAri);
    const glm::vec3 origin(0.5f, 80.0f, 0.5f);
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    // Four and five fragments lie on both sides of the turn and zero gives the start; the same
    // counts are written without bit 16 and with it.
    for (uint32_t signals : {0u, 1u << 16})
        for (int fragments : {0, 4, 5}) {
            // std::hex stays on the stream until it is undone, so without std::dec the fragment
            // count after it would be written in hex too.
            out << "signals " << std::hex << signals << std::dec << " fragments " << fragments << ": ";
            writeGuide(out, revavAriGuide(gen, signals, origin, fragments, {999999, 999999}));
        }
    testsupport::expectMatchesRecord("revav_ari_guide", out.str());
}

TEST(GuideRecords, ShardsTheOfferingAsksFor)
{
    // Which six items, not their order: the altar takes them all at once.
    std::array<ItemId, 6> ids = ZorvekRitual::shards();
    std::sort(ids.begin(), ids.end());
    std::ostringstream out;
    for (ItemId id : ids)
        out << id << "\n";
    testsupport::expectMatchesRecord("zorvek_shards", out.str());
}

TEST(GuideRecords, ScatlingTargetsByStage)
{
    // Outside Scatling there is no pump station and no purifier to point at.
    const WorldGen poop(7u, GenMode::Poop);
    const WorldGen other(12345u, GenMode::RevavAri);
    std::ostringstream out;
    out << std::fixed << std::setprecision(1);
    for (const WorldGen* gen : {&poop, &other})
        for (int stage = -1; stage <= 4; ++stage) {
            // The target starts at -1 in each round and is printed only when found, so an earlier
            // stage's result cannot leak into a later row.
            glm::vec3 target{-1.0f};
            // Both worlds get the same player position, so a difference between their rows comes
            // from the world.
            const bool found = scatlingCampaignTarget(*gen, stage, {100.5f, 70.0f, -300.5f}, target);
            out << (gen == &poop ? "scatling" : "elsewhere") << " stage " << stage << ": ";
            if (found)
                out << target.x << " " << target.y << " " << target.z << "\n";
            else
                out << "none\n";
        }
    testsupport::expectMatchesRecord("scatling_targets", out.str());
}
