// Episode two: SCIENCE IS A COPING MECHANISM.
#include "script_beats.h"

using namespace script_rows;

namespace {

// Numbering starts again at 0 in this episode, so a choice is identified by its episode and number
// together, not by the number alone. Unplugging the machine must not end the plan: the shared
// beats that follow in EP2_S2 still have Tevak thinking the offer over and Maren defending his
// pitch.
const ChoiceDef EP2_CHOICE_A = {0, "Maren has finished his pitch and is waiting for applause. The machine hums on the bench.", 3, {
    option("Let him finish the pitch.", MAREN, 1, MAREN, SMUG, "Thank you. Phase two is a bigger bucket. Phase three is confidential."),
    option("Ask what it costs.", HERO, 1, HERO, NEUTRAL, "Everything costs something. Nobody draws a machine that size for free."),
    option("Unplug it.", ZURUVE, 1, ZURUVE, AFRAID, "Oh good. Oh, thank goodness. I was going to do that if nobody else did. Probably."),
}};

// The first row is worth +2 and the other two +1, so the honest answer moves a bond furthest.
// TAMSIN speaks the reply in both the first and the last row, but asking about TEVAK raises his
// bond and not hers, even though he is not in the scene. Check both character arguments when
// copying a row, as swapping them still compiles.
const ChoiceDef EP2_CHOICE_B = {1, "Zuruve leans across the table and asks Tamsin how she is, really, not as a sidekick.", 3, {
    option("Say the true thing.", TAMSIN, 2, TAMSIN, SAD, "I'm scared he won't come back from the white room one day. That's the true thing."),
    option("Make a joke instead.", ZURUVE, 1, ZURUVE, HAPPY, "Ha! You're good. That's a sidekick answer. I respect it deeply."),
    option("Ask about TEVAK.", TEVAK, 1, TAMSIN, SAD, "He's fine. He's always fine. That's what worries me."),
}};

// All three rows are worth +2, so the weight is equal and just the character differs: MAREN, HERO
// or ZURUVE. The machine ends up in a different place each time, with Tevak, refused, or with
// Zuruve, so a later line can't take for granted who holds it. Hero says he was listening from the
// hall because the stage row in EP2_S4 lists just Tevak and Maren.
const ChoiceDef EP2_CHOICE_C = {2, "Maren sets a small humming machine on the draining board. One red button, still warm.", 3, {
    option("Take the machine.", MAREN, 2, MAREN, NEUTRAL, "Good. Keep it in your pocket. You don't have to press it. Just knowing helps."),
    option("Refuse it.", HERO, 2, HERO, NEUTRAL, "Good call. Sorry, I was listening from the hall. Whatever he's selling, we walk it together."),
    option("Give it to ZURUVE.", ZURUVE, 2, ZURUVE, SHOCK, "Me? Why me? I'll only press it by accident. I press everything by accident."),
}};

// The same opening pattern as the first episode: music, stage, then the card with its label and
// title. The knock, effect(7), has to come directly before Idony asks why the wall knocked back,
// and effect(1) before Hero sees the drawing move. The scene also plants the flask as the place
// where the catch ends up, which Tamsin asks about in EP2_S3.
const Beat EP2_S1[] = {
    music(4),
    stage("garage: maren@C(happy), hero@R, idony@L"),
    card("EPISODE TWO|SCIENCE IS A COPING MECHANISM"),
    narrate(NEUTRAL, "A week later. Maren has covered the whole garage wall in marker pen."),
    say(HERO, SHOCK, "That's my dad's wall. That's permanent marker."),
    say(MAREN, HAPPY, "Everything's permanent if you're brave enough. Behold. The schematic."),
    say(IDONY, SMUG, "It looks like a spider fell in a bucket of maths."),
    say(MAREN, SMUG, "It's a trap. A catcher. For the thing that follows your friend."),
    say(HERO, NEUTRAL, "And the bit in the middle, shaped like a bottle?"),
    say(MAREN, NEUTRAL, "My flask. Whatever we catch goes in there. Corked. Gone."),
    effect(7),
    say(IDONY, AFRAID, "Why did the wall just knock back?"),
    say(MAREN, SHOCK, "Oh. It's never knocked back before."),
    effect(1),
    say(HERO, AFRAID, "Maren, the drawing is moving."),
    say(MAREN, HAPPY, "Then we're on the right track!"),
    say(IDONY, ANGRY, "That's not the right track! That's the wrong track with teeth!"),
    effect(5),
};

// The ask waits until Zuruve has admitted that Tevak would forget other things too, so the player
// chooses knowing the cost. The stage row after it keeps the same four people in the same slots
// and changes just Maren's mood to tired. That mood has to suit all three options, the unplugged
// machine included. Hero's question about putting the catch back stays open here.
const Beat EP2_S2[] = {
    music(7),
    stage("garage: maren@C, tevak@L, hero@R, zuruve@R2"),
    effect(6),
    narrate(NEUTRAL, "The garage, tidied. Maren stands on an upturned bucket as if it were a stage."),
    say(MAREN, SMUG, "Ladies, gentlemen, Hero. Thank you for coming to my pitch."),
    say(HERO, TIRED, "We live here. You called a meeting in our garage."),
    say(MAREN, NEUTRAL, "Everyone has a something. A shape behind them that never quite leaves."),
    say(MAREN, NEUTRAL, "Most somethings are small. Tevak's is the size of a house."),
    say(TEVAK, SAD, "Can you not say that like it's a fun fact?"),
    say(ZURUVE, SAD, "He can't. He only has the one voice."),
    say(MAREN, HAPPY, "So I build the catcher. It hums, it pulls, it corks. One evening's work."),
    say(HERO, NEUTRAL, "And afterwards? What happens to Tevak afterwards?"),
    say(MAREN, NEUTRAL, "He feels lighter. He sleeps through the night. He forgets to be sad."),
    say(ZURUVE, AFRAID, "He forgets a few other things too. Small things. Mostly."),
    narrate(SAD, "Tevak looks at the wall. The drawing looks back, patiently."),
    ask(EP2_CHOICE_A),
    stage("garage: maren@C(tired), tevak@L, hero@R, zuruve@R2"),
    say(TEVAK, NEUTRAL, "I need to think about it."),
    say(MAREN, TIRED, "Take your time. It isn't going anywhere. That's rather the problem."),
    say(HERO, NEUTRAL, "We'll talk about it. All of us. Not on a bucket."),
    say(ZURUVE, HAPPY, "I like buckets. I'm just saying."),
    say(MAREN, SMUG, "The bucket stays. The bucket is part of the pitch."),
    say(TEVAK, TIRED, "I'm going to bed. Please don't draw on the ceiling."),
    say(MAREN, SMUG, "No promises about the ceiling."),
    say(HERO, NEUTRAL, "Maren. Whatever you catch, can it be put back?"),
    say(MAREN, NEUTRAL, "Nobody has ever asked for it back."),
    say(HERO, SAD, "That's not what I asked."),
    say(MAREN, TIRED, "I know."),
    say(ZURUVE, SAD, "Goodnight, everyone. Goodnight, bucket."),
};

// The numbered items hold the talk together: item one leads up to the ask, and item two starts
// right after it with Zuruve speaking. This gives a clean change of subject after any reply,
// whether sad or joking. Item three reveals what the flask does, and it has to stay in this scene
// because Tevak opens the subject in EP2_S4 by saying that Zuruve told him.
const Beat EP2_S3[] = {
    music(7),
    stage("diner: tamsin@L, zuruve@R"),
    narrate(NEUTRAL, "The Nine Roads diner, open all night in every direction. Maren brought them here for pie."),
    say(TAMSIN, HAPPY, "So Maren just leaves us here while he buys parts from a man made of smoke?"),
    say(ZURUVE, NEUTRAL, "He calls it delegating. I call it Tuesday."),
    say(TAMSIN, SMUG, "A sidekick summit. The two seconds in command."),
    say(ZURUVE, HAPPY, "I love that. Can we have a gavel? I've always wanted a gavel."),
    say(TAMSIN, NEUTRAL, "Item one. Does your main guy ever say what he's actually feeling?"),
    say(ZURUVE, TIRED, "Never. He says it in chemicals. Yours?"),
    say(TAMSIN, SAD, "Tevak says it by going quiet. He's been very quiet since the spring."),
    say(ZURUVE, NEUTRAL, "What happened in the spring?"),
    say(TAMSIN, SAD, "His dad got sick. Tevak stopped going to the hospital after the first week."),
    narrate(SAD, "The jukebox plays a song nobody chose. The pie is very good and nobody eats it."),
    ask(EP2_CHOICE_B),
    say(ZURUVE, NEUTRAL, "Item two. Do you ever think they'd be fine without us?"),
    say(TAMSIN, SMUG, "Tevak without me would be a boy sitting very still in a white room."),
    say(ZURUVE, SAD, "Maren without me would be a crater. A clever crater."),
    say(TAMSIN, HAPPY, "So we stay. Motion carried."),
    say(ZURUVE, HAPPY, "Motion carried! I'd hit the gavel, if we had one."),
    say(TAMSIN, NEUTRAL, "Item three. What's really in the flask?"),
    say(ZURUVE, AFRAID, "I'm not allowed to say. He'd forget to be nice to me."),
    say(TAMSIN, ANGRY, "Zuruve."),
    say(ZURUVE, SAD, "It's a forgetting. He drinks a little when things get too loud."),
    say(TAMSIN, SHOCK, "And he wants to pour Tevak into that?"),
    say(ZURUVE, TIRED, "He wants to help. It's the only way he knows how."),
};

// Maren's first line after the ask begins with "Either way", which lets one set of closing beats
// serve whether the machine was taken, refused or given to Zuruve. The corridor, the door and the
// chairs are described before the offer, since the button is said to make that corridor go quiet
// and would mean little without them. The effect(1) row precedes Tevak's remark about the window.
const Beat EP2_S4[] = {
    music(6),
    stage("kitchen: tevak@L, maren@R"),
    narrate(NEUTRAL, "The kitchen, late. Tevak washes. Maren dries, badly, with great confidence."),
    say(MAREN, NEUTRAL, "You wash like someone keeping his hands busy."),
    say(TEVAK, TIRED, "You dry like someone who's never done it before."),
    say(MAREN, SMUG, "I haven't. In my line of work you leave before the dishes."),
    say(TEVAK, NEUTRAL, "Zuruve says you drink from the flask."),
    say(MAREN, TIRED, "Zuruve talks at diners."),
    say(TEVAK, NEUTRAL, "Does it work? Do you feel better?"),
    say(MAREN, NEUTRAL, "I feel less. Less is a kind of better, on the bad days."),
    say(TEVAK, SAD, "My dad's in the hospital. I haven't been in to see him in weeks."),
    say(MAREN, SAD, "I know. It's all over your reading. It's shaped like a corridor."),
    effect(8),
    say(TEVAK, AFRAID, "There's a door at the end. A light under it. I can never get past the chairs."),
    say(MAREN, NEUTRAL, "So don't. I built you a small one. Pocket sized. One button."),
    say(TEVAK, SHOCK, "A machine? For me?"),
    say(MAREN, NEUTRAL, "Press it and the corridor goes quiet. You'd never have to walk it."),
    ask(EP2_CHOICE_C),
    say(MAREN, TIRED, "Either way, the plate you're holding has been clean for ten minutes."),
    say(TEVAK, NEUTRAL, "I know. I like the warm water."),
    say(MAREN, SAD, "Me too. I'd forgotten that. Strange, the things you forget."),
    say(TEVAK, NEUTRAL, "Maren, what did you lose? To need the flask?"),
    say(MAREN, TIRED, "I don't remember. That's the point of the flask."),
    effect(1),
    say(TEVAK, SHOCK, "The window. Something's standing in the garden."),
    say(MAREN, AFRAID, "Don't look at it. Look at the plate. Look at the plate, kid."),
    say(TEVAK, AFRAID, "It's looking at me."),
    say(MAREN, ANGRY, "It always is. That's its whole job."),
    effect(5),
};

// Twelve beats and a single person in the stage row. SOMETHING speaks here without being listed
// there, in contrast to EP1_S5, where a stage row brings it in first. The narration builds in
// steps: it stands behind Tevak, it was smaller once, then it turns its head. The greeting works
// as the last spoken line because of that order.
const Beat EP2_S5[] = {
    music(8),
    stage("black: zuruve@C(afraid)"),
    effect(6),
    narrate(NEUTRAL, "Three in the morning. Zuruve runs the diagnostic Maren told him never to run."),
    narrate(NEUTRAL, "It prints every reading of Tevak they have ever taken, one on top of the other."),
    say(ZURUVE, AFRAID, "That's not right. That can't be right."),
    narrate(SAD, "In every reading, something tall stands behind Tevak. In the oldest one, it is smaller."),
    effect(10),
    say(ZURUVE, SHOCK, "It's growing. It's been growing the whole time."),
    narrate(NEUTRAL, "In the newest reading, it has turned its head toward the printer."),
    say(SOMETHING, NEUTRAL, "Hello, Zuruve."),
    effect(5),
};

}  // namespace

// scene() takes each array's length at compile time, so EP2_S1 goes in with 18 beats and EP2_S5
// with 12, and nobody has to keep those figures by hand. The titles are separate from the card
// text inside the first scene, so renaming one does not change the other.
const SceneDef EP2_SCENES[EP2_SCENE_COUNT] = {
    scene("COLD OPEN: THE SCHEMATIC", EP2_S1),
    scene("THE PITCH", EP2_S2),
    scene("SIDEKICK SUMMIT", EP2_S3),
    scene("THE DISHES", EP2_S4),
    scene("STINGER: DIAGNOSTIC", EP2_S5),
};
