#include "world/ByteIO.h"

#include <bit>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevak2 {

void ByteWriter::u16(uint16_t v)
{
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::u64(uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v)
{
    u32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::str(std::string_view s)
{
    const size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    u16(static_cast<uint16_t>(n));
    data.insert(data.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

uint8_t ByteReader::u8()
{
    if (pos >= size) {
        overran = true;
        return 0;
    }
    return data[pos++];
}

uint16_t ByteReader::u16()
{
    uint16_t v = u8();
    v = static_cast<uint16_t>(v | (u8() << 8));
    return v;
}

uint32_t ByteReader::u32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(u8()) << (8 * i);
    return v;
}

uint64_t ByteReader::u64()
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(u8()) << (8 * i);
    return v;
}

float ByteReader::f32()
{
    return std::bit_cast<float>(u32());
}

std::string ByteReader::str()
{
    const size_t n = u16();
    const size_t take = n < remaining() ? n : remaining();
    if (take < n)
        overran = true;
    std::string s(reinterpret_cast<const char*>(data) + pos, take);
    pos += take;
    return s;
}

void removeLinkedTemp(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(path.c_str());
}

namespace {

bool writeAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

void syncFolder(const std::string& path)
{
    const int dfd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool createFoldersDurably(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folders that do not exist yet, deepest first.
    std::vector<fs::path> missing;
    for (fs::path p = fs::path(path).lexically_normal(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(fs::symlink_status(p, ec)))
            break;
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec))
        return false;
    // Shallowest first: a new folder's entry is on disk before the entries inside it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const fs::path parent = it->parent_path();
        syncFolder(parent.empty() ? std::string(".") : parent.string());
    }
    return true;
}

bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return atomicFileWrite(path, bytes, {});
}

bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes,
                     const std::function<void()>& beforeReplace)
{
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !createFoldersDurably(parent.string()))
        return false;

    const std::string tmp = path + ".tmp";
    removeLinkedTemp(tmp);
    // O_NOFOLLOW as well: a link planted after the check above must not be written through either.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        ::close(fd);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
        return false;

    if (beforeReplace)
        beforeReplace();
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return false;

    syncFolder(parent.empty() ? std::string(".") : parent.string());
    return true;
}

} // namespace tevak2
