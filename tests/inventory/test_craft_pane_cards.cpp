// The crafting pane beside the inventory drawn for each station and tab: its empty-tab notes, and
// the card each recipe note shows under the pointer (what it needs against what is held, one line
// of "any one" where several recipes make the same thing, the station of a dimension path); and the
// inventory's slot guards and the lists a save loads back into it.

#include "support/UiCapture.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/InventoryPalette.h"
#include "ui/InventoryScreen.h"
#include "world/machines/JadeMachines.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

ItemId id(const char* name) { return ItemRegistry::byName(name); }

Texture blankAtlas(rhi::Device& device)
{
    Texture t;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    t.create2DArray(device, 16, 16, 2, px.data(), false, true);
    return t;
}

// A named part of a screen, in screen space.
struct ScreenPart {
    std::string name;
    glm::vec4 rect{0.0f};
    bool over = false; // drawn over the slots (a card): names what lies in it before any slot
    size_t from = 0;   // the first shape of the frame it names: what is drawn before lies under it
};

// The tip card drawn beside the pointer, found by its shadow: the card sits 16, 10 past the
// pointer, kept 8 inside the window, and its shadow 3, 4 past the card.
std::vector<ScreenPart> cardPart(const std::vector<uitest::Shape>& shapes, glm::vec2 pointer)
{
    for (size_t i = 0; i < shapes.size(); ++i) {
        const uitest::Shape& s = shapes[i];
        if (!s.is("hud_solid") || s.colour != glm::vec4(0.0f, 0.0f, 0.0f, 0.35f))
            continue;
        const float x = std::clamp(pointer.x + 16.0f, 8.0f, std::max(1280.0f - s.w() - 8.0f, 8.0f));
        const float y = std::clamp(pointer.y + 10.0f, 8.0f, std::max(720.0f - s.h() - 8.0f, 8.0f));
        if (std::abs(s.x0 - x - 3.0f) < 0.01f && std::abs(s.y0 - y - 4.0f) < 0.01f)
            return {{"card", {x - 1.5f, y - 1.5f, s.w() + 3.0f, s.h() + 4.5f}, true, i}};
    }
    return {};
}

const char* regionWord(int region)
{
    static const char* const names[] = {"grid", "hotbar", "armour", "offhand", "container", "library", "trash"};
    return region >= 0 && region < 7 ? names[region] : "region?";
}

bool playerRegion(int region)
{
    return region == InventoryScreen::RegMain || region == InventoryScreen::RegHotbar ||
           region == InventoryScreen::RegArmor || region == InventoryScreen::RegOffhand;
}

// Each shape as a row named by the smallest laid-out slot or part holding its centre, give or take
// two units (and not much smaller than it), or "-" for the panes, titles and cards around them.
// With skipPlayer, the shapes of the player's own slots are left out: the inventory records draw those.
std::vector<std::string> namedRows(const InventoryScreen& screen, const std::vector<ScreenPart>& parts,
                                   const std::vector<uitest::Shape>& shapes, bool skipPlayer)
{
    std::vector<ScreenPart> all = parts;
    std::vector<bool> player(parts.size(), false);
    for (size_t i = 0; i < screen.views_.size(); ++i) {
        const InventoryScreen::SlotView& v = screen.views_[i];
        if (v.hidden)
            continue;
        all.push_back({std::string("slot ") + regionWord(v.region) + " " + std::to_string(i), {v.x, v.y, v.w, v.h}});
        player.push_back(playerRegion(v.region));
    }
    std::vector<std::string> rows;
    for (size_t n = 0; n < shapes.size(); ++n) {
        const uitest::Shape& s = shapes[n];
        const float cx = (s.x0 + s.x1) * 0.5f, cy = (s.y0 + s.y1) * 0.5f;
        int in = -1;
        for (size_t i = 0; i < all.size(); ++i) {
            const glm::vec4& r = all[i].rect;
            // A ring drawn just outside its cell still belongs to it.
            if (n < all[i].from || cx < r.x - 2.0f || cx > r.x + r.z + 2.0f || cy < r.y - 2.0f ||
                cy > r.y + r.w + 2.0f || s.w() > r.z + 8.0f || s.h() > r.w + 8.0f)
                continue;
            if (in < 0) {
                in = static_cast<int>(i);
                continue;
            }
            const ScreenPart& was = all[static_cast<size_t>(in)];
            if ((all[i].over && !was.over) || (all[i].over == was.over && r.z * r.w < was.rect.z * was.rect.w))
                in = static_cast<int>(i);
        }
        if (skipPlayer && in >= 0 && player[static_cast<size_t>(in)])
            continue;
        rows.push_back(uitest::namedRow(s, in < 0 ? "-" : all[static_cast<size_t>(in)].name.c_str()));
    }
    return rows;
}

std::string joined(const std::vector<std::string>& rows, const char* indent = "  ")
{
    std::string out;
    for (const std::string& r : rows)
        out += indent + r;
    return out;
}

// The rows of a frame that another frame of the same screen lacks ("now") and those it lost ("was"),
// so a state's record shows only what that state draws differently.
std::string changedRows(const std::vector<std::string>& base, const std::vector<std::string>& now)
{
    std::multiset<std::string> before(base.begin(), base.end()), after(now.begin(), now.end());
    std::string out;
    for (const std::string& r : now) {
        const auto at = before.find(r);
        if (at != before.end())
            before.erase(at);
        else
            out += "  now " + r;
    }
    for (const std::string& r : base) {
        const auto at = after.find(r);
        if (at != after.end())
            after.erase(at);
        else
            out += "  was " + r;
    }
    return out;
}

std::vector<std::string> textsOf(const std::vector<uitest::Shape>& shapes)
{
    std::vector<std::string> out;
    for (const uitest::Shape& s : shapes)
        if (s.is("hud_text"))
            out.push_back(uitest::textOf(s));
    return out;
}

// The shapes of the tip card beside the pointer and after it; none when no card is drawn.
std::vector<uitest::Shape> cardShapes(const std::vector<uitest::Shape>& shapes, glm::vec2 pointer);

bool has(const std::vector<std::string>& texts, const std::string& words)
{
    return std::find(texts.begin(), texts.end(), words) != texts.end();
}

