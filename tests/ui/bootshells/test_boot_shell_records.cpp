// Every start-up theme written out: each boot at a few moments, each pause
// menu for each role, both again with their borrowed pictures loaded, the
// cube, stone, orbital and blank-room menus' screens, and the cue, choice and
// name tables. A kept frame is one row a shape (its kind, colour, rectangle
// and words, named by the label it holds), so a changed colour shows as the
// rows of that element; the other steps write what they answered and the
// words they show.

#include "support/MenuRig.h"
#include "support/RecordedText.h"
#include "render/TextRenderer.h"
#include "render/Texture.h"
#include "ui/MenuKit.h"
#include "ui/bootshells/BootShells.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // When set, only these steps' frames are written whole, each the first
    // time it comes; every other step writes its line alone (what it answered).
    bool selecting = false;
    std::set<std::string> keep;

    // Each quad or picture of a frame is named by the one label it holds (a
    // button, a row, a card), "-" where it holds none or several.
    struct Kept {
        const uitest::Shape* s;
        int face; // the text face that reads a text draw, -1 for other shapes
    };

    // The shapes worth writing: the clocks, the splash line and what skip
    // names left out.
    std::vector<Kept> keptShapes(const std::vector<uitest::Shape>& shapes) const
    {
        std::vector<Kept> kept;
        for (const uitest::Shape& s : shapes) {
            if (!s.is("hud_text")) {
                if (!(skip && skip(s, "")))
                    kept.push_back({&s, -1});
                continue;
            }
            if (skipSplash && s.colour == glm::vec4(1.0f, 1.0f, 0.0f, 1.0f))
                continue;
            const std::vector<std::string> read = glyphs.read(s);
            bool clock = false;
            int best = 0;
            for (size_t f = 0; f < read.size(); ++f) {
                clock = clock || clocks.count(read[f]) > 0;
                if (std::count(read[f].begin(), read[f].end(), '?') <
                    std::count(read[best].begin(), read[best].end(), '?'))
                    best = static_cast<int>(f);
            }
            if (clock || (skip && skip(s, read[static_cast<size_t>(best)])))
                continue;
            kept.push_back({&s, best});
        }
        return kept;
    }

    // A frame as one row a shape, or, for a step whose screen a kept frame
    // already shows, one line of what it answered and the words it shows.
    void row(const std::string& tag, const std::vector<uitest::Shape>& all,
             const std::vector<uitest::Shape>* backdrop = nullptr)
    {
        const TextFace before = TextRenderer::face();
        if (selecting && keep.erase(tag) == 0) {
            std::string words;
            for (const Kept& k : keptShapes(all))
                if (k.face >= 0) {
                    TextRenderer::setFace(static_cast<TextFace>(k.face));
                    words += " | " + uitest::textOf(*k.s);
                }
            TextRenderer::setFace(before);
            text += "-- " + tag + words + "\n";
            return;
        }
        std::string head = tag;
        const std::vector<uitest::Shape> shapes = backdrop ? withoutBackdrop(all, *backdrop, head) : all;
        const std::vector<Kept> kept = keptShapes(shapes);
        struct Label {
            float x, y;
            std::string words;
        };
        std::vector<Label> labels;
        for (const Kept& k : kept)
            if (k.face >= 0) {
                TextRenderer::setFace(static_cast<TextFace>(k.face));
                labels.push_back({(k.s->x0 + k.s->x1) * 0.5f, (k.s->y0 + k.s->y1) * 0.5f, uitest::textOf(*k.s)});
            }
        // Bands across the whole screen hold labels without belonging to them.
        float screenW = 0.0f;
        for (const Kept& k : kept)
            screenW = std::max(screenW, k.s->x1);
        text += "== " + head + "\n";
        for (const Kept& k : kept) {
            std::string name = "-";
            if (k.face >= 0) {
                TextRenderer::setFace(static_cast<TextFace>(k.face));
            } else if (k.s->w() < 0.9f * screenW) {
                int inside = 0;
                for (const Label& l : labels)
                    if (l.x >= k.s->x0 && l.x <= k.s->x1 && l.y >= k.s->y0 && l.y <= k.s->y1) {
                        ++inside;
                        name = "\"" + l.words + "\"";
                    }
                if (inside != 1)
                    name = "-";
            }
            text += uitest::namedRow(*k.s, name.c_str());
        }
        TextRenderer::setFace(before);
    }

    // The shared backdrop behind a menu belongs to the menu kit: its shapes
    // (as drawn alone at full strength) are taken out and only their number
    // and strength are written.
    std::vector<uitest::Shape> withoutBackdrop(const std::vector<uitest::Shape>& all,
                                               const std::vector<uitest::Shape>& backdrop, std::string& head)
    {
        std::vector<bool> used(backdrop.size(), false);
        std::vector<uitest::Shape> rest;
        int taken = 0;
        float strength = 0.0f;
        for (const uitest::Shape& s : all) {
            bool match = false;
            for (size_t i = 0; i < backdrop.size() && !match; ++i) {
                const uitest::Shape& b = backdrop[i];
                if (used[i] || b.pipeline != s.pipeline || b.verts != s.verts || b.uvs != s.uvs ||
                    glm::vec3(b.colour) != glm::vec3(s.colour))
                    continue;
                match = used[i] = true;
                if (taken++ == 0 && b.colour.a > 0.0f)
                    strength = s.colour.a / b.colour.a;
            }
            if (!match)
                rest.push_back(s);
        }
        if (taken > 0)
            head += " (backdrop: " + std::to_string(taken) + " of its " + std::to_string(backdrop.size()) +
                    " shapes" + fmtStrength(strength) + ")";
        return rest;
    }
    static std::string fmtStrength(float a)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, " at %.2f", static_cast<double>(a));
        return buf;
    }
};

