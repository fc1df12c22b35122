// Every start-up theme written out whole: each boot at moments across its
// length, every pause menu row by row for each role, both again with their
// borrowed pictures loaded, the cube, stone, orbital and blank-room menus'
// screens, and the cue, choice and name tables. A frame is one row:
// its shape counts, a checksum of every shape and the texts it shows, so a
// moved shape, a changed colour or a lost label shows as the frames it moved.

#include "support/MenuRig.h"
#include "support/RecordedText.h"
#include "render/TextRenderer.h"
#include "render/Texture.h"
#include "ui/MenuKit.h"
#include "ui/bootshells/BootShells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

int64_t q(float v, float scale)
{
    return static_cast<int64_t>(std::lround(static_cast<double>(v) * scale));
}

// The characters of a text draw, read back from each glyph's atlas corner.
class GlyphReader {
public:
    GlyphReader()
    {
        const TextFace before = TextRenderer::face();
        uitest::CaptureHud ref;
        for (int f = 0; f < kTextFaceCount; ++f) {
            TextRenderer::setFace(static_cast<TextFace>(f));
            for (char c = '!'; c <= '~'; ++c) {
                ref.hud.text(0, 0, 1.0f, {1, 1, 1, 1}, std::string(1, c));
                for (const uitest::Shape& s : ref.take())
                    if (s.is("hud_text") && s.uvs.size() >= 2)
                        faces[f].emplace(key(s.uvs, 0), c);
            }
        }
        TextRenderer::setFace(before);
    }
    // One reading per face; '?' where a glyph is not in that face.
    std::vector<std::string> read(const uitest::Shape& s) const
    {
        std::vector<std::string> out;
        for (const auto& face : faces) {
            std::string text;
            for (size_t g = 0; g * 12 < s.uvs.size(); ++g) {
                const auto it = face.find(key(s.uvs, g * 12));
                text += it == face.end() ? '?' : it->second;
            }
            out.push_back(text);
        }
        return out;
    }

private:
    static std::pair<int64_t, int64_t> key(const std::vector<float>& uvs, size_t from)
    {
        float u = 1e9f, v = 1e9f;
        for (size_t i = from; i + 1 < uvs.size() && i < from + 12; i += 2) {
            u = std::min(u, uvs[i]);
            v = std::min(v, uvs[i + 1]);
        }
        return {q(u, 1e5f), q(v, 1e5f)};
    }
    std::map<std::pair<int64_t, int64_t>, char> faces[kTextFaceCount];
};

// What the wall clock puts on screen in the coming seconds, in every form the menus print it.
std::set<std::string> clockTexts()
{
    std::set<std::string> out;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 2; t <= now + 120; ++t) {
        std::tm l{};
        if (localtime_r(&t, &l) == nullptr)
            continue;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%d/%d%02d:%02d", l.tm_mday, l.tm_mon + 1, l.tm_hour, l.tm_min);
        out.insert(buf);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d%02d:%02d", l.tm_mon + 1, l.tm_mday, l.tm_year + 1900, l.tm_hour,
                      l.tm_min);
        out.insert(buf);
        std::strftime(buf, sizeof buf, "%A,%B%d,%Y", &l);
        out.insert(buf);
        std::strftime(buf, sizeof buf, "%H:%M:%S", &l);
        out.insert(buf);
    }
    return out;
}

struct FrameWriter {
    GlyphReader glyphs;
    std::set<std::string> clocks = clockTexts();
    std::string text;
    // The stone menu's splash line is picked once per process by whoever asks first.
    bool skipSplash = false;
    // Shapes that show what earlier visits left behind (the blank room's bulb), left out.
    std::function<bool(const uitest::Shape&, const std::string&)> skip;

