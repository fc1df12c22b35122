// Save files of the small games: a 16-byte header (magic, version, payload size,
// FNV-1a of the payload, all little-endian) followed by the payload.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum {
    SAVE_HEADER_SIZE = 16,
    SAVE_PATH_MAX = 1024,  // a path and its ".tmp" name must fit this, terminator included
    SAVE_REASON_MAX = 160,
};

struct SaveHeader {
    char magic[4];
    uint32_t version;
    uint32_t payload_size;
    uint32_t checksum;
};

// One accepted (version, payload size) pair of a file kind.
struct SaveFormat {
    uint32_t version;
    uint32_t payload_size;
};

enum SaveReadResult {
    SAVE_READ_OK = 0,
    SAVE_READ_MISSING,  // no file at the path
    SAVE_READ_REFUSED,  // a file is there but damaged, of another kind or version, or unreadable
};

// 32-bit FNV-1a; the second form goes on from an earlier hash (start at SAVE_FNV_BASIS).
enum : uint32_t { SAVE_FNV_BASIS = 2166136261u };
uint32_t save_fnv1a(const void* data, size_t size);
uint32_t save_fnv1a_from(uint32_t hash, const void* data, size_t size);

void save_header_make(SaveHeader* header, const char magic[4], uint32_t version, const void* payload,
                      uint32_t payload_size);
void save_header_pack(const SaveHeader* header, uint8_t out[SAVE_HEADER_SIZE]);
void save_header_unpack(const uint8_t in[SAVE_HEADER_SIZE], SaveHeader* header);

// One piece of a file image.
struct SaveChunk {
    const void* data;
    size_t size;
};

// Writes the pieces in order to "<path>.tmp", syncs it, renames it over the path and
// syncs the folder. Refuses (0) a path whose temporary name would not fit SAVE_PATH_MAX.
// Returns 1 on success; on failure the temporary file is removed and the old file stays.
int save_atomic_write(const char* path, const SaveChunk* chunks, int count);

// Writes header and payload to "<path>.tmp", syncs it, renames it over the path and
// syncs the folder, so the path always holds either the old or the new file.
// Returns 1 on success; on failure the temporary file is removed and the old file stays.
int save_file_write(const char* path, const char magic[4], uint32_t version, const void* payload,
                    uint32_t payload_size);

// Reads a file written by save_file_write. The header must carry the magic and one of
// the formats; the payload must be whole, match its checksum and end the file.
// On success the payload (at most capacity bytes) and the header are stored; otherwise
// nothing is, and for a refused file `reason` (if given) says why in one line.
SaveReadResult save_file_read(const char* path, const char magic[4], const SaveFormat* formats, int format_count,
                              void* payload, uint32_t capacity, SaveHeader* header, char* reason,
                              size_t reason_size);

// Moves a refused file out of the way as "<path>.refused-<unix time>" (with a
// counter when that name is taken) so a later save never overwrites it.
// Returns 1 and the new name on success.
int save_file_set_aside(const char* path, char* new_path, size_t new_path_size);

// Removes "<path>.tmp", the temporary of a save that a kill cut off, when it is
// a regular file or a link, and says so on standard error ("<game>: removed ...");
// the file it would have replaced stays. Returns 1 when one was removed.
int save_remove_stale_temporary(const char* path, const char* game);

// The path of a game's save file in its preference folder ("tevak2/<game>/<file>"),
// written to out once and kept there; just the file name when the folder is
// unavailable or the path would not fit SAVE_PATH_MAX. The first call removes
// the save's stale temporary (save_remove_stale_temporary).
const char* save_pref_path(char out[SAVE_PATH_MAX], const char* game, const char* file);

// Before a save replaces a file that was refused: moves it aside and says so on
// standard error ("<game>: refused <what> kept as ..."). `refused` is 0 (nothing
// refused), 1 (refused) or 2 (refused and already reported as unmovable, so the
// failure is said once). Returns 1 when the path may now be written.
int save_clear_refused(const char* path, int32_t* refused, const char* game, const char* what, const char* lost);
