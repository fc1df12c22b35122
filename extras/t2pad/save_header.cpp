/*
 * Stores a payload in a file behind a small header of magic, version, size and checksum, and hands
 * it back only if all of these agree. Writing goes to a temporary beside the target, is synced,
 * and then renamed over it, so a failure before the rename leaves the earlier save as it was.
 * Reading tells a missing file from a refused one; a refused file can be renamed out of the way
 * before a new save takes its place. The path helper also clears a temporary left by an
 * interrupted write.
 */
#include "save_header.h"

#include <SDL.h>

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void put_u32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

uint32_t get_u32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Does nothing without a buffer, so callers that want no explanation may pass null. Text that is
// too long is cut but still terminated.
void set_reason(char* reason, size_t size, const char* fmt, ...)
{
    if (!reason || size == 0) {
        return;
    }
    va_list args;
    va_start(args, fmt);
    vsnprintf(reason, size, fmt, args);
    va_end(args);
}

// Quotes the four magic bytes for a message. Unprintable bytes and the quote mark become '?', so a
// damaged file cannot garble the output; the full text takes 7 bytes with its terminator.
void describe_magic(const uint8_t* m, char* out, size_t size)
{
    char text[5];
    for (int i = 0; i < 4; ++i) {
        text[i] = m[i] >= 0x20 && m[i] < 0x7F && m[i] != '"' ? (char)m[i] : '?';
    }
    text[4] = 0;
    snprintf(out, size, "\"%s\"", text);
}

// Syncs the folder holding path, so a rename survives a power cut.
void sync_parent_folder(const char* path)
{
    char folder[SAVE_PATH_MAX];
    const char* slash = strrchr(path, '/');
    if (!slash) {
        // Three cases: "a.sav" lies in ".", "/a.sav" in "/" (cutting at the slash would leave an
        // empty name), and "dir/a.sav" in "dir".
        snprintf(folder, sizeof folder, ".");
    } else if (slash == path) {
        snprintf(folder, sizeof folder, "/");
    } else {
        snprintf(folder, sizeof folder, "%.*s", (int)(slash - path), path);
    }
    // A failure here is not reported: the rename has already happened and the file is in place.
    int fd = open(folder, O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool write_all(FILE* f, const void* data, size_t size)
{
    return size == 0 || fwrite(data, 1, size, f) == size;
}

const SaveFormat* find_format(const SaveFormat* formats, int count, uint32_t version)
{
    for (int i = 0; i < count; ++i) {
        if (formats[i].version == version) {
            return &formats[i];
        }
    }
    return nullptr;
}

void list_versions(const SaveFormat* formats, int count, char* out, size_t size)
{
    out[0] = 0;
    for (int i = 0; i < count; ++i) {
        size_t used = strlen(out);
        // Two formats 1 and 2 read "1 or 2". When the buffer fills up, used stops at size - 1, so
        // the remaining size stays at least 1 and the list is merely cut short.
        snprintf(out + used, size - used, "%s%u", i ? " or " : "", (unsigned)formats[i].version);
    }
}

}  // namespace

// Continues an FNV-1a hash from h, so data can be fed in pieces: hashing A and then B from that
// result equals hashing A and B joined. Zero bytes return h unchanged.
uint32_t save_fnv1a_from(uint32_t h, const void* data, size_t size)
{
    const uint8_t* p = (const uint8_t*)data;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

uint32_t save_fnv1a(const void* data, size_t size)
{
    return save_fnv1a_from(SAVE_FNV_BASIS, data, size);
}

// The checksum covers the payload alone, not the other header fields. The magic is copied as four
// bytes without a terminator, so it must not be printed as a plain string.
void save_header_make(SaveHeader* header, const char magic[4], uint32_t version, const void* payload,
                      uint32_t payload_size)
{
    memcpy(header->magic, magic, 4);
    header->version = version;
    header->payload_size = payload_size;
    header->checksum = save_fnv1a(payload, payload_size);
}

// Fields sit at offsets 0, 4, 8 and 12. They are written one by one because copying the struct
// would put the machine's byte order into the file.
void save_header_pack(const SaveHeader* header, uint8_t out[SAVE_HEADER_SIZE])
{
    memcpy(out, header->magic, 4);
    put_u32(out + 4, header->version);
    put_u32(out + 8, header->payload_size);
    put_u32(out + 12, header->checksum);
}

void save_header_unpack(const uint8_t in[SAVE_HEADER_SIZE], SaveHeader* header)
{
    memcpy(header->magic, in, 4);
    header->version = get_u32(in + 4);
    header->payload_size = get_u32(in + 8);
    header->checksum = get_u32(in + 12);
}

// Writes the chunks back to back and returns 1 once the file stands under path, 0 otherwise. A
// count of 0 is allowed and makes an empty file.
int save_atomic_write(const char* path, const SaveChunk* chunks, int count)
{
    if (!path || !path[0] || count < 0 || (!chunks && count > 0)) {
        return 0;
    }
    char tmp[SAVE_PATH_MAX];
    int n = snprintf(tmp, sizeof tmp, "%s.tmp", path);
    // snprintf returns the length it wanted, so this catches a cut name, which would point at some
    // other file.
    if (n < 0 || n >= (int)sizeof tmp) {
        return 0;
    }
    FILE* f = fopen(tmp, "wb");
    if (!f) {
        return 0;
    }
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        ok = (chunks[i].data || chunks[i].size == 0) && write_all(f, chunks[i].data, chunks[i].size);
    }
    // The call stands before "&& ok" here and below so that it runs even after an earlier failure;
    // the other way round, a failed write would skip fclose and leak the file.
    ok = fflush(f) == 0 && ok;
    // The data must be on disk before the rename makes it the save.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        return 0;
    }
    sync_parent_folder(path);
    return 1;
}

