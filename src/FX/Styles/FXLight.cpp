/*
 * Runs an effect that is a single point light, whose colour, place and radius follow curves over
 * the effect's age. The type holds the curves and makes the objects; each object borrows its type,
 * asks LightManager for a light when it is built, writes the curves' values into it at each update
 * and gives it back when it dies. An object may have to run with no light, and it then still ages
 * and ends on time.
 */
#include "FX/Styles/FXStyles.h"
#include "Objects/Core/Light/LightManager.h"

namespace FXLight {
namespace {

struct Type final : FXManager::Type {
    Type() {
        addProperty("Radius", radius, 0, 10000);
        addProperty("Colour", colour);
        addProperty("Offset", offset);
        addProperty("Loop", loop);
        addProperty("Duration", duration, 0.1f, 500);
        addProperty("Priority", priority, 0, 1, "0 is high priority, 1 is low priority");
    }

    FXStyle getStyle() const override { return FXStyle::Light; }
    float getDuration() const override { return duration; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;

    FXFloatCurve radius = FXFloatCurve::constant(1.0f);
    FXColourCurve colour = FXColourCurve::constant({1, 1, 1, 1});
    FXVectorCurve offset = FXVectorCurve::constant({});
    bool loop = false;
    float duration = 5.0f;
    int priority = 0;
};

class Obj final : public FXManager::Object {
public:
    Obj(const Type& type, FXHandle handle, FXHandle parent) : Object(handle, parent), m_type(type) {
        // A higher number is dropped sooner: at light level 0, priority 1 gets no light and
        // priority 0 still does.
        if (type.priority > FXManager::instance()->getLightLevel() || !LightManager::i())
            return;
        m_light = LightManager::i()->createPointLight("FXLight");
        Light& light = *m_light.getLightPtrForModification();
        // Black until the first update has read the colour curve.
        light.m_diffuse = light.m_specular = {0, 0, 0, 1};
        light.m_attenuated = true;
        light.m_range = light.m_attenConstant = light.m_attenLinear = 0.0f;
        light.m_attenQuadratic = 1.0f;
    }

    ~Obj() override {
        // Looked up again, as the manager may be gone by the time the effect dies.
        if (LightManager::i())
            LightManager::i()->removeLight(m_light);
    }

    bool update(float dt) override {
        if (advance(dt, m_type.duration, m_type.loop))
            return true;
        // At age 1.25 of 5 seconds the curves are read at 0.25.
        const float t = m_age / m_type.duration;
        const float range = m_type.radius.evaluate(t) * m_scale;
        if (Light* light = m_light.getLightPtrForModification()) {
            light->m_position = m_transform * m_type.offset.evaluate(t);
            light->m_diffuse = m_type.colour.evaluate(t);
            light->setAttenConst(range);
        }
        setOuterRadius(range * m_scale);
        return false;
    }

private:
    const Type& m_type;
    LightHandle m_light;
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXLight
