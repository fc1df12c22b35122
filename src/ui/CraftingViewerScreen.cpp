/*
 * Turns the recipe tables, or the block and tool registries, into plain text rows that can be
 * searched and paged through. Opening either view fills entries_, clears the query and runs
 * applyFilter, which stores the positions of the matching rows in filtered_ and returns to page 0.
 * Typing reaches the same filter through update, while paging just moves page_ within the current
 * matches. Rendering reads entries_ through filtered_, so whatever refills entries_ must be
 * followed by applyFilter before the next draw.
 */
#include "ui/CraftingViewerScreen.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace tevak2 {

namespace {

// The last block id that gets a row, inclusive. Ids start at 1, so the tier view has 447 block
// rows.
constexpr int kViewerTierBlocks = 447;

std::string viewerDisplayName(const char* name)
{
    // Building a string from a null pointer is undefined, so a null name becomes empty text.
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

std::string itemDisplayName(ItemId id)
{
    return viewerDisplayName(ItemRegistry::get(id).name);
}

std::string blockDisplayName(BlockId id)
{
    return viewerDisplayName(BlockRegistry::get(id).name);
}

std::string fixedText(double value, int decimals)
{
    // snprintf cuts anything longer than 47 characters. 2.8 with two decimals reads "2.80".
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string countedName(ItemId id, int count)
{
    return std::to_string(count) + " " + itemDisplayName(id);
}

std::string lowerAscii(std::string s)
{
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the unsigned cast.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* stationKind(Station station)
{
    // These words become the row's kind, which is searched as well as drawn. Any station other
    // than Hand and Table reads as the forge.
    switch (station) {
    case Station::Hand:
        return "HAND";
    case Station::Table:
        return "TABLE";
    default:
        return "INFERNO FORGE";
    }
}

void addTableRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    for (const Recipe& r : Crafting::recipes()) {
        std::string detail;
        // The separator goes in ahead of each ingredient but the first, giving text such as "2
        // stick + 3 stone".
        for (const Ingredient& in : r.in) {
            if (!detail.empty())
                detail += " + ";
            detail += countedName(in.id, in.count);
        }
        rows.push_back({r.out.id, countedName(r.out.id, r.out.count), detail, stationKind(r.station)});
    }
}

struct ViewerMachineStation {
    MachineMode mode;
    BlockId block;
};
// Pairs each mode with the block that names it in the rows. A mode without a pair here gets no
// rows from addMachineRows.
constexpr ViewerMachineStation kViewerMachineStations[] = {
    {MachineMode::Furnace, BlockId::Furnace},       {MachineMode::MarbleFurnace, BlockId::MarbleFurnace},
    {MachineMode::Distiller, BlockId::Distiller},   {MachineMode::Refinery, BlockId::Refinery},
    {MachineMode::ElectricSmelter, BlockId::ElectricSmelter},
};

void addMachineRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    for (const ViewerMachineStation& st : kViewerMachineStations) {
        const std::string station = blockDisplayName(st.block);
        for (const MachineRecipe& m : Crafting::machineRecipes(st.mode))
            rows.push_back({m.output, countedName(m.output, m.count),
                            "1 " + itemDisplayName(m.input) + " / produced by " + station, station});
    }
}

void addFoundryRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    for (const MetalFoundry::Recipe& f : MetalFoundry::recipes())
        rows.push_back({f.product, countedName(f.product, f.productCount),
                        countedName(f.first, f.firstCount) + " + " + countedName(f.second, f.secondCount) +
                            " + lava fuel / alloying / produced by metal foundry",
                        "metal foundry"});
}

void addJadeMachineRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    // Scans the block ids from 1 and keeps those isMachine accepts, so a new Jade machine needs no
    // change here once isMachine and recipeCatalog know it.
    for (int b = 1; b < BlockRegistry::count(); ++b) {
        const BlockId block = static_cast<BlockId>(b);
        if (!JadeMachines::isMachine(block))
            continue;
        const std::string machine = blockDisplayName(block);
        for (const JadeMachines::MachineRecipeSummary& r : JadeMachines::recipeCatalog(block)) {
            std::string inputs;
            for (const auto& [item, count] : r.inputs) {
                if (!inputs.empty())
                    inputs += " + ";
                inputs += countedName(item, count);
            }
            // Without this a recipe that takes no items would have a detail starting with a bare
            // separator.
            if (inputs.empty())
                inputs = "no item input";
            rows.push_back({r.output, countedName(r.output, r.outputCount), inputs + " / produced by " + machine,
                            machine});
        }
    }
}

