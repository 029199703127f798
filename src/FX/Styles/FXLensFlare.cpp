/*
 * Plays a lens flare for a set time by steering an object that belongs to the lens flare manager.
 * The effect draws nothing itself: it creates the flare, passes on position, fade, scale and
 * visibility, and deletes the flare when it is destroyed. An infinite flare takes its place once,
 * while any other follows the effect at each update. The flare manager may be absent, so each use
 * of it is checked first.
 */
#include "FX/Styles/FXStyles.h"
#include "Objects/Core/Light/LensFlareManager.h"

namespace FXLensFlare {
namespace {

struct Type final : FXManager::Type {
    Type() {
        addProperty("Radius", radius, 0, 10000);
        addProperty("Colour", colour);
        addProperty("LensFlare", flareName, {}, "Name of LensFlare file");
        addProperty("Duration", duration, 0.1f, 500);
        addProperty("Infinite", infinite, {}, "Does the lensflare appear on the background");
    }

    FXStyle getStyle() const override { return FXStyle::LensFlare; }
    float getDuration() const override { return duration; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;

    FXFloatCurve radius = FXFloatCurve::constant(1.0f);
    FXColourCurve colour = FXColourCurve::ramp({1, 0, 0, 1}, {0, 1, 0, 1});
    std::string flareName;
    float duration = 5.0f;
    bool infinite = false;
};

LensFlareManager* flares() {
    return LensFlareManager::Instance();
}

/// Stopping does not end a flare: only its duration does.
class Obj final : public FXManager::Object {
public:
    Obj(const Type& type, FXHandle handle, FXHandle parent)
        : Object(handle, parent), m_type(type),
          m_flare(flares() ? flares()->ObjectCreate(type.flareName, {}, type.infinite) : 0) {}

    ~Obj() override {
        if (flares())
            flares()->ObjectDelete(m_flare);
    }

    void setTransform(const matrix4& transform) override {
        Object::setTransform(transform);
        // The exchange lets just the first transform through. It is normalized because an infinite
        // flare needs a direction, not a place; later moves leave it where it is.
        if (flares() && m_type.infinite && !std::exchange(m_placed, true))
            flares()->ObjectSetPosition(m_flare, transform.translation().normalized());
    }

    void setVisible(bool visible) override {
        Object::setVisible(visible);
        if (flares())
            flares()->ObjectSetVisible(m_flare, visible);
    }

    bool update(float dt) override {
        // The effect ages first, and ends at once when there is no flare manager.
        if (advance(dt, m_type.duration, false) || !flares())
            return true;
        const float t = m_age / m_type.duration;
        if (!m_type.infinite)
            flares()->ObjectSetPosition(m_flare, m_transform.translation());
        // Of the colour curve just the alpha is used, as the strength of the flare.
        flares()->ObjectSetFade(m_flare, m_type.colour.evaluate(t).w);
        // The curve is multiplied by the effect's scale: a radius of 2 at scale 3 gives 6.
        flares()->ObjectSetScale(m_flare, m_type.radius.evaluate(t) * m_scale);
        return false;
    }

private:
    const Type& m_type;
    unsigned m_flare;
    bool m_placed = false;
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXLensFlare
