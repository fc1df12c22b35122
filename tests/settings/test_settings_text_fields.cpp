// A text field saved empty: which ones the file clears and which keep the record's own value.

#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tevak2 {
namespace {

// Saves a record with one text emptied and loads it over a record holding "held", then saves "abc"
// and loads that into a new record. The first round shows whether an empty text replaces the held
// one, the second that a filled text arrives.
TEST(SettingsTextFields, AnEmptySavedFieldClearsOrKeepsAsEachFieldPromises)
{
    struct Field {
        const char* name;
        std::string Settings::*field;
        // True where the loading record's own text survives an empty one in the file.
        bool keptWhenSavedEmpty;
    };
    const Field fields[] = {
        {"player name", &Settings::playerName, true},
        {"join address", &Settings::joinAddress, true},
        {"server name", &Settings::serverName, true},
        {"bind address", &Settings::bindAddress, true},
        {"relay address", &Settings::relayAddress, false},
        {"join invite", &Settings::joinInvite, false},
        {"skin file", &Settings::skinFile, false},
        {"pronouns", &Settings::playerPronouns, false},
        {"politics", &Settings::playerPolitics, false},
    };
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_settings_text_fields");
    // Both rounds of every row reuse this path, so each load must directly follow its save.
    const std::string path = (dir / "s.cfg").string();
    for (const Field& f : fields) {
        Settings saved;
        saved.installId = "0123456789abcdef0123456789abcdef";
        (saved.*f.field).clear();
        ASSERT_TRUE(saved.save(path)) << f.name;

        Settings holder;
        holder.*f.field = "held";
        ASSERT_TRUE(holder.load(path)) << f.name;
        EXPECT_EQ(holder.*f.field, f.keptWhenSavedEmpty ? "held" : "") << f.name;

        Settings filled;
        // Keeps the id equal in both saved records.
        filled.installId = saved.installId;
        filled.*f.field = "abc";
        ASSERT_TRUE(filled.save(path)) << f.name;
        Settings reader;
        ASSERT_TRUE(reader.load(path)) << f.name;
        EXPECT_EQ(reader.*f.field, "abc") << f.name;
    }
}

} // namespace
} // namespace tevak2