const char* toolPart(ToolType tool)
{
    switch (tool) {
    case ToolType::Pickaxe:
        return "PICKAXE";
    case ToolType::Axe:
        return "AXE";
    case ToolType::Shovel:
        return "SHOVEL";
    case ToolType::Sword:
        return "SWORD";
    case ToolType::Shears:
        return "CUTTERS";
    default:
        return "ANY TOOL";
    }
}

// The table covers tiers 0 to 6, with 4 and 5 sharing a name; 7 and above take the last name.
const char* tierPart(uint8_t minTier)
{
    static const char* const kNames[] = {"HAND", "WOOD", "STONE", "IRON", "DIAMOND", "DIAMOND", "STEEL"};
    return minTier < 7 ? kNames[minTier] : "MAGNETIC DILBY";
}

// Tiers count from 1, so tier 11 reads index 10 and gives 2.8. Speeds do not rise steadily with
// the tier: 5 gives 12 and 6 gives 6. Tier 0 and those above 15 give 1.
float viewerMiningSpeed(uint8_t toolTier)
{
    static constexpr float kSpeeds[] = {2, 4, 6, 8, 12, 6, 10, 2, 4, 12, 2.8f, 9, 10, 12, 50};
    return toolTier >= 1 && toolTier <= 15 ? kSpeeds[toolTier - 1] : 1.0f;
}

void addBlockRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    for (int b = 1; b <= kViewerTierBlocks; ++b) {
        const BlockDef& def = BlockRegistry::get(static_cast<BlockId>(b));
        // A negative hardness marks a block that cannot be broken. A hardness of 1.5 with a
        // pickaxe and tier 1 reads "HARDNESS 1.50 / FASTEST PICKAXE / TIER WOOD".
        const std::string hardness =
            def.hardness < 0.0f ? std::string("UNBREAKABLE") : "HARDNESS " + fixedText(def.hardness, 2);
        rows.push_back({static_cast<uint16_t>(b), viewerDisplayName(def.name),
                        hardness + " / FASTEST " + toolPart(def.bestTool) + " / TIER " + tierPart(def.minTier),
                        "BLOCK"});
    }
}

void addToolRows(std::vector<CraftingViewerScreen::Entry>& rows)
{
    for (int i = 1; i < ItemRegistry::count(); ++i) {
        const ItemDef& def = ItemRegistry::get(static_cast<ItemId>(i));
        if (def.tool == ToolType::None)
            continue;
        rows.push_back({static_cast<uint16_t>(i), viewerDisplayName(def.name),
                        "MINING " + fixedText(viewerMiningSpeed(def.toolTier), 2) + "x / ATTACK SPEED " +
                            fixedText(def.attackSpeed, 2) + "/s / ATTACK DAMAGE " + fixedText(def.attackDamage, 1),
                        "TOOL"});
    }
}

} // namespace

void CraftingViewerScreen::open()
{
    view_ = 0;
    rebuild();
    query_.clear();
    // The edit state goes with the text it belongs to; a caret kept from a longer query would
    // point past the end of the empty one.
    queryEdit_ = TextEdit{};
    applyFilter();
    open_ = true;
}

void CraftingViewerScreen::openTierViewer()
{
    view_ = 1;
    rebuildTiers();
    query_.clear();
    queryEdit_ = TextEdit{};
    applyFilter();
    open_ = true;
}

// The recipe rows are not sorted, so the order of these calls is the order on screen: table
// recipes, machines, foundry, Jade machines.
void CraftingViewerScreen::rebuild()
{
    Crafting::init();
    entries_.clear();
    addTableRows(entries_);
    addMachineRows(entries_);
    addFoundryRows(entries_);
    addJadeMachineRows(entries_);
}

void CraftingViewerScreen::rebuildTiers()
{
    entries_.clear();
    addBlockRows(entries_);
    addToolRows(entries_);
    // The sort is stable and blocks were added first, so a block stays ahead of a tool with the
    // same title. The comparison is by character code, which puts capitals before small letters.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.title < b.title; });
}

