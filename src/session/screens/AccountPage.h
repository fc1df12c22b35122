#pragma once

// The account identity page of the menus: the friend code, the backup key, sign
// out, account creation and import, and the profile texts. Main thread only.

#include "session/state/GameState.h"
#include "ui/TextEdit.h"

#include <cstdint>
#include <string>

namespace tevak2 {

struct ScreenRefs;

struct AccountPageState {
    int32_t returnState = GameState::MainMenu; // OnlinePlay when opened from the friends page
    bool copySecretArmed = false;              // COPY BACKUP KEY was pressed once
    bool signOutArmed = false;                 // SIGN OUT was pressed once
    bool copied = false;                       // the friend code was copied
    bool newVariant = false;                   // capture variants of the page
    bool fullVariant = false;
    std::string importText;
    std::string status;
    int32_t focused = 0; // 0 none, 1 the backup key field, 2 the display name, 3 pronouns, 4 politics
    TextEdit importEdit, nameEdit, pronounsEdit, politicsEdit;
};

// A two-press action: the first press arms it and gives false, the second
// disarms it and gives true.
bool secondPressConfirms(bool& armed);

// A profile chip pressed over its field: the chip's text, or an empty field
// when the field already holds it (any case).
std::string profileChipPressed(const std::string& field, const std::string& chip);
// "HOW OTHERS SEE YOU": the name ("player" when empty), " (pronouns)" and
// " - politics" when set.
std::string profilePreview(const std::string& name, const std::string& pronouns, const std::string& politics);

// One pass of the page.
void accountPage(ScreenRefs& s);

} // namespace tevak2