// The words drawn whole, or cut short to end in "..." (a card elides a long row).
bool shows(const std::vector<std::string>& texts, const std::string& words)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        const size_t kept = t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0 ? t.size() - 3 : t.size();
        return t == words || (kept < t.size() && kept > 2 && words.compare(0, kept, t, 0, kept) == 0);
    });
}

struct Stock {
    const char* name;
    std::vector<std::pair<const char*, int>> items;
};

struct Station {
    const char* name;
    std::function<void(InventoryScreen&)> open;
};

// The crafting pane's own parts: the pane, its tabs and the notes listed, each note by what it makes.
std::vector<ScreenPart> paneParts(const InventoryScreen& screen, const HudRenderer& hud)
{
    const glm::vec2 size = hud.size();
    std::vector<ScreenPart> parts{{"pane", screen.craftingPanelRect(size)}};
    for (const InventoryScreen::CraftTab& tab : screen.craftCategoryTabs(hud, size))
        parts.push_back({std::string("tab ") + tab.label, screen.transformCraftRect(tab.rect, size)});
    const std::vector<Recipe>& table = Crafting::recipes();
    for (const InventoryScreen::CraftCell& c : screen.craftCells(hud)) {
        const std::string out = c.recipe >= 0 && c.recipe < static_cast<int>(table.size())
                                    ? ItemRegistry::get(table[static_cast<size_t>(c.recipe)].out.id).name
                                    : "-";
        parts.push_back({"note " + out + (c.ready ? " ready" : "") + (c.path ? " path" : ""), c.rect});
    }
    return parts;
}

// The pane's rows of a frame, with the card under the pointer named when one is drawn.
std::vector<std::string> paneRows(const InventoryScreen& screen, const HudRenderer& hud,
                                  const std::vector<uitest::Shape>& shapes)
{
    std::vector<ScreenPart> parts = paneParts(screen, hud);
    for (const ScreenPart& p : cardPart(shapes, screen.pointer_))
        parts.push_back(p);
    return namedRows(screen, parts, shapes, true);
}

// A few logs and a search that matches nothing, at a table or at hand, on one tab, the pointer away.
struct EmptyTabRig {
    EmptyTabRig(bool atTable, int tab)
    {
        inventory.addToStorage(id("oak_log"), 8);
        screen.open(atTable);
        screen.craftCategory_ = tab;
        screen.search_ = "qqqq";
        screen.pointer_ = {-50.0f, -50.0f};
    }
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
};

// A change detector: the empty All tab at a table whole, and what each other tab and a hand change.
TEST(CraftPaneCards, AnEmptyTabForEachTabAndStationRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    std::string text;
    std::vector<std::string> first;
    // At hand the All and paths tabs; the notes of the others are the rule test's above.
    for (const bool atTable : {true, false})
        for (int tab = 0; tab < (atTable ? 7 : 2); ++tab) {
            EmptyTabRig rig(atTable, tab);
            InventoryScreen& screen = rig.screen;
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            EXPECT_EQ(screen.craftReady_.size() + screen.craftNearUnique_.size() + screen.craftPaths_.size(), 0u);
            const std::vector<std::string> rows = paneRows(screen, cap.hud, cap.take());
            const std::string name = std::string(atTable ? "table" : "hand") + " tab " + std::to_string(tab);
            if (first.empty()) {
                text += name + "\n" + joined(rows);
                first = rows;
            } else {
                text += name + ", against table tab 0\n" + changedRows(first, rows);
            }
        }
    testsupport::expectMatchesRecord("craft_pane_empty_tabs", text);
}

struct PaneScene {
    const Stock* stock;
    const Station* station;
    int tab;
};

const Stock kPaneStocks[] = {
    {"bare", {}},
    {"woodsman", {{"oak_log", 3}, {"oak_planks", 5}, {"stick", 3}, {"cobblestone", 2}}},
    {"smith", {{"iron_ingot", 4}, {"stick", 2}, {"coal", 1}, {"oak_planks", 2}, {"diamond", 1}}},
    {"lamplighter", {{"stick", 1}, {"cobblestone", 7}}},
};

const Station kPaneStations[] = {
    {"hand", [](InventoryScreen& s) { s.open(false); }},
    {"table", [](InventoryScreen& s) { s.open(true); }},
    {"forge", [](InventoryScreen& s) { s.openInfernoForge(); }},
};

// A screen of one stock at one station on one tab, drawn with the pointer away.
struct PaneRig {
    PaneRig(const Stock& stock, const Station& station, int tab)
    {
        for (const auto& [name, count] : stock.items)
            inventory.addToStorage(id(name), count);
        station.open(screen);
        screen.craftCategory_ = tab;
        screen.rebuildCraftLists();
        screen.pointer_ = {-50.0f, -50.0f};
    }
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
};

