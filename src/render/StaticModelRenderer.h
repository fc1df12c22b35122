#pragma once

// A static prop loaded from a binary glTF file. Declared with no effect until
// the static models land: nothing is loaded and nothing is drawn.

#include <string>

namespace tevak2 {

namespace rhi {
class Device;
}

class StaticModelRenderer {
public:
    bool init(rhi::Device& device, const std::string& path) { return false; }
};

} // namespace tevak2
