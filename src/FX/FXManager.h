#pragma once

#include "FX/FXHandle.h"
#include "Math/Matrix.h"

#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Util/Text.h"

class Camera;

/// Owns every effect and effect type. A stale or null handle is harmless everywhere.
///
/// Effects are for the eye only: they are not saved, and nothing in the simulation may depend on them.
class FXManager {
public:
    class Type;
    class Object;
    class Dynamics;

    /// The camera of the latest frame.
    struct View {
        matrix4 cameraMatrix;
        vector3 eyePosition;
        vector3 viewForward;
        matrix4 sceneProjection;
        matrix4 effectProjection;  ///< with the field of view of the background

        float depthOf(const vector3& position) const { return dot(position - eyePosition, viewForward); }
    };

    struct Counter {
        std::size_t current = 0;
        std::size_t peak = 0;
        void set(std::size_t count);
    };
    struct Stats {
        Counter types;
        Counter live;
        Counter updated;
        Counter drawn;
        Counter dead;
        std::size_t tooSmall = 0;
        std::size_t materialBinds = 0;
    };

    /// How a child effect begins.
    struct ChildStart {
        const Dynamics* dynamics = nullptr;
        float startTime = 0.0f;  ///< by which its first update advances it
        bool mayRepeat = false;  ///< whether it may be of the same type as one of its ancestors
    };

    static bool startUp();
    static bool shutDown();
    static FXManager* instance();
    ~FXManager();

    /// Only drawn frames advance effects, so none starts until this is switched on.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
    /// Particles drawn as points fade away between these two distances.
    void setFadePointDistance(float distance) { m_fadePointDistance = distance; }
    void setMaxPointDistance(float distance) { m_maxPointDistance = distance; }
    float getFadePointDistance() const { return m_fadePointDistance; }
    float getMaxPointDistance() const { return m_maxPointDistance; }
    /// The lowest priority of light effect that shines; below 0 none starts.
    void setLightLevel(int level) { m_lightLevel = level; }
    int getLightLevel() const { return m_lightLevel; }
    void setSensorsViewOnly(bool only) { m_sensorsViewOnly = only; }
    const View& getView() const { return m_view; }
    const Stats& getStats() const { return m_stats; }

    // Types. Names ignore case.

    /// Loads it on first use. "badfx" stands in for a missing or faulty one.
    Type* findType(std::string_view name);
    /// Also loads what it draws with, and the types that it starts.
    void preloadType(std::string_view name);
    /// In seconds; nothing for an unknown type.
    std::optional<float> getTypeDuration(std::string_view name);
    bool hasType(std::string_view name) const;
    /// Whether the name has a definition of its own, loaded on first use; false where "badfx" or nothing stands in.
    /// The caller reports a missing one where it knows more of who asked; the manager writes no line of its own.
    bool isDefinedType(std::string_view name);
    /// With all its effects.
    void destroyType(std::string_view name);
    bool saveType(const Type& type) const;
    /// Of all the definition files.
    std::vector<std::string> listTypeNames() const;
    void releaseUnusedResources();
    /// Destroys all effects and types.
    void flush();
    /// Logs how many effects of each type are alive.
    void dumpCounts() const;

    /// Null for a kind that has no prototype.
    Dynamics* getDynamics(int kind) const;

    // Effects

    FXHandle startEffect(std::string_view name);
    /// One that shows in the sensors view too.
    FXHandle startSensorsEffect(std::string_view name);
    FXHandle createChildEffect(std::string_view name, FXHandle parent, const ChildStart& start);
    /// Lets it and its descendants wind down.
    void stopEffect(FXHandle effect);
    /// At once, with its descendants.
    void destroyEffect(FXHandle effect);
    void destroyAllEffects();
    bool isDone(FXHandle effect) const { return !resolve(effect); }

    void setTransform(FXHandle effect, const matrix4& transform);
    void setVelocity(FXHandle effect, const vector3& velocity);
    void setScale(FXHandle effect, float scale);
    void setLength(FXHandle effect, float length);
    bool setScalarValue(FXHandle effect, float value);
    bool setChannelValue(FXHandle effect, float value);
    bool setVectorValue(FXHandle effect, const vector3& value);
    // These four reach the descendants too.
    void setVisible(FXHandle effect, bool visible);
    void setSensorsVisible(FXHandle effect, bool visible);
    /// Effects out of sight are otherwise updated about once a second.
    void requestUpdate(FXHandle effect);
    /// Lets particles follow a parent that has moved, without time passing.
    void reapplyDynamics(FXHandle effect);

    std::optional<matrix4> getTransform(FXHandle effect) const;
    /// Multiplied by the effect's length.
    std::optional<vector3> getVectorValue(FXHandle effect) const;
    std::optional<vector4> getColour(FXHandle effect) const;
    float getStrength(FXHandle effect) const;

    void update(float dt);
    void render(const Camera& camera);

private:
    /// A slot of the pool. Its generation goes up each time that it is handed out.
    struct Record {
        FXHandle handle;
        Type* type = nullptr;  ///< null while the slot is free
        std::unique_ptr<Object> object;
        std::unique_ptr<Dynamics> dynamics;
        FXHandle parent;
        std::vector<FXHandle> children;
        std::size_t liveIndex = 0;
        float pendingTime = 0.0f;
        float radius = 0.0f;  ///< 0, and so not drawn, until the first update
        bool dead = false;    ///< finished, and waiting for its children to go
        bool updateRequested = true;
        bool visible = true;
        bool inView = true;
        bool inSensorsView = false;
    };
    struct Update {
        FXHandle handle;
        float time;
    };
    struct RenderItem {
        Record* record;
        float fade;
    };

    FXManager();

    std::unique_ptr<Type> createType(std::string_view name) const;
    /// findType(), which traces a missing definition unless `traced` is false.
    Type* findType(std::string_view name, bool traced);
    void prepare(Type& type);

    const Record* resolve(FXHandle effect) const;
    Record* resolve(FXHandle effect);
    template <class Visit>
    void forFamily(FXHandle effect, const Visit& visit);
    FXHandle createEffect(Type* type, FXHandle parent, const ChildStart& start, bool inSensorsView);

    void step(float dt);
    void runUpdate(const Update& update);
    void setupCamera(const Camera& camera);
    void cull(const Camera& camera);

    std::map<std::string, std::unique_ptr<Type>, LessNoCase> m_types;  // null for a name that gives no type
    std::map<int, std::unique_ptr<Dynamics>> m_dynamicsKinds;

    std::deque<Record> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Record*> m_live;
    std::vector<Update> m_updateQueue;
    std::vector<FXHandle> m_deadList;
    std::vector<RenderItem> m_renderList;
    bool m_stepping = false;

    View m_view;
    Stats m_stats;
    bool m_enabled = false;
    bool m_sensorsViewOnly = false;
    float m_fieldOfView = 70.0f;
    float m_fadePointDistance = std::numeric_limits<float>::max();
    float m_maxPointDistance = std::numeric_limits<float>::max();
    int m_lightLevel = -1;
};
