/*
 * Builds test archives as byte strings, or on disk for the big one. Ordinary archives pass through
 * one libarchive writer whose output callback gathers the bytes in a Sink. Where a header must
 * hold chosen values, the tar header and the ZIP records are laid out byte by byte instead: a
 * caller joins tarHeader blocks with their data and hands the stream to gzipBytes, while
 * makeRawZip returns a finished file.
 */
#include "support/Archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tevak2::launcher::test {

namespace {

struct Sink {
    std::string bytes;
};

// libarchive calls this for each block of output, with the Sink as `user`. The return value is the
// number of bytes taken, so returning n says that nothing is left to send again.
la_ssize_t toString(archive*, void* user, const void* buf, size_t n) {
    static_cast<Sink*>(user)->bytes.append(static_cast<const char*>(buf), n);
    return static_cast<la_ssize_t>(n);
}

// Only File entries carry `data`; for the other kinds it is ignored. Names and link targets go in
// as given, so absolute paths, ".." and duplicates are not filtered here.
std::string write(const std::vector<ArchiveEntry>& entries, bool zip) {
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
    }
    // Without this, output through a callback is padded with zeros to a full block, and the
    // archive would not end at its own last byte.
    archive_write_set_bytes_in_last_block(a, 1);
    Sink sink;
    archive_write_open(a, &sink, nullptr, toString, nullptr);
    for (const ArchiveEntry& e : entries) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.name.c_str());
        switch (e.kind) {
        case ArchiveEntry::Kind::File:
            archive_entry_set_filetype(en, AE_IFREG);
            // The size has to be known before the header is written, because the header comes
            // ahead of the data.
            archive_entry_set_size(en, static_cast<la_int64_t>(e.data.size()));
            break;
        case ArchiveEntry::Kind::Folder:
            archive_entry_set_filetype(en, AE_IFDIR);
            break;
        case ArchiveEntry::Kind::Symlink:
            archive_entry_set_filetype(en, AE_IFLNK);
            archive_entry_set_symlink(en, e.linkTarget.c_str());
            break;
        case ArchiveEntry::Kind::Hardlink:
            // A hard link has no file type of its own: it is a regular entry with a link target,
            // and no body follows it.
            archive_entry_set_filetype(en, AE_IFREG);
            archive_entry_set_hardlink(en, e.linkTarget.c_str());
            break;
        }
        archive_entry_set_perm(en, e.mode);
        // Even a warning counts as failure here, so a test never goes on with an entry that
        // libarchive had to alter.
        if (archive_write_header(a, en) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
        if (e.kind == ArchiveEntry::Kind::File && !e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(en);
    }
    // Closing writes the archive's trailer and flushes the filter through toString, so `sink` must
    // still be alive here and its bytes are complete only afterwards.
    archive_write_close(a);
    archive_write_free(a);
    return sink.bytes;
}

