#pragma once

// The overseer's lines: the chat text, the voice clip's name and the length
// of its recording. Line n plays as SoundId 89 + n.

#include <cstdint>

namespace tevak2 {

enum class Tevak8dosLine : uint8_t {
    Wake = 0,
    Chamber0 = 1,
    Chamber1 = 2,
    Chamber2 = 3,
    Chamber3 = 4,
    Chamber4 = 5,
    Button = 6,
    Complete = 7,
    Unbreakable = 8,
    Death = 9,
    Cube = 10,
    Fizzle = 11,
    Finale = 12,
    Timed = 13,
    Chamber6 = 14,
    Chamber7 = 15,
    Chamber8 = 16,
    Chamber9 = 17,
    Chamber10 = 18,
    Chamber11 = 19,
    Chamber12 = 20,
    Chamber13 = 21,
    Chamber14 = 22,
    Chamber15 = 23,
    Chamber16 = 24,
    Chamber17 = 25,
    Chamber18 = 26,
    Chamber19 = 27,
    Chamber20 = 28,
    Chamber21 = 29,
    Chamber22 = 30,
    Chamber23 = 31,
    Loan = 32,
    Reclaim = 33,
    Yours = 34,
    Turret = 35,
    Grill = 36,
};

inline constexpr int kTevak8dosLineCount = 37;

struct Tevak8dosLineText {
    const char* file;  // the clip's name and the stem of its recording
    const char* text;  // as shown in the chat
    float seconds;     // length of the recorded voice
};

// The record of a line; line 0's for any value of 37 or more.
const Tevak8dosLineText& tevak8dosLine(Tevak8dosLine line);
// Words of a text: runs of characters other than the space; at least 1.
int tevak8dosWordCount(const char* text);

} // namespace tevak2
