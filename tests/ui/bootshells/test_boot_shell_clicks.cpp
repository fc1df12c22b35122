// Where each themed menu screen answers the pointer: clicks walked along lines
// across the screen, with each point where the answer changes found to half
// a pixel. An answer is what the frame returns, the screen it leaves
// open and the hover sounds it rings, so a click box or a hover box that
// moves, grows or shrinks moves a boundary in the record.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "support/RecordedText.h"
#include "support/UiKitGuard.h"
#include "ui/UIContext.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/bootshells/BootShells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;
namespace {

constexpr glm::vec2 kAway{-500.0f, -500.0f};

struct ClickMap {
    ClickMap()
    {
        testing::internal::CaptureStderr();
        const bool ok = hud.init(dev);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok);
        hud.begin(1280, 720, 1280, 720);
        ui.setSoundHooks([this](const std::string& id) { hovers.push_back(id); }, [] {}, [] {}, [] {}, [] {});
    }
    ~ClickMap() { TextRenderer::setFace(faceBefore); }

    // Starts a frame 1/60 s after the last one.
    void begin(glm::vec2 mouse = kAway, bool click = false)
    {
        now += 1.0f / 60.0f;
        ui.begin(&hud, mouse, click, false, now);
    }

    bool heard(const std::string& id) const
    {
        return std::find(hovers.begin(), hovers.end(), id) != hovers.end();
    }

    uitest::KitGuard guard;
    // Only the answers are read here, never what is drawn.
    rhi::ArenaTestDevice dev;
    HudRenderer hud;
    UIContext ui;
    std::vector<std::string> hovers;
    float now = 100.0f;

    // One frame of the screen under test, the pointer already placed.
    std::function<int()> frame;
    // Opens the screen under test again once a click has left it.
    std::function<void()> enter;
    // What a click may change besides the answer; probes compare it with the
    // value it had when the screen was entered.
    std::function<std::string()> state = [] { return std::string(); };
    // Hover sounds a screen rings only when the pointer changes its selection
    // hang on the probe before; those are left out of the answer.
    std::function<bool(const std::string&)> selectionHover = [](const std::string&) { return false; };
    std::string entered;
    std::string text;
    TextFace faceBefore = TextRenderer::face();

    void open(const std::string& name)
    {
        enter();
        entered = state();
        text += "== " + name + " (" + entered + ")\n";
    }

    std::string probe(glm::vec2 p)
    {
        // Every probe comes from afar, so each one is a pointer move.
        ui.prevMouse = kAway;
        ui.lastHover.clear();
        hovers.clear();
        begin(p, true);
        std::string answer = std::to_string(frame());
        const std::vector<std::string> heard = hovers;
        if (const std::string now = state(); now != entered) {
            answer += " -> " + now;
            enter();
        }
        for (const std::string& h : heard)
            if (!selectionHover(h))
                answer += " [" + h + "]";
        return answer;
    }

    // Walks from a to b in steps; between two samples that differ, halves the
    // gap until each change is placed. Writes the answer at the start and
    // every change with the distance along the line where it begins.
    std::vector<std::pair<float, std::string>> walk(glm::vec2 a, glm::vec2 b, float step)
    {
        const float length = glm::length(b - a);
        auto at = [&](float t) { return a + (b - a) * (t / length); };
        std::vector<std::pair<float, std::string>> runs{{0.0f, probe(a)}};
        float from = 0.0f;
        for (float t = step; from < length; t += step) {
            t = std::min(t, length);
            const std::string here = probe(at(t));
            while (runs.back().second != here) {
                float lo = from, hi = t;
                while (hi - lo > 0.5f) {
                    const float mid = 0.5f * (lo + hi);
                    (probe(at(mid)) == runs.back().second ? lo : hi) = mid;
                }
                runs.emplace_back(hi, hi >= t ? here : probe(at(hi)));
                from = hi;
            }
            from = t;
        }
        return runs;
    }

    void line(const char* axis, float fixed, glm::vec2 a, glm::vec2 b, float origin, float step = 32.0f)
    {
        char head[48];
        std::snprintf(head, sizeof head, "%s %.1f:", axis, fixed);
        text += head;
        for (const auto& [t, answer] : walk(a, b, step)) {
            char at[24];
            std::snprintf(at, sizeof at, " @%.3f ", origin + t);
            text += at + answer;
        }
        text += "\n";
    }

    // Columns at the given fractions of the width, then a row across the
    // screen through each band the columns met that answers something other
    // than the empty screen.
    void survey(std::initializer_list<float> columns)
    {
        const float W = hud.width, H = hud.height;
        const std::string empty = probe(kAway);
        std::set<int> rows;
        std::set<std::string> walked;
        for (const float c : columns) {
            const float x = c * W;
            const auto runs = walk({x, 0.0f}, {x, H}, 24.0f);
            text += "x " + std::to_string(static_cast<int>(x)) + ":";
            for (size_t i = 0; i < runs.size(); ++i) {
                char at[24];
                std::snprintf(at, sizeof at, " @%.3f ", runs[i].first);
                text += at + runs[i].second;
                const float end = i + 1 < runs.size() ? runs[i + 1].first : H;
                if (runs[i].second != empty && end - runs[i].first > 2.0f && walked.insert(runs[i].second).second)
                    rows.insert(static_cast<int>(0.5f * (runs[i].first + end)));
            }
            text += "\n";
        }
        std::vector<int> bands;
        for (const int y : rows)
            if (bands.empty() || y - bands.back() >= 4)
                bands.push_back(y);
        for (const int y : bands) {
            line("y", static_cast<float>(y), {0.0f, static_cast<float>(y)}, {W, static_cast<float>(y)}, 0.0f);
        }
    }
};

// A change detector: the record holds the surveyed click map, no rule states each line.
TEST(BootShellClicks, TheCubeHomeListsAndPauseAnswerWhereTheirRowsStandRecord)
{
    ClickMap map;
    bool save = false;
    int screen = -1;
    map.frame = [&] {
        return cubeboot::mainMenu(map.ui, map.hud, save, map.now, 0, 0, false, 0.0f, false);
    };
    auto keys = [&](int h, int v, bool accept, bool back) {
        map.begin();
        cubeboot::mainMenu(map.ui, map.hud, save, map.now, h, v, accept, 0.0f, back);
    };
    map.enter = [&] {
        keys(0, 0, false, true);
        if (screen == 0 || screen == 4)
            keys(0, -1, false, false);
        if (screen == 1)
            keys(-1, 0, false, false);
        if (screen == 2)
            keys(1, 0, false, false);
        if (screen == 3)
            keys(0, 1, false, false);
        if (screen == 4) {
            keys(0, -1, false, false); // up from the first row wraps to More games
            keys(0, 0, true, false);
        }
        ASSERT_EQ(cubeboot::openScreen(), screen);
    };
    map.state = [] { return "screen " + std::to_string(cubeboot::openScreen()); };
    // A save only changes the rows of Game Play and the memory cards.
    const std::pair<bool, int> screens[] = {{false, -1}, {false, 0}, {false, 1}, {false, 2},
                                            {false, 3},  {false, 4}, {true, 0},  {true, 3}};
    for (const auto& [withSave, s] : screens) {
        save = withSave;
        screen = s;
        map.open(std::string(withSave ? "save " : "") + "screen " + std::to_string(s));
        if (s < 0)
            map.survey({0.1f, 0.25f, 0.5f, 0.76f});
        else
            map.survey({0.1f, 0.62f});
    }
    keys(0, 0, false, true);

    map.state = [] { return std::string(); };
    map.enter = [] { cubeboot::resetPauseMenu(); };
    for (const int role : {0, 1, 2}) {
        map.frame = [&] { return cubeboot::pauseMenu(map.ui, map.hud, role, 7.0f, 0, false, 1.0f); };
        map.open("pause role " + std::to_string(role));
        map.survey({0.5f});
    }
    cubeboot::resetPauseMenu();
    testsupport::expectMatchesRecord("boot_shell_cube_clicks", map.text);
}

// A change detector: the record holds the surveyed click map, no rule states each line.
// The orbital menu's four icons, the panels of rows they open, and the pause
// rows of a player who can host and of one already hosting. Music has no
// tracks here: its one row is STOP.
TEST(BootShellClicks, TheOrbitalIconsPanelsAndPauseAnswerWhereTheyStandRecord)
{
    ClickMap map;
    int panel = 0;
    auto keys = [&](int a, int b, bool confirm, bool back) {
        map.ui.lastHover.clear();
        map.hovers.clear();
        map.begin();
        orbital::mainMenu(map.ui, map.hud, false, map.now, a, b, confirm, 5.0f, back);
    };
    map.frame = [&] { return orbital::mainMenu(map.ui, map.hud, false, map.now, 0, 0, false, 5.0f, false); };
    map.state = [] { return "panel " + std::to_string(orbital::openPanel()); };
    map.enter = [&] {
        for (int i = 0; i < 3 && orbital::panelOpen(); ++i)
            keys(0, 0, false, true);
        if (panel == 0)
            return;
        // The selected icon is named by a step across; the steps flip its bits.
        keys(1, 0, false, false);
        const char* const labels[4] = {"dc:Play", "dc:File", "dc:Music", "dc:Settings"};
        int icon = -1;
        for (int i = 0; i < 4; ++i)
            icon = map.heard(labels[i]) ? i : icon;
        ASSERT_GE(icon, 0);
        const int want = panel == 1 ? 0 : panel == 2 ? 2 : 3;
        if ((icon ^ want) & 1)
            keys(1, 0, false, false);
        if ((icon ^ want) & 2)
            keys(0, 1, false, false);
        keys(0, 0, true, false);
        auto settle = [&] {
            for (int i = 0; i < 3; ++i) {
                map.now += 0.07f; // long frames: the panel opens in three
                keys(0, 0, false, false);
            }
        };
        settle();
        if (panel == 4) {
            for (int i = 0; i < 3; ++i)
                keys(0, 1, false, false);
            keys(0, 0, true, false);
            settle();
        }
        ASSERT_EQ(orbital::openPanel(), panel);
    };
    orbital::setTracks({});
    map.selectionHover = [](const std::string& h) {
        return h == "dc:Play" || h == "dc:File" || h == "dc:Music" || h == "dc:Settings";
    };
    for (const int p : {0, 1, 2, 3, 4}) {
        panel = p;
        map.open("panel " + std::to_string(p));
        map.survey(p == 0 ? std::initializer_list<float>{0.38f, 0.62f} : std::initializer_list<float>{0.5f});
    }
    panel = 0;
    map.enter();

    map.state = [] { return std::string(); };
    map.enter = [] { orbital::resetPauseMenu(); };
    for (const int role : {0, 1}) {
        map.frame = [&] { return orbital::pauseMenu(map.ui, map.hud, role, map.now, 0, false, 5.0f); };
        map.open("pause role " + std::to_string(role));
        map.survey({0.5f});
    }
    orbital::setTracks({});
    orbital::resetPauseMenu();
    testsupport::expectMatchesRecord("boot_shell_orbital_clicks", map.text);
}