int save_file_write(const char* path, const char magic[4], uint32_t version, const void* payload,
                    uint32_t payload_size)
{
    if (!path || !path[0] || !magic || (!payload && payload_size > 0)) {
        return 0;
    }
    SaveHeader header;
    save_header_make(&header, magic, version, payload, payload_size);
    uint8_t head[SAVE_HEADER_SIZE];
    save_header_pack(&header, head);
    const SaveChunk chunks[] = {{head, sizeof head}, {payload, payload_size}};
    return save_atomic_write(path, chunks, 2);
}

// Checks run from cheap to costly and stop at the first that fails, which supplies the reason. The
// caller's payload and header_out are written only on SAVE_READ_OK.
SaveReadResult save_file_read(const char* path, const char magic[4], const SaveFormat* formats, int format_count,
                              void* payload, uint32_t capacity, SaveHeader* header_out, char* reason,
                              size_t reason_size)
{
    if (!path || !path[0] || !magic || !formats || format_count <= 0 || !payload) {
        set_reason(reason, reason_size, "no file name given");
        return SAVE_READ_REFUSED;
    }
    FILE* f = fopen(path, "rb");
    if (!f) {
        // A file that does not exist is no refusal, and reason is left untouched.
        if (errno == ENOENT) {
            return SAVE_READ_MISSING;
        }
        set_reason(reason, reason_size, "cannot be opened (%s)", strerror(errno));
        return SAVE_READ_REFUSED;
    }

    uint8_t head[SAVE_HEADER_SIZE];
    size_t got = fread(head, 1, sizeof head, f);
    SaveHeader h;
    save_header_unpack(head, &h);
    char magic_text[16];
    const SaveFormat* format = nullptr;
    SaveReadResult result = SAVE_READ_REFUSED;
    // Allocated one byte longer than the payload: the spare byte takes the read that probes for
    // trailing data, and keeps the request above zero for an empty payload. It stays null when an
    // earlier check fails, which free accepts.
    uint8_t* buffer = nullptr;

    if (got < sizeof head) {
        set_reason(reason, reason_size, "header is cut short (%u of %d bytes)", (unsigned)got, SAVE_HEADER_SIZE);
    } else if (memcmp(h.magic, magic, 4) != 0) {
        describe_magic(head, magic_text, sizeof magic_text);
        set_reason(reason, reason_size, "not a %.4s file (magic %s)", magic, magic_text);
    } else if (!(format = find_format(formats, format_count, h.version))) {
        char versions[64];
        list_versions(formats, format_count, versions, sizeof versions);
        set_reason(reason, reason_size, "version %u is not supported (this build reads %s)", (unsigned)h.version,
                   versions);
    } else if (h.payload_size != format->payload_size || h.payload_size > capacity) {
        set_reason(reason, reason_size, "payload size %u does not match version %u (%u bytes)",
                   (unsigned)h.payload_size, (unsigned)h.version, (unsigned)format->payload_size);
    } else if (!(buffer = (uint8_t*)malloc((size_t)h.payload_size + 1))) {
        set_reason(reason, reason_size, "out of memory");
    } else if ((got = fread(buffer, 1, h.payload_size, f)) < h.payload_size) {
        set_reason(reason, reason_size, "payload is cut short (%u of %u bytes)", (unsigned)got,
                   (unsigned)h.payload_size);
    } else if (save_fnv1a(buffer, h.payload_size) != h.checksum) {
        set_reason(reason, reason_size, "checksum does not match the payload (stored %08x, computed %08x)",
                   (unsigned)h.checksum, (unsigned)save_fnv1a(buffer, h.payload_size));
    } else if (fread(buffer + h.payload_size, 1, 1, f) != 0) {
        set_reason(reason, reason_size, "unexpected data after the payload");
    } else {
        memcpy(payload, buffer, h.payload_size);
        if (header_out) {
            *header_out = h;
        }
        result = SAVE_READ_OK;
    }
    free(buffer);
    fclose(f);
    return result;
}

