#pragma once

#include "FX/FXFile.h"
#include "FX/FXManager.h"

#include <limits>

/// The duration of an effect that runs until it is stopped.
inline constexpr float kEndlessEffect = std::numeric_limits<float>::max();

/// What one definition file describes: a style with its properties, and what its effects share for drawing.
class FXManager::Type : public FXPropertyTable {
public:
    virtual ~Type() = default;

    const std::string& getName() const { return m_name; }
    int getSortOrder() const { return m_sortOrder; }

    virtual FXStyle getStyle() const = 0;
    virtual bool isDrawn() const { return true; }
    /// Whether its effects stay as strong when they are small on the screen.
    virtual bool skipsSizeFade() const { return false; }
    /// In seconds. Ask through FXManager::getTypeDuration, which copes with types that name each other.
    virtual float getDuration() const = 0;
    /// The effects that it starts; some names may be empty.
    virtual std::vector<std::string> collectDependencies() const { return {}; }

    virtual std::unique_ptr<Object> createObject(FXHandle handle, FXHandle parent) = 0;

    /// The manager calls these in turn: the first before any effect is made, the second while none is alive.
    virtual void prepare() {}
    virtual void release() {}

    /// Around the drawing of all its effects.
    virtual void beginRender() {}
    virtual void endRender() {}

protected:
    int m_sortOrder = 0;  ///< types with one other than 0 are drawn first, the lowest leading

private:
    friend FXManager;
    std::string m_name;  ///< in lower case
    int m_liveCount = 0;
    bool m_prepared = false;
    bool m_measuring = false;
    bool m_standsIn = false;  ///< "badfx", under the name of a definition that is missing or faulty
};

/// One running effect.
class FXManager::Object {
public:
    Object(FXHandle handle, FXHandle parent) : m_handle(handle), m_parent(parent) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    FXHandle getParent() const { return m_parent; }
    const matrix4& getTransform() const { return m_transform; }
    float getScale() const { return m_scale; }
    float getLength() const { return m_length; }
    /// Of the sphere around its position with which it is culled.
    float getOuterRadius() const { return m_outerRadius; }

    virtual void setTransform(const matrix4& transform) { m_transform = transform; }
    virtual void setVelocity(const vector3& velocity) { m_velocity = velocity; }
    virtual void setScale(float scale) { m_scale = std::max(scale, 0.0f); }
    virtual void setLength(float length) { m_length = std::max(length, 0.0f); }
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual void stop() { m_stopRequested = true; }

    // Values that only some styles have
    virtual float getStrength() const { return 0.0f; }
    virtual std::optional<vector3> getVectorValue() const { return std::nullopt; }
    virtual std::optional<vector4> getColour() const { return std::nullopt; }
    virtual bool setScalarValue(float value) { return false; }
    virtual bool setVectorValue(const vector3& value) { return false; }
    virtual bool setChannelValue(float value) { return false; }

    /// True when the effect has finished.
    virtual bool update(float dt) = 0;
    /// Between its type's beginRender and endRender. The fade runs from 0, gone, to 1.
    virtual void render(float fade) {}

protected:
    void setOuterRadius(float radius) { m_outerRadius = std::max(radius, 0.0f); }
    /// Ages the effect. True when it is over: at the end of its duration or, for one that loops, once it is stopped.
    bool advance(float dt, float duration, bool loop) {
        m_age += dt;
        if (!loop)
            return m_age >= duration;
        m_age = std::fmod(m_age, duration);
        return m_stopRequested;
    }

    const FXHandle m_handle;
    const FXHandle m_parent;
    matrix4 m_transform;
    vector3 m_velocity;
    float m_scale = 1.0f;
    float m_length = 1.0f;
    float m_age = 0.0f;  ///< in seconds
    bool m_visible = true;
    bool m_stopRequested = false;

private:
    float m_outerRadius = 0.1f;
};
