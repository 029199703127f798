#pragma once

#include "Math/Vector.h"
#include "Objects/Mesh/BasicMesh.h"
#include "Objects/Texture/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class IFF;
class IFFChunk;
class JointTree;

/// How the trail of one nozzle looks.
struct EngineTrailTweaks {
    float lingerTime = 1.0f;
    float bulgeFrequency = 0.95f;  ///< The chance that a frame widens the pattern.
    float uscrollFactor = 0.5f;
    float ufactor = 0.025f;  ///< Repeats of the pattern in a metre.
    float diameterFactor = 2.0f;
    std::shared_ptr<const Texture> texture;

    // Of the nozzle's cross-section. Without one there is no trail.
    bool hasShape = false;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
};

/// The flames in a model's nozzles.
struct EngineGlowStatic {
    struct EngineGlowEntry {
        CorePtr<BasicMesh> mesh;
        std::string joint;
    };

    std::array<std::vector<EngineGlowEntry>, 4> levels;  ///< By level of detail.
    float maxTranslation = 5.0f;                         ///< How far the flame of an idle engine has withdrawn.
    float flickerMin = 1.0f;
    float flickerMax = 1.01f;
    float flickerFrequency = 20.0f;
    float blurStartDistance = 300.0f;
    float blurFullOnDistance = 200.0f;
    float maxBlur = 3.0f;
    vector4 glowColour{0.55f, 0.8f, 1.0f, 0.4f};
};

/// The sparks and the flare at one nozzle. All ships with the model show the same sparks.
struct EngineBurnData {
    struct EngineBurnParticle {
        std::size_t curve = 0;
        float t = 0.0f;
        float speed = 0.0f;
        float size = 0.0f;
    };

    /// In the joint's space, for `t` from 0 to 1.
    vector3 pointOnCurve(std::size_t curve, float t) const;
    /// Only the first call for a render time counts.
    void advance(float now, float dt);

    std::string joint;
    std::vector<std::vector<vector3>> curves;  ///< None is empty.
    std::vector<EngineBurnParticle> particles;
    float lastUpdateTime = 0.0f;
    float flareMinAlpha = 0.0f;
    float flareSize = 0.0f;
    float flarePosition = 0.0f;
};

/// The shapes, glows and burns of a model's engines.
struct EngineTrailStatic {
    static std::string nozzleJointName(std::size_t index) { return "EngineNozzle" + std::to_string(index + 1); }

    /// For the chunks ETSH, GLOW and BURN.
    void addIFFParseHandlers(IFF& parser, const JointTree& joints);
    void countEngineNozzles(const JointTree& joints);

    std::vector<EngineTrailTweaks> nozzles;
    EngineGlowStatic glow;
    std::vector<EngineBurnData> burns;

private:
    bool readShape(IFFChunk& chunk);
    bool readGlow(IFF& parser);
    bool readBurn(IFFChunk& chunk);
};

/// Returns the previous setting.
bool setEngineBurnsDrawn(bool drawn);
