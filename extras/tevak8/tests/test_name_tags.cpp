// The beans' name tags over the race: every bean still racing, in view and within
// 24 m of the camera has its tag, in field order (a later tag is drawn over an
// earlier one), also in a bunched-up crowd and under the round banner ("GO!").
#include "game.h"
#include "hud.h"
#include "raster.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool apart(const NameTag& s, const NameTag& t)
{
    return s.x + s.w <= t.x || t.x + t.w <= s.x || s.y + s.h <= t.y || t.y + t.h <= s.y;
}

// The tags the race must show: one per bean racing, projected and near enough.
std::vector<NameTag> expected_tags(const Game& g, const Camera& cam)
{
    std::vector<NameTag> tags;
    for (size_t i = 0; i < g.beans.size(); ++i) {
        const Bean& b = g.beans[i];
        float fx, fy;
        if (!b.active || b.eliminated || !project_point(cam, vec_add(b.pos, Vec3{0, 1.25f, 0}), fx, fy) ||
            vec_len(vec_sub(b.pos, cam.eye)) > 24) {
            continue;
        }
        const int n = (int)strlen(b.name);
        tags.push_back(NameTag{(int)i, (int)fx - (6 * n + 15) / 2, (int)fy - 14, 6 * n + 15, 12});
    }
    return tags;
}

// Compares one frame's tags with the rule; counts tags drawn over an earlier one
// and over the round banner.
void check_frame(const Game& g, int& overlapping, int& underBanner)
{
    const Camera cam = camera_make(g.camPos, g.camTarget, SCENE_FOV, 1280, 720);
    const std::vector<NameTag> tags = name_tag_layout(g, cam);
    const std::vector<NameTag> want = expected_tags(g, cam);
    ASSERT_EQ(tags.size(), want.size());
    for (size_t k = 0; k < tags.size(); ++k) {
        EXPECT_EQ(tags[k].bean, want[k].bean);
        EXPECT_EQ(tags[k].x, want[k].x);
        EXPECT_EQ(tags[k].y, want[k].y);
        EXPECT_EQ(tags[k].w, want[k].w);
        EXPECT_EQ(tags[k].h, want[k].h);
        for (size_t j = 0; j < k; ++j) overlapping += !apart(tags[j], tags[k]);
    }
    if (g.phase == Phase::Race && g.bannerT > 0) {
        const int w = hud_text_w(g.banner, 4);
        const NameTag banner{-1, 1280 / 2 - w / 2, 720 / 3, w + 4, 7 * 4 + 4};
        for (const NameTag& t : tags) underBanner += !apart(t, banner);
    }
}

TEST(NameTags, EveryBeanInReachIsTaggedInFieldOrder)
{
    int overlapping = 0, underBanner = 0;
    for (const char* scene : {"start", "race", "spinner", "r2"}) {
        static Game g;
        g = Game{};
        game_debug_scene(g, scene);
        for (int moment = 0; moment < 8; ++moment) {
            for (int i = 0; i < 20; ++i) game_update(g, 1.0 / 60.0);
            SCOPED_TRACE(std::string(scene) + " moment " + std::to_string(moment));
            check_frame(g, overlapping, underBanner);
        }
    }
    // Through the second of "GO!" the field is bunched up under the banner.
    static Game g;
    g = Game{};
    game_debug_scene(g, "start");
    for (int i = 0; i < 600 && g.phase != Phase::Race; ++i) game_update(g, 1.0 / 60.0);
    ASSERT_EQ(g.phase, Phase::Race);
    ASSERT_STREQ(g.banner, "GO!");
    for (int frame = 0; g.bannerT > 0 && frame < 120; frame += 10) {
        SCOPED_TRACE("GO! frame " + std::to_string(frame));
        check_frame(g, overlapping, underBanner);
        for (int i = 0; i < 10; ++i) game_update(g, 1.0 / 60.0);
    }
    // The scenes must show the crowd the rule is about.
    EXPECT_GT(overlapping, 0);
    EXPECT_GT(underBanner, 0);
}

// A bean 25 m from the camera has no tag even while on screen; one at 23 m has.
TEST(NameTags, OnlyBeansWithin24MetresAreTagged)
{
    static Game g;
    g = Game{};
    game_debug_scene(g, "race");
    const Vec3 eye{0, 40, 0};
    const Camera cam = camera_make(eye, Vec3{0, 40, 100}, SCENE_FOV, 1280, 720);
    for (Bean& b : g.beans) b.active = false;
    g.beans[3].active = true;
    g.beans[3].eliminated = false;
    g.beans[3].pos = Vec3{0, 39, 25};
    g.beans[5].active = true;
    g.beans[5].eliminated = false;
    g.beans[5].pos = Vec3{0, 39, 23};
    const std::vector<NameTag> tags = name_tag_layout(g, cam);
    float fx, fy;
    ASSERT_TRUE(project_point(cam, vec_add(g.beans[3].pos, Vec3{0, 1.25f, 0}), fx, fy));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].bean, 5);
}

}  // namespace