// Bitwise CRC-32, low bit first. `0u - (c & 1u)` is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch. Empty data gives 0; "123456789" gives
// 0xCBF43926.
std::uint32_t crc32(const std::string& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped. Through
// put32, 0x04034b50 becomes the bytes 50 4b 03 04.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

std::string makeTarGz(const std::vector<ArchiveEntry>& entries) { return write(entries, false); }
std::string makeZip(const std::vector<ArchiveEntry>& entries) { return write(entries, true); }

std::string gzipBytes(const std::string& raw) {
    archive* a = archive_write_new();
    // The raw format adds no header of its own and takes a single entry, so the gzip stream holds
    // exactly the caller's bytes, even when they are not a valid tar.
    archive_write_set_format_raw(a);
    archive_write_add_filter_gzip(a);
    Sink sink;
    archive_write_open(a, &sink, nullptr, toString, nullptr);
    archive_entry* en = archive_entry_new();
    archive_entry_set_filetype(en, AE_IFREG);
    archive_write_header(a, en);
    archive_write_data(a, raw.data(), raw.size());
    archive_entry_free(en);
    archive_write_close(a);
    archive_write_free(a);
    return sink.bytes;
}

std::string tarHeader(const std::string& name, std::uint64_t size, char type, unsigned mode) {
    std::string h(512, '\0');
    // A longer name is cut at 100 bytes, and one of 100 bytes fills the field with no terminating
    // NUL.
    std::memcpy(h.data(), name.data(), std::min<size_t>(name.size(), 100));
    std::snprintf(h.data() + 100, 8, "%07o", mode);
    std::snprintf(h.data() + 108, 8, "%07o", 0);
    std::snprintf(h.data() + 116, 8, "%07o", 0);
    if (size < 077777777777ull) {
        std::snprintf(h.data() + 124, 12, "%011llo", static_cast<unsigned long long>(size));
    } else {
        // Base-256 for sizes beyond eleven octal digits.
        h[124] = static_cast<char>(0x80);
        // Big-endian, ending at byte 135. For 8589934592 (2 to the 33rd) the only nonzero byte is
        // i = 4, so h[131] becomes 2.
        for (int i = 0; i < 8; ++i) h[135 - i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    std::snprintf(h.data() + 136, 12, "%011o", 0);
    h[156] = type;
    // The literal is split because "\000" would be read as a single octal escape, leaving too few
    // bytes for the copy of 8.
    std::memcpy(h.data() + 257, "ustar\0" "00", 8);
    // The checksum counts its own field as eight spaces, so this fill must come before the sum,
    // and every other field must be set by then. The sum is at most 512 * 255, which fits six
    // octal digits.
    std::memset(h.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (const unsigned char c : h) sum += c;
    std::snprintf(h.data() + 148, 8, "%06o", sum);
    h[155] = ' ';
    return h;
}

// Local records grow in `out` while their directory entries grow in `central`, which is appended
// after the last file and followed by the end record. Sizes and offsets are 32-bit and the entry
// count is 16-bit.
std::string makeRawZip(const std::vector<RawZipEntry>& entries) {
    std::string out, central;
    for (const RawZipEntry& e : entries) {
        // Taken before anything is appended, since the directory entry must point at the start of
        // this local header.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(e.data);
        const auto size = static_cast<std::uint32_t>(e.data.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);  // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<unsigned>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;

        put32(central, 0x02014b50);
        // The high byte names the system that decides how a reader takes the external attributes.
        // The default 3 gives 0x0314.
        put16(central, (e.madeBy << 8) | 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<unsigned>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.externalAttributes);
        put32(central, offset);
        central += e.name;
    }
    const auto cdOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

void writeBigTarGz(const std::filesystem::path& path, const std::string& gameScript, std::uint64_t bytes) {
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    // Random bytes do not compress: the fastest level keeps fixture set-up short.
    archive_write_set_filter_option(a, "gzip", "compression-level", "1");
    archive_write_open_filename(a, path.c_str());
    auto add = [&](const char* name, unsigned perm, std::uint64_t size) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, name);
        archive_entry_set_filetype(en, AE_IFREG);
        archive_entry_set_perm(en, perm);
        archive_entry_set_size(en, static_cast<la_int64_t>(size));
        archive_write_header(a, en);
        archive_entry_free(en);
    };
    // Data written next belongs to the latest header, so each `add` must be followed by exactly
    // the number of bytes it declared.
    add("tevak2", 0755, gameScript.size());
    archive_write_data(a, gameScript.data(), gameScript.size());
    add("data/world.pak", 0644, bytes);
    // A fixed seed gives the same words on every run.
    std::mt19937_64 rng(7);
    std::vector<std::uint64_t> block(8192);
    for (std::uint64_t done = 0; done < bytes;) {
        for (auto& w : block) w = rng();
        // The last block may be partial: 100000 bytes are written as 65536 and then 34464.
        const size_t n = static_cast<size_t>(std::min<std::uint64_t>(bytes - done, block.size() * 8));
        archive_write_data(a, block.data(), n);
        done += n;
    }
    archive_write_close(a);
    archive_write_free(a);
}

void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::filesystem::create_directories(path.parent_path());
    // Existing content is replaced. The temporary stream closes at the end of this statement, so
    // the file is no longer open for writing when the caller runs or reads it.
    std::ofstream(path, std::ios::binary) << data;
}

// A missing file and an empty one both give an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tevak2::launcher::test