// Renames the file to a free name in the same folder and returns 1, with the new name in new_path
// if given. Returns 0 if the name gets too long, the rename fails or 100 names are taken.
int save_file_set_aside(const char* path, char* new_path, size_t new_path_size)
{
    if (!path || !path[0]) {
        return 0;
    }
    char aside[SAVE_PATH_MAX];
    long long now = (long long)time(nullptr);
    // rename() would replace an earlier refused file of the same second: pick a free name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The first try has only the time as suffix; later ones add -1 to -99.
        int n = attempt == 0 ? snprintf(aside, sizeof aside, "%s.refused-%lld", path, now)
                             : snprintf(aside, sizeof aside, "%s.refused-%lld-%d", path, now, attempt);
        if (n < 0 || n >= (int)sizeof aside) {
            return 0;
        }
        struct stat st;
        if (stat(aside, &st) == 0) {
            continue;
        }
        if (rename(path, aside) != 0) {
            return 0;
        }
        sync_parent_folder(path);
        if (new_path && new_path_size > 0) {
            snprintf(new_path, new_path_size, "%s", aside);
        }
        return 1;
    }
    return 0;
}

int save_remove_stale_temporary(const char* path, const char* game)
{
    char tmp[SAVE_PATH_MAX];
    int n = path ? snprintf(tmp, sizeof tmp, "%s.tmp", path) : -1;
    if (n < 0 || n >= (int)sizeof tmp) {
        return 0;
    }
    struct stat st;
    // lstat looks at a link itself, and unlink removes the link and not its target. Directories
    // and other kinds of file are left alone.
    if (lstat(tmp, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) || unlink(tmp) != 0) {
        return 0;
    }
    fprintf(stderr, "%s: removed %s left by an interrupted save\n", game ? game : "save", tmp);
    return 1;
}

// Fills out on the first call and returns it unchanged afterwards, so the caller must start with
// out[0] set to zero and keep the buffer.
const char* save_pref_path(char out[SAVE_PATH_MAX], const char* game, const char* file)
{
    if (!out[0]) {
        char* folder = SDL_GetPrefPath("tevak2", game);
        // SDL's path already ends in a separator. Without a folder, or if the joined path does not
        // fit, the bare file name is used, relative to the working directory.
        int n = snprintf(out, SAVE_PATH_MAX, "%s%s", folder ? folder : "", file);
        if (n < 0 || n >= SAVE_PATH_MAX) {
            snprintf(out, SAVE_PATH_MAX, "%s", file);
        }
        SDL_free(folder);
        // The folder is opened for this run: a save a kill cut off left its temporary behind.
        save_remove_stale_temporary(out, game);
    }
    return out;
}

// Call before writing a save: 1 means no refused file stands in the way, 0 that it could not be
// moved. In *refused, 0 is none, 1 is one still to move, and 2 is one whose failed move was
// already reported. The move is tried again at 2, but the message is not repeated.
int save_clear_refused(const char* path, int32_t* refused, const char* game, const char* what, const char* lost)
{
    if (!*refused) {
        return 1;
    }
    char aside[SAVE_PATH_MAX];
    if (!save_file_set_aside(path, aside, sizeof aside)) {
        if (*refused == 1) {
            fprintf(stderr, "%s: refused %s %s could not be moved aside; %s\n", game, what, path, lost);
            *refused = 2;
        }
        return 0;
    }
    fprintf(stderr, "%s: refused %s kept as %s\n", game, what, aside);
    *refused = 0;
    return 1;
}
