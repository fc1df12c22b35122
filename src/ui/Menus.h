#pragma once

// The menu screens: the title menu, the pause menu, the paged settings menu, the
// game-rules editor and the opening title card. Each screen is one function the
// main loop calls every frame while the screen is open: it draws, reads the
// frame's navigation passed in as plain values and the pointer of the UIContext,
// and answers with an action code (MenuAction; 0 when nothing was chosen) that
// the caller carries out. Selections and eased positions survive between frames
// and between visits in the menu state records the caller owns and passes, one
// set per layout. Main thread only.

#include "ui/SettingsPage.h"
#include "ui/TextEdit.h"

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;
class Texture;
class UIContext;
struct GameRules;
struct Settings;
enum class Difficulty : uint8_t;

// The action codes of every menu, one numbering; 0 is always "nothing".
namespace MenuAction {
inline constexpr int None = 0;
inline constexpr int NewGame = 1;
inline constexpr int LoadWorld = 2; // continue
inline constexpr int Link = 3;      // friends and online play
inline constexpr int Speedrun = 4;
inline constexpr int Tutorial = 5;
inline constexpr int Resume = 6; // also respawn, and continue after a lost life
inline constexpr int Save = 7;
inline constexpr int QuitToMenu = 8;
inline constexpr int Quit = 9;
inline constexpr int OpenSettings = 10;
inline constexpr int SkinCreator = 11;
inline constexpr int Account = 12;
inline constexpr int Errors = 13;
inline constexpr int CloseSettings = 14; // also "stay" in the Jade notice
inline constexpr int FirstExtra = 15;    // 15..19: the extra programs
inline constexpr int LastExtra = 19;
inline constexpr int HostOnline = 20;
inline constexpr int HostDirect = 21;
inline constexpr int GiveHiddenItem = 22;
inline constexpr int ModeGuide = 23;
inline constexpr int EnterJade = 24;
inline constexpr int ClaimJadeShard = 25;
} // namespace MenuAction

// The selection of the game-rules editor: rows 0..2 are the rules, 3 is "DONE".
struct GameRulesList {
    int selected = 0;
    // Flips the selected flag rule (delta's sign does not matter) or moves the tick
    // rule by delta, clamped to 0..2147483647; nothing on "DONE".
    void adjust(GameRules& rules, int delta) const;
};

class Menus {
public:
    // One menu row. Disabled rows are drawn dimmed, skipped by the keys and never activated.
    struct Entry {
        int icon = 0; // a menukit::Icon value
        const char* title = "";
        const char* subtitle = ""; // may be empty
        int action = 0;
        bool enabled = true;
    };

    static constexpr int kMaxEntries = 8;
    static constexpr int kCategoryCount = 5;
    static constexpr int kSettingsCategoryCount = 5;
    static constexpr int kSettingsPageCount = 12;

    // One text table: the five title-menu categories, then the settings menu's
    // category labels, their headings, the page tab labels and the value names
    // of its choice rows, at these offsets.
    static const char* const kCategoryNames[];
    static constexpr int kSettingsLabelBase = 5;
    static constexpr int kSettingsHeadingBase = 10;
    static constexpr int kSettingsTabBase = 15; // by page number; 1 and 2 have no tab
    static constexpr int kLightingStyleBase = 27;
    static constexpr int kLightingStyleCount = 3;
    static constexpr int kContrastBase = 30;
    static constexpr int kContrastCount = 3;
    static constexpr int kStartupThemeBase = 33;
    static constexpr int kStartupThemeCount = 11;
    static constexpr int kPlayerPhysicsBase = 44;
    static constexpr int kPlayerPhysicsCount = 3;

    // Title menu

    // What the title menu remembers of one layout between frames and visits.
    struct MainLayoutState {
        int category = 0;
        int selected[kCategoryCount] = {};
        float lastClock = -1.0f;
        float changeTime = -1000.0f; // no switch fading at the first visit
        float easedCategory = 0.0f;
        float easedRow = 0.0f;
        float categorySpring = 0.0f, categoryVelocity = 0.0f;
        float rowSpring = 0.0f, rowVelocity = 0.0f;
        int pictureClicks = 0; // 0..1000
    };
    struct MainMenuState {
        MainLayoutState crossBar; // every skin but Tonal 3
        MainLayoutState material; // Tonal 3
    };

