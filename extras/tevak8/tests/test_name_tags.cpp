// The beans' name tags over a crowded race: no tag is drawn over another or over
// the round banner ("GO!"), and the followed bean keeps its own unless it would
// cover the banner.
#include "game.h"
#include "hud.h"
#include "raster.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool apart(const NameTag& s, const NameTag& t)
{
    return s.x + s.w <= t.x || t.x + t.w <= s.x || s.y + s.h <= t.y || t.y + t.h <= s.y;
}

TEST(NameTags, NoTagCoversAnotherInACrowd)
{
    for (const char* scene : {"start", "race", "spinner", "r2"}) {
        static Game g;
        g = Game{};
        game_debug_scene(g, scene);
        for (int moment = 0; moment < 8; ++moment) {
            for (int i = 0; i < 20; ++i) game_update(g, 1.0 / 60.0);
            const Camera cam = camera_make(g.camPos, g.camTarget, SCENE_FOV, 1280, 720);
            const std::vector<NameTag> tags = name_tag_layout(g, cam);
            SCOPED_TRACE(std::string(scene) + " moment " + std::to_string(moment));
            for (size_t a = 0; a < tags.size(); ++a) {
                for (size_t b = a + 1; b < tags.size(); ++b) {
                    const NameTag& s = tags[a];
                    const NameTag& t = tags[b];
                    EXPECT_TRUE(apart(s, t)) << g.beans[(size_t)s.bean].name << " over " << g.beans[(size_t)t.bean].name;
                }
            }
            const bool banner = g.phase == Phase::Race && g.bannerT > 0;
            const NameTag box = banner_box(g, 1280, 720);
            for (const NameTag& t : tags) {
                EXPECT_TRUE(!banner || apart(t, box)) << g.beans[(size_t)t.bean].name << " over " << g.banner;
            }
            const Bean* followed = game_followed(g);
            float fx, fy;
            const int n = followed ? (int)strlen(followed->name) : 0;
            if (followed && followed->active && !followed->eliminated &&
                project_point(cam, vec_add(followed->pos, Vec3{0, 1.25f, 0}), fx, fy) &&
                vec_len(vec_sub(followed->pos, cam.eye)) <= 24 &&
                (!banner || apart(NameTag{0, (int)fx - (6 * n + 15) / 2, (int)fy - 14, 6 * n + 15, 12}, box))) {
                ASSERT_FALSE(tags.empty());
                EXPECT_EQ(tags.front().bean, followed - g.beans.data()) << "the followed bean lost its tag";
            }
        }
    }
}

// Through the second of "GO!" at the start of a race, the field is bunched up
// under it: the tags that would cover the banner are left out.
TEST(NameTags, NoTagCoversTheGoBanner)
{
    static Game g;
    g = Game{};
    game_debug_scene(g, "start");
    for (int i = 0; i < 600 && g.phase != Phase::Race; ++i) game_update(g, 1.0 / 60.0);
    ASSERT_EQ(g.phase, Phase::Race);
    ASSERT_GT(g.bannerT, 0);
    ASSERT_STREQ(g.banner, "GO!");
    int frames = 0, wouldCover = 0;
    for (; g.bannerT > 0 && frames < 120; ++frames) {
        const Camera cam = camera_make(g.camPos, g.camTarget, SCENE_FOV, 1280, 720);
        const NameTag box = banner_box(g, 1280, 720);
        for (const NameTag& t : name_tag_layout(g, cam)) {
            EXPECT_TRUE(apart(t, box)) << g.beans[(size_t)t.bean].name << " over GO! at frame " << frames;
        }
        for (const Bean& b : g.beans) {
            float fx, fy;
            const int w = 6 * (int)strlen(b.name) + 15;
            if (b.active && !b.eliminated && project_point(cam, vec_add(b.pos, Vec3{0, 1.25f, 0}), fx, fy) &&
                vec_len(vec_sub(b.pos, cam.eye)) <= 24 && !apart(NameTag{0, (int)fx - w / 2, (int)fy - 14, w, 12}, box)) {
                ++wouldCover;
            }
        }
        game_update(g, 1.0 / 60.0);
    }
    EXPECT_GT(frames, 30);
    EXPECT_GT(wouldCover, 0) << "no bean stands under the banner: the scene shows nothing";
}

}  // namespace
