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
                text += "  " + uitest::shapeRow(s);
        }
    }
    testsupport::expectMatchesRecord("journal_screen_draws", text);
}

} // namespace
} // namespace tevak2
