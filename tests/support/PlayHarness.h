#pragma once

// Drives the real game loop from a test: scripted keys and mouse buttons on a
// scripted clock (one 60th of a second per pass), a scratch HOME, and the steps
// through the main menu and the new-world form that every play test takes.

#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/Session.h"
#include "session/screens/WorldPages.h"
#include "support/TempHome.h"
#include "support/PlayWindow.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tevak2::playtest {

namespace fs = std::filesystem;

inline constexpr int kEnter = 257, kEscape = 256, kUp = 265, kDown = 264, kRight = 262, kA = 65, kControl = 2;
inline constexpr int kW = 87, kAnyKey = 65, kKey5 = 53, kDelete = 261;
inline constexpr int kFrameLimit = 2500;

inline std::vector<ItemStack> allSlots(const Inventory& inv)
{
    std::vector<ItemStack> out;
    for (int i = 0; i < 41; ++i)
        out.push_back(inv.slot(i));
    return out;
}

// One key or button held for one pass, then released for one, so each is a fresh press.
class Script {
public:
    void key(int code) { queue_.push_back(code); }
    void mouse(int button) { queue_.push_back(-1 - button); }
    bool idle() const { return queue_.empty() && !down_; }
    // Called after the window's events: sets this pass's scripted state.
    void apply(Input& in)
    {
        in.device = nullptr;
        in.scripted.keys.fill(0);
        in.scripted.mouse.fill(0);
        in.scripted.captured = true;
        for (int k : held)
            in.scripted.keys[static_cast<size_t>(k)] = 1;
        if (holdMouse >= 0)
            in.scripted.mouse[static_cast<size_t>(holdMouse)] = 1;
        if (down_) {
            down_ = false;
            return;
        }
        if (queue_.empty())
            return;
        const int code = queue_.front();
        queue_.erase(queue_.begin());
        if (code >= 0)
            in.scripted.keys[static_cast<size_t>(code)] = 1;
        else
            in.scripted.mouse[static_cast<size_t>(-1 - code)] = 1;
        down_ = true;
    }
    std::set<int> held;
    int holdMouse = -1;

private:
    std::vector<int> queue_;
    bool down_ = false;
};

inline fs::path scratchHome(const std::string& tag = "play")
{
    return testsupport::freshTempDir(("tevak2_" + tag).c_str());
}

using testsupport::ScopedHome;

// Runs the game with a per-pass agent; the clock moves one 60th of a second per pass.
// The scripts walk the default menus unless a boot shell is named.
inline int play(const std::function<void(Session&, Script&, int frame)>& agent,
         const std::function<void(Session&, int frame)>& beforePresent = {}, const char* boot = "ribbonmenu")
{
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 4;
    args.boot = boot;
    double clock = 100.0;
    int frame = 0;
    Script script;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    driver.afterEvents = [&](Session& s) {
        s.settings.renderDistance = 4;
        // The scripts play past the mode guide, as a player who turned the hints off.
        s.settings.gameModeHints = false;
        s.frame.renderDistance = std::min(s.frame.renderDistance, 4);
        agent(s, script, frame);
        script.apply(s.input);
    };
    driver.beforePresent = [&](Session& s) {
        if (beforePresent)
            beforePresent(s, frame);
    };
    driver.afterFrame = [&](Session& s) {
        ++frame;
        clock += 1.0 / 60.0;
        if (frame > kFrameLimit)
            s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

// From the title to a target state reached through the main menu's select key;
// a wrong page is left with Escape and the next row tried.
inline void throughMainMenu(Session& s, Script& script, int32_t target, int& tries)
{
    const int32_t state = s.frame.gameState;
    if (!script.idle())
        return;
    if (state == GameState::Title) {
        // A key ends the notice; the boot after it ends on a click.
        if (s.frame.noticeFlag)
            script.key(kAnyKey);
        else
            script.mouse(0);
    } else if (state == GameState::MainMenu) {
        for (int i = 0; i < tries; ++i)
            script.key(kDown);
        script.key(kEnter);
    } else if (state != target && state != GameState::Loading && state != GameState::Playing) {
        script.key(kEscape);
        ++tries;
    }
}

// One pass of the new-world form: types the name and the seed, then moves to
// CREATE WORLD and presses it; true once pressed. typed starts false.
inline bool fillNewWorldForm(Session& s, Script& script, const std::string& name, const std::string& seed,
                             bool& typed)
{
    NewWorldForm& form = s.worldPages.form;
    if (!typed) {
        // The name field has the focus: select all, then type over it.
        s.input.onKey(kA, 1, kControl);
        for (char c : name)
            s.input.onChar(static_cast<unsigned>(c));
        typed = true;
        return false;
    }
    if (!script.idle())
        return false;
    if (form.focusedRow == 0 && form.name == name) {
        script.key(kDown);
        return false;
    }
    if (form.focusedRow == 1 && form.seedText.empty()) {
        for (char c : seed)
            s.input.onChar(static_cast<unsigned>(c));
        return false;
    }
    if (form.focusedRow == 1 || form.focusedRow == 0) {
        script.key(kUp);
        script.key(kUp);
        return false;
    }
    if (newWorldRows(form.worldType)[static_cast<size_t>(form.focusedRow)].kind != 4) {
        script.key(kUp);
        return false;
    }
    EXPECT_EQ(form.name, name);
    EXPECT_EQ(form.seedText, seed);
    script.key(kEnter);
    return true;
}

} // namespace tevak2::playtest