// The woodsman's pane at a table whole; what each other station, tab and a bare stock change on it;
// and the cards of a ready note, an almost-ready one, one of "any one", and a path's away from
// and at its station.
TEST(CraftPaneCards, EveryNoteUnderThePointerShowsTheRecordedCard)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    const Stock& woodsman = kPaneStocks[1];
    const Station& table = kPaneStations[1];
    const auto draw = [&](PaneRig& rig) {
        cap.take();
        rig.screen.render(cap.hud, items, 1.0f);
        return paneRows(rig.screen, cap.hud, cap.take());
    };
    PaneRig first(woodsman, table, 0);
    const std::vector<std::string> base = draw(first);
    std::string text = "woodsman at table tab 0\n" + joined(base);
    const PaneScene others[] = {{&woodsman, &kPaneStations[0], 0}, {&woodsman, &kPaneStations[2], 0},
                                {&woodsman, &table, 1},           {&woodsman, &table, 3},
                                {&kPaneStocks[0], &table, 0}};
    for (const PaneScene& o : others) {
        PaneRig rig(*o.stock, *o.station, o.tab);
        text += std::string(o.stock->name) + " at " + o.station->name + " tab " + std::to_string(o.tab) +
                ", against woodsman at table tab 0\n" + changedRows(base, draw(rig));
    }
    // The first note of each kind of card: the woodsman's All tab at a table holds all five.
    const PaneScene cards[] = {{&woodsman, &table, 0}};
    std::vector<std::string> kinds;
    for (const PaneScene& c : cards) {
        PaneRig rig(*c.stock, *c.station, c.tab);
        const std::vector<std::string> away = draw(rig);
        for (const InventoryScreen::CraftCell& cell : rig.screen.craftCells(cap.hud)) {
            rig.screen.pointer_ = {cell.rect.x + 0.5f * cell.rect.z, cell.rect.y + 0.5f * cell.rect.w};
            const std::vector<std::string> over = draw(rig);
            bool anyOne = false;
            for (const std::string& row : over)
                anyOne = anyOne || row.find("(any one)") != std::string::npos;
            const Recipe& recipe = Crafting::recipes()[static_cast<size_t>(cell.recipe)];
            const bool here = Crafting::stationOk(recipe, rig.screen.atTable_, rig.screen.infernoForge_);
            const std::string kind = cell.path ? (here ? "path, station here" : "path, station away")
                                     : cell.ready ? "ready"
                                     : anyOne     ? "any one"
                                                  : "almost";
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
                continue;
            kinds.push_back(kind);
            text += std::string(c.stock->name) + " at " + c.station->name + " tab " + std::to_string(c.tab) + ", " +
                    ItemRegistry::get(recipe.out.id).name + " (" + kind +
                    ") under the pointer\n" + changedRows(away, over);
        }
    }
    EXPECT_EQ(kinds.size(), 5u);
    testsupport::expectMatchesRecord("craft_pane_cards", text);
}

// Every note's card for each stock, station and tab: its title, what state it says the note is in,
// and for a path the station it needs, said to be away when it is.
TEST(CraftPaneCards, EachNotesCardNamesItsOutputStateAndStation)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    const std::vector<Recipe>& table = Crafting::recipes();
    int seen[3] = {0, 0, 0}; // ready, almost, path
    for (const Stock& stock : kPaneStocks)
        for (const Station& station : kPaneStations)
            for (const int tab : {0, 1, 3}) {
                PaneRig rig(stock, station, tab);
                rig.screen.render(cap.hud, items, 1.0f);
                cap.take();
                for (const InventoryScreen::CraftCell& c : rig.screen.craftCells(cap.hud)) {
                    ASSERT_GE(c.recipe, 0);
                    ASSERT_LT(c.recipe, static_cast<int>(table.size()));
                    const Recipe& r = table[static_cast<size_t>(c.recipe)];
                    SCOPED_TRACE(std::string(stock.name) + " at " + station.name + " tab " + std::to_string(tab) + " " +
                                 ItemRegistry::get(r.out.id).name);
                    if (tab != 0) {
                        EXPECT_EQ(c.path, tab == 1) << "the paths tab holds only paths, the other tabs past All none";
                    }
                    rig.screen.pointer_ = {c.rect.x + 0.5f * c.rect.z, c.rect.y + 0.5f * c.rect.w};
                    rig.screen.render(cap.hud, items, 1.0f);
                    const std::vector<std::string> texts = textsOf(cardShapes(cap.take(), rig.screen.pointer_));
                    const std::string title =
                        prettyName(ItemRegistry::get(r.out.id).name) +
                        (r.out.count > 1 ? " x" + std::to_string(r.out.count) : std::string());
                    EXPECT_TRUE(has(texts, title)) << title;
                    const char* state = c.path    ? "Dimension path - have / need"
                                        : c.ready ? "Ready to craft - have / need"
                                                  : "Almost - have / need";
                    EXPECT_TRUE(has(texts, state)) << state;
                    ++seen[c.path ? 2 : c.ready ? 0 : 1];
                    EXPECT_EQ(has(texts, "Station"), c.path);
                    if (!c.path)
                        continue;
                    const bool atForge = std::string(station.name) == "forge";
                    std::string where = r.station == tevak2::Station::Hand    ? "Anywhere"
                                        : r.station == tevak2::Station::Table ? "Crafting Table"
                                                                      : "Inferno Forge";
                    if (!Crafting::stationOk(r, std::string(station.name) == "table", atForge))
                        where += " (not nearby)";
                    EXPECT_TRUE(shows(texts, where)) << where;
                }
            }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// A growing hoard at a crafting table fills the pane past its four rows (at 720 high), and the
