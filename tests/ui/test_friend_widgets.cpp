// The friend rows' text helpers and name colours.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/FriendWidgets.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(FriendWidgets, AvatarColourIsFixedPerName)
{
    const glm::vec4 empty = friendsui::avatarColor("");
    EXPECT_EQ(empty, friendsui::avatarColor(""));
    EXPECT_EQ(friendsui::avatarColor("mira"), friendsui::avatarColor("mira"));
    EXPECT_NE(friendsui::avatarColor("mira"), friendsui::avatarColor("miro"));
    for (float c : {empty.r, empty.g, empty.b}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LE(c, 0.78f + 1e-6f);
    }
    EXPECT_EQ(empty.a, 1.0f);
}

TEST(FriendWidgets, ShortCodeAndMatches)
{
    // Sixteen characters are more than 4 + 3 dots + 4, so the middle gives way to the dots.
    EXPECT_EQ(friendsui::shortCode("0123456789abcdef", 4, 4), "0123...cdef");
    // 6 + 3 + 6 is exactly 15, the code's own length, so cutting would save nothing and it comes
    // back whole.
    EXPECT_EQ(friendsui::shortCode("0123456789abcde", 6, 6), "0123456789abcde");
    EXPECT_TRUE(friendsui::matches("Mira Stone", "sTo"));
    EXPECT_TRUE(friendsui::matches("anything", ""));
    EXPECT_FALSE(friendsui::matches("", "a"));
}

TEST(FriendWidgets, ClipTextCutsAtAWordWithoutItsSpace)
{
    HudRenderer hud;
    EXPECT_EQ(friendsui::clipText(hud, "short", 1000.0f, 1.0f), "short");
    const std::string text = "alpha beta gamma";
    // Wide enough for the cut text with its space, so "alpha..." shows the space is dropped by
    // rule and not for lack of room. The extra 0.01 keeps float rounding from deciding.
    const float room = TextRenderer::measure("alpha ...", 1.0f) + 0.01f;
    EXPECT_EQ(friendsui::clipText(hud, text, room, 1.0f), "alpha...");
    // The dots come back even when they don't fit.
    EXPECT_EQ(friendsui::clipText(hud, text, 0.0f, 1.0f), "...");
}

} // namespace
} // namespace tevak2
