// What a played frame hands the world pass from the main loop's own state: the
// chisel's carve box is as wide as the group the next stroke takes.

#include "support/LiveSession.h"

#include "session/Session.h"
#include "session/run/ViewWiring.h"
#include "session/state/PlayState.h"
#include "session/view/ViewRefs.h"
#include "session/view/WorldView.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(WorldViewContext, TheChiselBoxTakesTheTipsGroup)
{
    testsupport::LiveSession live("tevak2-view-context");
    if (!live.session)
        GTEST_SKIP() << "no session (needs a display with OpenGL 4.1)";
    Session& s = *live.session;
    for (uint8_t tip : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE("tip " + std::to_string(tip));
        s.play.use.chiselTip = tip;
        s.device->beginFrame(s.window->fbWidth, s.window->fbHeight);
        ViewRefs view = viewRefs(s);
        renderWorldView(view);
        s.device->endFrame();
        EXPECT_EQ(s.worldPassContext.chiselGroupSize, tip);
    }
}

} // namespace
} // namespace tevak2