// rail appears only then, with its buttons and groove beside the content and its thumb 1 / reach down it,
// reach being the rows past the four: button b = 0.13 h in 12..18, k = min(0.28 h, b), groove
// (x + 2, y + k + 3, b - 4, T = h - 2k - 6), thumb min(max(T / (reach + 1), 10), T) tall.
TEST(CraftPaneCards, AHoardPastThePaneRowsDrawsTheRailItsNotesReach)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const char* hoard[] = {"oak_log",   "oak_planks", "stick",     "cobblestone", "iron_ingot", "coal",
                           "gold_ingot", "diamond",    "string",    "lapis_lazuli", "sand",       "glass",
                           "wool",       "leather",    "feather",   "flint",       "paper",      "gunpowder",
                           "clay_ball",  "bone",       "wheat",     "sugar",       "egg",        "slimeball"};
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    // The whole hoard grown one material at a time, then each material alone beside a few basics,
    // then the whole hoard searched for each letter.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    int railed = 0, bare = 0;
    size_t grown = 0;
    for (const int pass : {0, 1, 2})
        for (size_t k = 0; k < (pass == 2 ? letters.size() : std::size(hoard)); ++k) {
            const std::string what = pass == 0   ? std::string("up to ") + hoard[k]
                                     : pass == 1 ? std::string("basics and ") + hoard[k]
                                                 : "all, searched " + letters.substr(k, 1);
            SCOPED_TRACE(what);
            Inventory inventory;
            Settings settings;
            for (size_t i = 0; i < std::size(hoard); ++i)
                if (pass == 2 || (pass == 0 ? i <= k : (i == k || i < 4)))
                    inventory.addToStorage(id(hoard[i]), 64);
            InventoryScreen screen{inventory, settings};
            screen.open(true);
            if (pass == 2)
                screen.search_ = letters.substr(k, 1);
            screen.craftScroll_ = 1;
            screen.pointer_ = {-50.0f, -50.0f};
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            const std::vector<uitest::Shape> drawn = cap.take();
            const size_t notes =
                screen.craftReady_.size() + screen.craftNearUnique_.size() + screen.craftPaths_.size();
            if (pass == 0) {
                EXPECT_GE(notes, grown) << "a bigger hoard lists no fewer notes";
                grown = notes;
            }
            const glm::vec4 c = screen.craftingContentRect(cap.hud.size());
            const float h = c.w, b = std::clamp(0.13f * h, 12.0f, 18.0f), kk = std::min(0.28f * h, b);
            const float x = c.x + c.z + 4.0f, T = std::max(h - 2.0f * kk - 6.0f, 1.0f);
            const int reach = static_cast<int>((notes + 6) / 7) - 4;
            const auto at = [&drawn](const glm::vec4& box, const glm::vec4& colour) {
                int found = 0;
                for (const uitest::Shape& s : drawn)
                    found += s.is("hud_solid") && std::fabs(s.x0 - box.x) < 0.01f && std::fabs(s.y0 - box.y) < 0.01f &&
                             std::fabs(s.w() - box.z) < 0.01f && std::fabs(s.h() - box.w) < 0.01f &&
                             glm::all(glm::lessThan(glm::abs(s.colour - colour), glm::vec4(1e-4f)));
                return found;
            };
            const glm::vec4 groove{x + 2.0f, c.y + kk + 3.0f, b - 4.0f, T};
            const glm::vec4 grooveColour{0.02f, 0.03f, 0.05f, 0.86f};
            if (reach < 1) {
                ++bare;
                EXPECT_EQ(at(groove, grooveColour), 0) << notes << " notes fit the pane's rows";
                continue;
            }
            ++railed;
            EXPECT_EQ(at(groove, grooveColour), 1) << notes << " notes";
            // Its buttons at the content's top and bottom, not hovered.
            const glm::vec4 buttonFill{0.09f, 0.11f, 0.14f, 0.88f};
            EXPECT_EQ(at({x, c.y, b, kk}, buttonFill), 1) << "the up button";
            EXPECT_EQ(at({x, c.y + h - kk, b, kk}, buttonFill), 1) << "the down button";
            const float m = std::min(std::max(T / static_cast<float>(reach + 1), 10.0f), T);
            const float f = std::clamp(1.0f / static_cast<float>(reach), 0.0f, 1.0f);
            EXPECT_EQ(at({x + 2.0f, groove.y + (T - m) * f, b - 4.0f, m}, kInvSand), 1)
                << "the thumb 1 / " << reach << " down the groove";
        }
    EXPECT_GT(railed, 10);
    EXPECT_GT(bare, 5);
}

// A search that matches nothing empties every tab, and the pane says why for the tab and station:
// the paths tab has none here, a table has nothing for the tab, a hand sends the player to a table.
TEST(CraftPaneCards, AnEmptyTabTellsWhyForEachTabAndStation)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    const std::string paths = "Dimension paths are unavailable at this station.";
    const std::string table = "No items craftable in this tab.";
    const std::string hand = "Gather materials, or use a crafting table.";
    for (const bool atTable : {false, true})
        for (int tab = 0; tab < 7; ++tab) {
            SCOPED_TRACE(std::string(atTable ? "table" : "hand") + " tab " + std::to_string(tab));
            const std::string& why = tab == 1 ? paths : atTable ? table : hand;
            EmptyTabRig rig(atTable, tab);
            InventoryScreen& screen = rig.screen;
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            EXPECT_EQ(screen.craftReady_.size() + screen.craftNearUnique_.size() + screen.craftPaths_.size(), 0u);
            int notes = 0;
            for (const uitest::Shape& s : cap.take()) {
                if (!s.is("hud_text"))
                    continue;
                const std::string words = uitest::textOf(s);
                if (words != paths && words != table && words != hand)
                    continue;
                ++notes;
                EXPECT_EQ(words, why);
                EXPECT_EQ(s.colour, kInvMuted) << "the note is muted";
            }
            EXPECT_EQ(notes, 1) << "one note says why the tab is empty";
        }
}

std::vector<uitest::Shape> cardShapes(const std::vector<uitest::Shape>& shapes, glm::vec2 pointer)
{
    const std::vector<ScreenPart> card = cardPart(shapes, pointer);
    if (card.empty())
        return {};
    return {shapes.begin() + static_cast<std::ptrdiff_t>(card[0].from), shapes.end()};
}

// The machine guide's own parts: the strip and a cell for each recipe on the page shown.
std::vector<ScreenPart> guideParts(const InventoryScreen& screen)
{
    const glm::vec4 g = screen.machineGuideRect();
    const float s = screen.inventoryScale_;
    const std::vector<MachineRecipe> recipes = Crafting::machineRecipes(screen.machineMode_);
    std::vector<ScreenPart> parts{{"guide", g}};
    for (int k = 0; k < 8; ++k) {
        const size_t i = static_cast<size_t>(screen.machineRecipeScroll_ * 8 + k);
        if (i >= recipes.size())
            break;
        parts.push_back({"guide " + std::string(ItemRegistry::get(recipes[i].output).name),
                         {g.x + 122.0f * s + 26.0f * s * static_cast<float>(k), g.y + (g.w - 22.0f * s) / 2.0f,
                          22.0f * s, 22.0f * s}});
    }
    return parts;
}

glm::vec2 guideCellCentre(const InventoryScreen& screen, int k)
{
    const glm::vec4 g = screen.machineGuideRect();
    const float s = screen.inventoryScale_;
    return {g.x + 122.0f * s + 26.0f * s * static_cast<float>(k) + 11.0f * s, g.y + 0.5f * g.w};
}

// The machine's stacks for a state: idle and empty; the buffer part full; burning with high buffer words.
std::array<ItemStack, 27> machineSlots(int state)
{
    std::array<ItemStack, 27> slots{};
    slots[25].count = state == 0 ? 0 : 12000;
    if (state == 2) {
        slots[3].count = 300; // the burn left and its whole, in both layouts
        slots[4].count = 1200;
        slots[5].count = 40;
        slots[23].count = 500;
        slots[24].count = 800;
        slots[26].count = 1;
    }
    return slots;
}

