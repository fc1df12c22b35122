#pragma once

// The crafting viewer: a full-screen, searchable catalogue of every way the
// game makes an item (hand, table and forge recipes, the processing machines,
// the metal foundry and the Jade machines), or of every block and tool with
// its mining stats. It only reads the recipe and item tables. Main thread only.

#include "ui/TextEdit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GLFWwindow;

namespace tevak2 {

class HudRenderer;
struct Input;
class Texture;

class CraftingViewerScreen {
public:
    struct Entry {
        uint16_t id = 0; // the item whose icon the row shows
        std::string title;
        std::string detail;
        std::string kind; // the chip: station, machine, "BLOCK" or "TOOL"
    };

    static constexpr size_t kSearchLimit = 48;
    static constexpr int kRowsPerPage = 10;

    // The recipe catalogue; clears the search and starts on page 0.
    void open();
    // The block and tool catalogue instead of the recipes.
    void openTierViewer();
    bool isOpen() const { return open_; }
    void close() { open_ = false; }
    int view() const { return view_; }

    void rebuild();
    void rebuildTiers();
    // Cuts the text to 48 characters, puts the caret at its end and refilters.
    void setSearch(std::string text);
    void applyFilter();
    void page(int delta);

    // 0 while closed; else the TextEdit result bits of the search field
    // (bit 0 inserted, bit 1 removed), which the owner turns into sounds.
    int update(Input& input, GLFWwindow* window);
    void render(HudRenderer& hud, const Texture& items);

    size_t entryCount() const { return entries_.size(); }
    size_t filteredEntryCount() const { return filtered_.size(); }
    int pageIndex() const { return page_; }
    int pageCount() const;
    const std::string& search() const { return query_; }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t entryCountWithKind(std::string_view kind) const;
    bool hasEntry(uint16_t id, std::string_view kind) const;
    // An empty text only asks whether the item has a row.
    bool entryDetailContains(uint16_t id, std::string_view text) const;
    bool filteredHasEntry(uint16_t id, std::string_view kind) const;

    // The footer and the match count as render draws them.
    std::string footerText() const;
    std::string matchText() const;

private:
    bool open_ = false;
    int view_ = 0; // 0 recipes, 1 blocks and tools
    int page_ = 0;
    std::vector<Entry> entries_;
    std::vector<size_t> filtered_;
    std::string query_;
    TextEdit queryEdit_;
};

} // namespace tevak2
