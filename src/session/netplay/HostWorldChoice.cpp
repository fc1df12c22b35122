/*
 * Picks the world a hosted game opens by a fixed priority, and keeps the last hosted folder as a
 * line of text in the save folder. rememberHostedWorld writes that line and lastHostedWorld reads
 * and checks it. chooseHostWorld takes the result as a plain argument and reads no disk itself.
 */
#include "session/netplay/HostWorldChoice.h"

#include "world/ByteIO.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLastHostedFile = "/last-hosted-world.txt";
constexpr size_t kMaxPathBytes = 4096;

} // namespace

HostWorldChoice chooseHostWorld(bool captureNetwork, bool dedicated, const std::string& serverWorld,
                                const std::string& lastHosted)
{
    if (captureNetwork)
        return {HostWorldSource::Staged, {}};
    if (!serverWorld.empty())
        return {HostWorldSource::ServerWorld, serverWorld};
    if (dedicated && !lastHosted.empty())
        return {HostWorldSource::LastHosted, lastHosted};
    return {HostWorldSource::NewHosted, {}};
}

std::string lastHostedWorld(const std::string& saveDir)
{
    std::ifstream in(saveDir + kLastHostedFile, std::ios::binary);
    if (!in)
        return {};
    std::string folder;
    std::getline(in, folder);
    if (folder.empty() || folder.size() > kMaxPathBytes)
        return {};
    std::error_code ec;
    // With an error_code a failed lookup gives false rather than an exception, so it counts as
    // nothing remembered.
    return fs::is_regular_file(folder + "/level.dat", ec) ? folder : std::string();
}

bool rememberHostedWorld(const std::string& saveDir, const std::string& folder)
{
    // The reader stops at the first newline, so a path holding one would come back cut short.
    if (folder.empty() || folder.size() > kMaxPathBytes || folder.find('\n') != std::string::npos)
        return false;
    std::vector<uint8_t> bytes(folder.begin(), folder.end());
    bytes.push_back('\n');
    return atomicFileWrite(saveDir + kLastHostedFile, bytes);
}

} // namespace tevak2
