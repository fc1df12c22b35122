/*
 * Builds radio banks from lists of file paths and checks the station names, frequency labels and
 * dial positions that come out. Position 0 on the dial is off, the files follow in the order
 * given, and a built-in autoplay station closes it. The lookups take a bank and a position, so the
 * second test makes one bank of eight files and tries positions at and past both ends.
 */
#include "game/sidemodes/CarRadio.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(CarRadio, StationNamesFromFileNames)
{
    struct Case {
        const char* path;
        const char* name; // as the first station
    };
    const Case cases[] = {
        {"/music/002 - BLANK ROOM.mp3", "88.1 BLANK ROOM"},
        {"C:\\music\\shared_night-drive__theme.ogg", "88.1 NIGHT DRIVE THEME"},
        {"/m/.hidden", "88.1 .HIDDEN"},       // a leading dot is no extension
        {"/m/0042.wav", "88.1 0042"},          // nothing but a number stays whole
        {"/m/  __ .mp3", "88.1 UNTITLED"},
        {"/m/07 wave.tar.gz", "88.1 WAVE.TAR"}, // only the last extension goes
    };
    for (const Case& c : cases) {
        const RadioBank bank = buildRadioBank({c.path});
        ASSERT_EQ(bank.names.size(), 1u) << c.path;
        EXPECT_EQ(bank.names[0], c.name) << c.path;
        EXPECT_EQ(bank.paths[0], c.path);
    }
}

TEST(CarRadio, DialOrderLabelsAndWrapping)
{
    std::vector<std::string> files;
    for (int i = 0; i < 8; ++i)
        files.push_back("/m/t" + std::to_string(i) + ".mp3");
    // If the empty path used up a label, t1 would come third and miss the 92.5 expected below.
    files.insert(files.begin() + 1, ""); // skipped, takes no label
    const RadioBank bank = buildRadioBank(files);
    ASSERT_EQ(bank.names.size(), 8u);
    EXPECT_EQ(bank.names[1].substr(0, 5), "92.5 ");
    EXPECT_EQ(bank.names[7].substr(0, 5), "88.1 ") << "the eighth file reuses the first label";
    EXPECT_EQ(radioStationCount(bank), 10);
    EXPECT_EQ(radioStationName(bank, 0), "RADIO OFF");
    EXPECT_EQ(radioStationName(bank, -3), "RADIO OFF");
    EXPECT_EQ(radioStationName(bank, 9), "99.9 EVCO FM (AUTOPLAY)");
    EXPECT_FALSE(radioStationIsChiptune(bank, 8));
    EXPECT_TRUE(radioStationIsChiptune(bank, 9));
    EXPECT_EQ(radioAdvance(bank, 9, 1), 0);
    EXPECT_EQ(radioAdvance(bank, 0, -1), 9);
    // 2 - 13 is -11, which wraps to 9 on a dial of ten; adding ten just once would leave -1.
    EXPECT_EQ(radioAdvance(bank, 2, -13), 9);

    const RadioBank none = buildRadioBank({});
    EXPECT_EQ(radioStationCount(none), 2);
    EXPECT_TRUE(radioStationIsChiptune(none, 1));
    EXPECT_FALSE(radioStationIsChiptune(none, 0));
}
