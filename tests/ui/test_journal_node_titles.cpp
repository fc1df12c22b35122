// The quest titles under the journal's nodes on a small window, where the
// graph is fitted small and long titles no longer fit under their tiles.

#include "game/progression/AdventureJournal.h"
#include "ui/AdventureJournalScreen.h"

#include "render/Texture.h"
#include "support/UiCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

// The quest whose title the drawn text begins, the longest such title first
// so that a title holding another as its start is found; -1 for none.
int titleQuestOf(const std::string& text)
{
    int best = -1;
    size_t bestLength = 0;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        const std::string title = adventureQuestDef(static_cast<AdventureQuest>(q)).title;
        if (!text.empty() && title.rfind(text, 0) == 0 && title.size() >= bestLength) {
            best = q;
            bestLength = title.size();
        }
    }
    return best;
}

TEST(JournalNodeTitles, ATooWideTitleLosesItsLastLettersAndGainsNothing)
{
    Texture atlas;
    int shortened = 0;
    int titles = 0;
    for (const glm::vec2 size : {glm::vec2{640, 480}, glm::vec2{800, 600}}) {
        for (int page = 0; page < kAdventureChapterCount; ++page) {
            uitest::CaptureHud cap;
            cap.hud.begin(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.x),
                          static_cast<int>(size.y));
            AdventureJournalScreen screen;
            screen.open();
            screen.selectPage(page);
            AdventureJournalState state;
            AdventureContext context;
            screen.render(cap.hud, atlas, state, context);
            const std::array<float, 4> canvas = screen.canvas(size);
            for (const uitest::Shape& s : cap.take()) {
                // Node titles are the texts drawn inside the canvas.
                if (!s.is("hud_text") || s.x0 < canvas[0] || s.x1 > canvas[0] + canvas[2] || s.y0 < canvas[1] ||
                    s.y1 > canvas[1] + canvas[3])
                    continue;
                const std::string text = uitest::textOf(s);
                SCOPED_TRACE("page " + std::to_string(page) + " text \"" + text + "\"");
                EXPECT_EQ(text.find("..."), std::string::npos) << "a shortened title says nothing more";
                const int q = titleQuestOf(text);
                ASSERT_GE(q, 0) << "every node label is the start of a quest title";
                const std::string full = adventureQuestDef(static_cast<AdventureQuest>(q)).title;
                ++titles;
                if (text.size() < full.size()) {
                    ++shortened;
                    EXPECT_GE(text.size(), 3u) << "a title is shortened while it has at least 4 characters";
                }
            }
        }
    }
    EXPECT_GT(titles, 20);
    EXPECT_GT(shortened, 0) << "the small windows shorten some title";
}

} // namespace
} // namespace tevak2
