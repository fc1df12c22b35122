// The settings record's text fields saved empty, and its keys: the names shown
// for codes at the ends of each named range and the key each bind reads.

#include "support/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tevak2 {
namespace {

TEST(SettingsTextFields, AnEmptySavedFieldClearsOrKeepsAsEachFieldPromises)
{
    struct Field {
        const char* name;
        std::string Settings::*field;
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
        filled.installId = saved.installId;
        filled.*f.field = "abc";
        ASSERT_TRUE(filled.save(path)) << f.name;
        Settings reader;
        ASSERT_TRUE(reader.load(path)) << f.name;
        EXPECT_EQ(reader.*f.field, "abc") << f.name;
    }
}

TEST(SettingsKeys, KeyNamesAtTheEndsOfEachNamedRange)
{
    struct Name {
        int code;
        const char* text;
    };
    const Name names[] = {
        {33, "!"},          {126, "~"},         {127, "KEY 127"},   {289, "KEY 289"}, {290, "F1"},
        {314, "F25"},       {315, "KEY 315"},   {319, "KEY 319"},   {320, "NUM 0"},   {329, "NUM 9"},
        {330, "KEY 330"},   {32, "SPACE"},      {31, "KEY 31"},
    };
    for (const Name& n : names)
        EXPECT_EQ(Settings::keyName(n.code), n.text) << n.code;
}

TEST(SettingsKeys, EveryBindReadsItsOwnKeyAndNoneBeyond)
{
    Settings s;
    for (int i = 0; i < kBindCount; ++i) {
        const Bind b = static_cast<Bind>(i);
        EXPECT_EQ(s.key(b), Settings::defaultKey(b)) << Settings::bindLabel(b);
        EXPECT_NE(s.key(b), 0) << Settings::bindLabel(b);
    }
    s.keys[0] = 999;
    EXPECT_EQ(s.key(static_cast<Bind>(0)), 999);
    EXPECT_EQ(s.key(static_cast<Bind>(kBindCount)), 0);
    EXPECT_EQ(s.key(static_cast<Bind>(-1)), 0);
}

} // namespace
} // namespace tevak2
