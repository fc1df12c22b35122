#pragma once
// Build archives for the tests, hostile ones included, written with libarchive
// (and, where a header must lie, by hand).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tevak2::launcher::test {

struct ArchiveEntry {
    enum class Kind { File, Folder, Symlink, Hardlink };
    std::string name;
    std::string data;
    unsigned mode = 0644;
    Kind kind = Kind::File;
    std::string linkTarget;
};

inline ArchiveEntry fileEntry(std::string name, std::string data, unsigned mode = 0644) {
    return {std::move(name), std::move(data), mode, ArchiveEntry::Kind::File, {}};
}

std::string makeTarGz(const std::vector<ArchiveEntry>& entries);
std::string makeZip(const std::vector<ArchiveEntry>& entries);

// gzip of raw bytes (a hand-made tar stream).
std::string gzipBytes(const std::string& raw);
// One ustar header block with any size and type byte; the data is not included.
std::string tarHeader(const std::string& name, std::uint64_t size, char type, unsigned mode = 0644);

// A stored ZIP made by hand, so that "made by" system and attributes can be chosen.
struct RawZipEntry {
    std::string name;
    std::string data;
    unsigned madeBy = 3;          // 0 MS-DOS, 3 Unix
    std::uint32_t externalAttributes = 0100644u << 16;
};
std::string makeRawZip(const std::vector<RawZipEntry>& entries);

// A tar.gz holding "tevak2" (a fake game) and one big file of incompressible
// bytes, streamed to disk.
void writeBigTarGz(const std::filesystem::path& path, const std::string& gameScript, std::uint64_t bytes);

void writeFile(const std::filesystem::path& path, const std::string& data);
std::string readFile(const std::filesystem::path& path);

}  // namespace tevak2::launcher::test