// A change detector: the record holds the surveyed click map, no rule states each line.
// The stone menu's rows with and without a save, half rows side by side, and
// the pause rows with and without the LAN row.
TEST(BootShellClicks, TheStoneMenuAndPauseAnswerWhereTheirButtonsStandRecord)
{
    ClickMap map;
    map.enter = [] {};
    for (const bool save : {false, true}) {
        map.frame = [&] { return corvanel::mainMenu(map.ui, map.hud, save, map.now, 0, 0, false, 5.0f); };
        map.open(save ? "main save" : "main");
        map.survey({0.42f, 0.58f});
    }
    map.enter = [] { corvanel::resetPauseMenu(); };
    for (const int role : {0, 1}) {
        map.frame = [&] { return corvanel::pauseMenu(map.ui, map.hud, role, map.now, 0, false, 5.0f); };
        map.open("pause role " + std::to_string(role));
        map.survey({0.5f});
    }
    corvanel::resetPauseMenu();
    testsupport::expectMatchesRecord("boot_shell_stone_clicks", map.text);
}

// A change detector: the record holds the surveyed click map, no rule states each line.
// The blank room's three buttons, the two windows they open and the pause
// rows. The columns pass beside the logo's bulb: a click there lasts for the
// process. The extras window is left out, its last row hangs on the bulb.
TEST(BootShellClicks, TheBlankRoomButtonsWindowsAndPauseAnswerWhereTheyStandRecord)
{
    ClickMap map;
    bool save = false;
    int window = 0;
    auto keys = [&](int h, int v, bool accept, bool back) {
        map.ui.lastHover.clear();
        map.hovers.clear();
        map.begin();
        whitespace::mainMenu(map.ui, map.hud, save, map.now, h, v, accept, back, 5.0f);
    };
    map.frame = [&] {
        return whitespace::mainMenu(map.ui, map.hud, save, map.now, 0, 0, false, false, 5.0f);
    };
    map.state = [] { return "window " + std::to_string(whitespace::openWindow()); };
    map.selectionHover = [](const std::string& h) {
        return h == "ws:NEW GAME" || h == "ws:CONTINUE" || h == "ws:OPTIONS" || h.rfind("ws:row:", 0) == 0
               || h.rfind("wspause:", 0) == 0;
    };
    map.enter = [&] {
        for (int i = 0; i < 2 && whitespace::windowOpen(); ++i)
            keys(0, 0, false, true);
        if (window == 0)
            return;
        const int want = window == 1 ? 0 : 2;
        const char* const names[3] = {"ws:NEW GAME", "ws:CONTINUE", "ws:OPTIONS"};
        for (int k = 0; k < 3; ++k) {
            keys(1, 0, false, false);
            if (map.heard(names[want]))
                break;
        }
        keys(0, 0, true, false);
        ASSERT_EQ(whitespace::openWindow(), window);
    };
    const std::pair<bool, int> screens[] = {{false, 0}, {true, 0}, {false, 1}, {false, 2}};
    for (const auto& [withSave, w] : screens) {
        save = withSave;
        window = w;
        map.open(std::string(withSave ? "save " : "") + "window " + std::to_string(w));
        map.survey({0.2f, 0.3f, 0.56f, 0.7f, 0.8f});
    }
    window = 0;
    map.enter();
    EXPECT_EQ(map.text.find("ws:bulb"), std::string::npos);

    map.state = [] { return std::string(); };
    map.enter = [] { whitespace::resetPauseMenu(); };
    for (const int role : {0, 1}) {
        map.frame = [&] { return whitespace::pauseMenu(map.ui, map.hud, role, map.now, 0, false, 5.0f); };
        map.open("pause role " + std::to_string(role));
        map.survey({0.15f});
    }
    whitespace::resetPauseMenu();
    testsupport::expectMatchesRecord("boot_shell_blank_room_clicks", map.text);
}

} // namespace
