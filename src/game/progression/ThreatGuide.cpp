// The field notes on creatures: which kinds have a card in which dimension,
// the card texts, how a creature stands towards the player and the value line.

#include "game/progression/ThreatGuide.h"

#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "world/DimId.h"

#include <cctype>
#include <string>

namespace tevak2 {

namespace {

// One card shared by the kinds it lists. A row names its kinds by number, so renumbering
// EntityType would silently attach cards to the wrong creatures. The texts are string literals, so
// the pointers stay valid for the whole run.
struct ThreatCardRow {
    // Six slots are as many as the widest row needs, the one from 11 to 36. Numbers must fit a
    // byte, so a kind above 255 cannot be listed.
    uint8_t types[6];
    // How many slots are in use. The rest are filled with zeros, and 0 is itself a kind with a
    // card, so the count is what keeps the padding from matching it.
    uint8_t count;
    const char* behavior;
    const char* response;
    const char* value; // null: the line is built from the drops
};

// The search takes the first row that lists a kind, so a second row for the same kind would never
// be reached. A value text is shown as it stands and so carries its own VALUE prefix. A null value
// hands the line over to the creature's drops.
const ThreatCardRow kThreatCards[] = {
    {{0}, 1, "Calm livestock. Follows Animal Feed and flees when crowded or hurt.",
     "Feed two adults to breed; a bucket collects milk. Leads and cages move it.",
     "VALUE  MILK, LEATHER, BEEF, AND HERITABLE TRAITS"},
    {{1, 2, 3, 8, 97}, 5, "Calm livestock. Follows Animal Feed and flees when crowded or hurt.",
     "Feed two adults to breed. Leads and animal cages make the herd portable.",
     "VALUE  FOOD OR MATERIALS, PLUS HERITABLE TRAITS"},
    {{4}, 1, "Darts away from nearby players and cannot travel safely on land.",
     "Corner it in water, or use a fishing rod at a pond for a cleaner catch.",
     nullptr},
    {{5}, 1, "Follows a daily village routine and offers trades, work, and services.",
     "Right-click to talk. Theft or attacks can turn the whole market hostile.",
     "VALUE  TRADES, JOBS, HEALING, MEALS, AND TRAVEL SERVICES"},
    {{6}, 1, "Friendly spring creature. A tamed Tosko follows you and becomes a mount.",
     "Offer corn to tame; add a slimeball for wall and ceiling riding.",
     "VALUE  A MOBILE, HIGH-JUMPING MOUNT"},
    {{7}, 1, "Shy passive creature. A tamed Gubby follows you but cannot be ridden.",
     "Offer Gubby Meat to tame it; do not mistake its quick movement for an attack.",
     "VALUE  A LOYAL FOLLOWER"},
    {{10}, 1, "Neutral wanderer until attacked, then pursues with long-reach melee hits.",
     "Do not provoke it accidentally. Use open ground if you choose to fight.",
     nullptr},
    {{11, 12, 14, 15, 35, 36}, 6, "Peaceful wanderer. It does not initiate combat.",
     "Observe or move on; attacking it offers no defensive advantage.",
     nullptr},
    {{13}, 1, "Moves normally while watched, but freezes and teleports closer behind your back.",
     "Right-click for crafting advice: leaf blocks make Plant Fiber; four planks make a crafting table.",
     nullptr},
    {{16}, 1, "Pack hunter. Chases, coordinates with spiders, and can break through terrain.",
     "Use daylight or height, isolate it from the pack, and keep an escape route open.",
     nullptr},
    {{17}, 1, "Cold-region pack hunter. Chases with nearby hostiles and burns in daylight.",
     "Pull it into open daylight or separate it before committing to melee.",
     nullptr},
    {{18}, 1, "Ranged pack leader. Leads moving shots, kites, and directs nearby attackers.",
     "Strafe unpredictably, break line of sight, then rush it between arrows.",
     nullptr},
    {{19}, 1, "Targets the nearest creature, not just you. Its blast hurts mobs and terrain alike.",
     "Back beyond five blocks when it hisses, or lure it into another enemy.",
     "VALUE  GUNPOWDER; HEDGE TRIMMERS CAN COLLECT BLASTLING BALLS"},
    {{20}, 1, "Neutral in daylight unless provoked; hunts with hostile packs after dark.",
     "Travel by day, use light, or fight it before the pack surrounds you.",
     nullptr},
    {{21}, 1, "Aggressive hopping attacker that keeps momentum between jumps.",
     "Sidestep each landing and hit during the pause before its next hop.",
     nullptr},
    {{22}, 1, "Secondman that teleports while hunting. A Space Helmet calms an unprovoked one.",
     "Wear a Space Helmet before approaching; water heals it, so do not use water traps.",
     nullptr},
    {{23, 24}, 2, "Relentless close-range charger that follows you around obstacles.",
     "Keep moving and fight from terrain it cannot quickly climb around.",
     nullptr},
    {{26}, 1, "Steals RAM up close, breaks terrain, and wages war on Buffalo with arrows and blasts.",
     "Carry no RAM when passing one, or let the two factions weaken each other first.",
     "VALUE  STOLEN RAM CAN BE RECOVERED AFTER THE FIGHT"},
    {{27}, 1, "Flying artillery. Keeps its distance and leads explosive fireball shots.",
     "Break line of sight under solid cover, then answer with a ranged weapon.",
     nullptr},
    {{28}, 1, "Hovering fire attacker that retreats when crowded and shoots burning projectiles.",
     "Use cover and water protection; close in immediately after a shot.",
     nullptr},
    {{37}, 1, "Heavy boss that mixes crushing body attacks with ranged fireballs.",
     "Fight in open ground, dodge across its aim, and punish the delay after each volley.",
     nullptr},
    {{38}, 1, "Fast BLANK ROOM night stalker that joins coordinated melee packs.",
     "Do not let it drive you into the dark. Retreat toward light and clear footing.",
     nullptr},
    {{80, 81}, 2, "Passive Vadez Uzed wildlife. It wanders and does not initiate combat.",
     "Do not waste supplies fighting it unless you specifically need its drops.",
     nullptr},
    {{82}, 1, "Extremely fast impact attacker that continuously drives at the player.",
     "Leave the road line, use hard cover, and never try to outrun it in a straight line.",
     nullptr},
    {{83}, 1, "Ark boss with shockwaves, volleys, grabs, summons, and escalating health phases.",
     "Jump low shockwaves, use deck cover, and eliminate its gang when its shield rises.",
     "VALUE  MAJOR ARK REWARDS AND BOSS PROGRESSION"},
    {{84}, 1, "Armored raid fighter that pursues, fires fast projectiles, and attacks in a group.",
     "Bring armor, healing, and cover before activating the underwater altar.",
     "VALUE  RAID PROGRESS TOWARD THE OVERWORLD ZUVOVOZ SHARD"},
    {{85}, 1, "Fast melee reinforcement summoned during the Ark boss fight.",
     "Clear it quickly when the boss links its protection to surviving reinforcements.",
     nullptr},
    {{86}, 1, "Durable summoned reinforcement with body attacks and ranged fireballs.",
     "Keep moving and remove it before returning your attention to the boss.",
     nullptr},
    {{87}, 1, "Small, very fast Second predator that rushes into close combat.",
     "Face open ground and strike before it reaches your feet.",
     nullptr},
    {{88}, 1, "Flying Second hunter that closes through three-dimensional terrain.",
     "Keep a ceiling or ranged weapon available; do not fight beside a void edge.",
     nullptr},
    {{89}, 1, "Armored Second hunter found around exposed glass terrain.",
     "Use solid cover and a strong weapon; its Glass Key can justify the risk.",
     nullptr},
    {{90}, 1, "Slow armored Second hunter associated with Lapis comet scars.",
     "Control the approach and fight it on stable ground instead of the crater edge.",
     nullptr},
    {{91}, 1, "Passive Second livestock. It does not initiate combat.",
     "Keep it alive unless you need its unusual food or leather drops.",
     nullptr},
    {{92}, 1, "Heavily armored Second guard that advances for strong melee hits.",
     "Use distance and terrain; its Obsidian Seal and Cantus Shards are progression loot.",
     nullptr},
    {{93, 94}, 2, "Aquatic pack attacker that pursues through the Scatling sea.",
     "Fight from a raft or solid edge; do not let several surround you underwater.",
     nullptr},
    {{95}, 1, "Fast aquatic attacker that circles while closing instead of charging straight in.",
     "Track its sideways orbit and strike as it crosses your front.",
     nullptr},
    {{96}, 1, "Armored aquatic boss that aggressively closes through the Scatling sea.",
     "Bring a prepared raft, ranged damage, and room to retreat across open water.",
     "VALUE  THE SCATLING ZUVOVOZ SHARD AND A LARGE RESOURCE HAUL"},
    {{98, 106}, 2, "Ground hunter that joins nearby attackers and closes for melee.",
     "Separate it from the group and avoid getting pinned against sludge or walls.",
     nullptr},
    {{99}, 1, "Passive Scatling mount. Once tamed, it follows and carries the player.",
     "Offer corn to tame it; right-click again to ride and sneak to dismount.",
     "VALUE  A FAST AMPHIBIOUS NOMADIC MOUNT"},
    {{100}, 1, "Vault miniboss with valve-powered armor, melee pressure, and ranged sludge shots.",
     "Open every nearby Pipe Valve first; the armor drops completely when all are open.",
     "VALUE  RESIN, GAS, WATERPROOF BOOTS, AND DIAMONDS"},
    {{101}, 1, "Peaceful travelling merchant that stops when you approach.",
     "Right-click with an emerald for resin, gas, or a chance at a Stronghold Map.",
     "VALUE  PORTABLE SCATLING SUPPLIES AND STRONGHOLD DIRECTIONS"},
    {{102}, 1, "Rideable sea vehicle with six installable field upgrades.",
     "Right-click to board; prioritize mobility and storage before dangerous crossings.",
     "VALUE  SAFE TRAVEL, CARGO, LIGHT, ARMOR, HARPOON, AND DREDGING"},
    {{103, 104, 107}, 3, "Passive Scatling wildlife that avoids direct confrontation.",
     "Observe before attacking; it may be more useful as a landmark than as loot.",
     nullptr},
    {{105}, 1, "Fast aquatic ambusher that closes for melee in the Scatling sea.",
     "Leave deep water or fight from a raft so it cannot control every direction.",
     nullptr},
    {{108}, 1, "Stationary armored queen that repeatedly summons Dungworms nearby.",
     "Clear the summons, then focus damage during the eight-second gap.",
     "VALUE  THE PRE-FLUSH RELIC, RESIN, AND DUNGWORM EGGS"},
    {{109}, 1, "Final Scatling boss. Fires three-shot volleys and repeatedly summons Cloglings.",
     "Clear each add wave, dodge laterally, then damage the exposed central target.",
     "VALUE  CLOG HEART, RELICS, SCRIP, AND DIAMONDS"},
    {{110}, 1, "Neutral to players until struck. Hunts Boiler Bots with lasers and breaks terrain.",
     "Do not provoke it; let it destroy machines, then leave before the battlefield collapses.",
     "VALUE  A MOBILE COUNTER TO BOILER BOTS"},
    {{111}, 1, "Harmless climate wildlife. Takes flight when you approach.",
     "Approach slowly; grabbing one gives a short lift and glide.",
     nullptr},
    {{112}, 1, "Rings until answered once, then remains as a silent landmark.",
     "Right-click the ringing handset to collect its one-time supply delivery.",
     "VALUE  VADEZ UZED, WITH A CHANCE OF AN EMERALD"},
    {{114}, 1, "Rare passive wanderer. It has no hidden attack or hostile transformation.",
     "Leave it alone or fight only if Peanut Butter and possible Gold are worth it.",
     nullptr},
    {{115}, 1, "Final boss that mirrors your progression and changes tactics to counter your position.",
     "Bring a complete travelling kit; adapt to breaches, flanks, traps, weapons, and vehicles.",
     "VALUE  FINAL VICTORY AND THE END OF THE SHARD JOURNEY"},
    {{116}, 1, "Fast Second hunter that attacks in melee and fires from range.",
     "Break line of sight to stop the volley, then meet it on stable ground.",
     nullptr},
    {{117}, 1, "Passive moving bounce pad that launches anything landing squarely on top.",
     "Land on it from above for a strong jump; standing beside it does nothing.",
     nullptr},
    {{118}, 1, "Rooted Cirrus sentry. It cannot chase, but strikes anything that comes close.",
     "Stay outside melee reach and attack from range or pass around it.",
     nullptr},
    {{119, 121}, 2, "Passive Cirrus wildlife adapted to floating-island terrain.",
     "Do not fight near a void edge; it will not initiate combat.",
     nullptr},
    {{120}, 1, "Flying Cirrus hunter that pursues directly through open air.",
     "Fight beneath a ceiling or from a wide island where knockback cannot drop you.",
     nullptr},
    {{122, 123, 124}, 3, "Cirrus boss with high health, strong pressure, and dangerous island-edge knockback.",
     "Prepare ranged damage and fight from the widest stable ground available.",
     nullptr},
    {{130}, 1, "Passive chaos event. Teleports and launches nearby creatures into the air.",
     "Give her space when footing matters; she cannot directly hurt you.",
     "VALUE  A WARNING THAT LOCAL MOB PHYSICS ARE ABOUT TO BECOME UNRELIABLE"},
    {{131}, 1, "A friendly wandering Four until struck. Its eyes charge before firing a laser.",
     "Leave it alone, or get behind solid cover during the charge. Escape to calm it.",
     nullptr},
    {{132, 133, 134, 135}, 4, "Peaceful four-shaped Zodazed wildlife. Flees when hurt or crowded.",
     "Animal Feed leads and breeds them; cages let you carry them on your travels.",
     nullptr},
    {{144}, 1, "Food thief. It walks up to anyone carrying food, steals the biggest stack and runs.",
     "Keep food in a chest nearby, or chase it down quickly: it eats what it took, one bite at a time.",
     "VALUE  EVERYTHING IT STOLE, RETURNED ON DEFEAT"},
    {{145}, 1, "Sleepy-eyed rabbit girl from the coffin woods. Stares at anyone close, never attacks first.",
     "Leave her be. Hit her once and she hops after you biting for twenty seconds.",
     nullptr},
    {{146}, 1, "The crystal bookcase, caged on Torfeen. Throws crystal shards and summons furries and object show contestants.",
     "Clear its minions first: below half health it is shielded while three or more stand.",
     "VALUE  DIAMONDS, BOOKS, LUBRICANT AND THE LIMINAL LATTE CHAPTER"},
    {{147, 148}, 2, "Vantosh's summoned minion. Charges straight at you and hits on contact.",
     "Fight them one at a time with your back to open ground; they drop when their boss falls behind.",
     nullptr},
    {{149}, 1, "TEVAK8DOS, overseer of the Crucible Labs testing wing. Untouchable.",
     "Do the tests. She is always watching, and she will say so.",
     nullptr},
    {{154}, 1, "Hoodie-clad guardian of the underwater villages. Shoots anyone who is not family with a Cervical Dislocator.",
     "Each one fires twice, then spends ages on the reload: rush in during the ritual. Stay out of the blood.",
     "VALUE  THE HOMEROOM RAID ACTIVATOR IN THE SHRINE, AND A RARE CERVICAL DISLOCATOR"},
    {{155}, 1, "The boymoders' best friend. Look for her near the village shrine. She may need help finding a missing Kith47.",
     "Harmless, but hurting her or her Kith47s brings the whole village down on you.",
     nullptr},
};

// Folds kind 25 into kind 6, so that both share one card, one disposition rule and one drop list.
// The card, disposition and value lookups below all go through it first; any other number passes
// unchanged.
int threatKind(EntityType type)
{
    const int n = static_cast<int>(type);
    return n == 25 ? 6 : n;
}

// Takes a number already folded by threatKind. The list is kept by hand: a new boss kind left out
// falls through to the anger and temperament tests. Kind 100, whose card calls it a miniboss, is
// not listed and is judged that way.
bool isThreatBoss(int n)
{
    switch (n) {
    case 37:
    case 83:
    case 84:
    case 96:
    case 108:
    case 109:
    case 115:
    case 122:
    case 123:
    case 124:
    case 146: return true;
    default: return false;
    }
}

// Turns a registry name into card text: a name such as iron_ingot becomes IRON INGOT. It edits its
// own copy, so the registry's name is untouched.
std::string threatDropName(uint16_t item)
{
    std::string name = ItemRegistry::get(item).name;
    // The cast to unsigned char matters, since toupper is undefined for a negative char, which a
    // non-ASCII byte can be where char is signed.
    for (char& c : name)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

// Decides whether a creature gets a card at all. It is separate from the text lookup, which
// answers for every kind, so a caller that skips this test still gets a text for a kind ruled out
// here.
bool threatGuideAvailable(EntityType type, DimId dim)
{
    if (dim == DimId::Jade)
        return false;
    const int n = threatKind(type);
    // Kinds ruled out by number. The ranges include both ends: 29 and 34 are refused, 28 and 35
    // are not. The last test refuses everything from 156 up, so a newly added kind stays without a
    // card until this condition is changed.
    if (n == 9 || (n >= 29 && n <= 34) || (n >= 39 && n <= 79) || n == 112 || n == 113 || (n >= 125 && n <= 129) ||
        (n >= 136 && n <= 141) || (n >= 150 && n <= 153) || n >= 156)
        return false;
    return true;
}

// Looks for a written card first and falls back to a general text by temperament. Kinds 142 and
// 143 can pass the availability test but have no row, so they take the fallback.
ThreatGuideEntry threatGuideEntry(EntityType type)
{
    const int n = threatKind(type);
    // A plain scan of the rows, each only as far as its count. For kind 12 it stops at the row
    // starting with 11, second slot, and returns that row's three texts.
    for (const ThreatCardRow& row : kThreatCards)
        for (int i = 0; i < row.count; ++i)
            if (row.types[i] == n)
                return {row.behavior, row.response, row.value};
    const EntityType kind = static_cast<EntityType>(n);
    // Hostility is asked first, so a kind that both tests accepted would get the hostile text. All
    // three fallbacks leave the value null, which makes threatValueLine build the line from the
    // drops.
    if (isHostile(kind))
        return {"Actively threatens the player and may join nearby hostile pressure.",
                "Control line of sight, keep clear footing, and avoid fighting the whole group.", nullptr};
    if (isPassive(kind))
        return {"Keeps to itself unless an interaction changes its behavior.",
                "Observe before attacking; passive creatures are often more useful alive.", nullptr};
    // Reached by kinds that are neither hostile nor passive; threatDisposition calls the same
    // kinds neutral unless an earlier rule claims them.
    return {"A watchful creature whose behavior can change when provoked.",
            "Keep distance until its intent is clear, then choose whether the reward is worth it.", nullptr};
}

// The first rule that fits wins: tamed, boss, angry, the special neutral cases, then the kind's
// own temperament. The order carries meaning, so moving a test can change the label. The result
// holds for this moment only, since night, helmet and anger can change.
ThreatDisposition threatDisposition(const Entity& e, DimId dim, bool night, bool spaceHelmet)
{
    // Taming outranks all else: even a tamed creature that is angry reads as an ally.
    if (e.tamed)
        return ThreatDisposition::Ally;
    const int n = threatKind(e.type);
    // Comes before the anger test, so a boss keeps its BOSS label when provoked.
    if (isThreatBoss(n))
        return ThreatDisposition::Boss;
    // Must come before the neutral cases below: an angry creature of kind 10 reads as hostile
    // here, where the next test would call it neutral.
    if (e.angry)
        return ThreatDisposition::Hostile;
    // Neutral by circumstance. Kind 20 is neutral by day, and kind 22 only in the Second dimension
    // with a space helmet on; outside those conditions both go on to the temperament tests. Kinds
    // 10 and 110 are neutral at any hour until angry.
    if ((n == 20 && !night) || n == 10 || n == 110 || (n == 22 && dim == DimId::Second && spaceHelmet))
        return ThreatDisposition::Neutral;
    const EntityType kind = static_cast<EntityType>(n);
    if (isHostile(kind))
        return ThreatDisposition::Hostile;
    return isPassive(kind) ? ThreatDisposition::Passive : ThreatDisposition::Neutral;
}

// The returned literal lives for the whole run, so the caller may keep the pointer and must not
// free it.
const char* threatDispositionLabel(ThreatDisposition d)
{
    switch (d) {
    case ThreatDisposition::Passive: return "PASSIVE";
    case ThreatDisposition::Neutral: return "NEUTRAL";
    case ThreatDisposition::Ally: return "ALLY";
    case ThreatDisposition::Hostile: return "HOSTILE";
    case ThreatDisposition::Boss: return "BOSS";
    }
    // Reached only with a value outside the cases above. Having no default label lets a compiler
    // warn when a new disposition lacks a case.
    return "UNKNOWN";
}

// The entry should come from threatGuideEntry for the same type: its value text wins, and the type
// is used only when that text is null. The two are not compared, so a mismatched pair gives
// another creature's text.
std::string threatValueLine(EntityType type, const ThreatGuideEntry& entry)
{
    // Must be tested before use, since building a std::string from a null pointer is undefined.
    if (entry.value != nullptr)
        return entry.value;
    std::string line;
    // Counts the drops written, not those looked at, so skipped ones do not use up a place.
    int listed = 0;
    // Drops are taken in list order, not by chance, so a creature with five usable drops shows the
    // first three even if a later one is likelier. An item listed twice takes two places. Kind 25
    // shows the drops of kind 6.
    for (const MobDef::Drop& d : mobDef(static_cast<EntityType>(threatKind(type))).drops) {
        if (d.id == ITEM_NONE || d.chance <= 0.0f || d.maxN < 1)
            continue;
        // The heading goes before the first name and the separator before each later one, so
        // nothing trails at the end: with drops A, B and C the line holds the heading, then A / B
        // / C.
        line += listed == 0 ? "POSSIBLE DROPS  " : "  /  ";
        line += threatDropName(d.id);
        if (++listed == 3)
            break;
    }
    // An empty or fully filtered drop list leaves the line empty, so a fixed text is returned
    // instead.
    return listed == 0 ? "VALUE  NO COMBAT DROP" : line;
}

} // namespace tevak2
