// The text face, the menu look and the world clock are process-wide, and a frame
// of the game sets them from the screen it is on (the clock from its time speed),
// so a test that runs frames leaves them changed; every test starts with the ones
// the process started with, whatever ran before. So with the full render
// distance a session's low-memory setting caps, and the landmark answers, which
// would make a test that asks cold find them known.

#include "render/TextRenderer.h"
#include "settings/Settings.h"
#include "ui/bootshells/BootShells.h"
#include "ui/MenuKit.h"
#include "world/WorldClock.h"
#include "world/structures/LandmarkQueries.h"

#include <gtest/gtest.h>

namespace {

using namespace tevak2;

class ProcessStateReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        face_ = TextRenderer::face();
        skin_ = menukit::skin();
        dark_ = menukit::materialDark();
        contrast_ = menukit::materialContrast();
        reduced_ = menukit::reducedMotion();
        padPrompts_ = menukit::padPrompts();
        clock_ = WorldClock::get();
        lowMemory_ = Settings::fullRenderCap() == Settings::kLowMemoryFullRenderDistance;
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        TextRenderer::setFace(face_);
        menukit::setSkin(skin_);
        menukit::configureTonal3(dark_, contrast_, reduced_);
        menukit::setDreamscape(nullptr);
        menukit::setHand(nullptr);
        menukit::setCorvanelTiles(nullptr, nullptr);
        // A session hands the blank room its pictures and frees them with itself.
        whitespace::setArt({});
        // The themes' menus keep their cursor and open panel for the process.
        orbital::resetMenus();
        cubeboot::resetMenus();
        corvanel::resetMenus();
        whitespace::resetMenus();
        menukit::setPadPrompts(padPrompts_);
        WorldClock::get() = clock_;
        Settings::setLowMemoryActive(lowMemory_);
        LandmarkQueries::forgetAll();
    }

private:
    TextFace face_ = TextFace::Sans;
    menukit::Skin skin_ = menukit::Skin::Ribbonmenu;
    bool dark_ = false;
    int contrast_ = 0;
    bool reduced_ = false;
    bool padPrompts_ = false;
    WorldClock clock_;
    bool lowMemory_ = false;
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return true;
}();

} // namespace