    void row(const std::string& tag, const std::vector<uitest::Shape>& shapes)
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](int64_t v) {
            for (int b = 0; b < 8; ++b) {
                h ^= static_cast<uint64_t>(v >> (8 * b)) & 0xFF;
                h *= 1099511628211ull;
            }
        };
        int counts[4] = {};
        std::string words;
        for (const uitest::Shape& s : shapes) {
            const int kind = s.is("hud_quads") ? 0 : s.is("hud_text") ? 1 : s.is("hud_image") ? 2 : 3;
            if (kind == 1 && skipSplash && s.colour == glm::vec4(1.0f, 1.0f, 0.0f, 1.0f))
                continue;
            if (kind == 1) {
                const std::vector<std::string> read = glyphs.read(s);
                bool clock = false;
                for (const std::string& r : read)
                    clock = clock || clocks.count(r) > 0;
                if (clock)
                    continue;
                std::string best = read[0];
                for (const std::string& r : read)
                    if (std::count(r.begin(), r.end(), '?') < std::count(best.begin(), best.end(), '?'))
                        best = r;
                if (skip && skip(s, best))
                    continue;
                words += " |" + best;
            } else if (skip && skip(s, "")) {
                continue;
            }
            ++counts[kind];
            mix(kind);
            for (int c = 0; c < 4; ++c)
                mix(q(s.colour[c], 1000.0f));
            for (float v : s.verts)
                mix(q(v, 100.0f));
            for (float v : s.uvs)
                mix(q(v, 1e4f));
        }
        char head[160];
        std::snprintf(head, sizeof head, "%s: quads %d text %d image %d other %d sum %016llx", tag.c_str(), counts[0],
                      counts[1], counts[2], counts[3], static_cast<unsigned long long>(h));
        text += head + words + "\n";
    }
};

std::string fmt(const char* f, double a, double b = 0.0)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

using PauseFrame = int (*)(UIContext&, HudRenderer&, int, float, int, bool, float);

TEST(BootShellRecords, EveryBootFrameAcrossItsLength)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    whitespace::setArt({});
    FrameWriter out;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        const float len = bootLength(shell);
        for (int k = 0; k <= 24; ++k) {
            const float t = len * static_cast<float>(k) / 22.0f - (k == 0 ? 0.05f : 0.0f);
            for (bool reduced : {false, true}) {
                if (reduced && v != 6)
                    continue;
                drawBoot(cap.hud, shell, t, reduced);
                out.row(std::string(bootShellName(shell)) + (reduced ? " still" : "") + fmt(" t %.3f", t), cap.take());
            }
        }
    }
    for (int v : {0, 9, 11, 255}) {
        drawBoot(cap.hud, static_cast<BootShell>(v), 2.2f, false);
        out.row("value " + std::to_string(v) + " t 2.2", cap.take());
    }
    testsupport::expectMatchesRecord("boot_shell_frames", out.text);
}

// A texture the capture device takes for a loaded picture.
struct Picture {
    Picture()
    {
        tex.handle.id = 7;
        tex.width = tex.height = 64;
    }
    ~Picture() { tex.handle = {}; }
    Texture tex;
};

// The same boots and pause menus once the pictures they borrow are loaded.
TEST(BootShellRecords, EveryBootAndPauseMenuWithItsPictures)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    Picture dream, hand, dirt, stone, title, logo;
    menukit::setDreamscape(&dream.tex);
    menukit::setHand(&hand.tex);
    menukit::setCorvanelTiles(&dirt.tex, &stone.tex);
    whitespace::setArt({&title.tex, &logo.tex});
    FrameWriter out;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        const float len = bootLength(shell);
        for (int k = 0; k <= 12; ++k) {
            const float t = len * static_cast<float>(k) / 11.0f;
            drawBoot(cap.hud, shell, t, false);
            out.row(std::string(bootShellName(shell)) + fmt(" t %.3f", t), cap.take());
        }
    }
    const struct {
        const char* name;
        PauseFrame frame;
        void (*reset)();
    } themes[] = {{"orbital", orbital::pauseMenu, orbital::resetPauseMenu},
                  {"cubeboot", cubeboot::pauseMenu, cubeboot::resetPauseMenu},
                  {"corvanel", corvanel::pauseMenu, corvanel::resetPauseMenu},
                  {"whitespace", whitespace::pauseMenu, whitespace::resetPauseMenu}};
    for (const auto& th : themes) {
        uitest::MenuRig rig;
        th.reset();
        for (int i = 0; i < 3; ++i) {
            rig.begin();
            th.frame(rig.ui, rig.cap.hud, 1, rig.now, i == 0 ? 0 : 1, false, 0.2f * static_cast<float>(i + 1));
            out.row(std::string(th.name) + " step " + std::to_string(i), rig.cap.take());
        }
        th.reset();
    }
    whitespace::setArt({});
    testsupport::expectMatchesRecord("boot_shell_pictures", out.text);
}

