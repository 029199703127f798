#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sob/Static/DrawnPart.h"
#include "Sob/Static/SobBodyStatic.h"

#include <memory>

class MadData;
class MadStateStatic;

/// The definition of a type with a model: how it flies and tumbles, its dot, and where it latches on.
/// Angles are in radians and times in seconds; the script gives degrees.
class SobWithMeshStatic : public SobRigidBodyStatic {
public:
    /// What a model holds for animated objects, beyond SobStatic::Model. Types may share one.
    struct Model {
        Model();
        ~Model();

        std::unique_ptr<MadData> madData;  ///< Ships, missiles and subsystems only.
        DrawnPart<NavLightData> navLightData;
        DrawnPart<EngineTrailStatic> engineData;
    };

    SobWithMeshStatic(std::string_view name, SobType type);
    ~SobWithMeshStatic() override = 0;

    void finishLoad() override;
    /// Reads the type's ".madState" script or, if it has none, that of the type whose model it shares; once.
    void loadMadState();

    float thrusterAccelTime = 1.0f;
    float mainEngineAccelTime = 1.0f;
    float rotationAccelTime = 1.0f;
    float thrusterBrakeTime = 0.5f;
    float mainEngineBrakeTime = 0.5f;
    float rotationBrakeTime = 0.5f;
    // The script's speeds are those of the formation; these are higher, so that a ship can catch up with its slot.
    float thrusterMaxSpeed = 5.0f;
    float mainEngineMaxSpeed = 10.0f;
    float rotationMaxSpeed = 0.1f;
    float descendPitch = 0.0f;
    float maxBankingAmount = 0.0f;
    float thrusterUsage = 0.0f;
    float accelerationAngle = 0.0f;  ///< As its cosine: by default, thrust whenever the goal lies ahead.
    float goalReachEpsilon = 5.0f;

    // The greatest spin of a dead object: the static part, plus the dynamic part in proportion to its speed.
    float tumbleStaticX = 0.0f;
    float tumbleStaticY = 0.0f;
    float tumbleStaticZ = 0.0f;
    float tumbleDynamicX = 0.0f;
    float tumbleDynamicY = 0.0f;
    float tumbleDynamicZ = 0.0f;
    float tumbleSpecialDynamicX = 0.0f;
    float tumbleSpecialDynamicY = 0.0f;
    float tumbleSpecialDynamicZ = 0.0f;

    // From the model's joint frames "LatchOrientation" and "SalvageOrientation".
    vector3 latchPosition{};
    matrix3 latchOrientation{};
    vector3 salvagePosition{};
    matrix3 salvageOrientation{};

    float pixelSize = 1.0f;
    vector4 pixelColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 pixelColourDepleted{1.0f, 1.0f, 1.0f, 1.0f};

    std::shared_ptr<Model> meshModel;
    std::shared_ptr<MadStateStatic> madStateData;  ///< Present whenever the model is.

protected:
    bool openModelFile() override;
    void addModelChunkHandlers(IFF& parser, SobStatic::Model& loading) override;
    void parseModelFile() override;
    void registerModel(const std::string& key) override;
    void shareModel(const std::string& key) override;

private:
    std::unique_ptr<Model> loadExtension;  // the model being read
};
