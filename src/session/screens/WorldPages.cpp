/*
 * Runs the saved-world list and the new-world form, and carries out what is chosen there. Their
 * state sits in s.worldPages between passes, and each pass reads the input, changes that state and
 * draws the page again. The list is scanned once on entry and dropped on leaving. In the form a
 * row's index is the common key: newWorldRows sets the order, drawRow draws a row, and pressRow
 * and stepNewWorldOption act on its number. Loading and creating a world both end in enterLoading,
 * which hands over to the loading state.
 */
#include "session/screens/WorldPages.h"

#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "input/Input.h"
#include "net/Playit.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "render/rhi/Rhi.h"
#include "server/Superflat.h"
#include "server/TutorialOpening.h"
#include "server/WorldFolders.h"
#include "server/WorldSession.h"
#include "session/screens/ExtraGames.h"
#include "session/screens/MenuPage.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "ui/HudFrames.h"
#include "ui/HudNames.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "world/themed/TutorialWorld.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

namespace tevak2 {

namespace fs = std::filesystem;

namespace {


const glm::vec4 kText(0.92f, 0.94f, 1.0f, 1.0f);
const glm::vec4 kMuted(0.62f, 0.66f, 0.74f, 1.0f);
const glm::vec4 kPanel(0.04f, 0.05f, 0.08f, 0.88f);
const glm::vec4 kFocus(0.35f, 0.55f, 0.95f, 0.35f);
const glm::vec4 kDanger(0.9f, 0.3f, 0.3f, 1.0f);
constexpr float kWorldListTop = 120.0f;
// A row is 78 high, so this pitch leaves a gap of 8 between rows. worldRowsShown and worldListBar
// take the same 8 off again, as no gap follows the last row.
constexpr float kWorldRowPitch = 86.0f;

void beginPage(ScreenRefs& s)
{
    beginMenuPage(s, true, glm::vec4(0.02f, 0.025f, 0.04f, 1.0f));
}

void header(ScreenRefs& s, const char* path, const char* title, float enter)
{
    // The title starts 30 lower and rises into place within a quarter of a second: at 0.125 s the
    // factor is 0.5 and it is still 15 low. From 0.25 s on the offset stays 0.
    const float slide = (1.0f - std::min(enter * 4.0f, 1.0f)) * 30.0f;
    centredText(s, 40.0f + slide, 0.9f, kMuted, path);
    centredText(s, 64.0f + slide, 2.2f, kText, title);
}

std::string modeText(int32_t mode)
{
    // A level file may carry any number, so everything above 9 is shown as spectator and never
    // reaches gmName.
    if (mode > 9)
        return "SPECTATOR";
    return gmName(static_cast<GameMode>(mode));
}

// World list

void rescanWorlds(ScreenRefs& s)
{
    WorldPagesState& w = s.worldPages;
    w.worlds = scanWorlds(*s.device);
    w.anyWorld = anyWorldExists();
    // The selection is an index and the list may have become shorter. With the last of three
    // worlds deleted, index 2 becomes 1; an empty list gives 0.
    w.selected = clampSelection(w.selected, w.worlds.size());
    // Keeps worldListPage from reading every level file and thumbnail again on each pass.
    w.scanned = true;
}

// Empties the list and forgets the scan, so the next visit reads the disk afresh. References into
// w.worlds are dead after this call: a caller that still needs an entry must copy from it first,
// as loadSelected does with the path.
void leaveWorldList(ScreenRefs& s, int32_t state)
{
    WorldPagesState& w = s.worldPages;
    w.worlds.clear();
    w.scanned = false;
    w.confirmOpen = false;
    w.anyWorld = anyWorldExists();
    s.frame.gameState = state;
}

// Shared by a listed world and a created one: the loading screen streams
// around the player and enters play.
void enterLoading(ScreenRefs& s)
{
    // Set once a world has really been loaded or created. createWorldFromForm reads this flag to
    // tell a world in play from the one behind the title.
    s.world.worldLoaded = true;
    s.frame.menuEntryTime = s.world.now;
    // The anchor is the player's position at this moment, so the player must already stand at the
    // starting place when this is called.
    s.frame.loadingAnchor = s.world.player.pos;
    s.frame.lastJingleStep = -1;
    s.frame.gameState = GameState::Loading;
}

void loadSelected(ScreenRefs& s)
{
    WorldPagesState& w = s.worldPages;
    if (w.selected < 0 || static_cast<size_t>(w.selected) >= w.worlds.size())
        return;
    const WorldEntry& entry = w.worlds[static_cast<size_t>(w.selected)];
    // The damaged row already says why; the file stays for the player to mend or keep.
    if (!entry.problem.empty()) {
        s.cues.playBackCue();
        logWarn("world list: %s is not opened: %s", entry.path.c_str(), entry.problem.c_str());
        return;
    }
    s.cues.playConfirmCue();
    // A copy, because entry refers into the list that leaveWorldList clears on the next line.
    const std::string folder = entry.path;
    leaveWorldList(s, GameState::MainMenu);
    WorldRefs refs = s.worldRefs(s.world.worldState);
    s.world.worldState.savingEnabled = true;
    // On failure nothing more is needed here: leaveWorldList has already set the state to the main
    // menu, and the loading screen is not entered.
    if (!loadWorld(refs, folder))
        return;
    enterLoading(s);
}

void confirmDelete(ScreenRefs& s)
{
    WorldPagesState& w = s.worldPages;
    w.confirmOpen = false;
    if (w.selected < 0 || static_cast<size_t>(w.selected) >= w.worlds.size())
        return;
    const std::string folder = w.worlds[static_cast<size_t>(w.selected)].path;
    std::string error;
    // Both paths are normalised before they are compared, so "saves/./a" and "saves/a" count as
    // the same folder. This compares text only and does not resolve links.
    if (!deleteWorldFolder(paths::saveDir() + "/saves", folder, error))
        logWarn("world delete failed for %s: %s", folder.c_str(), error.c_str());
    else if (fs::path(folder).lexically_normal() == fs::path(s.world.worldFolder).lexically_normal())
        s.world.worldLoaded = false; // the world left in memory must not write its folder back at exit
    // Done after a failure too, so the list shows what is on the disk and not what was meant to be
    // there.
    rescanWorlds(s);
}

void deletePanel(ScreenRefs& s)
{
    WorldPagesState& w = s.worldPages;
    HudRenderer& hud = s.hud;
    const float pw = 520.0f, ph = 200.0f;
    const float x = (hud.width - pw) * 0.5f, y = (hud.height - ph) * 0.5f;
    hud.rect(0.0f, 0.0f, hud.width, hud.height, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    // Opaque: the list's names must not read through the question.
    hud.rect(x, y, pw, ph, glm::vec4(glm::vec3(kPanel), 1.0f));
    menukit::icon(hud, menukit::Icon::Skull, x + 46.0f, y + 40.0f, 18.0f, kDanger, static_cast<float>(s.world.now));
    centredText(s, y + 24.0f, 1.6f, kDanger, "DELETE WORLD");
    centredText(s, y + 70.0f, 0.95f, kText, "THIS DREAM WILL BE GONE FOREVER. NO UNDO.");
    const int side = menuSideStep(s.input);
    if (side != 0) {
        // A side step picks a button outright instead of toggling: left is always CANCEL (0) and
        // right always DELETE FOREVER (1), so pressing right twice stays on delete.
        w.confirmFocus = side < 0 ? 0 : 1;
        s.cues.playChangeCue();
    }
    // The strip stands out 4 on each side of the focused button. With focus 1 it starts at x + 266
    // and is 228 wide, around the 220 wide button at x + 270.
    hud.rect(x + 30.0f + 240.0f * static_cast<float>(w.confirmFocus) - 4.0f, y + 126.0f, 228.0f, 52.0f, kFocus);
    const bool cancel = s.ui.button(x + 30.0f, y + 130.0f, 220.0f, 44.0f, "CANCEL");
    const bool erase = s.ui.button(x + 270.0f, y + 130.0f, 220.0f, 44.0f, "DELETE FOREVER");
    // A pointer press on the button counts whatever has the focus; the confirm key deletes only
    // while the focus is on DELETE FOREVER and otherwise cancels below.
    if (erase || (menuConfirm(s.input) && w.confirmFocus == 1)) {
        s.cues.playConfirmCue();
        confirmDelete(s);
    } else if (cancel || menuBack(s.input) || (menuConfirm(s.input) && w.confirmFocus == 0)) {
        s.cues.playBackCue();
        w.confirmOpen = false;
    }
}

} // namespace

int32_t worldRowsShown(float hudHeight)
{
    // The rows stand between the title and the button line 90 below the bottom.
    const float room = hudHeight - 90.0f - kWorldListTop;
    // The 8 is added because the last row needs no gap after it. At a height of 720 the room is
    // 510, and 518 / 86 gives 6 rows, which take 508. A very low window still shows one row.
    return std::max(static_cast<int32_t>((room + 8.0f) / kWorldRowPitch), 1);
}

int32_t worldListFirstRow(int32_t first, int32_t wheelSteps, int32_t selected, bool selectionMoved, size_t count,
                          int32_t shown)
{
    shown = std::max(shown, 1);
    first += wheelSteps;
    // Only a moved selection pulls the view along; the wheel alone may scroll the selected row out
    // of sight. With first 0, 6 rows shown and the selection moved to 7, first becomes 7 - 6 + 1 =
    // 2, which puts row 7 at the bottom.
    if (selectionMoved) {
        if (selected < first)
            first = selected;
        else if (selected >= first + shown)
            first = selected - shown + 1;
    }
    // The last allowed first row still fills the view: 10 worlds with 6 shown stop at 4. A list
    // shorter than the view gives 0, so it cannot be scrolled.
    const int32_t last = std::max(static_cast<int32_t>(count) - shown, 0);
    return std::clamp(first, 0, last);
}

std::string worldRowId(const std::string& path)
{
    // The folder name serves as the id because two worlds may share a world name, but not a folder
    // in the same saves folder. "x/saves/dream" gives "save:dream"; a path without a slash is used
    // whole.
    const size_t slash = path.find_last_of('/');
    return "save:" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

namespace {

void noteRowClick(ScreenRefs& s, float x, float y, float w, int32_t index)
{
    // A click only selects; loading takes the button or the confirm key. The height is the row's
    // own 78, so a click in the gap between rows changes nothing.
    if (s.ui.clickedIn(x, y, w, 78.0f))
        s.worldPages.selected = index;
}

// A world whose level file was refused: what went wrong and where its folder is.
void damagedRow(ScreenRefs& s, const WorldEntry& e, float x, float y)
{
    HudRenderer& hud = s.hud;
    hud.text(x + 20.0f, y + 32.0f, 0.8f, kDanger, "DAMAGED");
    hud.text(x + 136.0f, y + 8.0f, 1.3f, kText, e.name);
    hud.text(x + 136.0f, y + 36.0f, 0.8f, kDanger, "COULD NOT BE READ: " + e.problem);
    hud.text(x + 136.0f, y + 56.0f, 0.7f, kMuted, "FOLDER " + e.path);
}

// A bar beside the rows: where the shown rows sit in the whole list.
void worldListBar(ScreenRefs& s, float x, float top, int32_t shown)
{
    const WorldPagesState& w = s.worldPages;
    const auto count = static_cast<int32_t>(w.worlds.size());
    // With every world in view there is no bar. This also keeps count - shown above zero for the
    // division below.
    if (count <= shown)
        return;
    const float track = kWorldRowPitch * static_cast<float>(shown) - 8.0f;
    // The thumb has the share of the track that the shown rows have of the list, but at least 24
    // so that it stays visible. For 6 of 12 worlds the track is 508 and the thumb 254; with
    // firstShown 3 it sits at 254 * 3 / 6 = 127, the middle of its way.
    const float thumb = std::max(track * static_cast<float>(shown) / static_cast<float>(count), 24.0f);
    const float at = (track - thumb) * static_cast<float>(w.firstShown) / static_cast<float>(count - shown);
    s.hud.rect(x, top, 4.0f, track, glm::vec4(glm::vec3(kMuted), 0.25f));
    s.hud.rect(x, top + at, 4.0f, thumb, kText);
}

} // namespace

void worldRows(ScreenRefs& s, float x, float top, float width, int32_t shown)
{
    WorldPagesState& w = s.worldPages;
    HudRenderer& hud = s.hud;
    const auto first = static_cast<size_t>(std::max(w.firstShown, 0));
    for (size_t i = first; i < w.worlds.size() && i < first + static_cast<size_t>(shown); ++i) {
        const WorldEntry& e = w.worlds[i];
        const float y = top + kWorldRowPitch * static_cast<float>(i - first);
        const float now = static_cast<float>(s.world.now);
        const bool selected = static_cast<int32_t>(i) == w.selected;
        // The row keeps its own id, so its hover tone and highlight follow the
        // world, not the row's place, when the list changes under the pointer.
        // Only the selected row is lit: a second, paler one under the pointer
        // would leave two rows looking chosen, with LOAD taking the keyboard's.
        const std::string id = worldRowId(e.path);
        if (s.ui.hit(x, y, width, 78.0f))
            s.ui.noteHover(id);
        const float lit = s.ui.animate(id, selected ? 1.0f : 0.0f, 15.0f);
        // Blends from the panel colour at 0 to the focus colour at 1, so a change of selection
        // fades instead of jumping.
        hud.rect(x, y, width, 78.0f, kPanel + (kFocus - kPanel) * lit);
        if (!e.problem.empty()) {
            damagedRow(s, e, x, y);
            // A damaged world can be selected like the others, which is what lets the player
            // delete it; loadSelected refuses to open it.
            noteRowClick(s, x, y, width, static_cast<int32_t>(i));
            continue;
        }
        if (e.hasThumbnail) {
            hud.imageContain(x + 6.0f, y + 6.0f, 116.0f, 66.0f, e.thumbnail, glm::vec4(1.0f));
        } else {
            // A slot without its picture shows the disc, over the words.
            menukit::icon(hud, menukit::Icon::Disc, x + 64.0f, y + 30.0f, 14.0f, menukit::colIcon(0.3f), now);
            hud.text(x + 64.0f - uidraw::textWidth(hud, "NO PREVIEW", 0.8f) * 0.5f, y + 52.0f, 0.8f, kMuted,
                     "NO PREVIEW");
        }
        hud.text(x + 136.0f, y + 6.0f, 1.3f, kText, e.name);
        hud.text(x + 136.0f + uidraw::textWidth(hud, e.name, 1.3f) + 16.0f, y + 12.0f, 0.8f, kMuted,
                 "GAME MODE " + modeText(e.gamemode));
        float info = y + 30.0f;
        drawWorldInfoRow(hud, menukit::Icon::Stopwatch, "PLAY TIME", fmtPlaytime(e.playTime), x + 126.0f, info, 1.0f,
                         now, kMuted, kText);
        drawWorldInfoRow(hud, menukit::Icon::Tree, "LAST BIOME", e.lastBiome >= 0 ? biomeName(e.lastBiome) : "-",
                         x + 126.0f, info, 1.0f, now, kMuted, kText);
        noteRowClick(s, x, y, width, static_cast<int32_t>(i));
    }
}

namespace {

void listButtons(ScreenRefs& s, float x, float y)
{
    WorldPagesState& w = s.worldPages;
    const bool any = !w.worlds.empty();
    // The test of any comes first, so LOAD and DELETE are not even drawn for an empty list, while
    // BACK and OPEN WORLDS FOLDER always are.
    const bool load = any && s.ui.button(x, y, 180.0f, 44.0f, "LOAD");
    const bool del = any && s.ui.button(x + 196.0f, y, 180.0f, 44.0f, "DELETE");
    const bool back = s.ui.button(x + 392.0f, y, 180.0f, 44.0f, "BACK");
    const bool folder = s.ui.button(x + 588.0f, y, 260.0f, 44.0f, "OPEN WORLDS FOLDER");
    if (folder) {
        s.cues.playConfirmCue();
        const std::string saves = paths::saveDir() + "/saves";
        if (!playit::openUrl(saves.c_str()))
            logWarn("could not open the worlds folder at %s", saves.c_str());
    }
    if (back || menuBack(s.input)) {
        s.cues.playBackCue();
        leaveWorldList(s, GameState::MainMenu);
        // The list is already empty here, so the delete and load steps below must not run in this
        // pass.
        return;
    }
    const bool delKey = s.input.keyPressed(kKeyDelete) || s.input.keyPressed(kKeyBackspace) || s.input.padPressed(kPadX);
    if (any && (del || delKey)) {
        s.cues.playOpenCue();
        w.confirmOpen = true;
        // The question opens with the focus on CANCEL, so a hasty confirm press deletes nothing.
        w.confirmFocus = 0;
        return;
    }
    if (load || (any && menuConfirm(s.input)))
        loadSelected(s);
}

} // namespace

void worldListPage(ScreenRefs& s)
{
    WorldPagesState& w = s.worldPages;
    // True on the first pass of a visit, since leaveWorldList clears the flag. It also counts as a
    // moved selection further down, so that the kept selection is scrolled into view on arrival.
    const bool entered = !w.scanned;
    if (entered)
        rescanWorlds(s);
    beginPage(s);
    const float enter = static_cast<float>(s.world.now - s.frame.menuEntryTime);
    header(s, "GAME  /  SAVED DATA", "CONTINUE", enter);
    const float width = std::min(s.hud.width - 80.0f, 860.0f);
    const float x = (s.hud.width - width) * 0.5f;
    if (w.worlds.empty()) {
        centredText(s, 220.0f, 1.6f, kText, "NO SAVED DATA");
        centredText(s, 262.0f, 0.95f, kMuted, "CREATE A WORLD TO BEGIN A NEW DREAM.");
    } else {
        int step = 0, wheel = 0;
        if (!w.confirmOpen) {
            step = menuRowStep(s.input);
            wheel = -s.input.scrollSteps();
            if (step != 0) {
                const auto n = static_cast<int32_t>(w.worlds.size());
                // Wraps at both ends; n is added first because the remainder of a negative number
                // would be negative. With 4 worlds, a step of -1 from 0 gives (0 - 1 + 4) % 4 = 3.
                w.selected = (w.selected + step + n) % n;
                s.cues.playChangeCue();
            }
        }
        // The list scrolls under the page: the wheel moves it, the selection pulls it along.
        const int32_t shown = worldRowsShown(s.hud.height);
        w.firstShown = worldListFirstRow(w.firstShown, wheel, w.selected, entered || step != 0, w.worlds.size(), shown);
        worldRows(s, x, kWorldListTop, width, shown);
        worldListBar(s, x + width + 8.0f, kWorldListTop, shown);
    }
    // One of the two runs per pass, so the press that opens the question in listButtons cannot
    // answer it as well: deletePanel first sees the input of the next pass.
    if (w.confirmOpen)
        deletePanel(s);
    else
        listButtons(s, x, s.hud.height - 90.0f);
    endMenuPage(s);
}

// New-world form

std::array<std::string, 3> newWorldChipTexts(const NewWorldForm& f)
{
    return {"SEED: " + (f.seedText.empty() ? std::string("RANDOM") : f.seedText), f.journal ? "JOURNAL ON" : "JOURNAL OFF",
            biomeLabel(f.superflatBiome) + (f.story ? "  /  STORY ON" : "  /  STORY OFF")};
}

// Builds the rows in their fixed order. stepNewWorldOption knows rows 2 to 8 by number, so the
// rows that depend on the world type must come after them. The last number is the kind: 0 a text
// field, 1 a stepped choice, 2 a switch, 3 a page of its own, 4 create and 5 back. A default world
// has 13 rows, a skygrid 12 and a superflat 14.
std::vector<FormRow> newWorldRows(uint8_t worldType)
{
    using menukit::Icon;
    const Icon type = worldType == 10 ? Icon::Grid : worldType == 11 ? Icon::Bars : Icon::Landscape;
    std::vector<FormRow> rows = {{Icon::Globe, "WORLD NAME", 0},        {Icon::Sprout, "SEED", 0},
                                 {Icon::Swords, "GAME MODE", 1},        {Icon::Skull, "DIFFICULTY", 1},
                                 {type, "WORLD TYPE", 1},               {Icon::Book, "ADVENTURE JOURNAL", 2},
                                 {Icon::Trophy, "JOURNAL REWARDS", 2},  {Icon::Burst, "ALWAYS DAY", 2},
                                 {Icon::Shield, "KEEP INVENTORY", 2}};
    if (worldType == 0)
        rows.push_back({Icon::Friends, "DODIVUV STORY", 2});
    else if (worldType == 11) {
        rows.push_back({Icon::Layers, "SUPERFLAT LAYERS", 3});
        rows.push_back({Icon::Tree, "BIOME", 3});
    }
    rows.push_back({Icon::Settings, "GAMERULES", 3});
    rows.push_back({Icon::NewWorld, "CREATE WORLD", 4});
    rows.push_back({Icon::Back, "BACK TO MAIN MENU", 5});
    return rows;
}

// An empty text takes the given random value. Digits alone are read as a decimal number that wraps
// at 32 bits, so "42" is 42 and "4294967297" is 1. Any other text, "-5" included, is hashed.
uint32_t seedFromText(const std::string& text, uint32_t randomValue)
{
    if (text.empty())
        return randomValue;
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        uint32_t seed = 0;
        for (char c : text)
            seed = seed * 10u + static_cast<uint32_t>(c - '0');
        return seed;
    }
    // This is the 32-bit FNV-1a hash: each byte is mixed in before the multiplication. Other
    // constants or another order would give a different world for the same typed seed.
    uint32_t h = 0x811C9DC5u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint32_t randomSeed(double now)
{
    std::random_device device;
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Takes bits 32 to 63 of the product, where the quickly changing low bits of the clock have
    // spread. The sources are joined with exclusive or, so a repeated value from one of them does
    // not by itself repeat the seed.
    const auto mixed = static_cast<uint32_t>((static_cast<unsigned __int128>(ticks) * 0x9E3779B97F4A7C15ull) >> 32);
    return static_cast<uint32_t>(device()) ^ mixed ^ static_cast<uint32_t>(static_cast<uint64_t>(now * 1000.0));
}

int32_t clampSelection(int32_t selected, size_t count)
{
    // Returned early because the upper bound would be -1, which std::clamp does not allow. The 0
    // names no entry, so callers still compare the index with the size.
    if (count == 0)
        return 0;
    return std::clamp<int32_t>(selected, 0, static_cast<int32_t>(count) - 1);
}

void resetNewWorldForm(ScreenRefs& s)
{
    NewWorldForm& f = s.worldPages.form;
    f = NewWorldForm{};
    f.story = s.world.args.story;
    // The knob is put straight to its end, so the story switch does not slide when the form first
    // appears. Index 4 is the story's place in switchIndex.
    f.switchKnobs[4] = f.story ? 1.0f : 0.0f;
    f.rulesPage.text = std::to_string(f.rules.creativeBlockBreakingSpeed);
    f.rulesPage.edit.moveTo(f.rulesPage.text, static_cast<int>(f.rulesPage.text.size()), false);
    // Typing goes after the suggested name, not in front of it.
    f.nameEdit.moveTo(f.name, static_cast<int>(f.name.size()), false);
}

float formAnimationStep(double last, double now)
{
    const double gap = now - last;
    // A negative last time, a clock that ran back or a gap over half a second, as after a stay on
    // the rules page, counts as one ordinary frame of 1/60 s. Shorter gaps are capped: 0.02 stays
    // 0.02 and 0.3 becomes 0.08, so the knobs never leap.
    if (last < 0.0 || gap < 0.0 || gap > 0.5)
        return 1.0f / 60.0f;
    return static_cast<float>(std::min(gap, 0.08));
}

// The height is the sum of the layers' counts: layers of 1, 3 and 1 read as "3 LAYERS" and "5
// BLOCKS HIGH".
std::string superflatSummary(const std::vector<SuperflatLayer>& layers, int biome)
{
    int height = 0;
    for (const SuperflatLayer& l : layers)
        height += l.count;
    return std::to_string(layers.size()) + " LAYERS  /  " + std::to_string(height) + " BLOCKS HIGH  /  " +
           biomeLabel(biome);
}

namespace {

// The switch rows in the order of the form's knobs.
int switchIndex(const std::string& label)
{
    // Rows are matched by their label, so these texts must equal those in newWorldRows, and their
    // order must equal the cases of switchValue. A label that matches none gives -1 and the row is
    // drawn without a knob.
    static constexpr const char* kSwitches[5] = {"ADVENTURE JOURNAL", "JOURNAL REWARDS", "ALWAYS DAY",
                                                 "KEEP INVENTORY", "DODIVUV STORY"};
    for (int i = 0; i < 5; ++i)
        if (label == kSwitches[i])
            return i;
    return -1;
}

bool switchValue(const NewWorldForm& f, int index)
{
    switch (index) {
    case 0: return f.journal;
    case 1: return f.journalRewards;
    case 2: return f.alwaysDay;
    case 3: return f.keepItemsOnDeath;
    default: return f.story;
    }
}

std::string rowValue(const NewWorldForm& f, const FormRow& row)
{
    const std::string label = row.label;
    if (label == "GAME MODE")
        return gmName(static_cast<GameMode>(f.gameMode));
    if (label == "DIFFICULTY")
        return difficultyName(static_cast<Difficulty>(f.difficulty));
    if (label == "WORLD TYPE")
        return f.worldType == 10 ? "SKYGRID" : f.worldType == 11 ? "SUPERFLAT" : "DEFAULT";
    if (label == "ADVENTURE JOURNAL")
        return f.journal ? "ON" : "OFF";
    if (label == "JOURNAL REWARDS")
        return f.journalRewards ? "ON" : "OFF";
    if (label == "ALWAYS DAY")
        return f.alwaysDay ? "ON" : "OFF";
    if (label == "KEEP INVENTORY")
        return f.keepItemsOnDeath ? "ON" : "OFF";
    if (label == "DODIVUV STORY")
        return f.story ? "ON" : "OFF";
    if (label == "SUPERFLAT LAYERS")
        return std::to_string(f.layers.size()) + " LAYERS";
    if (label == "BIOME")
        return biomeLabel(f.superflatBiome);
    if (label == "GAMERULES")
        return "EDIT";
    // Rows without a value, such as CREATE WORLD, come here; drawRow then shows the label alone.
    return "";
}

void rulesPage(ScreenRefs& s)
{
    NewWorldForm& f = s.worldPages.form;
    int move = 0;
    if (s.input.keyPressed(kKeyDown) || s.input.padPressed(kPadDown))
        move = 1;
    else if (s.input.keyPressed(kKeyUp) || s.input.padPressed(kPadUp))
        move = -1;
    int adjust = 0;
    if (s.input.keyPressed(kKeyRight) || s.input.padPressed(kPadRight))
        adjust = 1;
    else if (s.input.keyPressed(kKeyLeft) || s.input.padPressed(kPadLeft))
        adjust = -1;
    const bool activate = s.input.keyPressed(kKeyEnter) || s.input.padPressed(kPadA);
    const int answer = Menus::gameRulesMenu(s.ui, s.hud, f.rules, f.rulesPage, move, adjust, activate,
                                            menuBack(s.input), s.input.scrollSteps());
    if (answer != 0) {
        s.cues.playBackCue();
        f.rulesOpen = false;
    }
    // Cleared after the menu has run, so nothing typed on this page is left over for the form's
    // name or seed field.
    s.input.consumeText();
    s.input.consumeKeyEdits();
}

// One row: a focus strip, the label and its value, a text field or a button.
// True when the row was pressed with the pointer.
bool drawRow(ScreenRefs& s, const NewWorldForm& f, const FormRow& row, int index, float x, float y, float w,
             bool focused, std::string* text, TextEdit* edit)
{
    HudRenderer& hud = s.hud;
    hud.rect(x, y, w, 38.0f, focused ? kFocus : kPanel);
    const auto rowIcon = [&] {
        menukit::icon(hud, row.icon, x + 24.0f, y + 19.0f, 10.0f, menukit::colIcon(focused ? 1.0f : 0.0f),
                      static_cast<float>(s.world.now));
    };
    // Only this kind uses text and edit. newWorldPage passes them for rows 0 and 1, the two text
    // rows, and null for all others.
    if (row.kind == 0) {
        // The row shows its own label: the field's label is blank, one space per
        // row index so that each field keeps its own widget id.
        s.ui.textField(x + 220.0f, y + 3.0f, w - 230.0f, 32.0f, std::string(static_cast<size_t>(index) + 1, ' '),
                       *text, focused, edit, 64, false);
        rowIcon();
        hud.text(x + 44.0f, y + 11.0f, 0.95f, kText, row.label);
        return s.ui.clickedIn(x, y, w, 38.0f);
    }
    if (row.kind >= 3) {
        const std::string value = rowValue(f, row);
        const std::string label = value.empty() ? row.label : std::string(row.label) + "   " + value;
        const bool clicked = s.ui.button(x, y, w, 38.0f, label);
        // Drawn after the button so that the button's face does not cover the icon.
        rowIcon();
        return clicked;
    }
    rowIcon();
    hud.text(x + 44.0f, y + 11.0f, 0.95f, kText, row.label);
    const std::string value = rowValue(f, row);
    const float vw = TextRenderer::measure(value, 0.95f * hud.textScale);
    float valueRight = x + w - 16.0f;
    if (const int knob = row.kind == 2 ? switchIndex(row.label) : -1; knob >= 0) {
        // A sliding knob on a track, eased toward the switch's value.
        const float t = std::clamp(f.switchKnobs[knob], 0.0f, 1.0f);
        const float tx = x + w - 62.0f, ty = y + 11.0f;
        hud.rect(tx, ty, 46.0f, 16.0f, glm::mix(glm::vec4(0.2f, 0.22f, 0.28f, 1.0f), kFocus * 2.0f, t));
        // The knob is 14 wide and travels 28, with a margin of 2 at each end, which fills the
        // track of 46 exactly.
        hud.rect(tx + 2.0f + 28.0f * t, ty + 2.0f, 14.0f, 12.0f, kText);
        valueRight = tx - 10.0f;
    }
    hud.text(valueRight - vw, y + 11.0f, 0.95f, row.kind == 2 && value == "OFF" ? kMuted : kText, value);
    return s.ui.clickedIn(x, y, w, 38.0f);
}

// option is the row's index in the current list. A press moves a choice one step forward or flips
// a switch; the pages of kind 3 only get a flag here, which newWorldPage finds on its next pass.
// Text rows do nothing.
void pressRow(ScreenRefs& s, const FormRow& row, int option)
{
    NewWorldForm& f = s.worldPages.form;
    const std::string label = row.label;
    switch (row.kind) {
    case 1:
    case 2: stepNewWorldOption(f, option, 1, s.cues); break;
    case 3:
        s.cues.playConfirmCue();
        if (label == "GAMERULES")
            f.rulesOpen = true;
        else if (label == "SUPERFLAT LAYERS")
            f.editors.layersOpen = true;
        else if (label == "BIOME")
            f.editors.biomeOpen = true;
        break;
    case 4: createWorldFromForm(s); break;
    case 5:
        s.cues.playBackCue();
        s.frame.gameState = GameState::MainMenu;
        break;
    default: break;
    }
}

} // namespace

void stepNewWorldOption(NewWorldForm& f, int option, int step, const MenuCues& cues)
{
    cues.playConfirmCue();
    // The story row is offered on default worlds only, as row 9.
    const int storyOption = f.worldType == 0 ? 9 : -1;
    switch (option) {
    case 2: f.gameMode = (f.gameMode + step + kGameModeCount) % kGameModeCount; break;
    case 3: f.difficulty = static_cast<uint8_t>((f.difficulty + step + kDifficultyCount) % kDifficultyCount); break;
    case 4: {
        static constexpr uint8_t kTypes[3] = {0, 10, 11};
        // The stored types 0, 10 and 11 are not consecutive, so the step is taken on their place
        // in the table. From default, a step of -1 gives (0 - 1 + 3) % 3 = 2, which is superflat.
        const int i = f.worldType == 10 ? 1 : f.worldType == 11 ? 2 : 0;
        f.worldType = kTypes[(i + step + 3) % 3];
        break;
    }
    case 5: f.journal = !f.journal; break;
    case 6: f.journalRewards = !f.journalRewards; break;
    case 7: f.alwaysDay = !f.alwaysDay; break;
    case 8: f.keepItemsOnDeath = !f.keepItemsOnDeath; break;
    default:
        // Row 9 is the story only on default worlds; on a skygrid it is GAMERULES and on a
        // superflat SUPERFLAT LAYERS, where storyOption is -1 and nothing flips.
        if (option == storyOption)
            f.story = !f.story;
        break;
    }
}

void newWorldPage(ScreenRefs& s)
{
    NewWorldForm& f = s.worldPages.form;
    beginPage(s);
    // An open sub-page takes the whole pass: the form behind it is neither drawn nor given any
    // input.
    if (f.rulesOpen) {
        rulesPage(s);
        endMenuPage(s);
        return;
    }
    if (superflatEditorOpen(f.editors)) {
        superflatEditorPage(s);
        endMenuPage(s);
        return;
    }
    header(s, "GAME  /  NEW DREAM", "CREATE NEW WORLD", static_cast<float>(s.world.now - s.frame.menuEntryTime));
    const float animStep = formAnimationStep(f.lastDrawTime, s.world.now);
    f.lastDrawTime = s.world.now;
    for (int i = 0; i < 5; ++i)
        f.switchKnobs[i] = menukit::easeTo(f.switchKnobs[i], switchValue(f, i) ? 1.0f : 0.0f, animStep, 15.0f);
    const std::vector<FormRow> rows = newWorldRows(f.worldType);
    const auto n = static_cast<int32_t>(rows.size());
    // The number of rows depends on the world type, so a focus kept from a longer list is wrapped
    // into this one: row 13 of a superflat becomes 13 % 12 = 1 on a skygrid.
    f.focusedRow = (f.focusedRow % n + n) % n;
    if (const int step = menuRowStep(s.input); step != 0) {
        f.focusedRow = (f.focusedRow + step + n) % n;
        s.cues.playChangeCue();
    }
    const FormRow& focused = rows[static_cast<size_t>(f.focusedRow)];
    const int side = menuSideStep(s.input);
    // Only stepped choices answer to left and right; switches need a press. A step may change the
    // world type, but rows stays as built for the rest of this pass, so focused and the indices
    // remain valid.
    if (side != 0 && focused.kind == 1) {
        stepNewWorldOption(f, f.focusedRow, side, s.cues);
    }
    // The keys are read here but acted on only after the page has been drawn and ended, because
    // leaving or creating a world changes the state the rows are drawn from.
    const bool enter = s.input.keyPressed(kKeyEnter) || s.input.padPressed(kPadA);
    const bool escape = s.input.keyPressed(kKeyEscape);
    // Typed text goes to a focused text field only.
    if (focused.kind != 0) {
        s.input.consumeText();
        s.input.consumeKeyEdits();
    }
    const float w = std::min(s.hud.width - 80.0f, 720.0f);
    const float x = (s.hud.width - w) * 0.5f;
    // Rows move closer together when the window is low: at a height of 720, 13 rows get 520 / 13 =
    // 40 each, while 12 rows keep the full 42.
    const float rowH = std::min(42.0f, (s.hud.height - 200.0f) / static_cast<float>(n));
    int pressed = -1;
    for (int32_t i = 0; i < n; ++i) {
        const FormRow& row = rows[static_cast<size_t>(i)];
        std::string* text = i == 0 ? &f.name : i == 1 ? &f.seedText : nullptr;
        TextEdit* edit = i == 0 ? &f.nameEdit : i == 1 ? &f.seedEdit : nullptr;
        if (drawRow(s, f, row, i, x, 120.0f + rowH * static_cast<float>(i), w, i == f.focusedRow, text, edit)) {
            // A pointer press also moves the focus. For a text row that is all it does, and typing
            // goes to that field from the next pass on.
            f.focusedRow = i;
            if (row.kind != 0)
                pressed = i;
        }
    }
    float below = 128.0f + rowH * static_cast<float>(n);
    if (f.worldType == 11) {
        centredText(s, below, 0.85f, kText, superflatSummary(f.layers, f.superflatBiome));
        below += 22.0f;
    }
    const std::array<std::string, 3> texts = newWorldChipTexts(f);
    const std::pair<menukit::Icon, std::string> chips[] = {
        {menukit::Icon::Sprout, texts[0]}, {menukit::Icon::Book, texts[1]}, {menukit::Icon::Landscape, texts[2]}};
    float chipsWidth = 0.0f;
    for (const auto& chip : chips)
        chipsWidth += uidraw::textWidth(s.hud, chip.second, 0.85f) + 48.0f;
    float chipX = std::max((s.hud.width - chipsWidth + 8.0f) * 0.5f, 0.0f);
    for (const auto& chip : chips) {
        const float advance = drawInfoChip(s.hud, chip.first, chip.second, chipX, below - 6.0f, 0.0f, s.hud.width,
                                           1.0f, static_cast<float>(s.world.now));
        if (advance <= 0.0f)
            break; // a chip that does not fit ends the line
        chipX += advance;
    }
    const std::string hint = std::string(focused.label) == "DODIVUV STORY"
                                 ? "OFF: explore freely, without story characters, scenes or objectives."
                             : std::string(focused.label) == "GAME MODE"
                                 ? HudRenderer::modeGuideTagline(static_cast<GameMode>(f.gameMode))
                                 : "";
    if (!hint.empty())
        centredText(s, below + 22.0f, 0.85f, kText, hint);
    if (!f.createProblem.empty())
        centredText(s, below + 44.0f, 0.85f, kDanger, f.createProblem);
    endMenuPage(s);
    // Escape is handled first and returns, so a row pressed in the same pass is dropped.
    if (escape) {
        s.cues.playBackCue();
        s.frame.gameState = GameState::MainMenu;
        return;
    }
    // Enter presses the focused row only if the pointer pressed none. Text fields and stepped
    // choices ignore it, so Enter after typing a name does not create the world.
    if (pressed < 0 && enter && focused.kind >= 2)
        pressed = f.focusedRow;
    if (pressed >= 0)
        pressRow(s, rows[static_cast<size_t>(pressed)], pressed);
}

namespace {

void starterKit(Inventory& inventory)
{
    static constexpr std::pair<const char*, int> kKit[] = {
        {"stone_sword", 1}, {"stone_pickaxe", 1}, {"stone_axe", 1}, {"stone_shovel", 1}, {"bread", 16},
        {"cooked_beef", 8}, {"oak_log", 32},      {"stick", 16},    {"torch", 24},
    };
    for (const auto& [name, count] : kKit)
        if (const ItemId id = ItemRegistry::byName(name); id != ITEM_NONE)
            inventory.add(id, count);
}

} // namespace

void createWorldFromForm(ScreenRefs& s)
{
    NewWorldForm& f = s.worldPages.form;
    const uint32_t seed = seedFromText(f.seedText, f.seedText.empty() ? randomSeed(s.world.now) : 0u);
    // The tutorial's seed overrides the form: survival, peaceful and the overworld generator here,
    // and the journal, its rewards, always day and keep inventory further down are on whatever the
    // switches say.
    const bool tutorial = TutorialWorld::isSeed(seed);

    Player& p = s.world.player;
    p.mode = tutorial ? GameMode::Survival : static_cast<GameMode>(f.gameMode);
    // Body shape and eye height follow from the mode, so the mode has to be set before both.
    p.refreshBodyShape();
    p.eyeHeight = p.modeEyeHeight(false);
    p.difficulty = tutorial ? Difficulty::Peaceful : static_cast<Difficulty>(f.difficulty);
    const uint8_t type = tutorial ? 0 : f.worldType;
    s.world.genMode = type == 10 ? GenMode::Skygrid : type == 11 ? GenMode::Superflat : GenMode::Overworld;

    f.superflatText = serializeSuperflatLayers(f.layers);
    // The layers go through their text form and back, so the world is generated from the very text
    // that is later stored in the level.
    s.world.superflat = parseSuperflatConfig(f.superflatText, f.superflatBiome);

    const std::string name = f.name.empty() ? "world" : f.name;
    // The world behind the title is nobody's while its folder holds no level
    // file: a new world of that name takes the folder over and what it left goes.
    const std::string& shown = s.world.worldFolder;
    // shown is a reference to the session's folder, so everything that depends on it is worked out
    // before resetGameSession is given the new folder.
    const bool titleWorld = !s.world.worldLoaded && !s.world.worldState.joined && !shown.empty() && holdsNoWorld(shown);
    const std::string folder = paths::uniqueWorldDir(name, titleWorld ? shown : std::string());
    // Stays false when uniqueWorldDir chose another folder than the title world's, and then that
    // folder is left alone.
    const bool takeOver = titleWorld && folder == shown;
    // A world that could never be saved is not started.
    std::string why;
    // Tested before resetGameSession, so a folder that cannot be written does not cost a session
    // reset; the reason appears under the form until a later attempt clears it.
    if (!worldFolderWritable(folder, why)) {
        f.createProblem = "CANNOT CREATE THE WORLD IN " + folder + ": " + why;
        logWarn("new world refused: %s cannot be written: %s", folder.c_str(), why.c_str());
        s.cues.playBackCue();
        std::error_code ec;
        if (!takeOver)
            fs::remove(folder, ec); // only when it is the empty folder made just now
        return;
    }
    f.createProblem.clear();
    s.world.worldState.savingEnabled = true;
    WorldRefs refs = s.worldRefs(s.world.worldState);
    resetGameSession(refs, seed, folder, takeOver);
    createNewWorld(refs, std::nullopt, f.story);

    LevelData& l = s.world.level;
    l.worldName = name;
    // Taken from the player and not from the form, so the tutorial's peaceful override reaches the
    // level as well.
    l.difficulty = static_cast<int32_t>(p.difficulty);
    l.journalEnabled = f.journal || tutorial;
    l.journalRewardsEnabled = f.journalRewards || tutorial;
    l.alwaysDay = f.alwaysDay || tutorial;
    l.keepItemsOnDeath = f.keepItemsOnDeath || tutorial;
    l.gameRules = f.rules;
    l.superflatLayers = f.superflatText;
    l.superflatBiome = static_cast<uint32_t>(s.world.superflat.biome);
    if (l.alwaysDay) {
        l.timeOfDay = 0.5f;
        // The level and the weather each hold the time of day, so both are set to the same value.
        s.world.weather.timeOfDay = 0.5f;
    }
    if (p.difficulty == Difficulty::Easy && !tutorial)
        starterKit(s.world.inventory);
    // Has to come before enterLoading, which copies the player's position as the place to stream
    // the world around.
    if (tutorial)
        placeInTutorial(s.world, currentDimension(s.world));
    clearPerWorldRecords(l);

    s.cues.playConfirmCue();
    enterLoading(s);
    logInfo("created world '%s' seed %u", f.name.c_str(), seed);
}

} // namespace tevak2
