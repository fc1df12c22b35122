// The .t5w world file: every tile, the seed and name, the clock, the spawn and the
// player. Written through a synced temporary file and one rename; read with every
// field checked.
#pragma once

#include "game.h"

#include <stddef.h>
#include <stdint.h>

enum {
    WORLD_FILE_SIZE = 82180,
    WORLD_FILE_VERSION = 2,
    WORLD_FILE_TILES = 260,  // offset of the tiles
};

enum WorldRead {
    WORLD_READ_OK = 0,
    WORLD_READ_MISSING,  // no file at the path
    WORLD_READ_REFUSED,  // a file is there but damaged, of another kind or version
};

bool game_save(Game* game, const char* path);
bool game_load(Game* game, const char* path);
bool valid_loaded_game(const Game* game);
uint32_t save_checksum(const Game* game);
bool game_save_exists(const char* path);
const char* game_default_save_path();

// The file image of a record (WORLD_FILE_SIZE bytes).
void world_file_pack(const Game* game, uint8_t* out);
// Reads a file into `scratch` (fields of the file only) and says why it was refused.
WorldRead world_file_read(const char* path, Game* scratch, char* reason, size_t reason_size);
// The range checks of valid_loaded_game, with the reason of the first that fails.
bool valid_loaded_game_reason(const Game* game, char* reason, size_t reason_size);

// game_save for the game's own saves: a file at the path that would be refused on
// loading is first reported and kept as "<path>.refused-<time>", never overwritten.
bool world_save(Game* game, const char* path);
// game_load that reports a refused file on standard error.
bool world_load(Game* game, const char* path);
