/*
 * Turns a game record into a fixed little-endian image of 82180 bytes and back, and decides
 * whether an image may be loaded. Saving packs the record, stamps a checksum and hands the image
 * to an atomic write. Loading reads into a scratch record, checks header, length, ranges and
 * checksum in that order, and copies into the caller's game only after all of them pass. The
 * world_ functions wrap the game_ ones: they report a refused file on standard error, and saving
 * sets such a file aside before replacing it.
 */
#include "world_file.h"

#include "save_header.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char MAGIC[4] = {'T', '5', 'W', '1'};

// Byte offsets in the image. Bytes 0 to 15 identify the file, the name has 32 bytes from 24, and
// the frame takes eight from 64. Moving an offset changes the format, so older files would be
// misread unless the version changes with it.
enum {
    AT_VERSION = 4,
    AT_WIDTH = 8,
    AT_HEIGHT = 12,
    AT_SEED = 16,
    AT_CHECKSUM = 20,
    AT_NAME = 24,
    AT_DAY_TIME = 56,
    AT_DAY = 60,
    AT_FRAME = 64,
    AT_SPAWN_X = 72,
    AT_SPAWN_Y = 76,
    AT_X = 80,
    AT_Y = 84,
    AT_HEALTH = 88,
    AT_MAX_HEALTH = 92,
    AT_ACTIVE_SLOT = 96,
    AT_SLOTS = 100,
};
// With 40 slots of four bytes, 100 + 160 = 260.
static_assert(AT_SLOTS + 4 * SLOT_COUNT == WORLD_FILE_TILES, "slots end where the tiles start");
static_assert((int)WORLD_FILE_TILES + (int)TILE_COUNT == (int)WORLD_FILE_SIZE, "82180 bytes");

// Writes single bytes, so the file is the same on any byte order and `p` needs no alignment.
void put32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

uint32_t get32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Copies the bit pattern without breaking aliasing rules, so a float comes back bit for bit.
void put_float(uint8_t* p, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    put32(p, v);
}

float get_float(const uint8_t* p)
{
    uint32_t v = get32(p);
    float f;
    memcpy(&f, &v, 4);
    return f;
}

// Every byte from the seed on, less the checksum field itself.
uint32_t image_checksum(const uint8_t* image)
{
    // The hash of the seed is the starting value for the rest, which makes the two runs one hash
    // with bytes 20 to 23 left out. Bytes 0 to 15 are not covered; check_image compares those with
    // exact values instead.
    uint32_t h = save_fnv1a_from(SAVE_FNV_BASIS, image + AT_SEED, 4);
    return save_fnv1a_from(h, image + AT_NAME, (size_t)WORLD_FILE_SIZE - (size_t)AT_NAME);
}

// Fills only the fields the file holds and checks nothing. The caller must have a full image and
// must test the ranges afterwards.
void unpack(const uint8_t* b, Game* g)
{
    g->seed = get32(b + AT_SEED);
    memcpy(g->name, b + AT_NAME, NAME_SIZE);
    // Guarantees a terminated string whatever the file says. If the last name byte was not zero,
    // the record repacks differently and the checksum comparison refuses the file.
    g->name[NAME_SIZE - 1] = 0;
    g->day_time = get_float(b + AT_DAY_TIME);
    g->day = get32(b + AT_DAY);
    g->frame = (uint64_t)get32(b + AT_FRAME) | (uint64_t)get32(b + AT_FRAME + 4) << 32;
    g->spawn_x = (int32_t)get32(b + AT_SPAWN_X);
    g->spawn_y = (int32_t)get32(b + AT_SPAWN_Y);
    g->miner.x = get_float(b + AT_X);
    g->miner.y = get_float(b + AT_Y);
    g->miner.health = (int32_t)get32(b + AT_HEALTH);
    g->miner.max_health = (int32_t)get32(b + AT_MAX_HEALTH);
    g->miner.active_slot = (int32_t)get32(b + AT_ACTIVE_SLOT);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const uint8_t* s = b + AT_SLOTS + 4 * i;
        // Joined as 16 unsigned bits first, so FD FF reads as 65533 and the range check sees it as
        // an unknown item.
        g->miner.slots[i].item = (ItemId)(uint16_t)(s[0] | s[1] << 8);
        g->miner.slots[i].count = (int16_t)(uint16_t)(s[2] | s[3] << 8);
    }
    memcpy(g->tiles, b + WORLD_FILE_TILES, TILE_COUNT);
}

