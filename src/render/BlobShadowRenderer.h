#pragma once

// Dark discs on the ground under the player and the entities: the first solid
// block at most five cells below, faded with the height above it.

#include "render/MarkBatch.h"

namespace tevak2 {

class World;

class BlobShadowRenderer {
public:
    bool init(rhi::Device& device) { return batch.init(device, "blob shadow pipeline failed"); }
    void begin() { batch.vertices.clear(); }
    void add(const World& world, const glm::vec3& position, float radius);
    void draw(const glm::mat4& viewProj) { batch.draw(viewProj); }

    MarkBatch batch;
};

} // namespace tevak2
