// Episode three: THE BAT AND THE FLASK.
#include "script_beats.h"

using namespace script_rows;

namespace {

// Each option has to end with the box in the group's hands, because the first line after the ask
// in EP3_S2 is Zuruve cheering that they got it. Calling it not worth the price still has Maren
// take the box and run. Letting IDONY handle it is the one row worth +2; the other two give +1.
const ChoiceDef EP3_CHOICE_A = {0, "The scrapper holds out a wired hand for its price. Maren is already rolling up a sleeve.", 3, {
    option("Haggle for the box.", HERO, 1, HERO, NEUTRAL, "Half a memory. A boring one. My fourth birthday was mostly rain. It can have that."),
    option("Say it is not worth it.", MAREN, 1, MAREN, SMUG, "Nothing's worth it, that's what makes it a bargain. Fine. We take the box and run."),
    option("Let IDONY handle it.", IDONY, 2, IDONY, ANGRY, "Here's the deal. You give us the box, and I don't give you the bat. Everyone wins."),
}};

// In all three rows the bond and the reply belong to different people: swinging raises IDONY by 2
// while MAREN answers, putting the bat down raises HERO by 1 while IDONY answers, and hearing him
// out raises MAREN by 1 while ZURUVE answers. The swing has to miss, since Maren and his flask are
// both needed in the next scene.
const ChoiceDef EP3_CHOICE_B = {1, "Idony has the bat raised over Maren's flask. Maren isn't moving. Zuruve has covered his eyes.", 3, {
    option("Swing.", IDONY, 2, MAREN, SMUG, "Missed. On purpose, I think. The flask is fine. My dignity, less so."),
    option("Put the bat down.", HERO, 1, IDONY, ANGRY, "Fine. It's down. It's down and it's still very close."),
    option("Let her hear him first.", MAREN, 1, ZURUVE, AFRAID, "He's not a bad man. He just forgets what good feels like. Please don't hit him."),
}};

// Every row gives +2. The first one rewards IDONY though MAREN does the talking and she is not on
// the hill. The name Clover and the sister are mentioned in that reply alone, so a player who
// picks another row never hears them, and later text should not lean on them.
const ChoiceDef EP3_CHOICE_C = {2, "Maren is watching the static where the rabbit was. For once, he isn't talking at all.", 3, {
    option("Ask him about the rabbit.", IDONY, 2, MAREN, TIRED, "Her name was Clover, I think. I had a sister who loved her. I think that too."),
    option("Ask him about the flask.", MAREN, 2, MAREN, TIRED, "It's the one thing I've never poured out. The first sip was the rabbit's last day."),
    option("Say nothing and sit down.", ZURUVE, 2, ZURUVE, NEUTRAL, "That's right. Just sit. He talks more when nobody asks him to."),
}};

// Two places in one scene: the second stage row moves everyone from the portal to the junk planet
// and adds Zuruve. It comes after effect(2) and before the narration of the landing, so the
// picture has changed by the time the text describes it. The card stays near the top, while the
// group is still in the corridor.
const Beat EP3_S1[] = {
    music(4),
    stage("portal: maren@C(happy), idony@L, hero@R"),
    card("EPISODE THREE|THE BAT AND THE FLASK"),
    narrate(NEUTRAL, "The transit corridor. A tube of green light between worlds, always turning."),
    say(MAREN, HAPPY, "Keep your arms inside the corridor. Last time Zuruve lost a glove to a whole century."),
    say(IDONY, ANGRY, "Where exactly are you taking us?"),
    say(MAREN, NEUTRAL, "Shopping. The catcher needs a capacitor the size of a fridge."),
    say(HERO, AFRAID, "And they sell those where?"),
    say(MAREN, SMUG, "Nowhere sells them. Somewhere throws them away."),
    effect(3),
    say(IDONY, SHOCK, "My bat is glowing. Why is my bat glowing?"),
    say(MAREN, NEUTRAL, "It's picking up the walls. Bats are honest. They glow at lies."),
    effect(2),
    stage("junk: maren@C, idony@L, hero@R, zuruve@R2"),
    narrate(NEUTRAL, "They land on the junk planet, where every world sends what it is finished with."),
    say(ZURUVE, HAPPY, "I love it here. Everything is somebody's old favourite."),
    say(HERO, TIRED, "It smells like a drawer of batteries."),
    say(MAREN, HAPPY, "That's the smell of opportunity. Stay close. The junk bites."),
    say(IDONY, SMUG, "So do I."),
    say(HERO, AFRAID, "It doesn't really bite. Does it?"),
    effect(5),
};

// The scrapper has no Cast entry, so it never speaks through say(); the narrator reports its
// clicks and its price. Giving it lines would need a new Cast name. The price is stated well
// before the ask, since the options are three ways of dealing with it. The stage row after the ask
// adds Zuruve, who then speaks first.
const Beat EP3_S2[] = {
    music(5),
    stage("junk: hero@L, maren@C, idony@L2"),
    effect(6),
    narrate(NEUTRAL, "The scrapper is half a robot, sitting in a nest of wires. One eye works. It glows."),
    say(MAREN, SMUG, "Old friend! I need the big capacitor. The one you're sitting on."),
    narrate(NEUTRAL, "The scrapper clicks. It wants a memory for it. One good day, any day, paid in full."),
    say(HERO, SHOCK, "It takes memories as money?"),
    say(MAREN, NEUTRAL, "Everything takes memories as money. This one just admits it."),
    say(IDONY, ANGRY, "Nobody is paying with Tevak's days. He isn't even here."),
    say(MAREN, SMUG, "Relax. I'll pay. I have plenty I'm not using."),
    effect(8),
    say(HERO, SAD, "How many have you sold, Maren?"),
    say(MAREN, TIRED, "Enough that I can't count them. I sold the counting too."),
    ask(EP3_CHOICE_A),
    stage("junk: hero@L, maren@C(tired), idony@L2, zuruve@R2(happy)"),
    say(ZURUVE, HAPPY, "We got it! It's heavy. Someone help me, it's very heavy."),
    say(HERO, NEUTRAL, "I've got the other end. What does it even do?"),
    say(MAREN, NEUTRAL, "It holds a charge. Or a grudge. Hard to tell at this size."),
    say(IDONY, SMUG, "Like me."),
    say(MAREN, HAPPY, "Exactly like you. I'm starting to like you."),
    say(IDONY, ANGRY, "Don't."),
    say(ZURUVE, NEUTRAL, "She likes you back. That's how she does it."),
    say(HERO, TIRED, "Can we go before the junk bites?"),
};

// Steps three and four are read out before the ask so that the raised bat has a reason. Hero's
// first line afterwards tells Idony to breathe, which works whether she swung, lowered the bat or
// was asked to listen. Her last line says she will carry the bat home, so no option may take it
// from her for good.
const Beat EP3_S3[] = {
    music(5),
    stage("junk: idony@L(angry), maren@R, zuruve@R2(afraid)"),
    narrate(NEUTRAL, "Behind a hill of broken fridges, Idony has found the catcher's instructions."),
    say(IDONY, ANGRY, "Step three. Drain the host until the something lets go."),
    say(IDONY, ANGRY, "Step four. Host may forget the source of the something. Host. That's Tevak."),
    say(MAREN, NEUTRAL, "Host is a technical word. It sounds worse than it is."),
    say(ZURUVE, AFRAID, "It is as bad as it sounds. Sometimes."),
    say(IDONY, ANGRY, "You want him to forget his dad."),
    say(MAREN, SAD, "I want him to stop hurting. Those might be the same thing."),
    effect(4),
    say(IDONY, ANGRY, "They are not the same thing!"),
    ask(EP3_CHOICE_B),
    say(HERO, NEUTRAL, "Idony. Breathe. Nobody drains anybody today."),
    say(IDONY, SAD, "He was going to do it without asking."),
    say(MAREN, TIRED, "I was going to ask. Eventually. I'm bad at the asking part."),
    say(ZURUVE, SAD, "He's bad at a lot of the parts with people in them."),
    say(IDONY, NEUTRAL, "Then learn. You've got until we get home."),
    say(MAREN, NEUTRAL, "That's not a lot of time."),
    say(IDONY, SMUG, "I know. I'll be carrying the bat the whole way."),
    say(HERO, TIRED, "Of course you will."),
};

// Maren starts alone on the stage at C, and the next stage row moves him to R to make room for
// Zuruve at L. The rabbit has to appear on the television before the ask, because the prompt and
// one of the options refer to it. After the ask Maren says he hasn't decided about Tevak, so no
// reply above may settle that question.
const Beat EP3_S4[] = {
    music(6),
    stage("junk: maren@C(tired)"),
    narrate(SAD, "Night on the junk planet. Maren sits on a hill of old televisions, all showing static."),
    say(MAREN, TIRED, "You followed me. Everyone's so interested in following people today."),
    stage("junk: maren@R(tired), zuruve@L"),
    say(ZURUVE, NEUTRAL, "We wanted to sit with you. I came too. I always come too."),
    say(MAREN, NEUTRAL, "The stars here are just other people's windows. Did you know that?"),
    say(ZURUVE, HAPPY, "You told me. The first night. I didn't believe you."),
    say(MAREN, TIRED, "I don't remember the first night."),
    say(ZURUVE, SAD, "I know. I remember it for both of us."),
    effect(8),
    narrate(NEUTRAL, "One television flickers on. A rabbit on a lawn, a hand, a laugh. Then static again."),
    ask(EP3_CHOICE_C),
    say(MAREN, NEUTRAL, "Whatever I was, I decided I didn't need to be it anymore."),
    say(ZURUVE, SAD, "You keep deciding. Every time it gets loud, you decide again."),
    say(MAREN, TIRED, "And you keep the receipts."),
    say(ZURUVE, NEUTRAL, "Somebody has to."),
    say(MAREN, SAD, "That kid. Tevak. He has the same look I had."),
    say(ZURUVE, NEUTRAL, "What look?"),
    say(MAREN, TIRED, "Like a door you keep walking past."),
    say(ZURUVE, SAD, "Then don't make him drink it."),
    say(MAREN, NEUTRAL, "I haven't decided."),
    say(ZURUVE, HAPPY, "That's new. You always decide."),
    say(MAREN, SMUG, "Don't tell anyone. It'll ruin me."),
    say(ZURUVE, HAPPY, "Your secret's safe. I'll forget it by morning. No, I won't."),
};

// This scene depends on earlier ones: the blank picture and the empty side of the blanket both
// come from EP1_S4. The blank pages are shown first and the changed photograph second, with
// effect(9) between the discovery and its description. Tevak enters by a second stage row, as he
// has to be there to say whose place it was.
const Beat EP3_S5[] = {
    music(8),
    stage("garage: fenwick@C"),
    narrate(NEUTRAL, "Back home. Fenwick sorts the week's pictures into his album, the way he always does."),
    say(FENWICK, HAPPY, "Picnic. Kitchen. Garage wall. Junk planet. Good week. Strange week."),
    say(FENWICK, NEUTRAL, "Maren at the picnic. Maren at the diner. Maren on the hill."),
    narrate(NEUTRAL, "Every page with Maren on it is blank. Not dark. Not blurred. Empty, as if never taken."),
    say(FENWICK, AFRAID, "That's not possible. I printed these. I remember printing these."),
    stage("garage: fenwick@L(afraid), tevak@R"),
    say(TEVAK, NEUTRAL, "Fenwick? Are you okay? You've gone white."),
    say(FENWICK, SHOCK, "Tevak, look. The picnic. The one from the first day."),
    effect(9),
    narrate(SAD, "In the picnic photograph the empty side of the blanket is no longer empty. Something sits there."),
    say(TEVAK, AFRAID, "That's where Dad used to sit."),
    say(FENWICK, SHOCK, "Then who is sitting there now?"),
    effect(5),
};

}  // namespace

// The five rows fill EP3_SCENES in playing order, from the cold open to the stinger, and the three
// choices fall in the middle scenes in the order 0, 1, 2. Moving a scene here moves its choice
// too, while the number inside the ChoiceDef stays as written.
const SceneDef EP3_SCENES[EP3_SCENE_COUNT] = {
    scene("COLD OPEN: TRANSIT", EP3_S1),
    scene("THE SCRAPPER", EP3_S2),
    scene("THE SWING", EP3_S3),
    scene("THE HILL", EP3_S4),
    scene("STINGER: THE ALBUM", EP3_S5),
};