void CraftingViewerScreen::setSearch(std::string text)
{
    if (text.size() > kSearchLimit)
        text.resize(kSearchLimit);
    query_ = std::move(text);
    // The caret and the anchor move together, so no selection over the old text remains.
    queryEdit_.caret = queryEdit_.anchor = static_cast<int>(query_.size());
    queryEdit_.scroll = 0;
    applyFilter();
}

void CraftingViewerScreen::applyFilter()
{
    // Splits the query at whitespace. Each word must occur somewhere in the row, in any order and
    // as part of a longer word: "ron tab" finds an iron recipe made at the table. An empty query
    // gives no words, and all_of over nothing is true, so every row matches.
    std::vector<std::string> words;
    std::istringstream split(lowerAscii(query_));
    for (std::string w; split >> w;)
        words.push_back(w);
    filtered_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The spaces between the fields stop a word from matching across the end of one and the
        // start of the next.
        const std::string hay = lowerAscii(e.title + " " + e.detail + " " + e.kind);
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const std::string& w) { return hay.find(w) != std::string::npos; });
        if (all)
            filtered_.push_back(i);
    }
    // The new list may have fewer pages than the old one, so the old page number could lie past
    // its end.
    page_ = 0;
}

int CraftingViewerScreen::pageCount() const
{
    // Rounds up: 20 matches give 2 pages and 21 give 3. No matches still count as 1 page, which
    // keeps the clamp range in page valid and lets the footer read 1 / 1.
    return std::max(1, static_cast<int>((filtered_.size() + kRowsPerPage - 1) / kRowsPerPage));
}

void CraftingViewerScreen::page(int delta)
{
    // Added in the wider type so that a large delta cannot overflow. On the second of 3 pages, a
    // delta of 5 stops at index 2.
    const long long target = static_cast<long long>(page_) + delta;
    page_ = static_cast<int>(std::clamp<long long>(target, 0, pageCount() - 1));
}

int CraftingViewerScreen::update(Input& input, GLFWwindow* window)
{
    if (!open_)
        return 0;
    const int bits = queryEdit_.apply(input, window, query_, kSearchLimit);
    // Refilters just when the text changed, because applyFilter returns to the first page and a
    // mere caret move should not.
    if (bits & (TextEdit::kInserted | TextEdit::kRemoved))
        applyFilter();
    return bits;
}

size_t CraftingViewerScreen::entryCountWithKind(std::string_view kind) const
{
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.kind == kind; }));
}

bool CraftingViewerScreen::hasEntry(uint16_t id, std::string_view kind) const
{
    // Both tests must hold on the same row, as one item can have several rows with different
    // kinds.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && e.kind == kind; });
}

bool CraftingViewerScreen::entryDetailContains(uint16_t id, std::string_view text) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id == id && e.detail.find(text) != std::string::npos;
    });
}

bool CraftingViewerScreen::filteredHasEntry(uint16_t id, std::string_view kind) const
{
    // Looks through the matches on all pages, not just the one on screen.
    return std::any_of(filtered_.begin(), filtered_.end(), [&](size_t i) {
        return entries_[i].id == id && entries_[i].kind == kind;
    });
}

std::string CraftingViewerScreen::footerText() const
{
    return "TYPE TO SEARCH  /  PAGE " + std::to_string(page_ + 1) + " / " + std::to_string(pageCount()) +
           "  /  WHEEL OR PAGE UP/DOWN  /  ESC CLOSES";
}

std::string CraftingViewerScreen::matchText() const
{
    return std::to_string(filtered_.size()) + (filtered_.size() == 1 ? " MATCH" : " MATCHES");
}