    // The icon of a category; the category is clamped to 0..4.
    static int categoryIcon(int category);
    // Writes the rows of a category (any number but 0..3 is POWER) and returns their
    // count; out must hold kMaxEntries rows.
    static int categoryEntries(int category, bool canContinue, bool siblingUnlocked, Entry* out);
    // One frame of the title menu. categoryStep and rowStep are -1, 0 or +1; confirm
    // is the frame the confirm key or button went down; enterTime the seconds since
    // the menu appeared. Backdrop and picture may be null.
    static int mainMenu(UIContext& ui, HudRenderer& hud, MainMenuState& state, bool canContinue,
                        const Texture* backdrop, const Texture* picture, float time, int categoryStep, int rowStep,
                        bool confirm, float enterTime);

    // Pause menu

    struct PauseLayoutState {
        int selected = 0;
        float lastClock = -1.0f;
        float easedFocus = 0.0f;
        float spring = 0.0f, velocity = 0.0f;
    };
    struct PauseMenuState {
        PauseLayoutState crossBar; // every skin but Tonal 3
        PauseLayoutState material; // Tonal 3
    };

    // session: 0 alone, 1 hosting, anything else a client of another game. Returns 7 or 6.
    static int pauseEntries(int session, Entry* out);
    static int pauseMenu(UIContext& ui, HudRenderer& hud, PauseMenuState& state, int session, float time,
                         int rowStep, bool confirm, float enterTime);

    // Death screens and the Jade notice

    struct DeathMenuState {
        int deathSelected = 0;
        int solSelected = 0;
        int jadeFocus = 0;
    };
    // The choices live as long as the state: a second death opens on the one
    // last used (keys are held off while the screen comes in).

    // Respawn 6, quit to the title screen 8, else 0.
    static int deathMenu(UIContext& ui, HudRenderer& hud, DeathMenuState& state, float time, int rowStep,
                         bool confirm, float enterTime);
    // The Sol modes: continue 6 (a life lost), 8 to quit or end the run; lives below 0 read as 0.
    static int solDeathMenu(UIContext& ui, HudRenderer& hud, DeathMenuState& state, float time, int rowStep,
                            bool confirm, float enterTime, int lives, bool gameOver);
    // Claim the shard 25, enter Jade 24, stay 14, else 0. step moves the focus over the three buttons.
    static int jadeNotice(UIContext& ui, HudRenderer& hud, DeathMenuState& state, bool shardObtained, int step,
                          bool confirm);

    // Settings menu

    // Edits the records in place; returns 14 to close, 22 when the developer row
    // "Hidden item" was chosen, else 0. difficulty is null while no world is open;
    // each rule pointer may be null. key is the GLFW key code pressed this frame.
    using SettingsMenuState = settingsui::Memory;
    static int settingsMenu(UIContext& ui, HudRenderer& hud, SettingsMenuState& state, Settings& settings,
                            Difficulty* difficulty, bool* keepItemsOnDeath, bool* adventureJournal,
                            bool* chapterRewards, bool* alwaysDay, bool rulesLocked, float time, int rowStep,
                            bool confirm, bool back, float enterTime, int key);
    // The next frame opens that page on its first part and row and cancels a key capture.
    static void settingsMenuJumpToPage(SettingsMenuState& state, int page);
    static void settingsMenuJumpToPart(SettingsMenuState& state, int part);
    // The next frame moves one category back (step < 1) or on, as the pad's shoulders do.
    static void settingsMenuPadCategory(SettingsMenuState& state, int step);

    // Game rules

    // Owned by the caller while the editor is open: created with the selection and
    // scroll at 0 and text holding the current tick count.
    struct GameRulesMenuState {
        GameRulesList list;
        int scroll = 0; // first of the two visible rule rows, 0 or 1
        std::string text;
        TextEdit edit;
    };
    // rowStep up/down, adjust left/right, wheel the wheel's steps. Returns 1 to close.
    static int gameRulesMenu(UIContext& ui, HudRenderer& hud, GameRules& rules, GameRulesMenuState& state,
                             int rowStep, int adjust, bool confirm, bool back, int wheel);

    // Every menu's memory, for the owner of the screens.
    struct MenuState {
        MainMenuState main;
        PauseMenuState pause;
        SettingsMenuState settings;
        DeathMenuState death;
    };

    // Opening title card

    struct OpeningFrame {
        float whiteMix = 0.0f;     // background, 0 black to 1 white
        float titleReveal = 0.0f;  // share of the name typed
        float spiralReveal = 0.0f; // share of the spiral drawn
        float logoAlpha = 1.0f;    // opacity of the name and the dots
        bool complete = false;
    };
    static OpeningFrame openingFrame(float t);
    static float openingDuration();
    // One frame of the card t seconds after it started; no input, no state.
    static void opening(HudRenderer& hud, float t);
};

} // namespace tevak2