TEST(BootShellRecords, EveryCueStepAndTimelineMoment)
{
    std::string text;
    for (int v : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        const BootShell shell = static_cast<BootShell>(v);
        const float len = bootLength(shell);
        text += "shell " + std::to_string(v) + " theme " + std::to_string(bootHasTheme(shell)) + " menus " +
                std::to_string(shellHasMenus(shell)) + fmt(" length %.3f\n", len);
        const int last = bootToneStep(shell, len + 1.0f);
        for (int step = -1; step <= last + 1; ++step)
            for (const BootCue& c : bootCues(shell, step)) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "  step %d %s %.2f %.2f %.3f %.3f\n", step, c.sweep ? "sweep" : "tone",
                              c.fromHz, c.toHz, c.seconds, c.volume);
                text += buf;
            }
        text += "  steps";
        for (int k = 0; k <= 60; ++k) {
            const float t = (len + 0.5f) * static_cast<float>(k) / 60.0f;
            text += " " + std::to_string(bootToneStep(shell, t)) + (bootComplete(shell, t) ? "!" : "");
        }
        text += "\n";
    }
    for (int k = 0; k <= 40; ++k) {
        const float t = herocard::duration() * static_cast<float>(k) / 38.0f;
        const herocard::CardFrame f = herocard::frameAt(t);
        char buf[160];
        std::snprintf(buf, sizeof buf, "card %.3f: in %.3f slam %.3f splat %.3f credit %.3f fade %.3f %s\n", t,
                      f.fieldIn, f.slam, f.splat, f.credit, f.fadeOut, f.complete ? "done" : "");
        text += buf;
    }
    text += fmt("card music %.3f\n", herocard::musicStartTime());
    text += std::string("credit ") + herocard::creditLine() + "\nwarning " + ribbonmenu::warningText() + "\n";
    for (int i = 0; i < whitespace::bootLineCount(); ++i)
        text += std::string("line ") + whitespace::bootLine(i) + "\n";
    for (const char* word : {"TEVAK 2", "tevak", "A", "WM: 0.9", "XYZ xyz!?", ""}) {
        text += std::string("wordmark '") + word + "' " + std::to_string(herocard::wordmarkLayoutWidth(word)) +
                fmt(" cap %.3f\n", herocard::wordmarkCapHeight(word, 640.0f));
    }
    for (float p : {-0.1f, 0.0f, 0.05f, 0.2f, 0.49f, 0.5f, 0.75f, 0.99f, 1.0f, 1.5f})
        text += fmt("edges %.2f", p) + " " + std::to_string(cubeboot::cubeEdgesStarted(p)) + "\n";
    testsupport::expectMatchesRecord("boot_shell_timelines", text);
}

TEST(BootShellRecords, ChoiceAndNamesOverSeedsAndValues)
{
    std::string text;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        const uint64_t s = seed * 0x9E3779B97F4A7C15ull + seed;
        text += "seed " + std::to_string(seed) + ": roll " + std::to_string(static_cast<int>(rollBootShell(s))) +
                " shuffle " + std::to_string(static_cast<int>(shuffleBootShell(s))) + " auto";
        for (uint8_t seen : {0x00, 0x01, 0x12, 0x7F, 0x80, 0xAA, 0xFE, 0xFF})
            text += " " + std::to_string(static_cast<int>(automaticBootShell(seen, s)));
        text += "\n";
    }
    for (int v = 0; v <= 12; ++v) {
        const BootShell shell = static_cast<BootShell>(v);
        BootShell back = BootShell::Shuffle;
        const bool known = parseBootShell(bootShellName(shell), back);
        text += "value " + std::to_string(v) + " bit " + std::to_string(bootShellBit(shell)) + " name " +
                bootShellName(shell) + " parses " + (known ? std::to_string(static_cast<int>(back)) : "no") + "\n";
    }
    for (const char* name : {"RIBBON", "Inv", "DC", "rm", "Portal", "MD3", "Tonal", "Cube-Boot", "GC", "Vanel",
                             "Corvanel Studios", "CV", "FirstRun", "Splash", "First Run Splash", "White-Space",
                             "white space", "Blank Room", "WS", "TEVAK", "shuffle", "", " ws", "ws ", "cubeboot2"}) {
        BootShell s = BootShell::Shuffle;
        const bool known = parseBootShell(name, s);
        text += std::string("parse '") + name + "' " + (known ? std::to_string(static_cast<int>(s)) : "no") + "\n";
    }
    testsupport::expectMatchesRecord("boot_shell_choice", text);
}