// `out` needs five bytes. Control bytes, non-ASCII bytes and the quote become '?', which keeps the
// report on one line and its quoting intact.
void describe_magic(const uint8_t* m, char* out)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = m[i] >= 0x20 && m[i] < 0x7F && m[i] != '"' ? (char)m[i] : '?';
    }
    out[4] = 0;
}

// Reads up to the file's size; bytes after the tiles are left unread.
WorldRead read_image(const char* path, uint8_t* image, size_t* got, char* reason, size_t reason_size)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        if (errno == ENOENT) {
            // A missing file is not damage: the reason stays empty and callers can stay silent.
            return WORLD_READ_MISSING;
        }
        // A file that exists but cannot be opened, for lack of permission for instance, counts as
        // refused, so world_save does not treat the path as free.
        snprintf(reason, reason_size, "cannot be opened (%s)", strerror(errno));
        return WORLD_READ_REFUSED;
    }
    *got = fread(image, 1, WORLD_FILE_SIZE, f);
    fclose(f);
    return WORLD_READ_OK;
}

// Works from the general to the particular so that the reason names the real trouble. A foreign
// file is reported by its magic even when short, while 10 bytes with the right magic give "cut
// short (10 of 82180 bytes)". Ranges come before the checksum, so a bad field is named rather than
// hidden behind a mismatch. `scratch` may be filled even when the result is a refusal.
WorldRead check_image(const uint8_t* b, size_t got, Game* scratch, char* reason, size_t size)
{
    if (got >= 4 && memcmp(b, MAGIC, 4) != 0) {
        char magic[5];
        describe_magic(b, magic);
        snprintf(reason, size, "not a T5W1 file (magic \"%s\")", magic);
        return WORLD_READ_REFUSED;
    }
    if (got >= 16 && get32(b + AT_VERSION) != WORLD_FILE_VERSION) {
        snprintf(reason, size, "version %u is not supported (this build reads 2)", (unsigned)get32(b + AT_VERSION));
        return WORLD_READ_REFUSED;
    }
    if (got >= 16 && (get32(b + AT_WIDTH) != WORLD_W || get32(b + AT_HEIGHT) != WORLD_H)) {
        snprintf(reason, size, "world size %ux%u is not 512x160", (unsigned)get32(b + AT_WIDTH),
                 (unsigned)get32(b + AT_HEIGHT));
        return WORLD_READ_REFUSED;
    }
    if (got < WORLD_FILE_SIZE) {
        snprintf(reason, size, "file is cut short (%u of %d bytes)", (unsigned)got, WORLD_FILE_SIZE);
        return WORLD_READ_REFUSED;
    }
    unpack(b, scratch);
    if (!valid_loaded_game_reason(scratch, reason, size)) {
        return WORLD_READ_REFUSED;
    }
    const uint32_t stored = get32(b + AT_CHECKSUM);
    // Computed by packing the record again, not from the raw bytes, so it also proves that
    // unpacking lost nothing.
    const uint32_t computed = save_checksum(scratch);
    if (stored != computed) {
        snprintf(reason, size, "checksum does not match (stored %08x, computed %08x)", (unsigned)stored,
                 (unsigned)computed);
        return WORLD_READ_REFUSED;
    }
    return WORLD_READ_OK;
}

}  // namespace

// Does not validate; a record with bad values is packed as it is. `b` must have room for
// WORLD_FILE_SIZE bytes.
void world_file_pack(const Game* g, uint8_t* b)
{
    memset(b, 0, WORLD_FILE_SIZE);
    memcpy(b, MAGIC, 4);
    put32(b + AT_VERSION, WORLD_FILE_VERSION);
    put32(b + AT_WIDTH, WORLD_W);
    put32(b + AT_HEIGHT, WORLD_H);
    put32(b + AT_SEED, g->seed);
    memcpy(b + AT_NAME, g->name, NAME_SIZE);
    put_float(b + AT_DAY_TIME, g->day_time);
    put32(b + AT_DAY, g->day);
    put32(b + AT_FRAME, (uint32_t)g->frame);
    put32(b + AT_FRAME + 4, (uint32_t)(g->frame >> 32));
    put32(b + AT_SPAWN_X, (uint32_t)g->spawn_x);
    put32(b + AT_SPAWN_Y, (uint32_t)g->spawn_y);
    put_float(b + AT_X, g->miner.x);
    put_float(b + AT_Y, g->miner.y);
    put32(b + AT_HEALTH, (uint32_t)g->miner.health);
    put32(b + AT_MAX_HEALTH, (uint32_t)g->miner.max_health);
    put32(b + AT_ACTIVE_SLOT, (uint32_t)g->miner.active_slot);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        uint8_t* s = b + AT_SLOTS + 4 * i;
        const uint16_t item = (uint16_t)g->miner.slots[i].item;
        const uint16_t count = (uint16_t)g->miner.slots[i].count;
        s[0] = (uint8_t)item;
        s[1] = (uint8_t)(item >> 8);
        s[2] = (uint8_t)count;
        s[3] = (uint8_t)(count >> 8);
    }
    memcpy(b + WORLD_FILE_TILES, g->tiles, TILE_COUNT);
    // Must come last, because it hashes the fields written above.
    put32(b + AT_CHECKSUM, image_checksum(b));
}

