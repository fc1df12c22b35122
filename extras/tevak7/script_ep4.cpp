// Episode four: PHOTOGRAPH OF A NOTHING.
#include "script_beats.h"

using namespace script_rows;

namespace {

// Supplies the fourth episode as constant data: three choices, then five beat arrays, then the
// scene table that the episode list points to. Scenes play in table order and beats in array
// order, so a row's position is its place in the story. Stage, music and effect beats set up what
// the lines after them are shown with. The choices stand before the beat arrays because the ask
// beats refer to them by name, and they have static storage because a beat keeps a pointer to its
// choice.
const ChoiceDef EP4_CHOICE_A = {0, "The album is shaking hard in Fenwick's arms, as if something inside wants out.", 3, {
    option("Hold it shut.", FENWICK, 1, FENWICK, AFRAID, "Holding. Holding. It's stopped. I think it's listening."),
    option("Open it.", ZURUVE, 1, ZURUVE, AFRAID, "No, no, open it slowly! Okay. It's just pages. Empty pages. Humming."),
    option("Hand it to ZURUVE.", ZURUVE, 2, ZURUVE, SHOCK, "Me? Why does everyone hand me the shaking things? Okay. Okay. I've got it."),
}};

// The leading 1 is the slot the answer is stored under; slots 0, 1 and 2 must each be asked
// exactly once in an episode. After its label, an option names the character whose bond moves, the
// amount, and then who replies and with what emotion. Looking at the shape moves Fenwick's bond by
// 2, looking away moves Zuruve's by 1.
const ChoiceDef EP4_CHOICE_B = {1, "The tall shape stands by the door with the light under it. It is not looking away.", 3, {
    option("Look at it.", FENWICK, 2, FENWICK, AFRAID, "It has eyes. It stands the way Tevak stands. Why does it stand like Tevak?"),
    option("Look away.", ZURUVE, 1, ZURUVE, NEUTRAL, "Good. Eyes on the floor. Maren says it can't follow you into a pattern on lino."),
    option("Take a photograph of it.", FENWICK, 1, FENWICK, NEUTRAL, "Got it. It came out. It's the first thing all week that came out."),
}};

// The bond and the reply may belong to different characters: the first option moves Zuruve's bond
// by 2 while Fenwick answers. Over the three choices Fenwick can gain at most 1 + 2 + 2 = 5 and
// Zuruve at most 2 + 1 + 2 = 5, so changing an amount here tips that balance.
const ChoiceDef EP4_CHOICE_C = {2, "Fenwick is shaking. He thinks the empty photographs are his fault, that he failed everyone.", 3, {
    option("Tell him about the mind wipes.", ZURUVE, 2, FENWICK, SHOCK, "Maren wipes himself out of things? On purpose? Every photograph? That's so lonely."),
    option("Hold his hand.", FENWICK, 2, FENWICK, SAD, "Thanks. Your hand is cold. Mine too. Let's be cold together for a bit."),
    option("Say it is not his fault.", FENWICK, 1, FENWICK, SAD, "You always say that. I'm going to start believing it one of these days."),
}};

// The card text needs its '|', which separates the episode number from the name. Of these 19 beats
// 13 are spoken, counting narration, and the rest are staging.
const Beat EP4_S1[] = {
    music(6),
    stage("kitchen: fenwick@L(afraid), hero@C, tamsin@R"),
    card("EPISODE FOUR|PHOTOGRAPH OF A NOTHING"),
    narrate(NEUTRAL, "The kitchen table, covered in photographs. Half of them are empty."),
    say(FENWICK, AFRAID, "It's spreading. Yesterday it was only Maren. Today it's the whole picnic."),
    say(HERO, NEUTRAL, "Maybe the printer's broken."),
    say(FENWICK, ANGRY, "I checked the printer. I checked the camera. I checked my eyes twice."),
    say(TAMSIN, NEUTRAL, "Then what eats a photograph from the inside?"),
    effect(10),
    say(HERO, SHOCK, "Did the table just flicker?"),
    say(FENWICK, AFRAID, "It does that now. Every time I think about the something."),
    say(TAMSIN, SAD, "Tevak's been asleep all afternoon. In the garage. On the cold floor."),
    effect(3),
    narrate(NEUTRAL, "One by one the pictures turn white, like snow settling on a field."),
    say(HERO, AFRAID, "Fenwick, put the album down."),
    say(FENWICK, SHOCK, "I can't. It's pulling. It wants to go somewhere."),
    say(TAMSIN, ANGRY, "Then we go with it. Nobody goes anywhere alone."),
    say(HERO, AFRAID, "I hate it when that's the plan."),
    effect(5),
};

// The lines after the ask carry no condition on the answer, so they have to make sense after any
// of the three replies. The second stage direction follows the ask to set the afraid faces for the
// rest of the scene, whichever option was picked.
const Beat EP4_S2[] = {
    music(8),
    stage("void: fenwick@L, tamsin@L2, hero@R, zuruve@R2"),
    effect(6),
    narrate(NEUTRAL, "The forgetting. Everything anyone ever chose to lose floats here, slowly, like dust in a beam."),
    say(ZURUVE, AFRAID, "Oh no. Oh, I know this place. Maren brings me here when he empties the flask."),
    say(HERO, SHOCK, "Those floating squares. They're photographs."),
    say(FENWICK, SAD, "They're my photographs. The missing ones. They came here."),
    say(TAMSIN, NEUTRAL, "And a lot that aren't yours. Whose birthday is that?"),
    say(ZURUVE, SAD, "Maren's. Probably. He doesn't keep them."),
    narrate(NEUTRAL, "The album in Fenwick's arms is shaking now, like a box with something alive inside."),
    ask(EP4_CHOICE_A),
    stage("void: fenwick@L(afraid), tamsin@L2, hero@R, zuruve@R2(afraid)"),
    say(FENWICK, AFRAID, "It's quiet again. For now."),
    say(HERO, NEUTRAL, "Zuruve, how do we get out of here?"),
    say(ZURUVE, NEUTRAL, "You remember something. Anything. Hard. Out loud."),
    say(TAMSIN, HAPPY, "The picnic. The right length of grass. Four sandwiches, one of them cake."),
    say(FENWICK, NEUTRAL, "The first camera I ever had. It was green. It leaked light."),
    say(HERO, SAD, "My dad's hands on the garage wall. Before the marker."),
    say(ZURUVE, HAPPY, "It's working. Keep going. Look, a door."),
    say(TAMSIN, AFRAID, "That isn't our door. That's a corridor."),
    say(FENWICK, SHOCK, "That's a hospital."),
    say(HERO, SAD, "That's Tevak's."),
};

// Two choices are asked here, slot 1 before slot 2, with a new stage direction between them that
// turns both faces sad. SOMETHING speaks the last line without being in either cast list; a
// speaker has to be a valid character but need not stand on the stage.
const Beat EP4_S3[] = {
    music(8),
    stage("hospital: fenwick@L, zuruve@R"),
    narrate(NEUTRAL, "A hospital corridor. Four chairs. A door at the end with a line of light under it."),
    say(FENWICK, AFRAID, "I've seen this before. In Tevak's reading. It was shaped like this."),
    say(ZURUVE, SAD, "This is where he stopped walking."),
    effect(9),
    narrate(NEUTRAL, "Something tall is standing by the door, between them and the light."),
    ask(EP4_CHOICE_B),
    effect(8),
    stage("hospital: fenwick@L(sad), zuruve@R(sad)"),
    say(FENWICK, SAD, "It's my fault, isn't it? The blank pictures. I should have noticed sooner."),
    say(ZURUVE, NEUTRAL, "Fenwick, there's something I should tell you."),
    say(FENWICK, SAD, "Please don't make it worse."),
    ask(EP4_CHOICE_C),
    say(FENWICK, NEUTRAL, "Okay. Okay. I can carry that."),
    say(ZURUVE, SAD, "You carry a lot of things for someone with such small arms."),
    effect(10),
    say(FENWICK, SHOCK, "The door. It's opening."),
    say(ZURUVE, AFRAID, "Then we run the other way. That's rule one."),
    say(SOMETHING, NEUTRAL, "Not yet."),
};

// Tevak enters through the second stage direction, which names Maren and Zuruve again because each
// direction is parsed as a complete cast, not as a change to the one before. Two says in a row by
// the same speaker are two separate beats, as with Tevak's corridor and dad lines.
const Beat EP4_S4[] = {
    music(6),
    stage("diner: maren@L(tired), zuruve@R(angry)"),
    narrate(NEUTRAL, "The Nine Roads diner. Zuruve slams the album on the table so hard the sugar jumps."),
    say(ZURUVE, ANGRY, "You took us to the forgetting. You sent Fenwick's pictures there."),
    say(MAREN, TIRED, "I didn't send anything. I just don't come out. It's different."),
    say(ZURUVE, ANGRY, "It's not different! You wipe yourself out of everyone! Out of me!"),
    effect(3),
    say(MAREN, SHOCK, "Zuruve..."),
    say(ZURUVE, SAD, "I remember the first night. You don't. I remember all of them. I'm the only one."),
    say(MAREN, SAD, "That was the deal. Rule one. Don't keep anything you can't carry."),
    say(ZURUVE, ANGRY, "You made that rule so you'd never have to carry anything!"),
    narrate(SAD, "The waitress refills the coffee and leaves very quickly."),
    stage("diner: maren@L(sad), zuruve@R(sad), tevak@C"),
    say(TEVAK, NEUTRAL, "I heard. The whole diner heard."),
    say(MAREN, TIRED, "Kid. Go back to the booth."),
    say(TEVAK, NEUTRAL, "I saw the corridor in Fenwick's picture. I know what's at the end of it."),
    say(TEVAK, SAD, "My dad. He's still in there. Six days ago he asked where I was."),
    effect(3),
    say(MAREN, SAD, "And you want me to make that go quiet."),
    say(TEVAK, TIRED, "I did. Now I don't know."),
    say(ZURUVE, NEUTRAL, "That's the best answer anyone has ever given him."),
    say(MAREN, NEUTRAL, "Rule one has a second half, you know. I forgot it years ago."),
    say(TEVAK, NEUTRAL, "What was it?"),
    say(MAREN, TIRED, "Unless someone offers to help you carry it."),
};

// No choice can be added here without taking one out elsewhere, since the second and third scenes
// already use up all three slots. SOMETHING is placed at R2 by the second direction, before the
// lines that react to it.
const Beat EP4_S5[] = {
    music(7),
    stage("portal: maren@C, tevak@L"),
    narrate(NEUTRAL, "On the way home Maren stops the corridor halfway, which nobody knew you could do."),
    say(MAREN, NEUTRAL, "Look along the walls. Every green ring is a door."),
    say(TEVAK, SHOCK, "There are hundreds."),
    say(MAREN, TIRED, "Four hundred and three. One for every world I ran out of."),
    narrate(NEUTRAL, "The next door along is labelled in marker pen: B-404."),
    say(TEVAK, NEUTRAL, "That's our garage."),
    say(MAREN, SAD, "It was going to be number four hundred and four."),
    stage("portal: maren@C(sad), tevak@L, something@R2"),
    narrate(SAD, "At the far end of the corridor, something tall has been walking toward them the whole time."),
    say(TEVAK, AFRAID, "Maren."),
    effect(1),
    say(MAREN, AFRAID, "I know. Don't run. It likes it when you run."),
    say(SOMETHING, NEUTRAL, "Everyone runs, eventually. Even you, Maren. Especially you."),
    effect(5),
};

}  // namespace

// The table sits outside the unnamed namespace because the episode list in another source file
// refers to it. A namespace-scope const has internal linkage in C++ unless an extern declaration
// is already visible, so the include above matters. A row too many does not compile; a row too few
// leaves a zeroed scene, which the self-test reports as having no title or beats.
const SceneDef EP4_SCENES[EP4_SCENE_COUNT] = {
    scene("COLD OPEN: THE EMPTY PAGES", EP4_S1),
    scene("THE FORGETTING", EP4_S2),
    scene("THE DOOR WITH THE LIGHT UNDER IT", EP4_S3),
    scene("RULE ONE", EP4_S4),
    scene("STINGER: FOUR HUNDRED DOORS", EP4_S5),
};