TEST(BootShellRecords, EveryPauseMenuRowByRowForEveryRole)
{
    const struct {
        const char* name;
        PauseFrame frame;
        void (*reset)();
    } themes[] = {{"orbital", orbital::pauseMenu, orbital::resetPauseMenu},
                  {"cubeboot", cubeboot::pauseMenu, cubeboot::resetPauseMenu},
                  {"corvanel", corvanel::pauseMenu, corvanel::resetPauseMenu},
                  {"whitespace", whitespace::pauseMenu, whitespace::resetPauseMenu}};
    FrameWriter out;
    for (const auto& th : themes)
        for (int role = 0; role < 3; ++role) {
            uitest::MenuRig rig;
            whitespace::setArt({});
            th.reset();
            const std::string tag = std::string(th.name) + " role " + std::to_string(role);
            // Opening: the fade and slide in, with the pointer away.
            for (float opened : {0.0f, 0.1f, 0.25f, 1.0f}) {
                rig.begin();
                const int r = th.frame(rig.ui, rig.cap.hud, role, rig.now, 0, false, opened);
                out.row(tag + fmt(" opened %.2f -> ", opened) + std::to_string(r), rig.cap.take());
            }
            // Down through every row and round again, then accept each in turn.
            for (int i = 0; i < 9; ++i) {
                rig.begin();
                th.frame(rig.ui, rig.cap.hud, role, rig.now, 1, false, 1.0f);
                out.row(tag + " down " + std::to_string(i), rig.cap.take());
                rig.begin();
                const int r = th.frame(rig.ui, rig.cap.hud, role, rig.now, 0, true, 1.0f);
                out.row(tag + " accept " + std::to_string(i) + " -> " + std::to_string(r), rig.cap.take());
            }
            rig.begin();
            th.frame(rig.ui, rig.cap.hud, role, rig.now, -1, false, 1.0f);
            out.row(tag + " up", rig.cap.take());
            th.reset();
        }
    testsupport::expectMatchesRecord("boot_shell_pause_menus", out.text);
}

