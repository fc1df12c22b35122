// Cast, emotions, stage pictures, episodes and endings.
#include "script.h"

// Holds the fixed tables that turn small numeric ids into names, texts, colours, voices and scene
// lists. For characters, emotions, background titles, episodes and endings the row position is the
// id, so inserting or reordering rows changes what stored numbers and script beats refer to. The
// first and last character rows have no name, and ids 1 to 8 are the named cast. The self-test
// requires each of those eight to have a biography of at least 81 characters, a colour that is not
// black and a voice pitch between 40 and 800.
const CharacterDef CHARACTERS[CHARACTER_COUNT] = {
    {"", "", "", {120, 120, 130, 0}, 200.0f, WAVE_TRIANGLE},
    {"TEVAK", "TEVAK SIDE",
     "Tevak is fifteen, quiet, and very good at staring at small blue flames. Since the spring he has spent more "
     "and more time in the blank room inside his head, where it is always quiet and nobody asks about his dad.",
     {232, 232, 238, 0}, 178.0f, WAVE_TRIANGLE},
    {"IDONY", "TEVAK SIDE",
     "Idony carries a studded bat everywhere, including places bats are not allowed, which is most places. She is "
     "fiercely loyal, fast to anger and faster to forgive, and she has never once lost an argument with a door.",
     {255, 122, 172, 0}, 302.0f, WAVE_SQUARE},
    {"TAMSIN", "TEVAK SIDE",
     "Tamsin is Tevak's oldest friend and the loudest person in any room. She bounces a basketball when she thinks, "
     "which is constantly. She says the true thing when nobody else will, then brings cake to make up for it.",
     {255, 152, 62, 0}, 358.0f, WAVE_SQUARE},
    {"HERO", "TEVAK SIDE",
     "Hero is the steady one. He fixes boilers, keeps lists and reads instructions before he starts, which makes him "
     "the strangest person the flask side has ever met. His dad's garage is where everything begins.",
     {118, 190, 255, 0}, 214.0f, WAVE_TRIANGLE},
    {"FENWICK", "TEVAK SIDE",
     "Fenwick photographs everything, because he is afraid of forgetting anything. He wears a crown of flowers he "
     "made himself and says sorry to furniture when he bumps it. His album is the most honest record of the week.",
     {152, 220, 140, 0}, 322.0f, WAVE_TRIANGLE},
    {"MAREN", "FLASK SIDE",
     "Maren is a scientist from somewhere else, with a lab coat, a unibrow and a flask he never puts down. He has "
     "walked through four hundred and three doors, and does not remember what he was running from. On purpose.",
     {168, 226, 236, 0}, 148.0f, WAVE_SAW},
    {"ZURUVE", "FLASK SIDE",
     "Zuruve follows Maren through every door, sweating, apologising and remembering everything Maren chooses to "
     "forget. He is nervous about almost all things, and brave about exactly one of them, when it counts.",
     {250, 222, 112, 0}, 338.0f, WAVE_SAW},
    {"SOMETHING", "TEVAK SIDE",
     "Something is tall, patient and always standing just behind you. It does not chase. It does not need to. It "
     "came in the spring, and every time Tevak walks away from a door, it grows a little taller in the dark.",
     {204, 44, 62, 0}, 68.0f, WAVE_NOISE},
    {"", "", "", {196, 196, 206, 0}, 202.0f, WAVE_TRIANGLE},
};

// The position must agree with the emotion number: the stage parser turns "smug" into 5, and SMUG
// is entry 5 counting from 0. A name left out would leave a null pointer at the end of the array,
// because missing initialisers are zeroed.
const char* const EMOTION_NAMES[EMOTION_COUNT] = {
    "NEUTRAL", "HAPPY", "SAD", "ANGRY", "AFRAID", "SMUG", "SHOCK", "TIRED",
};

