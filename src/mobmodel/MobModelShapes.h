#pragma once

// The box appenders, face builders and body plans the model builders share.
// Each appends to the list in a fixed order that the builders rely on.

#include "mobmodel/MobModel.h"

namespace tevak2::mobshape {

// The reference lives until the next append.
Part& addBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing);
// The jade family's adder; the story town and the rings append through it.
Part& addJadeBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing);
void modelEyes(std::vector<Part>& parts, glm::vec3 center, float spacing, float size, glm::vec3 color, bool whites);
void modelMouth(std::vector<Part>& parts, glm::vec3 center, float width, glm::vec3 color);
void modelEar(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, glm::vec3 inner,
              float roll);
void modelFoot(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t swing);

// The body plans append a whole body (the counts are part of their contract).
void modelQuadruped(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head, glm::vec3 patternColor,
                    int32_t pattern, float width, float height, float length, float legHeight);
void modelTexturedQuadruped(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head, glm::vec3 patternColor);
void modelBiped(std::vector<Part>& parts, glm::vec3 torso, glm::vec3 head, glm::vec3 leg, glm::vec3 patternColor,
                int32_t pattern, float height);
void modelSpider(std::vector<Part>& parts, glm::vec3 body, glm::vec3 head);
void modelCubeCreature(std::vector<Part>& parts, glm::vec3 color, glm::vec3 patternColor, int32_t pattern,
                       float edge);
void modelRing(std::vector<Part>& parts, float y, float radius, float height, glm::vec3 color);
void modelBandedSlab(std::vector<Part>& parts, float y, float height, float width);
void modelPatternBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, int32_t number);
void modelPropBox(std::vector<Part>& parts, glm::vec3 center, glm::vec3 size, glm::vec3 color, bool round, bool eye,
                  bool lying);

} // namespace tevak2::mobshape