TEST(BootShellRecords, TheCubeAndStoneMenusScreenByScreen)
{
    uitest::MenuRig rig;
    menukit::configureTonal3(menukit::materialDark(), menukit::materialContrast(), true);
    FrameWriter out;
    auto cube = [&](const std::string& what, int h, int v, bool accept, bool back, bool save) {
        rig.begin();
        const int r = cubeboot::mainMenu(rig.ui, rig.cap.hud, save, rig.now, h, v, accept, 0.0f, back);
        out.row("cube " + what + " screen " + std::to_string(cubeboot::openScreen()) + " -> " + std::to_string(r),
                rig.cap.take());
    };
    // The highlight outlives a visit: Up lights Game Play again, whatever ran before.
    rig.begin();
    cubeboot::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, -1, false, 0.0f, false);
    for (bool save : {false, true}) {
        const std::string s = save ? " save" : "";
        cube("home" + s, 0, 0, false, true, save);
        struct Way {
            int h, v;
        };
        for (const Way w : {Way{0, -1}, Way{-1, 0}, Way{1, 0}, Way{0, 1}}) {
            cube("open" + s, w.h, w.v, false, false, save);
            for (int i = 0; i < 7; ++i) {
                cube("row down" + s, 0, 1, false, false, save);
                if (i % 2 == 0)
                    cube("accept" + s, 0, 0, true, false, save);
            }
            cube("row up" + s, 0, -1, false, false, save);
            cube("back" + s, 0, 0, false, true, save);
            cube("home again" + s, 0, 0, false, false, save);
        }
    }
    // More games from the first list.
    cube("open", 0, -1, false, false, false);
    cube("up", 0, -1, false, false, false);
    cube("more", 0, 0, true, false, false);
    for (int i = 0; i < 5; ++i)
        cube("more down", 0, 1, false, false, false);
    cube("back", 0, 0, false, true, false);

    auto stone = [&](const std::string& what, int v, bool accept, bool save) {
        out.skipSplash = true;
        rig.begin();
        const int r = corvanel::mainMenu(rig.ui, rig.cap.hud, save, 30.0f + static_cast<float>(rig.now - 100.0f), 0,
                                         v, accept, 0.0f);
        out.row("stone " + what + " -> " + std::to_string(r), rig.cap.take());
        out.skipSplash = false;
    };
    // The splash line is fixed by its first reader; asking for it first keeps it the first one.
    corvanel::splashText();
    // The selection outlives a visit: step until the first row is the one lit.
    for (int i = 0; i < 8; ++i) {
        rig.hovers.clear();
        rig.begin();
        corvanel::mainMenu(rig.ui, rig.cap.hud, true, rig.now, 0, 1, false, 0.0f);
        if (rig.heard("cv:Singleplayer"))
            break;
    }
    ASSERT_TRUE(rig.heard("cv:Singleplayer"));
    for (bool save : {true, false}) {
        const std::string s = save ? " save" : "";
        stone("rest" + s, 0, false, save);
        for (int i = 0; i < 7; ++i) {
            stone("down" + s, 1, false, save);
            stone("accept" + s, 0, true, save);
        }
        stone("up" + s, -1, false, save);
    }

    auto orbit = [&](const std::string& what, int a, int b, bool confirm, bool back, glm::vec2 mouse = uitest::kAway) {
        rig.begin(mouse);
        const int r = orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, a, b, confirm, 5.0f, back);
        out.row("orbit " + what + " panel " + std::to_string(orbital::openPanel()) + " -> " + std::to_string(r),
                rig.cap.take());
    };
    for (int i = 0; i < 3; ++i) {
        rig.begin();
        orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, true);
    }
    ASSERT_FALSE(orbital::panelOpen());
    // The pointer passing over the first icon selects it, whatever ran before.
    const float W = rig.cap.hud.width, H = rig.cap.hud.height;
    const float F = std::min(0.13f * H, 96.0f), off = std::min(0.15f * W, 250.0f);
    const glm::vec2 firstIcon(W * 0.5f - off - 0.15f * F, 0.33f * H - 0.15f * F);
    rig.begin(firstIcon);
    orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);
    orbit("home", 0, 0, false, false);
    orbit("across", 1, 0, false, false);
    orbit("down", 0, 1, false, false);
    orbit("back across", 1, 0, false, false);
    orbit("up", 0, 1, false, false);
    struct Panel {
        int a, b, rows;
    };
    for (const Panel p : {Panel{0, 0, 6}, Panel{0, 1, 3}, Panel{1, 1, 7}}) {
        orbit("pick", p.a, 0, false, false);
        orbit("pick", 0, p.b, false, false);
        orbit("open", 0, 0, true, false);
        for (int i = 0; i < 14; ++i) {
            rig.begin();
            orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);
        }
        orbit("settled", 0, 0, false, false);
        for (int i = 0; i < p.rows; ++i)
            orbit("row down", 0, 1, false, false);
        orbit("row up", 0, -1, false, false);
        orbit("back", 0, 0, false, true);
        rig.begin(firstIcon);
        orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);
    }
    // Ten tracks: the music panel holds more rows than it shows and scrolls.
    orbital::setTracks({"01  One", "02  Two", "03  Three", "04  Four", "05  Five", "06  Six", "07  Seven",
                        "08  Eight", "09  Nine", "10  Ten"});
    orbit("to music", 0, 1, false, false);
    orbit("tracks open", 0, 0, true, false);
    for (int i = 0; i < 14; ++i) {
        rig.begin();
        orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);
    }
    for (int i = 0; i < 12; ++i)
        orbit("tracks down", 0, 1, false, false);
    for (int i = 0; i < 5; ++i)
        orbit("tracks up", 0, -1, false, false);
    orbit("tracks back", 0, 0, false, true);
    orbital::setTracks({});
    rig.begin(firstIcon);
    orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);

    // The blank room: its root buttons and windows. Its bulb keeps its clicks
    // for the process, so the glow, the unlocked row and the note are left out.
    out.skip = [](const uitest::Shape& s, const std::string& text) {
        if (s.is("hud_text"))
            return text == "???" || text == "TEVAK3DELUXE" || text == "somethingturnedon.";
        return s.is("hud_quads") && std::abs(s.colour.r - 1.0f) < 1e-4f && std::abs(s.colour.g - 0.86f) < 1e-4f &&
               std::abs(s.colour.b - 0.32f) < 1e-4f;
    };
    whitespace::setArt({});
    auto blank = [&](const std::string& what, int h, int v, bool accept, bool back, bool save) {
        rig.begin();
        const int r = whitespace::mainMenu(rig.ui, rig.cap.hud, save, rig.now, h, v, accept, back, 5.0f);
        out.row("blank " + what + " window " + std::to_string(whitespace::openWindow()) + " -> " + std::to_string(r),
                rig.cap.take());
    };
    for (int i = 0; i < 3; ++i) {
        rig.begin();
        whitespace::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, true, 5.0f);
    }
    ASSERT_FALSE(whitespace::windowOpen());
    // The root buttons' middles; the pointer passing over NEW GAME selects it, whatever ran before.
    const float ph = std::min(0.75f * W, 0.86f * H), pw = 4.0f * ph / 3.0f;
    const float rootY = H - 44.0f - std::max(0.06f * H, 16.0f) + 22.0f;
    const glm::vec2 rootButton[3] = {{(W - pw) * 0.5f + 0.228f * pw, rootY},
                                     {(W - pw) * 0.5f + 0.504f * pw, rootY},
                                     {(W - pw) * 0.5f + 0.773f * pw, rootY}};
    rig.begin(rootButton[0]);
    whitespace::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, false, 5.0f);
    for (bool save : {false, true}) {
        const std::string sv = save ? " save" : "";
        blank("rest" + sv, 0, 0, false, false, save);
        blank("right" + sv, 1, 0, false, false, save);
        blank("accept" + sv, 0, 0, true, false, save);
        blank("right" + sv, 1, 0, false, false, save);
        blank("left" + sv, -1, 0, false, false, save);
        blank("left" + sv, -1, 0, false, false, save);
    }
    blank("open", 0, 0, true, false, false);
    for (int i = 0; i < 5; ++i) {
        blank("row down", 0, 1, false, false, false);
        blank("take", 0, 0, true, false, false);
    }
    blank("row up", 0, -1, false, false, false);
    blank("right closes", 1, 0, false, false, false);
    blank("right", 1, 0, false, false, false);
    blank("open", 0, 0, true, false, false);
    for (int i = 0; i < 3; ++i)
        blank("row down", 0, 1, false, false, false);
    blank("extras", 0, 0, true, false, false);
    for (int i = 0; i < 3; ++i) {
        blank("extras down", 0, 1, false, false, false);
        blank("extras take", 0, 0, true, false, false);
    }
    blank("extras right", 1, 0, false, false, false);
    blank("back to options", 0, 0, false, true, false);
    blank("back", 0, 0, false, true, false);
    // Clicking a root button opens its window, and closes it when it is already open.
    auto click = [&](const std::string& what, int button) {
        rig.begin(rootButton[button] + glm::vec2(1.0f, 0.0f));
        rig.begin(rootButton[button], true);
        const int r = whitespace::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, false, 5.0f);
        out.row("blank click " + what + " window " + std::to_string(whitespace::openWindow()) + " -> " + std::to_string(r),
                rig.cap.take());
    };
    click("options", 2);
    click("options again", 2);
    click("new game", 0);
    click("options over it", 2);
    click("continue", 1);
    click("new game", 0);
    click("new game again", 0);
    // Any key keeps the room awake; twenty seconds without one bring up its question.
    blank("settle", 0, 0, false, false, false);
    for (int i = 0; i < 4; ++i) {
        rig.now += 7.0f;
        blank(i % 2 == 0 ? "across after a wait" : "down after a wait", i % 2 == 0 ? 1 : 0, i % 2 == 0 ? 0 : 1, false,
              false, false);
    }
    rig.now += 21.0f;
    blank("left alone", 0, 0, false, false, false);
    rig.now += 1.5f;
    blank("left alone longer", 0, 0, false, false, false);
    blank("woken", 1, 0, false, false, false);
    rig.begin();
    whitespace::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, true, 5.0f);
    out.skip = nullptr;
    testsupport::expectMatchesRecord("boot_shell_menus", out.text);
}

} // namespace
