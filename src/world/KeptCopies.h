#pragma once

// The copies an older build kept aside whole beside the region files of one
// folder ("<file>.damaged[-N]"). The folder is listed once, at the first read
// that asks, not at every region a world opens; the copies this build keeps
// or marks taken afterwards are noted as it goes.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tevak2 {

// The n of "<file>.damaged" (1) or "<file>.damaged-N"; 0 for any other name.
int damagedCopyNumber(const std::string& name, const std::string& file);

class KeptCopies {
public:
    explicit KeptCopies(std::string folder) : folder_(std::move(folder)) {}

    // Any thread. The paths of the copies kept beside the file at path (in
    // the folder), in the order the folder listed them.
    std::vector<std::string> beside(const std::string& path);
    // Any thread. A copy this build kept at path, or one it renamed away.
    void kept(const std::string& path);
    void gone(const std::string& path);
    // Any thread. Copies an earlier build marked "<file>.taken[-N]" beside the
    // file at path once its merge was saved; each is handed out once.
    std::vector<std::string> takeLeftTaken(const std::string& path);

private:
    void listOnce();

    const std::string folder_;
    // A leaf: no other lock is taken while it is held.
    std::mutex mtx_;
    bool listed_ = false;                                          // guarded by mtx
    std::unordered_map<std::string, std::vector<std::string>> of_; // live file name -> copy paths; guarded by mtx
    std::unordered_map<std::string, std::vector<std::string>> taken_; // the same of taken copies; guarded by mtx
};

} // namespace tevak2