std::string fmt(const char* f, double a, double b = 0.0)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

using PauseFrame = int (*)(UIContext&, HudRenderer&, int, float, int, bool, float);

// Where two draws part: "" when every shape's kind, corners, texture
// corners and colour agree, else the first shape that differs, as its row.
std::string drawDifference(const std::vector<uitest::Shape>& a, const std::vector<uitest::Shape>& b)
{
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size())
            return std::to_string(a.size()) + " shapes against " + std::to_string(b.size());
        if (a[i].pipeline != b[i].pipeline || a[i].verts != b[i].verts || a[i].uvs != b[i].uvs ||
            a[i].colour != b[i].colour)
            return "shape " + std::to_string(i) + ": " + uitest::namedRow(a[i]) + " against " + uitest::namedRow(b[i]);
    }
    return "";
}

// Each boot written whole before it starts, a third of the way in, two
// thirds in and at its end (the cube boot's still form once; the ribbon
// boot and the card without a frame that repeats another, the portal boot's
// title card and the blank room's falling block besides); every other
// moment across its length writes the words it shows.
TEST(BootShellRecords, EveryBootFrameAcrossItsLength)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    whitespace::setArt({});
    FrameWriter out;
    out.selecting = true;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        const float len = bootLength(shell);
        for (int k = 0; k <= 24; ++k) {
            const float t = len * static_cast<float>(k) / 22.0f - (k == 0 ? 0.05f : 0.0f);
            for (bool reduced : {false, true}) {
                if (reduced && v != 6)
                    continue;
                const std::string tag =
                    std::string(bootShellName(shell)) + (reduced ? " still" : "") + fmt(" t %.3f", t);
                // The ribbon boot's end repeats its warning, the card's middle its credit.
                const bool last = k == 22 && v != 1, middle = k == 15 && v != 2;
                // The portal boot's title card and the blank room's falling block come between.
                const bool between = (k == 18 && v == 4) || (k == 16 && v == 10);
                if (reduced ? k == 7 : (k == 0 || k == 7 || middle || between || last))
                    out.keep.insert(tag);
                drawBoot(cap.hud, shell, t, reduced);
                out.row(tag, cap.take());
            }
        }
    }
    // A value no boot has draws the ribbon boot.
    drawBoot(cap.hud, BootShell::Ribbonmenu, 2.2f, false);
    const std::vector<uitest::Shape> ribbon = cap.take();
    ASSERT_FALSE(ribbon.empty());
    for (int v : {0, 9, 11, 255}) {
        drawBoot(cap.hud, static_cast<BootShell>(v), 2.2f, false);
        EXPECT_EQ(drawDifference(cap.take(), ribbon), "") << "value " << v;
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

// The same boots and pause menus once the pictures they borrow are loaded:
// the portal and blank-room boots written at their moments with pictures,
// every other boot drawing just as it does without them.
TEST(BootShellRecords, EveryBootAndPauseMenuWithItsPictures)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    Picture dream, hand, dirt, stone, title, logo;
    FrameWriter out;
    out.selecting = true;
    for (int v : {1, 2, 3, 4, 5, 6, 7, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        const bool borrows = shell == BootShell::Portalverse || shell == BootShell::Whitespace;
        const float len = bootLength(shell);
        for (int k = 0; k <= 12; ++k) {
            const float t = len * static_cast<float>(k) / 11.0f;
            menukit::setDreamscape(nullptr);
            menukit::setHand(nullptr);
            menukit::setCorvanelTiles(nullptr, nullptr);
            whitespace::setArt({});
            drawBoot(cap.hud, shell, t, false);
            const std::vector<uitest::Shape> bare = cap.take();
            menukit::setDreamscape(&dream.tex);
            menukit::setHand(&hand.tex);
            menukit::setCorvanelTiles(&dirt.tex, &stone.tex);
            whitespace::setArt({&title.tex, &logo.tex});
            drawBoot(cap.hud, shell, t, false);
            const std::vector<uitest::Shape> shown = cap.take();
            const std::string tag = std::string(bootShellName(shell)) + fmt(" t %.3f", t);
            if (!borrows) {
                EXPECT_EQ(drawDifference(shown, bare), "") << tag;
                continue;
            }
            if (k == 1 || k == 3 || (k == 9 && v == 4) || (k == 10 && v == 10))
                out.keep.insert(tag);
            out.row(tag, shown);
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
            const std::vector<uitest::Shape> shapes = rig.cap.take();
            menukit::backdrop(rig.cap.hud, rig.now, 1.0f);
            const std::vector<uitest::Shape> backdrop = rig.cap.take();
            const std::string tag = std::string(th.name) + " step " + std::to_string(i);
            if (i < 2)
                out.keep.insert(tag);
            out.row(tag, shapes, &backdrop);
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
        const bool known = parseBootShell(bootShellName(shell), &back);
        text += "value " + std::to_string(v) + " bit " + std::to_string(bootShellBit(shell)) + " name " +
                bootShellName(shell) + " parses " + (known ? std::to_string(static_cast<int>(back)) : "no") + "\n";
    }
    for (const char* name : {"RIBBON", "Inv", "DC", "rm", "Portal", "MD3", "Tonal", "Cube-Boot", "GC", "Vanel",
                             "Corvanel Studios", "CV", "FirstRun", "Splash", "First Run Splash", "White-Space",
                             "white space", "Blank Room", "WS", "TEVAK", "shuffle", "", " ws", "ws ", "cubeboot2"}) {
        BootShell s = BootShell::Shuffle;
        const bool known = parseBootShell(name, &s);
        text += std::string("parse '") + name + "' " + (known ? std::to_string(static_cast<int>(s)) : "no") + "\n";
    }
    testsupport::expectMatchesRecord("boot_shell_choice", text);
}

// Each pause menu part-way open and open for each role, its highlight moved once;
// what accepting each row in turn answers is the table below.
TEST(BootShellRecords, EveryPauseMenuRowByRowForEveryRole)
{
    const struct {
        const char* name;
        PauseFrame frame;
        void (*reset)();
        std::vector<int> accepted[3]; // per role, going down one row before each accept
    } themes[] = {
        {"orbital", orbital::pauseMenu, orbital::resetPauseMenu,
         {{7, 23, 10, 20, 21, 8, 6, 7, 23}, {7, 23, 10, 8, 6, 7, 23, 10, 8}, {7, 23, 10, 8, 6, 7, 23, 10, 8}}},
        {"cubeboot", cubeboot::pauseMenu, cubeboot::resetPauseMenu,
         {{7, 23, 10, 20, 21, 8, 6, 7, 23}, {7, 23, 10, 8, 6, 7, 23, 10, 8}, {7, 23, 10, 8, 6, 7, 23, 10, 8}}},
        {"corvanel", corvanel::pauseMenu, corvanel::resetPauseMenu,
         {{23, 10, 7, 20, 8, 6, 23, 10, 7}, {23, 10, 7, 8, 6, 23, 10, 7, 8}, {23, 10, 7, 8, 6, 23, 10, 7, 8}}},
        {"whitespace", whitespace::pauseMenu, whitespace::resetPauseMenu,
         {{7, 23, 10, 20, 21, 8, 6, 7, 23}, {7, 23, 10, 8, 6, 7, 23, 10, 8}, {7, 23, 10, 8, 6, 7, 23, 10, 8}}},
    };
    FrameWriter out;
    for (const auto& th : themes)
        for (int role = 0; role < 3; ++role) {
            uitest::MenuRig rig;
            whitespace::setArt({});
            th.reset();
            const std::string tag = std::string(th.name) + " role " + std::to_string(role);
            auto frame = [&](int step, bool accept, float opened, bool write, const std::string& what) {
                rig.begin();
                const int r = th.frame(rig.ui, rig.cap.hud, role, rig.now, step, accept, opened);
                std::vector<uitest::Shape> shapes = rig.cap.take();
                if (write) {
                    menukit::backdrop(rig.cap.hud, rig.now, 1.0f);
                    const std::vector<uitest::Shape> backdrop = rig.cap.take();
                    out.row(tag + " " + what + " -> " + std::to_string(r), shapes, &backdrop);
                }
                return r;
            };
            // Opening: the fade and slide in, with the pointer away.
            for (float opened : {0.0f, 0.25f, 1.0f}) {
                const bool write = opened == 1.0f || (role == 0 && opened > 0.0f);
                EXPECT_EQ(frame(0, false, opened, write, fmt("opened %.2f", opened)), 0) << tag;
            }
            std::vector<int> accepted;
            for (int i = 0; i < 9; ++i) {
                frame(1, false, 1.0f, role == 0 && i == 0, "down");
                accepted.push_back(frame(0, true, 1.0f, false, ""));
            }
            EXPECT_EQ(accepted, th.accepted[role]) << tag;
            th.reset();
        }
    testsupport::expectMatchesRecord("boot_shell_pause_menus", out.text);
}

TEST(BootShellRecords, TheCubeAndStoneMenusScreenByScreen)
{
    uitest::MenuRig rig;
    menukit::configureTonal3(menukit::materialDark(), menukit::materialContrast(), true);
    FrameWriter out;
    out.selecting = true;
    // Each screen once; the stone menu without a save and the music panel
    // with few tracks differ from the kept frames only as their lines show.
    out.keep = {"cube home screen -1 -> 0",
                "cube open screen 0 -> 0",
                "cube row down screen 0 -> 0",
                "cube open screen 1 -> 0",
                "cube open screen 2 -> 0",
                "cube open screen 3 -> 0",
                "cube home save screen -1 -> 0",
                "cube accept save screen 4 -> 0",
                "cube more screen 4 -> 0",
                "stone rest save -> 0",
                "orbit home panel 0 -> 0",
                "orbit settled panel 1 -> 0",
                "orbit settled panel 3 -> 0",
                "orbit tracks down panel 2 -> 0",
                "blank rest window 0 -> 0",
                "blank rest save window 0 -> 0",
                "blank open window 1 -> 0",
                "blank row down window 1 -> 0",
                "blank open window 2 -> 0",
                "blank extras window 3 -> 0",
                "blank left alone window 0 -> 0"};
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
        std::vector<uitest::Shape> shapes = rig.cap.take();
        menukit::backdrop(rig.cap.hud, rig.now, 1.0f);
        const std::vector<uitest::Shape> behind = rig.cap.take();
        out.row("orbit " + what + " panel " + std::to_string(orbital::openPanel()) + " -> " + std::to_string(r), shapes,
                &behind);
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
        return s.is("hud_solid") && std::abs(s.colour.r - 1.0f) < 1e-4f && std::abs(s.colour.g - 0.86f) < 1e-4f &&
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
