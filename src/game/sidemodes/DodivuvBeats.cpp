// The 32 beats of the Dodivuv story: titles, objectives and the dialogue of
// each scene, built once on first use.

#include "game/sidemodes/DodivuvStory.h"

#include <initializer_list>

namespace tevak2::Dodivuv {
namespace {

// Supplies the fixed script of the story: a table of beats indexed by stage number, with small
// functions that sort the same numbers into endings, stages after the robbery and stages that ask
// for a choice. The progression, actor and camera code fetches an entry through beat and reads its
// target and lines from there. The speaker values double as indexes, since names, kHomes and
// kSceneOffsets are laid out in this order and an entity's type is 136 plus the speaker. Pip, for
// instance, is entry 4 in those arrays and entity type 140. A reordered enum needs those arrays
// reordered with it.
enum BeatSpeaker : uint8_t { Gilt = 0, Ledger = 1, Brass = 2, Wick = 3, Pip = 4, Thread = 5 };

// Packs one scene into a beat. At least one line is required: cameraTarget clamps its line number
// between 0 and the line count minus 1, and an empty list would put that upper bound at -1, below
// the lower one. The x and z of a new beat should stay within x -96 to 316 and z -104 to 104,
// because storyLive rejects a player outside that box and the scene could then not start at its
// own target.
DodivuvBeat makeBeat(const char* title, const char* instruction, const char* action, float x, float z,
                     std::initializer_list<DodivuvLine> lines)
{
    DodivuvBeat b;
    // The callers pass string literals for the title, instruction and action. Literals live for
    // the whole run, so these pointers stay good for as long as the table does. Text put together
    // at run time would need an owner that lives just as long.
    b.title = title;
    b.instruction = instruction;
    b.action = action;
    // Callers give only x and z, and the height is fixed at 83, the same height the townsfolk
    // stand at in kHomes. Height still counts when the player is measured against this point,
    // because the distance is taken in three dimensions. With the advance reach of 6, a player 4
    // off in x and 4 off in z is about 5.7 away and passes, while one who is 5 above and 4 to the
    // side is about 6.4 away and is refused.
    b.target = glm::vec3(x, 83.0f, z);
    // The initializer list only refers to a temporary array that ends with the caller's
    // expression, so the lines have to be copied into the beat here. Keeping the list itself would
    // leave it pointing at dead storage once buildBeats returns. The order is kept, and it is the
    // order that cameraTarget counts in when it is given a line number.
    b.lines.assign(lines.begin(), lines.end());
    return b;
}

// Builds the whole table by value, with the position in the list serving as the stage number. No
// entry carries its own number, so a beat inserted in the middle shifts every later one. The
// numbers in ending, robbed, recordsStage, beforeRobbery and actors would then all point at the
// wrong scenes. More entries than kStageCount do not compile, but a shorter list does, and it
// leaves default beats with no lines at the end.
std::array<DodivuvBeat, kStageCount> buildBeats()
{
    // The list is not in playing order; nextStage decides what follows what. The opening runs 0,
    // 19, 1, 20, 2, 21, 22, 3, 23, 24 and then 4, where the player picks a route. The first route
    // runs 5, 6, 25, 7, 26, 8, 9, the second 10, 11, 27, 12, 13, and the third 14, 15, 16, 28.
    // From 28 the story goes either through 17 to 18, or through 29 and 30 to 31. Look up both
    // neighbours in nextStage before editing a scene's dialogue.
    return {{
        makeBeat("WELCOME TO DODIVUV", "Meet Gilt by the fountain in the golden square.", "Accept the invitation", 0, 0,
                 {{Gilt, "Welcome, traveller, welcome to Dodivuv! Every road in the valley ends at our gold."},
                  {Gilt, "You look hungry. There is a place for you at supper tonight, and nobody pays at my table."},
                  {Brass, "The bell is for supper. Three rings. You will hear it wherever you are."},
                  {Gilt, "The long table is through the garden, south of the fountain. Pip will show you a seat."},
                  {Pip, "I put a cushion on your chair already. It is the blue one, the softest we have!"}}),
        makeBeat("A PLACE AT THE TABLE", "Find Pip at the striped market stall west of the square.",
                 "Help Pip close the stall", -24, 8,
                 {{Pip, "You came back! Most guests leave after the soup. Help me fold the awning?"},
                  {Pip, "We used to lend cups to anyone who asked. Now every cup has a number painted on it."},
                  {Pip, "Wick mended all our lanterns once. He lives outside the east gate now, I do not know why."},
                  {Pip, "Never mind. The stall is closed, and you were quick with the ropes."},
                  {Ledger, "A helpful guest! Splendid. I have volunteered you for the parcel counter."},
                  {Pip, "Then take this blue parcel to the packing house east of the square. It is a present."}}),
        makeBeat("THE SMALL PRINT", "Visit Records behind the packing house. Inspect the account desk.",
                 "Ask Ledger about the parcel", 24, -24,
                 {{Ledger, "The parcel has been received. The recipient is charged for handling, storage and joy."},
                  {Pip, "Charged? I made that parcel out of gifts. Nobody pays for a gift."},
                  {Ledger, "Everything that crosses my desk has a price. That is what a desk is for."},
                  {Pip, "There are twenty boxes on that shelf, and every one is tied with my own ribbon."},
                  {Ledger, "Sign the guest book, please, and leave your inventory list with me. A formality."},
                  {Pip, "I have seen a door behind the shelves. Something is kept back there."}}),
        makeBeat("OUTSIDE THE GATE", "Follow the lantern road to Wick at Outer Brimstone.", "Accept Wick's shelter",
                 136, 0,
                 {{Wick, "So they took everything from you as well. Sit down before you fall down."},
                  {Wick, "They took my tools the same way. A welcome account, and then the east gate."},
                  {Pip, "I followed you out. I tried to grab your things, but I only saved a spoon."},
                  {Wick, "A spoon is a start. We eat with it tonight and think with full stomachs."},
                  {Wick, "There is room in the refuge hall and a blanket for you. Nobody here keeps accounts."}}),
        makeBeat("WHAT WE DO NEXT", "Return to the long table at Outer Brimstone and choose a plan.",
                 "Choose our route", 136, 0,
                 {{Thread, "Three settlements feed that town: Kilnside makes the bricks, Reedbank grows the grain, "
                           "and Outer Brimstone mends what breaks."},
                  {Wick, "Gilt controls the bridge, the stores and the bell. Whoever holds those holds the valley."},
                  {Thread, "We gather proof and let the whole valley hear it. Or we empty the armory, evacuate the "
                           "workers and pull the palace down."},
                  {Wick, "There is a third road. Gilt sent word: he offers you an enforcer's place beside him."},
                  {Pip, "So which side will you take? Please say it out loud, so I can hear it."},
                  {Wick, "Choose, and we follow. Nobody here will choose for you."}}),
        makeBeat("THE RECEIPTS", "Return to the hidden store in Records with Pip's key.",
                 "Open the store and copy the accounts", 24, -24,
                 {{Pip, "I kept the key to the back store. I took it the day they took Wick's tools."},
                  {Thread, "We want the real account books, not rumours. Copy every page with a signature."},
                  {Wick, "And take back your belongings while you are in there. They sit in the same store."},
                  {Pip, "I am afraid, to be honest. But I am more afraid of the town staying like this."}}),
        makeBeat("KILNSIDE REMEMBERS", "Cross the stone bridge. Meet Thread by Kilnside's brick kiln.",
                 "Show Thread the accounts", 252, -52,
                 {{Thread, "Look at the brick marks. My family pressed that sign into every brick for forty years."},
                  {Thread, "Gilt took the kiln with a single paper. He called it a loan, and the loan never ends."},
                  {Wick, "Your copies show the kiln's whole output going to the palace store."},
                  {Thread, "Then we need the order that made it so. Not a story, the order itself."},
                  {Thread, "The dispatch rack beside the kiln holds the palace order. Read it with me."}}),
        makeBeat("REEDBANK'S EMPTY BOWLS", "Follow the canal south to Pip at Reedbank's granary.",
                 "Ask what happened to the harvest", 252, 52,
                 {{Pip, "Look at the ration bowls. They are stacked and clean, because nothing goes in them."},
                  {Pip, "The fields were full this year. I walked through them myself, the grain came to my chin."},
                  {Ledger, "A poor season. The weather is nobody's fault, least of all the mayor's."},
                  {Pip, "The weather did not put a palace stamp on every cart."},
                  {Wick, "Go to the sluice keeper's canal tally. The carts are counted there, every single one."}}),
        makeBeat("EVERYONE HEARS THE BELL", "Bring both records to Dodivuv's bell tower.",
                 "Broadcast the accounts and testimony", -24, -24,
                 {{Brass, "Nobody goes up the tower. The mayor's orders, and I keep the mayor's orders."},
                  {Thread, "Then read these receipts first. Your name is on half of them, Brass."},
                  {Brass, "I signed what I was handed. I did not read what I signed, that is the truth."},
                  {Pip, "Then read it now, with us, and let everybody hear it at the same time."},
                  {Brass, "Use the speaking pipe beside the counterweight. The whole valley will hear you."},
                  {Wick, "Names and numbers only. No curses. The numbers are loud enough on their own."}}),
        makeBeat("A TABLE WITHOUT A THRONE", "Meet the new council in the square, then explore the Overworld.",
                 "Sit with the council", 0, 0,
                 {{Gilt, "I kept this town fed and golden. Without me you will argue about every spoon."},
                  {Thread, "Then we will argue. The stores are open and everyone can count what is inside."},
                  {Wick, "The kiln deed goes back to Kilnside, and the bridge accounts to the people who use it."},
                  {Brass, "There will be a hearing with witnesses. I will stand in it too, for what I signed."},
                  {Pip, "And the supper table is longer now. We moved it right into the square."},
                  {Wick, "The valley is open. Go and see the rest of the world, and come back to tell us."},
                  {Pip, "I put another cushion on your chair. It will be waiting for you."}}),
        makeBeat("BREAK THE LOCKS", "Open the confiscation store beside Records.", "Recover the stolen goods", 24,
                 -24,
                 {{Wick, "Tools and supplies first. Nobody pulls anything down with bare hands."},
                  {Thread, "Bell, workers, palace."},
                  {Pip, "I will get the servants out of the palace. They are my friends, every one of them."},
                  {Wick, "Take your bags back from the store. You will need them for what comes next."}}),
        makeBeat("SILENCE THE ORDER", "Reach the counterweight outside the northwest bell tower.",
                 "Disconnect the command bell", -24, -24,
                 {{Brass, "Please, do not touch the command bell. It calls the guards from every post."},
                  {Thread, "That is exactly why it has to go quiet before anything else happens."},
                  {Brass, "The counterweight pin is loose. I have known it for a year and never said."},
                  {Wick, "Then pull the pin, and the bell rings for nobody but supper again."},
                  {Brass, "It is done. The bell is silent. I do not know what happens to me now."},
                  {Pip, "Come with us, Brass. Help me knock on the workers' doors, they trust your voice."}}),
        makeBeat("THE LAST GOLDEN DOOR", "Return to the palace gate after the workers reach safety.",
                 "Bring down the evacuated palace", 0, -24,
                 {{Pip, "Every room is empty. I counted twice, and then Brass counted again."},
                  {Thread, "The loads are marked on the columns. When they go, the palace comes down inward."},
                  {Gilt, "My windows! Do you know what those windows cost? Do you know who paid for them?"},
                  {Wick, "We know exactly who paid. That is the whole trouble with them."},
                  {Brass, "The east passage is open, mayor. Walk out of it, nobody will stop you."},
                  {Pip, "Go on, then. Nobody is left inside but the gold."}}),
        makeBeat("NO MORE GOLDEN DOORS", "Return to Wick at Outer Brimstone.", "Join the rebuilding meeting", 136, 0,
                 {{Thread, "The palace is down and Gilt has fled over the hills with one cart and no friends."},
                  {Wick, "The kiln stands, the farms stand, the houses stand. That matters more than any palace."},
                  {Brass, "The guards have gone home. Some of them asked if they can help carry stone."},
                  {Pip, "We need plans for winter. Wood, grain, and blankets for everyone at the gate."},
                  {Thread, "And the bridge needs a new rail before the snow, so the carts go both ways."},
                  {Wick, "One day we will put a window of stained glass in the hall, made from palace glass."}}),
        makeBeat("THE MAYOR'S OFFER", "Return to Gilt in the golden square.",
                 "Accept the seal and recover your possessions", 0, 0,
                 {{Gilt, "There you are. I was harsh with you at the hearing, and harshness is a poor investment."},
                  {Gilt, "Your possessions come back to you, with a captain's seal and the east wing of my palace."},
                  {Ledger, "Demolition crews wait at each site. They only need the captain's signature."},
                  {Pip, "Demolition? Those are people's homes, not sites! You cannot sign that."},
                  {Gilt, "A captain signs what keeps the valley quiet. Take the seal, and take back your bags."},
                  {Pip, "Please do not do this. Wick gave you a blanket when you had nothing at all."}}),
        makeBeat("KILNSIDE: COLLECTION DAY", "Reach the dispatch rack at Kilnside.", "Authorize Kilnside's demolition",
                 252, -52,
                 {{Thread, "That seal on your coat. I know it. My mother saw the same seal the day they took the kiln."},
                  {Brass, "The crews wait at the dispatch rack, captain. They need your word."},
                  {Thread, "Behind the kiln is the apprentices' workshop. Children learn to press bricks there."},
                  {Thread, "If you sign, remember that you saw it with your own eyes."},
                  {Brass, "The crews start when you authorise it. Not before, not after."}}),
        makeBeat("REEDBANK: EMPTY HARVEST", "Reach Reedbank's granary and the waiting crews.",
                 "Authorize Reedbank's demolition", 252, 52,
                 {{Ledger, "Kilnside is cleared, captain. An orderly job and well under budget."},
                  {Pip, "You did that. You walked there and you said yes, and now there is only dust."},
                  {Pip, "I thought you were our friend. I put a cushion on your chair."},
                  {Gilt, "Reedbank next. Grain grows anywhere, and farmers grow anywhere too."},
                  {Wick, "There is still time to stop. There is always time to stop, until the last order."}}),
        makeBeat("THE SEAT YOU WERE SAVED", "Return to Outer Brimstone with the demolition seal.",
                 "Destroy Outer Brimstone", 136, 0,
                 {{Wick, "So you came here too. I hoped you would take a different road home."},
                  {Pip, "It hurts, you know. Not the houses. That it is you doing it."},
                  {Wick, "We let you go, then. Nobody here will fight you for a blanket."},
                  {Brass, "The last order, captain."},
                  {Pip, "I will leave the spoon on the table. You can keep it, I do not need it any more."}}),
        makeBeat("A VERY QUIET KINGDOM", "Return to Gilt for your promised room.", "Collect your reward", 0, 0,
                 {{Gilt, "Splendid work, captain. The valley has never been so quiet, or so golden."},
                  {Ledger, "Your room in the east wing is ready. The first month's rent is already on your account."},
                  {Gilt, "Rent is a small thing between friends. Everything is a small thing now."},
                  {Brass, "No bricks, no grain, no mending. Nothing will arrive tomorrow, mayor."},
                  {Gilt, "Then we will live on what we have. We have a great deal, have we not?"},
                  {Ledger, "I shall bill the east wing for the quiet as well. Quiet is a luxury."},
                  {Pip, "Nobody saved you a seat outside the gate this time. There is no gate left."}}),
        makeBeat("THREE RINGS FOR SUPPER", "Join Pip at the garden table south of the fountain.",
                 "Share the welcome meal", -14, 24,
                 {{Pip, "Sit, sit! The soup is hot and the bread is from this morning. I made both."},
                  {Gilt, "Pip is the finest cook in Dodivuv. One day Pip will cook in the palace itself."},
                  {Pip, "The mayor always says that. I like the garden better, you can hear the fountain."},
                  {Brass, "As the mayor says: a full bowl is everyone's contribution. Eat up."},
                  {Pip, "Tomorrow I open the market stall. Come and help, and I will show you the town."},
                  {Pip, "The stall is the striped one west of the square. You cannot miss the stripes."}}),
        makeBeat("A LITTLE CONTRIBUTION", "Deliver Pip's blue parcel to the packing house east of the square.",
                 "Set the parcel on the counter", 28, 18,
                 {{Ledger, "A delivery, right on time! Our guest learns the ways of the town very quickly."},
                  {Pip, "It is a present for the weaver's family. They had a baby last week."},
                  {Ledger, "A present, is it. Then the family must work off the present before they open it."},
                  {Pip, "Work it off? That is not how presents work. That is not how anything works."},
                  {Ledger, "It is how Dodivuv works, child. Everything given is owed."},
                  {Pip, "Please come to Records with me. I want you to see what they keep there."}}),
        makeBeat("THE ROOM BEHIND THE ROOM", "Inspect the shelves at the back of Records.",
                 "Read the names on the stored belongings", 24, -31,
                 {{Pip, "Look, this is Wick's repair kit. It still has his initials scratched on the lid."},
                  {Ledger, "Those are lawful collections, properly labelled and properly stored."},
                  {Pip, "And Thread's winding key, and my own supper tin, under a new label with a number."},
                  {Ledger, "A lawful collection store. Every item settles an account. Nothing is stolen here."},
                  {Pip, "Then why do you keep the door behind the shelves and not in the front room?"},
                  {Ledger, "Because the front room is for visitors, and you are no longer visitors."},
                  {Brass, "The mayor wants both of you in the square. Now, please, and without a fuss."}}),
        makeBeat("A PUBLIC EXAMPLE", "Face Gilt at the square's account stand.", "Challenge the collections", 14, -5,
                 {{Gilt, "Here is our guest, who repays a warm welcome by poking around in my records."},
                  {Pip, "We only read the labels! Those things belong to people outside the gate."},
                  {Gilt, "Our guest has eaten at my table and slept under my roof. Ledger, the account."},
                  {Ledger, "The welcome account: supper, bed, cushion and bell, worth more than everything carried."},
                  {Gilt, "Then the account is settled the usual way. Brass, take everything, equipment too."},
                  {Brass, "I am sorry. Out through the east gate, and follow the lamps. Do not look back."},
                  {Pip, "This is wrong, and everybody in this square knows it is wrong!"},
                  {Gilt, "Everybody in this square knows their own account. That keeps them quiet."}}),
        makeBeat("THE THINGS WE CAN MEND", "Meet Wick at the repair bench beside the refuge hall.",
                 "Help Wick patch a lantern", 126, -4,
                 {{Wick, "Hold the glass steady while I bend the frame. Gently, it is older than both of us."},
                  {Thread, "You still mend lanterns for the town that threw you out, Wick?"},
                  {Wick, "The lanterns did not throw me out. And the road is dark for everybody."},
                  {Pip, "I am sorry I am not more useful. I only brought a spoon."},
                  {Wick, "Nobody has to be useful every minute, Pip. You came. That is plenty."},
                  {Pip, "Then I will hold the glass next time. I have steady hands, I think."}}),
        makeBeat("NO ACCOUNT OPENED", "Join the refugees for supper inside the hall.",
                 "Hear the people beyond the gate", 136, -14,
                 {{Thread, "Gilt turned our kiln into \"Asset Four\". He painted the words over our family's sign."},
                  {Wick, "I was the one who hung the welcome bell. I thought it rang for supper, for everyone."},
                  {Pip, "I trusted Gilt. I cooked for him every day and never asked where the grain came from."},
                  {Wick, "Nobody here opens an account for soup. Eat, and then sleep, and then we plan."},
                  {Thread, "Tomorrow we decide what to do. Tonight we only count who is here and fed."},
                  {Pip, "Everyone is fed. I counted. Even the cat by the door."}}),
        makeBeat("ASSET FOUR HAS A NAME", "Read the signed dispatch order at Kilnside's loading shed.",
                 "Take a copy of the palace order", 271, -58,
                 {{Thread, "Under the \"Asset Four\" stencil there is still a name. It is my mother's name."},
                  {Thread, "And here is the delivery order. Signed by Gilt, every brick for the palace, never paid."},
                  {Wick, "A signature and a number. That is the sort of thing a bell can carry."},
                  {Thread, "Copy it carefully. I want every letter of it, the way he wrote it."},
                  {Pip, "Reedbank is next, south along the canal. The granary is the big red roof."}}),
        makeBeat("THE WEIGHT OF A BOWL", "Check the outgoing grain tally at Reedbank's canal sluice.",
                 "Compare the ration and delivery records", 270, 31,
                 {{Pip, "The tally says the carts left full, every day of the harvest, while our bowls were empty."},
                  {Thread, "Here is the ration record beside it. Half a bowl a day, for a full field."},
                  {Ledger, "Those papers are palace property. You have no right to compare them."},
                  {Pip, "We have eyes, Ledger. Anyone with eyes has the right to compare two numbers."},
                  {Wick, "That makes all three records for the bell: the store, the kiln and the grain."}}),
        makeBeat("KNOCK ON EVERY DOOR", "Meet Pip in the workers' courtyard east of the palace.",
                 "Check the evacuation list", 44, -20,
                 {{Pip, "Here is the list of every room in the palace. We knock on every door, no exceptions."},
                  {Brass, "There are two beds in the gatehouse that nobody writes down. I will check them myself."},
                  {Wick, "The kitchen is empty. The laundry is empty. The stables are empty."},
                  {Pip, "One gardener will not leave without the plant in the window. We are carrying it for him."},
                  {Thread, "Then the list is done. Every name has a mark beside it."},
                  {Pip, "Everyone is out. Everyone. You can look at the list yourself."}}),
        makeBeat("ONE ORDER LEFT", "Meet Wick at the bridge before the last demolition.",
                 "Choose what to do with the seal", 193, 0,
                 {{Wick, "Two settlements are gone. Kilnside and Reedbank, and we both watched it."},
                  {Brass, "Gilt orders the bridge closed behind you. The last order waits at Outer Brimstone."},
                  {Pip, "You do not have to go there. Nobody is making your feet walk."},
                  {Wick, "There is a way back: open the crossing, bring back the contracts, and testify in the square."},
                  {Brass, "Or keep the seal, captain. The seal keeps you warm. I know that better than anyone."},
                  {Pip, "Whatever you choose, choose it with your own name, not the seal's."}}),
        makeBeat("OPEN THE CROSSING", "Help Brass open the holding yard beside the bridge.",
                 "Release the transport contracts", 209, 12,
                 {{Brass, "These are the transport contracts. Everyone from Kilnside and Reedbank is bound in them."},
                  {Wick, "Unlock the yard, and keep the bridge clear so the carts can pass both ways."},
                  {Pip, "I am counting people as they come out. Forty. Forty-one. Forty-two, with the baby."},
                  {Brass, "I will take the orders to the square myself. Every one of them, with my name on them."}}),
        makeBeat("YOUR NAME ON THE PAGE", "Return to the square and testify against Gilt and yourself.",
                 "Read the orders aloud", 14, -5,
                 {{Gilt, "Look who testifies against me. The captain who signed the demolitions himself."},
                  {Wick, "Every name stays on the page. Gilt's, and the captain's, and mine, for what I allowed."},
                  {Brass, "Mine too. I carried the orders and rang the bell. Write it down."},
                  {Pip, "Kilnside and Reedbank stay on the page too. Nobody gets to forget them."},
                  {Thread, "Read the orders aloud, all of them, so the whole square hears every word."}}),
        makeBeat("A PLACE TO BEGIN AGAIN", "Return to Outer Brimstone. The lost settlements remain in ruins.",
                 "Ask what needs rebuilding", 136, 0,
                 {{Wick, "Outer Brimstone stands. Kilnside and Reedbank do not, and they will not for a long time."},
                  {Thread, "We will press new bricks. It will take years, and we will still remember the old ones."},
                  {Pip, "I did not keep your old seat. But there is a new bench, and a space on it."},
                  {Brass, "There are bricks to carry every morning, if you want honest work."},
                  {Wick, "You may carry bricks with us. Carrying is how a thing gets rebuilt."},
                  {Pip, "Start tomorrow. Tonight there is soup, and nobody opens an account."}}),
    }};
}

} // namespace

// Looks up the scene for a stage number and answers for any int, so callers need no range check of
// their own. cameraTarget relies on this, as it passes the stage on without calling valid first.
// The reference points into a table that lives until the program shuts down, so callers may hold
// it rather than copy the beat and its lines, as actors and cameraTarget do within their own
// bodies.
const DodivuvBeat& beat(int stage)
{
    // The language runs this initialiser once, on the first call, and makes other threads that
    // arrive during it wait. Later calls only read the const table. The first caller pays for
    // building all the beats, and the rest pay for an index.
    static const std::array<DodivuvBeat, kStageCount> table = buildBeats();
    // A number outside the table falls back to beat 0, the welcome scene, so both beat(-1) and
    // beat(32) return the opening. The range test has to come before the cast: -1 turned into
    // size_t first would be a huge index, far past the end of the array. Because of the fallback,
    // a bad stage shows up as the wrong scene and not as an error.
    return table[static_cast<size_t>(stage >= 0 && stage < kStageCount ? stage : 0)];
}

// Display names indexed by a line's speaker value. The same index picks the figure in actors,
// where 0 to 2 vanish with the palace, 3 and 4 with the refuge, and 5 with the kiln. A new speaker
// therefore needs more than a name: the return type here, the arrays of six in the story code and
// the loop over six figures all have to grow with it.
const std::array<const char*, 6>& names()
{
    // The order must match BeatSpeaker entry for entry. A line tagged Wick has speaker 3 and so
    // takes the fourth string. Two swapped names would still compile and would put the right words
    // under the wrong name.
    static const std::array<const char*, 6> table = {"MAYOR GILT", "LEDGER", "BRASS", "WICK", "PIP", "THREAD"};
    return table;
}

// Tells whether the story stops at this stage. advance asks before it looks at the choice or the
// distance, so an ending refuses every request and the state keeps its stage, revision and ruins
// from then on. A number outside the table is not an ending.
bool ending(int stage)
{
    // One number for each way the story can close: 9 after the broadcast, 13 after the palace
    // falls, 18 after the last demolition and 31 after the testimony. These are the same stages
    // that nextStage has no case for, and the two must agree. A stage listed here by mistake would
    // hold the player there for good, because advance would return false before nextStage was
    // asked.
    return stage == 9 || stage == 13 || stage == 18 || stage == 31;
}

// Tells whether the player is at a point in the story after the hearing, where their belongings
// were taken. It looks at the stage alone and stays true after the goods come back, which is why
// shouldConfiscate also tests the recovered flag. For any stage it gives the opposite answer to
// beforeRobbery in the story code, so a change to one range has to be made in the other.
bool robbed(int stage)
{
    if (stage < 0)
        return false;
    // The gap from 19 to 22 is there because those scenes sit late in the table but play early:
    // the supper, the parcel, the back room and the hearing. Stage 22 is the hearing itself and
    // does not count yet; finishing it moves the story to 3, which does. The second part has no
    // upper limit, so stages 23 to 31 are covered and so is any larger number.
    return (stage >= 3 && stage <= 18) || stage > 22;
}

// Gives the number of answers a stage offers, and the answers are numbered from 1. A result of 3
// means that nextStage accepts 1, 2 or 3. A result of 0 means that the stage has a single way on,
// or none at an ending, and that advance has to be given choice 0, since nextStage refuses any
// other value there. The counts and the branches in nextStage have to be changed together.
int choices(int stage)
{
    // The three answers follow the order in which the scene's dialogue presents them. 1 gathers
    // proof and goes to Receipts, 2 pulls the palace down and goes to BreakLocks, and 3 takes the
    // mayor's side and goes to MayorsOffer.
    if (stage == static_cast<int>(DodivuvStage::ChooseRoute))
        return 3;
    // Answer 1 goes on to BurnRefuge and ends at stage 18, and answer 2 turns to Rescue and ends
    // at stage 31. Kilnside and Reedbank are already marked as ruins by this point on both paths.
    if (stage == static_cast<int>(DodivuvStage::LastChance))
        return 2;
    return 0;
}

} // namespace tevak2::Dodivuv
