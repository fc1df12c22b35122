#include "ui/SettingsRows.h"

namespace tevak2::settingsui {

// The rows of the settings pages. Declared with no effect until the pages land:
// every page is empty and has no hint.
void buildSettingsPage(int page, PageBuilder& builder) {}

} // namespace tevak2::settingsui
