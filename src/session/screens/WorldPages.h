#pragma once

// The title flow's saved-worlds page and new-world form, and the step that
// creates a world from the form. Main thread only.

#include "world/GameRules.h"
#include "session/screens/SuperflatEditor.h"
#include "session/screens/WorldList.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/TextEdit.h"
#include "world/gen/WorldGen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class MenuCues;
struct ScreenRefs;

// The new-world form; NEW GAME puts it back to these values.
struct NewWorldForm {
    std::string name = "world";
    std::string seedText;
    int32_t gameMode = 0;
    uint8_t difficulty = 2;
    uint8_t worldType = 0; // 0 default, 10 skygrid, 11 superflat
    bool journal = true;
    bool journalRewards = true;
    bool alwaysDay = false;
    bool keepItemsOnDeath = true;
    bool story = false;
    GameRules rules;
    Menus::GameRulesMenuState rulesPage;
    std::vector<SuperflatLayer> layers{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}};
    std::string superflatText = "bedrock:1,dirt:3,grass:1";
    int32_t superflatBiome = 2;
    int32_t focusedRow = 0;
    bool rulesOpen = false;
    SuperflatEditorState editors;
    TextEdit nameEdit, seedEdit;
    double lastDrawTime = -1.0;
    // Why the last CREATE WORLD was refused; empty when it was not.
    std::string createProblem;
    // The knobs of the five switches, 0 off to 1 on, easing toward their values.
    float switchKnobs[5] = {1.0f, 1.0f, 0.0f, 1.0f, 0.0f};
};

struct WorldPagesState {
    std::vector<WorldEntry> worlds;
    bool scanned = false; // the list was read on entering the page
    int32_t selected = 0;
    int32_t firstShown = 0;    // the list's top row while it is longer than the page
    int32_t focusedButton = 0; // 0 LOAD, 1 DELETE, 2 BACK
    bool confirmOpen = false;
    int32_t confirmFocus = 0; // 0 CANCEL, 1 DELETE FOREVER
    bool anyWorld = false;
    NewWorldForm form;
};

// The rows of the form for a world type, in order: kind 0 text, 1 choice,
// 2 switch, 3 editor button, 4 create, 5 back; the world type's icon follows the type.
struct FormRow {
    menukit::Icon icon;
    const char* label;
    int kind;
};
std::vector<FormRow> newWorldRows(uint8_t worldType);

// The seed a seed text gives: digits only wrap at 32 bits, other text is hashed
// with FNV-1a; empty text takes the random value.
uint32_t seedFromText(const std::string& text, uint32_t randomValue);
// A fresh random seed from the system's source, the steady clock and now.
uint32_t randomSeed(double now);


// The switch animation's step: the gap since the last frame capped at 0.08 s,
// 1/60 s after a pause over 0.5 s or when time went backwards.
float formAnimationStep(double last, double now);
// The line under a superflat form: layer count, total height and biome.
std::string superflatSummary(const std::vector<SuperflatLayer>& layers, int biome);
// The summary chips under the form: the seed, the journal, and the biome with the story switch.
std::array<std::string, 3> newWorldChipTexts(const NewWorldForm& f);

// A choice or switch row of the form, by its row number, stepped (choices by step,
// +1 or -1; switches flipped) after the confirm cue.
void stepNewWorldOption(NewWorldForm& f, int option, int step, const MenuCues& cues);

// The selection after the list shrank to count entries.
int32_t clampSelection(int32_t selected, size_t count);
// How many world rows the page has room for at a HUD height (at least one).
int32_t worldRowsShown(float hudHeight);
// The list's top row: `first` moved by `wheelSteps` (down positive), then, when
// the selection moved, just far enough to show it; never past the list's end.
int32_t worldListFirstRow(int32_t first, int32_t wheelSteps, int32_t selected, bool selectionMoved, size_t count,
                          int32_t shown);
// A world row's widget id: "save:" and the world's folder name.
std::string worldRowId(const std::string& path);

// NEW GAME: the form and its editors back to their start.
void resetNewWorldForm(ScreenRefs& s);
// The pages, one pass each.
// The shown rows of the world list, from the first shown, at x over width.
void worldRows(ScreenRefs& s, float x, float top, float width, int32_t shown);
void worldListPage(ScreenRefs& s);
void newWorldPage(ScreenRefs& s);
// The world-creation step of the form's CREATE WORLD row; ends in Loading.
void createWorldFromForm(ScreenRefs& s);

} // namespace tevak2
