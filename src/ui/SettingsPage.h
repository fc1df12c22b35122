#pragma once

// The settings menu's frame and its pages meet here. Every frame the frame asks
// the current page to register its rows, in display order, through a
// PageBuilder; the frame lays the rows out in parts, highlights one, and lets
// each row handle the pointer and the keys as its kind says. Pages:
// SettingsPages.cpp; frame: SettingsMenu.cpp. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class UIContext;
struct Settings;
enum class Difficulty : uint8_t;

namespace settingsui {

enum class RowKind { Choice, Toggle, FloatSlider, IntSlider };

// One registered row; only the fields of its kind are used.
struct Row {
    RowKind kind = RowKind::Choice;
    std::string label;
    std::string value;            // choice: the value text, as it was when registered
    std::function<void()> action; // choice: run when chosen; may be empty
    bool* flag = nullptr;         // toggle
    float* real = nullptr;        // float slider
    float realMin = 0.0f, realMax = 1.0f, realStep = 0.05f;
    int32_t* whole = nullptr; // integer slider
    int32_t wholeMin = 0, wholeMax = 1;
};

// What the menu edits this frame, as the caller passed it.
struct Records {
    Settings* settings = nullptr;
    Difficulty* difficulty = nullptr; // null while no world is open
    bool* keepItemsOnDeath = nullptr;
    bool* adventureJournal = nullptr;
    bool* chapterRewards = nullptr;
    bool* alwaysDay = nullptr;
    bool rulesLocked = false;
};

// The frame's key-binding capture: the binding waiting for a key (-1 none), and
// whether the frame that started it is still running (its key is not taken).
struct KeyCapture {
    int binding = -1;
    bool armed = false;
};

class PageBuilder {
public:
    PageBuilder(const Records& records, std::vector<Row>& rows, KeyCapture& capture)
        : records(records), rows_(rows), capture_(capture)
    {
    }

    void addChoiceRow(std::string label, std::string value, std::function<void()> action);
    void addToggleRow(std::string label, bool& field);
    void addFloatRow(std::string label, float& field, float min, float max, float step);
    void addIntRow(std::string label, int32_t& field, int32_t min, int32_t max);
    // No row for a null rule; while the rules are locked a choice row that only
    // shows "On (locked)" or "Off (locked)".
    void addRuleRow(std::string label, bool* rule);

    // The binding being captured, -1 none.
    int capturing() const { return capture_.binding; }
    // The action of a binding's row: starts capturing the binding (its key comes
    // in a later frame), or stops when it is the one being captured. It holds the
    // capture state, not the builder, so it stays valid after the page is built.
    std::function<void()> captureToggle(int binding) const;
    // The frame answers 22: the caller gives the player the hidden item.
    void chooseHiddenItem() { hiddenItem = true; }

    const Records& records;
    std::string hint; // shown under the rows; empty for none
    bool hiddenItem = false;

private:
    std::vector<Row>& rows_;
    KeyCapture& capture_;
};

// What the menu keeps between frames and openings.
struct Memory {
    int page = 0;
    int part = 0;
    int row = 0;
    bool barFocus = false;
    KeyCapture capture;
    int pendingPage = -1;
    int pendingPart = -1;
    int padStep = 0;
    std::vector<Row> rows; // this frame's rows; kept for their capacity
};

// Registers the rows of a page (0..11) and sets its hint.
using PageFunction = void (*)(int page, PageBuilder& builder);
void buildSettingsPage(int page, PageBuilder& builder);

// One frame of the settings menu with the given pages; Menus::settingsMenu runs it
// with buildSettingsPage.
struct FrameInput {
    float time = 0.0f;
    int rowStep = 0;
    bool confirm = false;
    bool back = false;
    float enterTime = 0.0f;
    int key = 0;
};
int settingsFrame(UIContext& ui, HudRenderer& hud, Memory& memory, const Records& records, const FrameInput& in,
                  PageFunction pages);

// Which category a page belongs to (0..4); pages outside 0..11 read as page 0.
int categoryOfPage(int page);

} // namespace settingsui
} // namespace tevak2
