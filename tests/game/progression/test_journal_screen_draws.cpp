// The adventure journal as drawn: every chapter's page with nothing done and with half the quests done,
// written out shape by shape, so a moved node, connector, colour, label or panel line shows as the rows
// it moved.

#include "game/progression/AdventureJournal.h"
#include "ui/AdventureJournalScreen.h"

#include "render/Texture.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

std::string shapeRow(const uitest::Shape& s)
{
    double uv = 0.0;
    for (size_t i = 0; i < s.uvs.size(); ++i)
        uv += static_cast<double>(s.uvs[i]) * static_cast<double>(i % 7 + 1);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f,%.2f,%.2f box %.1f,%.1f,%.1f,%.1f n %zu uv %.3f\n",
                  s.pipeline.c_str() + 4, static_cast<double>(s.colour.r), static_cast<double>(s.colour.g),
                  static_cast<double>(s.colour.b), static_cast<double>(s.colour.a), static_cast<double>(s.x0),
                  static_cast<double>(s.y0), static_cast<double>(s.x1), static_cast<double>(s.y1), s.verts.size() / 2,
                  uv);
    return buf;
}

TEST(JournalScreenDraws, EveryChapterDrawsAsRecordedBareAndHalfDone)
{
    Texture atlas;
    std::string text;
    for (int half = 0; half < 2; ++half) {
        AdventureJournalState state;
        AdventureContext context;
        if (half) {
            state.completed = 0x5A5A5A5A5A5A5A5Aull;
            state.completedHi = 0x0F0F0F0Full;
            state.signals = 0x00FF00FFu;
            for (size_t i = 0; i < state.observed.size(); i += 3)
                state.observed[i] = static_cast<uint8_t>(i * 5 + 1);
            context.shards = 0x05;
            context.carriesCompass = true;
            context.dimension = 2;
        }
        for (int page = 0; page < kAdventureChapterCount; ++page) {
            uitest::CaptureHud cap;
            AdventureJournalScreen screen;
            screen.open();
            screen.selectPage(page);
            screen.render(cap.hud, atlas, state, context);
            const std::vector<uitest::Shape> shapes = cap.take();
            text += (half ? "half done" : "bare") + std::string(" page ") + std::to_string(page) + " \"" +
                    adventureChapterName(page) + "\" selected " + std::to_string(screen.selected) + " shapes " +
                    std::to_string(shapes.size()) + "\n";
            for (const uitest::Shape& s : shapes)
                text += "  " + shapeRow(s);
        }
    }
    testsupport::expectMatchesRecord("journal_screen_draws", text);
}

} // namespace
} // namespace tevak2