// The first machine's screen idle, and what each other machine, burning and a recipe under the
// pointer (with and without its input held) change on it.
TEST(CraftPaneCards, EachMachineRecipeUnderThePointerShowsTheRecordedCard)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    std::string text;
    std::vector<std::string> firstIdle;
    for (int m = 0; m <= static_cast<int>(MachineMode::Derrick); ++m) {
        const auto mode = static_cast<MachineMode>(m);
        const std::vector<MachineRecipe> recipes = Crafting::machineRecipes(mode);
        std::vector<std::string> idle;
        for (const int state : {0, 1, 2}) {
            Inventory inventory;
            Settings settings;
            if (state == 1)
                for (const MachineRecipe& r : recipes)
                    inventory.addToStorage(r.input, 3);
            std::array<ItemStack, 27> slots = machineSlots(state);
            InventoryScreen screen{inventory, settings};
            screen.openFurnace(slots.data(), mode);
            screen.pointer_ = {-50.0f, -50.0f};
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            const std::vector<std::string> rows = namedRows(screen, guideParts(screen), cap.take(), true);
            const char* names[] = {"idle", "inputs held", "burning"};
            if (state == 0 && m == 0)
                text += "mode 0 idle, recipes " + std::to_string(recipes.size()) + "\n" + joined(rows);
            else if (state == 0)
                text += "mode " + std::to_string(m) + " idle, recipes " + std::to_string(recipes.size()) +
                        ", against mode 0 idle\n" + changedRows(firstIdle, rows);
            if (state == 0 && m == 0)
                firstIdle = rows;
            else if (state == 2)
                text += "mode " + std::to_string(m) + " burning, against idle\n" + changedRows(idle, rows);
            if (state == 0)
                idle = rows;
            if (state == 2 || recipes.empty())
                continue;
            screen.pointer_ = guideCellCentre(screen, 0);
            screen.render(cap.hud, items, 1.0f);
            const std::vector<uitest::Shape> hovered = cap.take();
            std::vector<ScreenPart> parts = guideParts(screen);
            for (const ScreenPart& p : cardPart(hovered, screen.pointer_))
                parts.push_back(p);
            text += "mode " + std::to_string(m) + " " + names[state] + ", " +
                    ItemRegistry::get(recipes[0].output).name + " under the pointer\n" +
                    changedRows(rows, namedRows(screen, parts, hovered, true));
        }
    }
    testsupport::expectMatchesRecord("craft_machine_cards", text);
}

// Each machine's guide header and page, and each recipe's card on every page: its title, process,
// input, what is held and the machine's fuel, power or catalyst; a page past the last holds at the last.
TEST(CraftPaneCards, EachMachineRecipeCardNamesItsInputHeldAndFuel)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    struct Words {
        const char* header;
        const char* process;
    };
    const Words words[] = {
        {"SMELT RECIPES", "Smelting"},           {"SMELT RECIPES", "Fast Smelting"},
        {"DISTILL RECIPES", "Distilling"},       {"SMELT RECIPES", "Uranium Catalyst"},
        {"1 BURN TICK = 15 ELEN", "Fuel to ELEN"}, {"CRACK RECIPES", "Cracking"},
        {"SMELTS ON ELEN", "Induction"},         {"PUMPS OIL BELOW IT", "Pumping"},
    };
    static_assert(std::size(words) == static_cast<size_t>(MachineMode::Derrick) + 1);
    for (int m = 0; m <= static_cast<int>(MachineMode::Derrick); ++m) {
        const auto mode = static_cast<MachineMode>(m);
        const std::vector<MachineRecipe> recipes = Crafting::machineRecipes(mode);
        const Words& said = words[m];
        const char* last = mode == MachineMode::Reactor ? "Catalyst" : machineIsElenPowered(mode) ? "Power" : "Fuel";
        // Nothing held, three of each input in storage, or two of the first input in the machine.
        for (const int held : {0, 1, 2}) {
            Inventory inventory;
            Settings settings;
            if (held == 1)
                for (const MachineRecipe& r : recipes)
                    inventory.addToStorage(r.input, 3);
            std::array<ItemStack, 27> slots = machineSlots(0);
            if (held == 2 && !recipes.empty())
                slots[0] = ItemStack(recipes[0].input, 2);
            InventoryScreen screen{inventory, settings};
            screen.openFurnace(slots.data(), mode);
            const int pages = std::max((static_cast<int>(recipes.size()) + 7) / 8, 1);
            for (int page = 0; page <= pages; ++page) {
                screen.machineRecipeScroll_ = page;
                screen.pointer_ = {-50.0f, -50.0f};
                screen.render(cap.hud, items, 1.0f);
                const std::vector<std::string> guide = textsOf(cap.take());
                EXPECT_EQ(screen.machineRecipeScroll_, std::min(page, pages - 1)) << "mode " << m;
                EXPECT_TRUE(has(guide, said.header)) << "mode " << m;
                const std::string shown = std::to_string(std::min(page, pages - 1) + 1) + "/" + std::to_string(pages);
                EXPECT_EQ(has(guide, shown), !recipes.empty()) << "mode " << m << " page " << shown;
                for (int k = 0; k < 8 && page < pages && page * 8 + k < static_cast<int>(recipes.size()); ++k) {
                    const MachineRecipe& r = recipes[static_cast<size_t>(page * 8 + k)];
                    SCOPED_TRACE("mode " + std::to_string(m) + " held " + std::to_string(held) + " " +
                                 ItemRegistry::get(r.output).name);
                    screen.pointer_ = guideCellCentre(screen, k);
                    screen.render(cap.hud, items, 1.0f);
                    const std::vector<uitest::Shape> shapes = cardShapes(cap.take(), screen.pointer_);
                    const std::vector<std::string> texts = textsOf(shapes);
                    const std::string title = prettyName(ItemRegistry::get(r.output).name) +
                                              (r.count > 1 ? " x" + std::to_string(r.count) : std::string());
                    EXPECT_TRUE(has(texts, title)) << title;
                    EXPECT_TRUE(has(texts, std::string(said.process) + " recipe"));
                    std::string drawn;
                    for (const std::string& t : texts)
                        drawn += " \"" + t + "\"";
                    const std::string input = "1 " + prettyName(ItemRegistry::get(r.input).name);
                    EXPECT_TRUE(shows(texts, input)) << input << " in" << drawn;
                    for (const char* other : {"Catalyst", "Power", "Fuel"})
                        EXPECT_EQ(has(texts, other), std::string(other) == last) << other;
                    int have = held == 2 && r.input == recipes[0].input ? 2 : 0;
                    for (const MachineRecipe& q : recipes)
                        have += held == 1 && q.input == r.input ? 3 : 0;
                    const bool amber = std::any_of(shapes.begin(), shapes.end(), [&](const uitest::Shape& s) {
                        return s.is("hud_text") && uitest::textOf(s) == std::to_string(have) &&
                               s.colour == glm::vec4(1.0f, 0.42f, 0.3f, 1.0f);
                    });
                    EXPECT_TRUE(has(texts, std::to_string(have)));
                    EXPECT_EQ(amber, have == 0) << "what is held is short-coloured when none is";
                }
            }
        }
    }
}

