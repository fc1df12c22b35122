// The start-up themes by name, as "--boot" and the log give them.

#include "ui/bootshells/BootShellNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

// Checks the two directions of the name table against each other: parseBootShell turns typed text
// into a shell, ignoring letter case, and bootShellName turns a shell into its one printed name.
// The parser reports success through its return value and writes the shell through a pointer, so
// the checks look at both.
TEST(BootShellNames, NamesAndAliasesInAnyLetterCase)
{
    const std::pair<const char*, BootShell> known[] = {
        {"orbital", BootShell::Orbital},         {"HEROCARD", BootShell::Herocard},
        {"Ribbon", BootShell::Ribbonmenu},       {"portal", BootShell::Portalverse},
        {"Tonal", BootShell::Tonal3},            {"md3", BootShell::Tonal3},
        {"CubeBoot", BootShell::CubeBoot},       {"gc", BootShell::CubeBoot},
        {"corvanel", BootShell::Corvanel},       {"First Run Splash", BootShell::FirstRun},
        {"splash", BootShell::FirstRun},         {"whitespace", BootShell::Whitespace},
        {"White Space", BootShell::Whitespace},  {"TEVAK", BootShell::Whitespace},
    };
    for (const auto& [name, shell] : known) {
        // Shuffle is no row's expected shell, so a parse that returns true without writing still
        // fails the comparison below.
        BootShell got = BootShell::Shuffle;
        EXPECT_TRUE(parseBootShell(name, &got)) << name;
        EXPECT_EQ(got, shell) << name;
    }
    // Neither the rotation nor the shuffle has a name; nothing is trimmed.
    // The settings' labels and other likely words are no names either.
    for (const char* name : {"", "random", "auto", "shuffle", " ribbonmenu", "orbital ", "ribbonmenu2", "ORBİTAL",
                             "Blank Room", "vanel", "corvanel studios", "cv", "3D Cube", "Tonal 3"}) {
        BootShell got = BootShell::Corvanel;
        EXPECT_FALSE(parseBootShell(name, &got)) << '"' << name << '"';
        EXPECT_EQ(got, BootShell::Corvanel) << "an unknown name leaves the shell alone";
    }
    // "Ribbon" parses in the table above, so the null pointer alone makes this false.
    EXPECT_FALSE(parseBootShell("ribbon", nullptr)) << "no shell to write to";
}

TEST(BootShellNames, EveryShellsNameReadsBackAsThatShell)
{
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        const BootShell shell = static_cast<BootShell>(v);
        // Starts as a different shell from the one under test: Whitespace for 1, Ribbonmenu for
        // the rest.
        BootShell back = v == 1 ? BootShell::Whitespace : BootShell::Ribbonmenu;
        EXPECT_TRUE(parseBootShell(bootShellName(shell), &back)) << v;
        EXPECT_EQ(back, shell) << bootShellName(shell);
    }
    EXPECT_STREQ(bootShellName(BootShell::Orbital), "orbital");
    EXPECT_STREQ(bootShellName(BootShell::FirstRun), "first-run");
    // Values without a shell of their own share the fallback name, so 9 would read back as
    // Ribbonmenu; the round trip above leaves them out.
    for (int v : {0, 9, 11, 255})
        EXPECT_STREQ(bootShellName(static_cast<BootShell>(v)), "ribbonmenu") << v;
}
