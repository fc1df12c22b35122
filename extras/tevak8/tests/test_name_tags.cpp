// The beans' name tags over a crowded race: no tag is drawn over another, and the
// followed bean keeps its own.
#include "game.h"
#include "hud.h"
#include "raster.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
                    const bool apart = s.x + s.w <= t.x || t.x + t.w <= s.x || s.y + s.h <= t.y || t.y + t.h <= s.y;
                    EXPECT_TRUE(apart) << g.beans[(size_t)s.bean].name << " over " << g.beans[(size_t)t.bean].name;
                }
            }
            const Bean* followed = game_followed(g);
            float fx, fy;
            if (followed && followed->active && !followed->eliminated &&
                project_point(cam, vec_add(followed->pos, Vec3{0, 1.25f, 0}), fx, fy) &&
                vec_len(vec_sub(followed->pos, cam.eye)) <= 24) {
                ASSERT_FALSE(tags.empty());
                EXPECT_EQ(tags.front().bean, followed - g.beans.data()) << "the followed bean lost its tag";
            }
        }
    }
}

}  // namespace
