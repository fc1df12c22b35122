// Episode one: PILOT LIGHT.
#include "script_beats.h"

using namespace script_rows;

namespace {

// The leading 0 is the choice's number within the episode, and the 3 is the number of rows in the
// braces, to be changed along with them. In a row, the first character is the one whose bond
// changes and the second is the one who answers. They can differ: showing the bulb gives TEVAK +1
// while MAREN speaks the reply. The choices stand above the scenes because ask() needs the name
// declared before it can take its address.
const ChoiceDef EP1_CHOICE_A = {0, "Maren is poking the light bulb with a pencil. He wants to know what this room is for.", 3, {
    option("Show him the light bulb.", TEVAK, 1, MAREN, NEUTRAL, "A bulb that is never switched off. You leave a light on for someone. Who?"),
    option("Say nothing at all.", MAREN, 1, MAREN, SMUG, "Silence. Good answer. Nobody ever regrets the thing they didn't say out loud."),
    option("Ask why he is really here.", ZURUVE, 1, ZURUVE, AFRAID, "Because it followed us here. Or we followed it. We lose track of which."),
}};

// Whichever row is picked, the friends have to end up inside, because the stage row after the ask
// in EP1_S3 puts Idony and Tamsin in the kitchen without any condition. A new option that kept the
// door shut would contradict it. In the last row the bond goes to MAREN but the angry reply is
// Idony's, since she is the one who finds him at the door.
const ChoiceDef EP1_CHOICE_B = {1, "The knocking gets louder. Two strangers are in the kitchen, and your friends are at the door.", 3, {
    option("Open it.", TAMSIN, 1, TAMSIN, HAPPY, "Finally! I knocked with the ball. Who are the new people? Do they play?"),
    option("Hide the strangers first.", FENWICK, 1, FENWICK, AFRAID, "I saw that. I saw you hide two grown strangers behind a fridge. I'm choosing not to ask."),
    option("Let MAREN answer it.", MAREN, 1, IDONY, ANGRY, "Who are you? Where's Tevak? Why do you smell like a struck match?"),
}};

// Here the character who gains the bond also gives the reply in each row: MAREN, IDONY or HERO, at
// +1. The outcomes exclude each other. In one Maren gets his reading, in another Idony keeps the
// scanner. Later scenes therefore can't rely on either having happened.
const ChoiceDef EP1_CHOICE_C = {2, "Maren's scanner is beeping at Tevak, faster and faster. Idony is reaching for her bat.", 3, {
    option("Let him take the reading.", MAREN, 1, MAREN, NEUTRAL, "Done. Painless. The number is very large and I will not be telling you what it means."),
    option("Take the scanner away.", IDONY, 1, IDONY, ANGRY, "Mine now. If it beeps at him again, it learns to fly."),
    option("Ask HERO what he thinks.", HERO, 1, HERO, NEUTRAL, "I think a man who scans strangers at picnics owes us a real explanation."),
}};

// Sixteen beats, with music and stage first so that the garage is set up before the card and the
// first words. The card text holds a label and a title in one string with a bar between them, so
// the bar has to stay. The effect rows are placed just ahead of the lines that react to them:
// effect(7) comes before Hero says it wasn't the boiler, and moving it below would make him answer
// nothing.
const Beat EP1_S1[] = {
    music(4),
    stage("garage: tevak@L, hero@R"),
    card("EPISODE ONE|PILOT LIGHT"),
    narrate(NEUTRAL, "Garage B-404. Two in the morning. The boiler has gone cold again."),
    say(HERO, NEUTRAL, "Pilot light's out. Third time this week."),
    say(TEVAK, TIRED, "I'll get it. Hold the torch."),
    say(HERO, NEUTRAL, "You always say that, and then you just stare at it."),
    say(TEVAK, NEUTRAL, "It's a small blue flame. It's worth staring at."),
    effect(7),
    say(HERO, AFRAID, "That wasn't the boiler."),
    say(TEVAK, SHOCK, "The back wall is humming. Walls don't hum."),
    narrate(NEUTRAL, "Along the bricks, a line of light draws itself into the shape of a door."),
    say(HERO, SHOCK, "Tevak. Step away from the wall."),
    effect(1),
    say(TEVAK, AFRAID, "Too late. I think it's stepping toward me."),
    effect(5),
};

// The ask is beat 19 of 32. Maren asks what the room is for right before it, and Tevak's next line
// gives his own answer, so that line reads correctly after any of the three replies. Keep this in
// mind when editing around an ask: the beats below it are shared by all the options. Maren's
// remark about checking the kitchen sets up the next scene, where both strangers turn out to be
// real.
const Beat EP1_S2[] = {
    music(3),
    stage("whitespace: tevak@C"),
    effect(6),
    narrate(NEUTRAL, "The blank room. Tevak's quiet place. A bulb, a laptop, a box of tissues, a cat that never wakes."),
    say(TEVAK, TIRED, "Okay. I fell asleep in the garage. This is just the room. Nothing happened."),
    say(MAREN, SMUG, "Something happened. I happened. Mind the cat, it's sleeping on my shoe."),
    say(TEVAK, SHOCK, "Who are you? How are you in here? Nobody gets in here."),
    say(MAREN, NEUTRAL, "Maren. Scientist, traveller, occasional arsonist. The door was open, so I walked in."),
    say(ZURUVE, AFRAID, "He didn't walk. He fell. I fell on him. Hi. I'm Zuruve. Sorry about your wall."),
    say(TEVAK, NEUTRAL, "This isn't a place. It's the inside of my head. You can't fall into it."),
    say(MAREN, SMUG, "And yet here we are, dripping on your floor. Heads are just rooms with bad lighting."),
    say(ZURUVE, NEUTRAL, "Maren, the reading. Tell him about the reading before you touch anything."),
    say(MAREN, NEUTRAL, "Right. Kid, something has been following you. I measure it. It measures big."),
    say(TEVAK, ANGRY, "Nothing is following me. I'd know."),
    say(MAREN, TIRED, "That's the thing about being followed. You'd think you'd know."),
    effect(8),
    say(ZURUVE, AFRAID, "Did the room just get colder? The room got colder."),
    say(MAREN, NEUTRAL, "So. What is this place for? Everyone keeps one thing in a room like this."),
    ask(EP1_CHOICE_A),
    say(TEVAK, SAD, "I come here when it gets loud. That's all. It's quiet here."),
    say(MAREN, NEUTRAL, "Quiet is expensive. Somebody always pays for it."),
    say(ZURUVE, SAD, "He means that nicely. He doesn't mean anything nicely, but he means that."),
    say(TEVAK, NEUTRAL, "How do you get back out? To wherever you came from?"),
    say(MAREN, SMUG, "Same way everyone leaves a dream. You wake up and pretend it was your idea."),
    say(ZURUVE, HAPPY, "It was nice to meet you! Please don't remember me as the one who fell."),
    say(TEVAK, TIRED, "I'm going to wake up now. You'll both be gone."),
    say(MAREN, SMUG, "Will we? Check your kitchen."),
    say(TEVAK, NEUTRAL, "I don't think that's how dreams work."),
    say(MAREN, HAPPY, "Kid, I don't think you know how anything works yet. That's the fun part."),
    say(ZURUVE, NEUTRAL, "He means that nicely too."),
    say(TEVAK, TIRED, "Sure. Goodnight, strangers."),
    say(MAREN, SMUG, "Goodnight, host."),
};

// A stage string is a room, a colon, then name@slot entries with an optional mood in brackets. The
// slots used in these episodes are L2, L, C, R and R2. It is plain text, so a misspelt name or
// slot still compiles, whereas a wrong name in say() does not. The stage row below the ask brings
// in the friends, so it has to come after the choice about the door and before Idony's first line.
const Beat EP1_S3[] = {
    music(7),
    stage("kitchen: tevak@L, maren@R(smug), zuruve@R2"),
    narrate(NEUTRAL, "Morning. The kitchen smells of toast, and of something burnt that is not toast."),
    say(TEVAK, SHOCK, "You're real. You're eating my cereal. You're both real."),
    say(MAREN, SMUG, "Your cereal is real too. Bit sweet. I added a chemical."),
    say(ZURUVE, AFRAID, "He added a chemical. I'm so sorry. It's mostly safe."),
    say(TEVAK, ANGRY, "What chemical?"),
    say(MAREN, NEUTRAL, "The good one. Relax. It makes the milk glow so I can read the air."),
    effect(3),
    say(ZURUVE, SHOCK, "It's glowing. Maren, it's glowing toward him again."),
    say(MAREN, NEUTRAL, "Told you. Whatever follows him leaves a trail. A big trail."),
    stage("kitchen: tevak@L(afraid), maren@C, zuruve@R2(afraid)"),
    say(TEVAK, AFRAID, "There's someone at the door. My friends. They come on Saturdays."),
    say(MAREN, HAPPY, "Friends! Great. More readings."),
    say(ZURUVE, AFRAID, "Or less great. People don't love us on the first day."),
    say(TEVAK, NEUTRAL, "They're going to ask who you are. I don't know who you are."),
    ask(EP1_CHOICE_B),
    effect(3),
    stage("kitchen: idony@L2(angry), tamsin@L, tevak@C, maren@R, zuruve@R2"),
    say(IDONY, ANGRY, "Tevak. There's a man in your kitchen with a flask and a unibrow."),
    say(TAMSIN, HAPPY, "And a second, sweatier man. Morning, second man."),
    say(ZURUVE, HAPPY, "Morning! I'm the second man. I'm fine with that."),
    say(HERO, NEUTRAL, "Everybody stay calm. Tevak, do you know these people?"),
    say(TEVAK, TIRED, "Since last night. In my head. It's a long story."),
    say(FENWICK, AFRAID, "Can I take a picture? For the record. In case we all vanish."),
    say(MAREN, SMUG, "Take two. I photograph terribly. It's one of my gifts."),
    say(IDONY, ANGRY, "I don't like him."),
    say(TAMSIN, SMUG, "You don't like anybody until they've been hit by a ball once."),
    say(HERO, NEUTRAL, "Breakfast first. Then somebody explains the glowing milk."),
};

// A stage row lists its people afresh instead of naming just the change: the second one repeats
// tevak, tamsin and hero while adding idony and fenwick. Hero's line after the ask starts with
// "Whatever that was" so that it fits all three outcomes. Two details are picked up again in
// EP3_S5 and should be changed there too: the empty side of the blanket, and the picture that
// stays blank where Maren stands.
const Beat EP1_S4[] = {
    music(7),
    stage("picnic: tevak@C, tamsin@L, hero@R"),
    narrate(HAPPY, "The dream picnic. Tevak brings them here when the real world runs out of room."),
    say(TAMSIN, HAPPY, "I love this place. The grass is always the right length."),
    say(HERO, NEUTRAL, "It's a memory, isn't it, Tevak? It's too tidy to be a park."),
    say(TEVAK, NEUTRAL, "It was a real day once. I just keep it clean."),
    stage("picnic: tevak@C, idony@L2, tamsin@L, hero@R, fenwick@R2"),
    say(FENWICK, HAPPY, "The light here is perfect. Every picture comes out like a birthday."),
    say(IDONY, SMUG, "Even the ones of me?"),
    say(FENWICK, AFRAID, "Especially those. Please lower the bat."),
    narrate(NEUTRAL, "Then the blanket crackles. Maren steps out of the tree as if it were a door."),
    stage("picnic: tevak@C, idony@L2(angry), maren@R(happy), zuruve@R2(afraid)"),
    say(MAREN, HAPPY, "A picnic inside a head inside a garage. I love a nested space."),
    say(ZURUVE, AFRAID, "We weren't invited. I want that on the record."),
    say(MAREN, NEUTRAL, "Hold still, kid. One reading. The scanner beeps, you stay still, nobody cries."),
    effect(4),
    say(IDONY, ANGRY, "Nobody points anything at Tevak. Not here."),
    say(TEVAK, AFRAID, "It's fine. I think. Is it fine? What does it read?"),
    say(MAREN, NEUTRAL, "Whatever stands behind you. It's big, and it's very patient."),
    ask(EP1_CHOICE_C),
    say(HERO, NEUTRAL, "Whatever that was, we're all still here. Let's eat."),
    say(TAMSIN, HAPPY, "Finally. I brought four sandwiches and one of them is cake."),
    say(ZURUVE, HAPPY, "Is the cake one spoken for?"),
    say(TAMSIN, SMUG, "It is now. You look like you need cake."),
    say(MAREN, TIRED, "I don't eat in other people's memories. It spoils them."),
    say(TEVAK, SAD, "It's okay. My dad always made too much anyway."),
    say(HERO, SAD, "Tevak..."),
    say(TEVAK, NEUTRAL, "Forget I said it. Pass the lemonade."),
    narrate(SAD, "Nobody passes the lemonade. For a moment everyone looks at the empty side of the blanket."),
    stage("picnic: idony@L2, fenwick@L, tevak@C, maren@R(smug), zuruve@R2(happy)"),
    say(FENWICK, NEUTRAL, "Group picture? Everyone squeeze in. Maren, you too."),
    say(MAREN, SMUG, "Your funeral. I never come out."),
    say(IDONY, NEUTRAL, "Say cheese, scientist."),
    say(FENWICK, SHOCK, "That's odd. The screen is blank where he's standing."),
    say(MAREN, TIRED, "Told you. I don't come out."),
    effect(5),
};

// The first stage row shows Tevak alone, and the second repeats him and adds something@R just
// before SOMETHING speaks for the first time. Merging the two would give the arrival away during
// his opening call. There is no ask here, so the episode closes the same way whatever was chosen
// earlier.
const Beat EP1_S5[] = {
    music(8),
    stage("black: tevak@L(afraid)"),
    effect(6),
    narrate(NEUTRAL, "Later. The dark room, where the blank room goes when the bulb is off."),
    say(TEVAK, AFRAID, "Hello? Maren? Zuruve? This isn't a joke."),
    effect(9),
    stage("black: tevak@L(afraid), something@R"),
    say(SOMETHING, NEUTRAL, "They are not here. Only I am here. I am always here."),
    say(TEVAK, SHOCK, "What are you?"),
    effect(10),
    say(SOMETHING, NEUTRAL, "I am what stands behind you. Turn around slowly, and I will still be behind you."),
    say(TEVAK, AFRAID, "I'm waking up. I'm waking up now."),
    narrate(SAD, "He does. But the feeling of being followed stays, like a song stuck at the wrong speed."),
    effect(5),
};

}  // namespace

// The row order is the scene order. EP1_SCENE_COUNT has to follow the number of rows: too many
// rows fail to compile, but too few compile and leave zeroed scenes at the end, with a null title
// and no beats. The table sits outside the unnamed namespace, unlike the beats it points to. A
// const at this level is still private to its source file unless an extern declaration comes
// before it.
const SceneDef EP1_SCENES[EP1_SCENE_COUNT] = {
    scene("COLD OPEN: THE GARAGE", EP1_S1),
    scene("BLANK ROOM", EP1_S2),
    scene("THE DOOR", EP1_S3),
    scene("PICNIC", EP1_S4),
    scene("STINGER: SOMETHING", EP1_S5),
};
