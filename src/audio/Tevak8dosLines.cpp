/*
 * Holds the fixed spoken lines of the test-chamber announcer and hands them out by enum value.
 * tevak8dosLine turns the enum into an array position, so the table order and the enum order have
 * to agree. tevak8dosWordCount works on any C string and is independent of the table. Nothing here
 * is modified at run time, and the returned entries live as long as the program.
 */
#include "audio/Tevak8dosLines.h"

namespace tevak2 {
namespace {

// Position in this table is the lookup key; the name string in an entry plays no part in finding
// it. Inserting or moving an entry therefore shifts every later line unless the enum changes with
// it. The order is not the order of play: tevak8dos_timed, which speaks of chamber two, stands
// after the finale. Names and spoken numbers also differ for some early rooms, as
// tevak8dos_chamber2 announces chamber three. Too many entries fail to compile, but too few leave
// value-initialised ones at the end.
const Tevak8dosLineText kLines[kTevak8dosLineCount] = {
    {"tevak8dos_wake",
     "Oh. You're awake. Good morning, test subject. I am TEVAK eight DOS, and this is the Crucible Labs testing wing. Please do not touch anything. Except the things I tell you to touch.",
     11.9f},
    {"tevak8dos_chamber0",
     "Test chamber zero. Place the test cube on the big red button. The door will open. This is the easiest test you will ever take, so please try not to make it look hard.",
     10.3f},
    {"tevak8dos_chamber1",
     "Test chamber one. The portals in this room are already open. Walk through them. Yes, your body will be fine. Probably.",
     7.6f},
    {"tevak8dos_chamber2",
     "Test chamber three. You are now holding the handheld portal device. Shoot the white panels. Not the black ones. The black ones are for me to be disappointed at.",
     9.5f},
    {"tevak8dos_chamber3",
     "Test chamber four. The exit is on a ledge you cannot reach. Use both portals. I have been told that is a catchy phrase.",
     7.1f},
    {"tevak8dos_chamber4",
     "Test chamber five. Carry the cube through the portals and onto the button. Test cubes cannot speak. If one does speak to you, please report it, and then ignore it.",
     9.9f},
    {"tevak8dos_button",
     "Button pressed. Door open. I am almost proud of you.",
     3.6f},
    {"tevak8dos_complete",
     "Test complete. Please proceed to the elevator. There will be a reward at the end of all testing. The reward is a surprise. The surprise is also a test.",
     8.9f},
    {"tevak8dos_unbreakable",
     "You cannot break the walls of the testing center. I made sure. I check every night.",
     4.9f},
    {"tevak8dos_death",
     "You died. That is fine. I have already filled out the paperwork for your replacement. It is you again.",
     5.9f},
    {"tevak8dos_cube",
     "That is your cube. Please do not get attached to it. It does not love you back.",
     4.6f},
    {"tevak8dos_fizzle",
     "That surface cannot hold a portal. Look for the white panels. They are white. Like a blank space.",
     5.8f},
    {"tevak8dos_finale",
     "You have finished all twenty four tests. Congratulations. The device is yours to keep. I will be here. I am always here.",
     7.6f},
    {"tevak8dos_timed",
     "Test chamber two. This door opens when you press the button, and closes again when it gets bored. It gets bored quickly. Run.",
     7.7f},
    {"tevak8dos_chamber6",
     "Test chamber six. Momentum. When you fall into one portal, you leave the other just as fast. Aim the second one high, on the wall behind you.",
     8.9f},
    {"tevak8dos_chamber7",
     "Test chamber seven. The platform moves. The goo does not. Please try to be on the one that moves.",
     6.2f},
    {"tevak8dos_chamber8",
     "Test chamber eight. This door needs two cubes. You are not a cube. I checked.",
     5.2f},
    {"tevak8dos_chamber9",
     "Test chamber nine. Repulsion gel. It is blue, and it gives back every bit of the speed you bring it. Then a little more. Keep bouncing.",
     8.1f},
    {"tevak8dos_chamber10",
     "Test chamber ten. Propulsion gel. Orange. Run along it, and jump at the very end. Do not jump at the beginning. People always jump at the beginning.",
     9.2f},
    {"tevak8dos_chamber11",
     "Test chamber eleven. Gel goes through portals too. Catch the stream, and send it somewhere useful.",
     6.0f},
    {"tevak8dos_chamber12",
     "Test chamber twelve. Turrets. Five of them, and they are very polite. They cannot shoot what they cannot see. The button is behind them. So is the door. Bring the cube.",
     10.1f},
    {"tevak8dos_chamber13",
     "Test chamber thirteen. This is your Buddy Cube. It will accompany you across the goo, on the platform, with you. It is not alive. Please stop looking at it like that.",
     10.5f},
    {"tevak8dos_chamber14",
     "Test chamber fourteen. A material scrubbing grill. It unmakes cubes and closes portals. It lets you through. You are not material. Well. You are, but you are allowed.",
     11.0f},
    {"tevak8dos_chamber15",
     "Test chamber fifteen. The door stays open for four seconds. It is fifty blocks away. You have a portal device. I am sure you will work it out.",
     8.8f},
    {"tevak8dos_chamber16",
     "Test chamber sixteen. The lift only rises while the button is held down. You know what holds buttons down.",
     6.3f},
    {"tevak8dos_chamber17",
     "Test chamber seventeen. Bounce high. Fall far. Fly farther. In that order, please.",
     6.1f},
    {"tevak8dos_chamber18",
     "Test chamber eighteen. The runway has no gel on it. There is gel in the ceiling pipe. There is a ceiling over the runway. Connect these facts.",
     8.3f},
    {"tevak8dos_chamber19",
     "Test chamber nineteen. Adhesion gel. The purple holds you to whatever it is on, walls and ceilings included. Where the wall runs out, look up. Do not let go over the goo.",
     10.4f},
    {"tevak8dos_chamber20",
     "Test chamber twenty. The cube has to cross the goo too. It cannot swim. Neither can you.",
     5.4f},
    {"tevak8dos_chamber21",
     "Test chamber twenty one. The button is on the ledge. The cube is on the floor. Purple gel does not care what you are holding.",
     7.1f},
    {"tevak8dos_chamber22",
     "Test chamber twenty two. Everything you have learned, one after another. Cube, gel, fling, turrets, and then a purple wall. I made a checklist.",
     9.7f},
    {"tevak8dos_chamber23",
     "Test chamber twenty three. The final test. Bring your Buddy Cube all the way to the end. If you do, the device you are holding is yours to keep.",
     8.7f},
    {"tevak8dos_loan",
     "That device is on loan from Crucible Labs until you finish testing. Please do not leave with it. I will know.",
     6.4f},
    {"tevak8dos_reclaim",
     "You left the testing center with Crucible property. I have taken it back. Your progress is saved. Your dignity is not.",
     7.2f},
    {"tevak8dos_yours",
     "The handheld portal device is yours now. Take it anywhere. Try not to put it on anything I would not.",
     6.0f},
    {"tevak8dos_turret",
     "You knocked over a turret. It will be fine. It is having a little rest.",
     4.2f},
    {"tevak8dos_grill",
     "The grill has scrubbed your cube. It is free now. It is also gone.",
     4.5f},
};

} // namespace

// Returns a reference into the static table, so the caller gets no copy and has nothing to free.
const Tevak8dosLineText& tevak8dosLine(Tevak8dosLine line)
{
    const auto n = static_cast<int>(line);
    // A value at or past the count falls back to entry 0, the wake-up line, so the upper end
    // cannot run off the table. Only that end is tested, so the enum value must not be negative.
    // With the 37 entries above, 36 selects the grill line and 37 gives entry 0.
    return kLines[n < kTevak8dosLineCount ? n : 0];
}

// Counts the places where a non-space character follows a space or the start of the text. Only the
// plain space separates words, so punctuation stays with its word, and a tab or line break does
// not split one. "Oh. You're awake." gives 3.
int tevak8dosWordCount(const char* text)
{
    int words = 0;
    // Starting as if a space had come before lets the first word count without a leading space.
    bool afterSpace = true;
    // The pointer test makes a null text behave like an empty one.
    for (const char* c = text; c && *c; ++c) {
        // Only the first character of a word counts, so runs of spaces and trailing spaces add
        // nothing: "a  b " gives 2.
        if (*c != ' ' && afterSpace)
            ++words;
        // Updated after the test, because the test needs to know about the previous character, not
        // the current one.
        afterSpace = *c == ' ';
    }
    // Null, empty and all-space texts report 1 instead of 0, so the result can be used as a
    // divisor.
    return words > 0 ? words : 1;
}

} // namespace tevak2
