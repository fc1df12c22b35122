/*
 * Checks the story panel's layout as data: panelLayout turns window size, story stage, player
 * position and dialogue line into a list of pieces, and the tests search that list for texts and
 * portraits without drawing it. The last two arguments are the line index, counted from zero, and
 * whether the dialogue scene is shown instead of the card.
 */
#include "render/DodivuvPanel.h"

#include "game/sidemodes/DodivuvStory.h"
#include "render/TextRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

using PanelKind = StoryPanelPiece::Kind;

DodivuvState panelStory(int stage)
{
    DodivuvState s;
    s.enabled = true;
    // The cast accepts numbers such as 0 and 40, for which the tests expect no panel.
    s.stage = static_cast<DodivuvStage>(stage);
    return s;
}

// Keeps the order of the pieces, so comparing two results also compares the order of their texts.
std::vector<std::string> panelTexts(const std::vector<StoryPanelPiece>& pieces)
{
    std::vector<std::string> out;
    for (const StoryPanelPiece& p : pieces)
        if (p.kind == PanelKind::Text)
            out.push_back(p.text);
    return out;
}

// rfind from position 0 can match only at the first character, so this is a starts-with test: "3
// " finds a third choice, not a 3 further along.
bool panelHasText(const std::vector<StoryPanelPiece>& pieces, const std::string& prefix)
{
    for (const std::string& t : panelTexts(pieces))
        if (t.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(DodivuvPanel, NothingOutsideTheStory)
{
    DodivuvState off;
    EXPECT_TRUE(Dodivuv::panelLayout(1280, 720, 1, true, off, Dodivuv::spawn, 0, false).empty());
    EXPECT_TRUE(Dodivuv::panelLayout(1280, 720, 1, true, panelStory(0), glm::vec3(-116, 83, 0), 0, false).empty());
    EXPECT_TRUE(Dodivuv::panelLayout(1280, 720, 1, true, panelStory(40), Dodivuv::spawn, 0, false).empty());
}

TEST(DodivuvPanel, CardShowsDistanceAndPromptWithinReach)
{
    const glm::vec3 target = Dodivuv::beat(1).target;
    // 6.9 reads as 6m, so the distance is cut rather than rounded, and 7.0 is already too far for
    // the prompt.
    const auto near = Dodivuv::panelLayout(1280, 720, 1, true, panelStory(1), target + glm::vec3(6.9f, 0, 0), 0, false);
    EXPECT_TRUE(panelHasText(near, "6m   [-24, 8]   F: INTERACT"));
    EXPECT_TRUE(panelHasText(near, "F  Help Pip close the stall"));
    const auto far = Dodivuv::panelLayout(1280, 720, 1, true, panelStory(1), target + glm::vec3(7.0f, 0, 0), 0, false);
    EXPECT_TRUE(panelHasText(far, "7m   [-24, 8]"));
    EXPECT_FALSE(panelHasText(far, "F  "));

    const auto route = Dodivuv::panelLayout(1280, 720, 1, true, panelStory(4), Dodivuv::beat(4).target, 0, false);
    EXPECT_TRUE(panelHasText(route, "1  EXPOSE GILT"));
    EXPECT_TRUE(panelHasText(route, "2  OVERTHROW GILT"));
    EXPECT_TRUE(panelHasText(route, "3  JOIN GILT"));
    const auto last = Dodivuv::panelLayout(1280, 720, 1, true, panelStory(28), Dodivuv::beat(28).target, 0, false);
    EXPECT_TRUE(panelHasText(last, "Kilnside and Reedbank will remain in ruins."));
    EXPECT_FALSE(panelHasText(last, "3  "));
}

TEST(DodivuvPanel, SceneWrapsTheLineAndCountsIt)
{
    const float width = 640.0f;
    // Index 2 is the third line, hence "3 / 6" in the footer.
    const auto scene = Dodivuv::panelLayout(width, 360, 1, true, panelStory(4), Dodivuv::beat(4).target, 2, true);
    EXPECT_TRUE(panelHasText(scene, "WHAT WE DO NEXT"));
    EXPECT_TRUE(panelHasText(scene, "THREAD"));
    EXPECT_TRUE(panelHasText(scene, "ENTER / SPACE: NEXT     ESC / MOVE: LEAVE     3 / 6"));
    int wrapped = 0;
    // Wrapped lines are recognised by exact x and text size, so moving or resizing them in the
    // layout means changing these values too.
    for (const StoryPanelPiece& p : scene)
        if (p.kind == PanelKind::Text && p.x == 192.0f && p.size == 1.3f) {
            ++wrapped;
            EXPECT_LE(TextRenderer::measure(p.text, 1.3f), width - 220.0f) << p.text;
        }
    EXPECT_GE(wrapped, 2) << "Thread's plans do not fit on one line of a small window";

    int portraits = 0;
    for (const StoryPanelPiece& p : scene)
        if (p.kind == PanelKind::Portrait) {
            ++portraits;
            // In a sheet of three columns and two rows, the third column spans u from 2/3 to 1 and
            // the bottom row v from 0.5 to 1.
            EXPECT_EQ(p.uv0, glm::vec2(2.0f / 3.0f, 0.5f)) << "Thread: bottom row, third column";
            EXPECT_EQ(p.uv1, glm::vec2(1.0f, 1.0f));
        }
    EXPECT_EQ(portraits, 1);
    const auto bare = Dodivuv::panelLayout(width, 360, 1, false, panelStory(4), Dodivuv::beat(4).target, 2, true);
    EXPECT_EQ(bare.size() + 1, scene.size()) << "only the portrait goes when the sheet is missing";
    EXPECT_EQ(panelTexts(bare), panelTexts(scene));

    // The six lines end at index 5, so 50 falls back to that one.
    const auto clamped = Dodivuv::panelLayout(width, 360, 1, true, panelStory(4), Dodivuv::beat(4).target, 50, true);
    EXPECT_TRUE(panelHasText(clamped, "WICK")) << "a line past the end shows the last line";
}

} // namespace
} // namespace tevak2