// These lower-case words are what stage directions write before the colon, so renaming one means
// changing the directions that use it, or they stop parsing. Each row carries its id, and the rows
// also stand in id order: "kitchen" is both row 3 and id 3.
const BackgroundName BACKGROUND_NAMES[BACKGROUND_COUNT] = {
    {"whitespace", 0}, {"picnic", 1}, {"garage", 2}, {"kitchen", 3}, {"junk", 4},
    {"void", 5},       {"portal", 6}, {"diner", 7},  {"black", 8},   {"hospital", 9},
};

// Titles have no id of their own and pair with the table above by position alone. Entry 5, THE
// FORGETTING, belongs to "void" with id 5, so a new background needs its title at the matching
// place.
const char* const BACKGROUND_TITLES[BACKGROUND_COUNT] = {
    "BLANK ROOM", "DREAM PICNIC", "THE GARAGE, B-404", "FARAWAY KITCHEN", "THE JUNK PLANET",
    "THE FORGETTING", "TRANSIT CORRIDOR", "INTERDIMENSIONAL DINER", "DARK ROOM", "THE HOSPITAL CORRIDOR",
};

// Indexes start at 0, so episode four is row 3, the same index its watched flag and stored answers
// use. The last row is the finale, the one episode whose beats may depend on an ending. Scene
// array and scene count must come from the same episode, or a walk over the scenes would run past
// the end. Split texts are joined by the compiler without a gap, hence the space before each
// closing quote.
const EpisodeDef EPISODES[EPISODE_COUNT] = {
    {"EPISODE ONE", "PILOT LIGHT",
     "The pilot light goes out in garage B-404, and a door draws itself on the wall. Tevak wakes in the blank room "
     "inside his head to find a scientist called Maren and his nervous friend Zuruve dripping on the floor.",
     "ABOUT 9 MINUTES", EP1_SCENES, EP1_SCENE_COUNT},
    {"EPISODE TWO", "SCIENCE IS A COPING MECHANISM",
     "Maren covers the garage wall in marker pen and pitches a machine that can catch the shape following Tevak. "
     "At an all night diner the sidekicks compare notes, and Zuruve admits what is really inside the flask.",
     "ABOUT 9 MINUTES", EP2_SCENES, EP2_SCENE_COUNT},
    {"EPISODE THREE", "THE BAT AND THE FLASK",
     "A trip through the transit corridor to the junk planet, where memories are money. Idony finds the catcher's "
     "instructions and raises her bat. On a hill of old televisions, Maren almost remembers a rabbit.",
     "ABOUT 8 MINUTES", EP3_SCENES, EP3_SCENE_COUNT},
    {"EPISODE FOUR", "PHOTOGRAPH OF A NOTHING",
     "Fenwick's photographs are going blank, one by one. The album drags the friends into the forgetting, where "
     "lost things float, and on to a hospital corridor with a light under the door. Then Zuruve finally shouts.",
     "ABOUT 9 MINUTES", EP4_SCENES, EP4_SCENE_COUNT},
    {"EPISODE FIVE", "SOMETHING IS ALWAYS BEHIND YOU",
     "The catcher is finished, and it fills the garage. When the switch goes down, the thing behind Tevak steps out "
     "and asks to talk in the dark room. One photograph, one flask, and a choice that decides how it ends.",
     "ABOUT 11 MINUTES", EP5_SCENES, EP5_SCENE_COUNT},
};

// The row is the ending number that playback reports and the progress record marks as found: 0 for
// the flask, 1 for the picnic. Beats name an ending one higher, because 0 there means no
// condition, so a beat marked 2 belongs to row 1.
const EndingDef ENDINGS[ENDING_COUNT] = {
    {"THE FLASK",
     "Tevak lets the flask take the something. The corridor goes quiet, and so does everything around it. He "
     "travels a while with Maren and Zuruve through the doors, lighter than he has ever been, and a little less "
     "himself."},
    {"THE PICNIC",
     "Tevak keeps the something and the photograph. The friends hold one more picnic in the grass that is always "
     "the right length, and the next morning they all walk past the chairs together, to the door with the light."},
    {"THE DOOR STAYS OPEN",
     "Tevak asks Maren to stay, and for the first time in four hundred and three doors, he does. The green door at "
     "the back of the garage stays open, the flask stays corked, and two people learn to carry things together."},
};