// What a jade machine's panel draws depends on its kind; one machine of each kind stands for it.
const char* jadeKind(BlockId block)
{
    return JadeMachines::isBattery(block)               ? "battery"
           : JadeMachines::isMultiblockController(block) ? "controller"
           : JadeMachines::isProcessor(block)            ? "processor"
           : JadeMachines::isGenerator(block)            ? "generator"
                                                         : "other";
}

std::vector<BlockId> jadeMachineBlocks()
{
    std::vector<BlockId> out;
    for (int b = 0; b < kBlockCount; ++b) {
        const auto block = static_cast<BlockId>(b);
        if (JadeMachines::isMachine(block) && block != BlockId::MachineManagementHub)
            out.push_back(block);
    }
    return out;
}

// The machine's stacks idle or at work: progress ticks, a controller's structure formed, a charge.
std::array<ItemStack, 27> jadeSlots(bool working)
{
    std::array<ItemStack, 27> slots{};
    if (working) {
        slots[20].count = 7;
        slots[21].count = 1;
        slots[25].count = 1500;
        slots[26].count = 1;
    }
    return slots;
}

// The first jade machine of each kind: the first one's idle screen whole, each other kind's idle
// screen against it, each kind at work against its idle screen, and the progress bar's glint at a
// later moment against the first moment.
TEST(CraftPaneCards, EveryJadeMachineScreenDrawsAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    std::string text;
    std::vector<std::string> kinds, first;
    for (const BlockId block : jadeMachineBlocks()) {
        const std::string kind = jadeKind(block);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            continue;
        kinds.push_back(kind);
        const std::string name = std::string(BlockRegistry::get(block).name) + " (" + kind + ")";
        std::vector<std::string> idle;
        for (const bool working : {false, true}) {
            Inventory inventory;
            Settings settings;
            std::array<ItemStack, 27> slots = jadeSlots(working);
            InventoryScreen screen{inventory, settings};
            screen.openJadeMachine(slots.data(), block, {});
            screen.pointer_ = {-50.0f, -50.0f};
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            const std::vector<std::string> rows = namedRows(screen, {}, cap.take(), true);
            if (!working && first.empty()) {
                text += name + " idle\n" + joined(rows);
                first = rows;
            } else if (!working) {
                text += name + " idle, against " + kinds.front() + " idle\n" + changedRows(first, rows);
            } else {
                text += name + " working, against idle\n" + changedRows(idle, rows);
            }
            if (!working) {
                idle = rows;
                continue;
            }
            if (kind == "processor") {
                screen.render(cap.hud, items, 3.7f);
                text += name + " working at a later moment of the glint, against the first\n" +
                        changedRows(rows, namedRows(screen, {}, cap.take(), true));
            }
        }
    }
    EXPECT_EQ(kinds.size(), 5u);
    testsupport::expectMatchesRecord("craft_jade_machine_screens", text);
}

// Every jade machine idle and at work says what its kind says: its charge against its capacity,
// a processor's rate and progress, a battery's mode and limit, a controller's structure, and the
// captions over its input (fuel for a generator) and output slots.
TEST(CraftPaneCards, EachJadeMachinePanelSaysWhatItsKindHolds)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    for (const BlockId block : jadeMachineBlocks())
        for (const bool working : {false, true}) {
            SCOPED_TRACE(std::string(BlockRegistry::get(block).name) + (working ? " working" : " idle"));
            Inventory inventory;
            Settings settings;
            std::array<ItemStack, 27> slots = jadeSlots(working);
            InventoryScreen screen{inventory, settings};
            screen.openJadeMachine(slots.data(), block, {});
            screen.pointer_ = {-50.0f, -50.0f};
            cap.take();
            screen.render(cap.hud, items, 1.0f);
            const std::vector<std::string> texts = textsOf(cap.take());
            const int64_t capacity = JadeMachines::elenCapacity(block);
            const std::string charge = std::to_string(working ? 31500 : 0) + " / " + std::to_string(capacity) + " ELEN";
            EXPECT_EQ(has(texts, charge), capacity >= 1) << charge;
            if (JadeMachines::isProcessor(block)) {
                const std::string rate = std::to_string(JadeMachines::recipeElenPerTick(block)) + " ELEN/TICK   " +
                                         (working ? "7" : "0") + " / " +
                                         std::to_string(std::max(JadeMachines::recipeTicks(block), 1));
                EXPECT_TRUE(has(texts, rate)) << rate;
            }
            const bool battery = JadeMachines::isBattery(block);
            const bool output = JadeMachines::batteryMode(slots.data()) == JadeMachines::BatteryMode::Output;
            EXPECT_EQ(has(texts, "MODE: OUTPUT"), battery && output);
            EXPECT_EQ(has(texts, "MODE: INPUT"), battery && !output);
            EXPECT_EQ(has(texts, "OUTPUT LIMIT: " + std::to_string(JadeMachines::batteryOutputLimit(slots.data()))),
                      battery);
            const bool controller = !battery && JadeMachines::isMultiblockController(block);
            EXPECT_EQ(has(texts, "STRUCTURE FORMED"), controller && working);
            EXPECT_EQ(has(texts, "INCOMPLETE - SHIFT-RMB CONTROLLER FOR BUILD PREVIEW"), controller && !working);
            const bool inputs = JadeMachines::inputSlots(block) > 0;
            EXPECT_EQ(has(texts, "FUEL"), inputs && JadeMachines::isGenerator(block));
            EXPECT_EQ(has(texts, "INPUT"), inputs && !JadeMachines::isGenerator(block));
            EXPECT_EQ(has(texts, "OUTPUT"), JadeMachines::outputSlots(block) > 0);
        }
}