uint32_t save_checksum(const Game* g)
{
    uint8_t* image = (uint8_t*)malloc(WORLD_FILE_SIZE);
    if (!image) {
        return 0;
    }
    // Packs a whole image so that the checksum has a single definition, the one used in the file.
    world_file_pack(g, image);
    const uint32_t h = get32(image + AT_CHECKSUM);
    free(image);
    return h;
}

// Each failing branch writes its reason and falls through to the final false; slots and tiles are
// scanned only once the single fields have passed. Max health is tested before health because it
// is the upper limit for health.
bool valid_loaded_game_reason(const Game* g, char* reason, size_t size)
{
    const Miner& m = g->miner;
    // NaN compares false with everything and would slip through the two range comparisons, hence
    // isfinite.
    if (!isfinite(g->day_time) || g->day_time < 0.0f || g->day_time >= 1.0f) {
        snprintf(reason, size, "time of day %g is out of range (0 to 1)", (double)g->day_time);
    } else if (g->day < 1 || g->day > 100000000u) {
        snprintf(reason, size, "day %u is out of range (1 to 100000000)", (unsigned)g->day);
    } else if (!isfinite(m.x) || !isfinite(m.y) || m.x < 0.0f || m.x >= 8192.0f || m.y < 0.0f || m.y >= 2560.0f) {
        snprintf(reason, size, "player position (%g, %g) is outside the world", (double)m.x, (double)m.y);
    } else if (g->spawn_x < 1 || g->spawn_x > 510 || g->spawn_y < 1 || g->spawn_y > 158) {
        snprintf(reason, size, "spawn (%d, %d) is outside 1..510 x 1..158", (int)g->spawn_x, (int)g->spawn_y);
    } else if (m.max_health < 1 || m.max_health > 40) {
        snprintf(reason, size, "max health %d is out of range (1 to 40)", (int)m.max_health);
    } else if (m.health < 1 || m.health > m.max_health) {
        snprintf(reason, size, "health %d is out of range (1 to %d)", (int)m.health, (int)m.max_health);
    } else if ((uint32_t)m.active_slot > 9) {
        // The unsigned comparison catches negatives as well: -1 becomes 4294967295, and is printed
        // that way.
        snprintf(reason, size, "active slot %u is out of range (0 to 9)", (unsigned)m.active_slot);
    } else {
        for (int i = 0; i < SLOT_COUNT; ++i) {
            const uint16_t item = (uint16_t)m.slots[i].item;
            const int count = m.slots[i].count;
            const bool known = (item >= 1 && item <= 16) || (item >= 100 && item <= 103);
            // An empty slot must have count 0 and a known item 1 to 999, so {0, 5}, {99, 1} and
            // {2, 1000} all fail.
            if ((item == 0 && count != 0) || (item != 0 && (!known || count < 1 || count > 999))) {
                snprintf(reason, size, "slot %d holds item %u with count %d", i, (unsigned)item, count);
                return false;
            }
        }
        for (int i = 0; i < TILE_COUNT; ++i) {
            if (g->tiles[i] >= TILE_KINDS) {
                // Turns the index back into column and row: 1540 is 3 * 512 + 4, printed as (4,
                // 3).
                snprintf(reason, size, "tile %u at (%d, %d) is not a tile kind", (unsigned)g->tiles[i], i % WORLD_W,
                         i / WORLD_W);
                return false;
            }
        }
        return true;
    }
    return false;
}

bool valid_loaded_game(const Game* g)
{
    char reason[SAVE_REASON_MAX];
    return valid_loaded_game_reason(g, reason, sizeof reason);
}