void CraftingViewerScreen::render(HudRenderer& hud, const Texture& items)
{
    if (!open_)
        return;
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.004f, 0.01f, 0.05f, 0.72f});

    // The panel keeps at least 24 units free on each side and stops growing at 1000 by 650. A HUD
    // 1280 wide gives a panel of 1000 starting at 140; one 800 wide gives 752 starting at 24.
    const float pw = std::min(W - 48.0f, 1000.0f), ph = std::min(H - 48.0f, 650.0f);
    const float px = (W - pw) / 2.0f, py = (H - ph) / 2.0f;
    hud.rect(px, py, pw, ph, menukit::mul(menukit::colSurface(), 0.94f));
    menukit::glass(hud, px, py, pw, ph, 0.0f, 0.22f);

    const menukit::Icon icon = view_ == 0 ? menukit::Icon::Layers : menukit::Icon::Pickaxe;
    menukit::glow(hud, px + 42, py + 34, 16, menukit::colGlow(), 0.8f, 0.0f);
    menukit::icon(hud, icon, px + 42, py + 34, 8, menukit::colIcon(0.0f), 0.0f);
    hud.text(px + 74, py + 16, 2.2f, menukit::colTitle(), view_ == 0 ? "CRAFTING VIEWER" : "BLOCK + TOOL CATALOG");
    hud.rect(px + 24, py + 58, pw - 48, 1, menukit::mul(menukit::colAccent(), 0.35f));

    // Search field with its magnifier, text or placeholder, caret and match count.
    const float sx = px + 20, sy = py + 68, sw = pw - 40;
    menukit::glass(hud, sx, sy, sw, 38, 0.0f, 0.42f);
    const glm::vec4 accent = menukit::colAccent();
    // Four thin bars frame the lens and the fifth is the handle.
    hud.rect(sx + 14, sy + 11, 12, 2, accent);
    hud.rect(sx + 14, sy + 11, 2, 12, accent);
    hud.rect(sx + 24, sy + 11, 2, 12, accent);
    hud.rect(sx + 14, sy + 21, 12, 2, accent);
    hud.rect(sx + 25, sy + 22, 7, 2, accent);
    if (query_.empty()) {
        hud.text(sx + 42, sy + 10, 1.0f, menukit::colMuted(),
                 view_ == 0 ? "SEARCH OUTPUTS, INGREDIENTS, OR STATIONS..." : "SEARCH BLOCKS, TOOLS, OR STATS...");
    } else {
        hud.text(sx + 42, sy + 10, 1.0f, menukit::colText(), query_);
        // Must come before substr, which throws when its start lies past the end, and before the
        // caret position is used as a length.
        queryEdit_.clamp(query_);
        // Measured at the scale the query is drawn with; a different scale would set the caret
        // apart from its letter.
        const float before = uidraw::textWidth(hud, query_.substr(0, queryEdit_.caret), 1.0f);
        hud.rect(sx + 42 + before, sy + 8, 1.5f, 22, menukit::colCaret());
    }
    const std::string matches = matchText();
    hud.text(sx + sw - 12 - uidraw::textWidth(hud, matches, 0.82f), sy + 12, 0.82f, menukit::colMuted(), matches);

    for (int i = 0; i < kRowsPerPage; ++i) {
        // Page 2 with i at 3 gives match 23. The last page may be partly filled, so the loop stops
        // at the end of the matches.
        const size_t at = static_cast<size_t>(page_) * kRowsPerPage + i;
        if (at >= filtered_.size())
            break;
        const Entry& e = entries_[filtered_[at]];
        // Rows are 42 high and start 48 apart, which leaves a gap of 6.
        const float ry = py + 114 + 48.0f * i;
        menukit::glass(hud, sx, ry, sw, 42, 0.0f, i % 2 == 0 ? 0.05f : 0.1f);
        hud.itemIcon(px + 28, ry + 5, 31, 31, e.id, items);
        hud.text(px + 68, ry + 4, 1.02f, menukit::colText(), e.title);
        hud.text(px + 68, ry + 22, 0.82f, menukit::colMuted(), e.detail);
        // The chip fits its text with 10 units on either side. Its left edge is fixed, so chips
        // line up there whatever their width.
        const float chip = uidraw::textWidth(hud, e.kind, 0.92f) + 20;
        hud.rect(px + pw - 216, ry + 9, chip, 22, menukit::mul(menukit::colSelection(), 0.78f));
        hud.rect(px + pw - 216, ry + 9, chip, 1.2f, menukit::mul(accent, 0.65f));
        hud.text(px + pw - 206, ry + 13, 0.92f, menukit::colBright(), e.kind);
    }
    if (filtered_.empty()) {
        // The fonts draw printable ASCII only, so the dash is written plainly.
        const std::string none = "NO MATCHES - TRY AN OUTPUT, INGREDIENT, STATION, BLOCK, OR TOOL";
        hud.text(px + (pw - uidraw::textWidth(hud, none, 1.0f)) / 2, py + 338, 1.0f, menukit::colMuted(), none);
    }
    hud.text(px + 26, py + ph - 27, 0.95f, menukit::colMuted(), footerText());
}

} // namespace tevak2