// The console screen's own parts: its tabs, the recipe grid and each cell shown, the details, the two
// craft buttons and the hotbar.
std::vector<ScreenPart> consoleParts(const InventoryScreen& screen, const HudRenderer& hud)
{
    const InventoryScreen::ConsoleLayout l = screen.consoleLayout(hud.size());
    std::vector<ScreenPart> parts{{"grid", l.list},
                                  {"details", l.detail},
                                  {"craft button", l.craftButton},
                                  {"craft all button", l.craftAllButton},
                                  {"hotbar", {l.hotbar.x, l.hotbar.y, 56.0f * 9.0f, 52.0f}}};
    for (size_t i = 0; i < l.tabs.size(); ++i)
        parts.push_back({std::string("tab ") + InventoryScreen::craftCategoryName(static_cast<int>(i)), l.tabs[i]});
    const std::vector<Recipe>& table = Crafting::recipes();
    const int first = screen.consoleScroll_ * l.cols;
    for (int k = 0; k < l.cols * l.rows && first + k < static_cast<int>(screen.consoleList_.size()); ++k) {
        const int recipe = screen.consoleList_[static_cast<size_t>(first + k)].recipe;
        if (recipe < 0 || recipe >= static_cast<int>(table.size()))
            continue;
        parts.push_back({"cell " + std::string(ItemRegistry::get(table[static_cast<size_t>(recipe)].out.id).name),
                         {l.list.x + static_cast<float>(k % l.cols) * (l.cell + l.gap),
                          l.list.y + static_cast<float>(k / l.cols) * (l.cell + l.gap), l.cell, l.cell}});
    }
    return parts;
}

struct ConsoleScene {
    bool stocked, atTable, pad;
    int tab;
};

std::string consoleName(const ConsoleScene& c)
{
    return std::string(c.stocked ? "stocked" : "bare") + (c.atTable ? " table" : " hand") + (c.pad ? " pad" : " keys") +
           " tab " + std::to_string(c.tab);
}

// A console crafting screen for a scene, with the pointer away.
struct ConsoleRig {
    explicit ConsoleRig(const ConsoleScene& c)
    {
        if (c.stocked)
            for (const char* name : {"oak_log", "stick", "cobblestone", "iron_ingot", "coal"})
                inventory.addToStorage(id(name), 16);
        screen.openConsoleCrafting(c.atTable);
        screen.padActive_ = c.pad;
        screen.craftCategory_ = c.tab;
        screen.rebuildConsoleList();
        screen.pointer_ = {-50.0f, -50.0f};
    }
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
};

// The console crafting screen stocked at a table with the keyboard's hints on the All tab whole, and
// what the pad's prompt bar, each other tab and a bare stock at hand change on it.
TEST(CraftPaneCards, TheConsoleCraftingScreenDrawsEachTabAsRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    const auto draw = [&](const ConsoleScene& c) {
        ConsoleRig rig(c);
        cap.take();
        rig.screen.render(cap.hud, items, 1.0f);
        return namedRows(rig.screen, consoleParts(rig.screen, cap.hud), cap.take(), false);
    };
    const ConsoleScene first{true, true, false, 0};
    const std::vector<std::string> base = draw(first);
    std::string text = consoleName(first) + "\n" + joined(base);
    // The paths tab and the pad whole; the other tabs and a bare stock at hand outside the grid,
    // whose lists the rule test below checks.
    const auto outsideGrid = [](std::vector<std::string> rows) {
        const auto inGrid = [](const std::string& r) { return r.rfind("cell ", 0) == 0 || r.rfind("grid ", 0) == 0; };
        rows.erase(std::remove_if(rows.begin(), rows.end(), inGrid), rows.end());
        return rows;
    };
    for (const ConsoleScene& c : {ConsoleScene{true, true, true, 0}, ConsoleScene{true, true, false, 1}})
        text += consoleName(c) + ", against " + consoleName(first) + "\n" + changedRows(base, draw(c));
    std::vector<ConsoleScene> others{{false, false, false, 0}};
    for (int tab = 2; tab < 7; ++tab)
        others.push_back({true, true, false, tab});
    for (const ConsoleScene& c : others)
        text += consoleName(c) + " outside the grid, against " + consoleName(first) + "\n" +
                changedRows(outsideGrid(base), outsideGrid(draw(c)));
    testsupport::expectMatchesRecord("craft_console_tabs", text);
}

// Every tab, bare and stocked, at hand and at a table, with the keys and the pad: the tab lists what
// it holds (the paths tab only paths, the others past All only their own kind), the grid says so when
// it is empty, and the hints or the prompt bar follow the input in use.
TEST(CraftPaneCards, EachConsoleTabListsItsKindAndTheHintsFollowTheInput)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    uitest::CaptureHud cap;
    const Texture items = blankAtlas(cap.dev);
    const std::vector<Recipe>& table = Crafting::recipes();
    const std::string keys = "Click a recipe, then Craft. Wheel scrolls, PgUp/PgDn change tab, Esc closes.";
    size_t listed = 0;
    for (const bool stocked : {false, true})
        for (const bool atTable : {false, true})
            for (const bool pad : {false, true})
                for (int tab = 0; tab < 7; ++tab) {
                    const ConsoleScene c{stocked, atTable, pad, tab};
                    SCOPED_TRACE(consoleName(c));
                    ConsoleRig rig(c);
                    cap.take();
                    rig.screen.render(cap.hud, items, 1.0f);
                    const std::vector<std::string> texts = textsOf(cap.take());
                    for (const InventoryScreen::ConsoleRecipe& e : rig.screen.consoleList_) {
                        ASSERT_GE(e.recipe, 0);
                        ASSERT_LT(e.recipe, static_cast<int>(table.size()));
                        const Recipe& r = table[static_cast<size_t>(e.recipe)];
                        EXPECT_EQ(e.path, Crafting::isDimensionPath(r));
                        if (tab == 1) {
                            EXPECT_TRUE(e.path) << ItemRegistry::get(r.out.id).name;
                        } else if (tab >= 2) {
                            EXPECT_TRUE(!e.path && InventoryScreen::craftCategoryContains(r, tab))
                                << ItemRegistry::get(r.out.id).name;
                        }
                        if (e.ready) {
                            EXPECT_EQ(e.shortfall, 0) << "a ready entry is short of nothing";
                        }
                    }
                    listed += rig.screen.consoleList_.size();
                    EXPECT_EQ(has(texts, "Nothing to craft in this tab yet."), rig.screen.consoleList_.empty());
                    EXPECT_EQ(has(texts, keys), !pad);
                    for (const char* prompt : {"Inventory", "Back"})
                        EXPECT_EQ(has(texts, prompt), pad) << prompt;
                    const char* title = atTable ? "Crafting Table" : "Crafting";
                    EXPECT_TRUE(has(texts, title));
                }
    EXPECT_GT(listed, 0u);
}