WorldRead world_file_read(const char* path, Game* scratch, char* reason, size_t reason_size)
{
    char local[SAVE_REASON_MAX];
    // Callers that do not want the reason still give the checks somewhere to write it.
    if (!reason || reason_size == 0) {
        reason = local;
        reason_size = sizeof local;
    }
    reason[0] = 0;
    if (!path || !path[0] || !scratch) {
        snprintf(reason, reason_size, "no file name given");
        return WORLD_READ_REFUSED;
    }
    uint8_t* image = (uint8_t*)malloc(WORLD_FILE_SIZE);
    if (!image) {
        snprintf(reason, reason_size, "out of memory");
        return WORLD_READ_REFUSED;
    }
    size_t got = 0;
    WorldRead r = read_image(path, image, &got, reason, reason_size);
    if (r == WORLD_READ_OK) {
        r = check_image(image, got, scratch, reason, reason_size);
    }
    free(image);
    return r;
}

// Does not look at the file already there; world_save does that first. Field ranges are not
// checked here either.
bool game_save(Game* g, const char* path)
{
    if (!g || !path || !path[0] || !g->world_open) {
        return false;
    }
    uint8_t* image = (uint8_t*)malloc(WORLD_FILE_SIZE);
    if (!image) {
        return false;
    }
    world_file_pack(g, image);
    const SaveChunk chunk = {image, WORLD_FILE_SIZE};
    const bool ok = save_atomic_write(path, &chunk, 1) == 1;
    // The chunk only points at the image, so it is freed after the write has returned.
    free(image);
    return ok;
}

bool game_load(Game* g, const char* path)
{
    if (!g) {
        return false;
    }
    // Zeroed, so what the file does not hold, such as mobs and drops, starts empty. Working on a
    // copy leaves `g` untouched on every failure.
    Game* scratch = (Game*)calloc(1, sizeof(Game));
    if (!scratch) {
        return false;
    }
    if (world_file_read(path, scratch, nullptr, 0) != WORLD_READ_OK) {
        free(scratch);
        return false;
    }
    // Sets the state the file leaves out, to the same values game_new uses.
    scratch->miner.facing = 1;
    scratch->miner.mine_x = -1;
    scratch->miner.mine_y = -1;
    scratch->screen = SCREEN_PLAY;
    scratch->running = 1;
    scratch->world_open = 1;
    scratch->camera_x = scratch->miner.x - 320.0f;
    scratch->camera_y = scratch->miner.y - 180.0f;
    memcpy(g, scratch, sizeof *g);
    free(scratch);
    // After the copy, which would otherwise overwrite the notice.
    game_notice(g, "WORLD LOADED");
    return true;
}

// Tells only whether the file can be opened; a damaged one counts as existing.
bool game_save_exists(const char* path)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        return false;
    }
    fclose(f);
    return true;
}

const char* game_default_save_path()
{
    // Static, so that a result pointing into it outlives the call; the next call fills the same
    // buffer again.
    static char path[SAVE_PATH_MAX];
    return save_pref_path(path, "tevak5", "tevak5_world.t5w");
}

bool world_save(Game* g, const char* path)
{
    if (!g || !path || !path[0] || !g->world_open) {
        return false;
    }
    Game* scratch = (Game*)calloc(1, sizeof(Game));
    if (!scratch) {
        return false;
    }
    char reason[SAVE_REASON_MAX];
    // A missing or valid file needs no care and is simply replaced. Only a refused one is reported
    // and cleared away first.
    const WorldRead existing = world_file_read(path, scratch, reason, sizeof reason);
    free(scratch);
    if (existing == WORLD_READ_REFUSED) {
        fprintf(stderr, "tevak5: world file %s refused: %s\n", path, reason);
        int32_t refused = 1;
        if (!save_clear_refused(path, &refused, "tevak5", "world file", "the world is not saved")) {
            // The refused file could not be cleared away, so saving stops here instead of
            // overwriting it.
            return false;
        }
    }
    return game_save(g, path);
}

// On failure the file is read a second time, just to learn the reason. A missing file returns
// false without a message.
bool world_load(Game* g, const char* path)
{
    if (game_load(g, path)) {
        return true;
    }
    Game* scratch = (Game*)calloc(1, sizeof(Game));
    char reason[SAVE_REASON_MAX] = "";
    if (scratch && world_file_read(path, scratch, reason, sizeof reason) == WORLD_READ_REFUSED) {
        fprintf(stderr, "tevak5: world file %s refused: %s\n", path, reason);
    }
    free(scratch);
    return false;
}
