#pragma once

// Marks on any surface (bullet holes), each given by a centre, a normal and a size.

#include "render/MarkBatch.h"

namespace tevak2 {

class DecalRenderer {
public:
    bool init(rhi::Device& device) { return batch.init(device, "decal pipeline failed"); }
    void begin() { batch.vertices.clear(); }
    void add(const glm::vec3& centre, const glm::vec3& normal, float size, float alpha);
    void draw(const glm::mat4& viewProj) { batch.draw(viewProj); }

    MarkBatch batch;
};

} // namespace tevak2
