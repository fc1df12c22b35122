/*
 * Holds the fixed joke lines, their count and a separate notice line, all constant data with no
 * state to set up.
 */
#include "session/screens/TitleFlow.h"

namespace tevak2 {

// Valid indices run from 0 to 36. Each entry needs its comma: without one, the compiler joins two
// neighbouring literals into a single line and the array comes out one shorter.
const char* const kJokeErrors[] = {
    "E_BIRD_TOO_GRABBABLE: bird achieved friendship",
    "E_ZUVOVOZ: final boss contains too many cards",
    "E_DEAL_DOUGH: pogo economy has collapsed",
    "E_PEANUT_BUTTER: jar is emotionally unavailable",
    "E_TEVAK_7: sequel count exceeded safe integer",
    "E_RESTART_REQUIRED: vibes are critically low",
    "E_GRAVITY_OPTIONAL: sand forgot which way is down",
    "E_TORCH_NOSTALGIA: torch remembers when it was a stick",
    "E_CHUNK_SHY: chunk refused to load while watched",
    "E_COW_AUDIT: cow count differs from cow census",
    "E_SKYBOX_WET: sky reports minor leak",
    "E_SPAWN_TOO_COMFY: spawn point declined to move",
    "E_PICKAXE_UNION: pickaxe requests weekends off",
    "E_LAVA_LUKEWARM: lava is only mildly upset",
    "E_FENCE_PHILOSOPHY: fence unsure which side it is on",
    "E_CLOUD_RENDER: cloud rendered, cloud left",
    "E_INVENTORY_FULL_OF_FEELINGS: slot 37 does not exist",
    "E_MOON_LATE: moon overslept by one tick",
    "E_BUCKET_HOLE: bucket holds water, refuses to explain",
    "E_SAPLING_STAGE_FRIGHT: tree will grow when nobody looks",
    "E_CRAFTING_RECIPE_SECRET: table whispered, nobody heard",
    "E_DOOR_BOTH_OPEN: door is open and closed until observed",
    "E_GLASS_TOO_CLEAN: players keep walking into it",
    "E_SHEEP_COLOR_DEBT: wool owes three dyes",
    "E_STAIRS_UPSIDE: stairs report feeling downwards",
    "E_BED_TOO_SOFT: night skipped itself",
    "E_NOTE_BLOCK_FLAT: note block sings a quarter tone low",
    "E_CHEST_ECHO: chest contains a chest contains a chest",
    "E_WATER_OPINIONS: water flowed somewhere else on purpose",
    "E_SNOWMAN_MELT: snowman filed a heat complaint",
    "E_LADDER_HORIZONTAL: ladder went sideways for fun",
    "E_MAP_UNFOLDED: map is larger than the world",
    "E_COMPASS_DIZZY: compass points at its own needle",
    "E_ANVIL_LIGHT: anvil floated for a moment",
    "E_SIGN_TYPO: sign says gaem",
    "E_FURNACE_COLD_FEET: furnace wants one more coal",
    "E_MUSHROOM_ZOOM: mushroom grew faster than the frame rate",
};
// Taken from the array itself, so it follows the list when a line is added or removed; the cast
// gives callers a signed int in place of size_t.
const int kJokeErrorCount = static_cast<int>(sizeof kJokeErrors / sizeof kJokeErrors[0]);
// Adding or removing a line stops the build until this number is changed too, which also catches a
// lost comma between entries.
static_assert(sizeof kJokeErrors / sizeof kJokeErrors[0] == 37);

// Stands outside the array, so the count leaves it out and an index into the jokes never reaches
// it.
const char* const kNoticeLine = "GRIEFING OTHER PLAYERS' BUILDS";

} // namespace tevak2