std::string stackText(const ItemStack& s)
{
    return s.empty() ? "-" : std::string(ItemRegistry::get(s.id).name) + "x" + std::to_string(s.count);
}

std::string storageText(const Inventory& inv)
{
    std::string text = std::to_string(inv.storage().size()) + ":";
    for (const ItemStack& s : inv.storage())
        if (!s.empty())
            text += " " + stackText(s);
    return text;
}

// Every slot index from one before the hotbar to one past the offhand, read, written and taken one
// from; the storage and favourites as a save loads them back; a pick-up of an empty or unstackable
// stack.
TEST(InventoryGuards, EverySlotIndexAndLoadedListLandsWhereRecorded)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    for (const int index : {-1, 0, 8, Inventory::STORAGE_BASE, Inventory::STORAGE_BASE + 1, Inventory::ARMOR_BASE - 1,
                            Inventory::ARMOR_BASE, Inventory::OFFHAND - 1, Inventory::OFFHAND, Inventory::OFFHAND + 1}) {
        Inventory inv;
        inv.slot(index) = ItemStack(id("apple"), 2);
        const bool first = inv.removeOne(index);
        const std::string after = stackText(inv.slot(index));
        const bool second = inv.removeOne(index);
        const bool third = inv.removeOne(index);
        text += "slot " + std::to_string(index) + ": took " + std::to_string(first) + std::to_string(second) +
                std::to_string(third) + " left " + after + " then " + stackText(inv.slot(index)) + " hotbar0 " +
                stackText(inv.slot(0)) + " offhand " + stackText(inv.offhand()) + " storage " + storageText(inv) +
                "\n";
    }
    {
        Inventory inv;
        inv.storageSlot(-1) = ItemStack(id("stone"), 5);
        inv.storageSlot(30) = ItemStack(id("dirt"), 3);
        const Inventory& view = inv;
        text += "storage slot -1 and 30: " + storageText(inv) + " reads " + stackText(view.storageSlot(-1)) + " " +
                stackText(view.storageSlot(30)) + " " + stackText(view.storageSlot(31)) + "\n";
    }
    for (const size_t n : {size_t{0}, size_t{3}, size_t{27}, size_t{40}}) {
        std::vector<ItemStack> saved(n);
        for (size_t i = 0; i < n; i += 2)
            saved[i] = ItemStack(id(i % 4 == 0 ? "torch" : "stick"), static_cast<int>(i) + 1);
        Inventory inv;
        inv.loadStorage(saved);
        text += "load " + std::to_string(n) + ": " + storageText(inv) + "\n";
    }
    {
        Inventory inv;
        for (const char* name : {"stone", "diamond", "apple", "torch"})
            inv.addToStorage(id(name), 4);
        inv.loadFavorites(std::vector<ItemId>{id("torch"), ITEM_NONE, id("apple")});
        text += "favourites by id: " + storageText(inv) + " tiers " +
                std::to_string(static_cast<int>(inv.favoriteTier(id("torch")))) +
                std::to_string(static_cast<int>(inv.favoriteTier(id("apple")))) +
                std::to_string(static_cast<int>(inv.favoriteTier(id("stone")))) + "\n";
        inv.loadFavorites(std::vector<std::pair<ItemId, Inventory::FavoriteTier>>{
            {id("diamond"), Inventory::FavoriteTier::None},
            {id("stone"), static_cast<Inventory::FavoriteTier>(3)},
            {ITEM_NONE, Inventory::FavoriteTier::Gold},
            {id("apple"), static_cast<Inventory::FavoriteTier>(2)}});
        text += "favourites by tier: " + storageText(inv) + " tiers " +
                std::to_string(static_cast<int>(inv.favoriteTier(id("diamond")))) +
                std::to_string(static_cast<int>(inv.favoriteTier(id("stone")))) +
                std::to_string(static_cast<int>(inv.favoriteTier(id("apple")))) +
                std::to_string(static_cast<int>(inv.favoriteTier(id("torch")))) + "\n";
    }
    for (const bool toHotbar : {false, true}) {
        Inventory inv;
        inv.collectToHotbar = toHotbar;
        const int emptyLeft = inv.addCollected(ItemStack(id("apple"), 0));
        const int emptyStored = inv.addToStorage(ItemStack(ITEM_NONE, 4));
        const int swords = inv.addCollected(ItemStack(id("diamond_sword"), 2));
        const int stored = inv.addToStorage(ItemStack(id("iron_sword"), 3));
        const int apples = inv.addCollected(ItemStack(id("apple"), 70));
        text += std::string("collect ") + (toHotbar ? "to hotbar" : "to storage") + ": left " +
                std::to_string(emptyLeft) + " " + std::to_string(emptyStored) + " " + std::to_string(swords) + " " +
                std::to_string(stored) + " " + std::to_string(apples) + " hotbar " + stackText(inv.slot(0)) + " " +
                stackText(inv.slot(1)) + " " + stackText(inv.slot(2)) + " storage " + storageText(inv) + "\n";
    }
    testsupport::expectMatchesRecord("inventory_slot_guards", text);
}

} // namespace
} // namespace tevak2
