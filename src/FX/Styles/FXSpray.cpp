/*
 * Emits other effects as particles, at a rate, speed, spread and place that follow curves over the
 * emitter's age. The emitter itself is not drawn: update ages it, works out how many particles are
 * due and where the source is now, and emit creates that many child effects. Fractions of a
 * particle and the last source position are carried from one update to the next, so that the
 * stream stays even whatever the frame rate.
 */
#include "FX/FXDynamics.h"
#include "FX/FXMath.h"
#include "FX/Styles/FXStyles.h"
#include "Math/Scalar.h"

#include <cmath>

namespace FXSpray {
namespace {

constexpr float kCycleNudge = 0.00001f;  // seconds added at the start of each new cycle
// Limits the work of wrap after a long pause with a short cycle.
constexpr int kMostCyclesWalked = 1024;

enum Direction : int { Forward, WorldUp, WorldDown };

struct Type final : FXManager::Type {
    Type() {
        addProperty("Emitter_Duration", duration, 0, 30, "Emitter duration, in seconds");
        addProperty("Emitter_Loop", loop);
        addProperty("Emitter_ScaleSpeed", scaleSpeed, {}, "Scale the speed of particles by the fx_scale parameter");
        addProperty("Emitter_Direction", direction, Forward, WorldDown, "0: Normal, 1: World Up, 2: World Down");
        addProperty("Emitter_InheritVelocity", inheritVelocity, 0, 1,
                    "Percentage of parents velocity that is inherited by particles.  0.0 to 1.0");
        addProperty("Emitter_Drag", drag, 0, 1, "Speed at which the velocity of a particle decays.  0.0 to 1.0");
        addProperty("Emitter_Rate", rate, 0, 10000, "Number of particles emitted in a second");
        addProperty("Emitter_Rate_LOD%", rateLOD, 0, 100, "Percentage of the rate that we can reduce emission to.");
        addProperty("Emitter_Deviation", deviation, 0, 360, "Cone of emission, in degrees");
        addProperty("Emitter_Volume", volume, FXPropPredVolume());
        addProperty("Emitter_Offset", offset);
        addProperty("Particle_Speed", speed, 0, 1000000);
        addProperty("Emitter_RotRate", rotationRate, -720, 720, "Emitter rotation rate, in degrees / second");
        addProperty("Particle_Fx", particleFx, {}, "Name of fx to be used as a particle");
        addProperty("Particle_Dynamics", dynamics, FXDynamics::Forward, FXDynamics::Gravwell,
                    "0:Forw, 1:Grav(Die), 2:Grav(Bounce) 3:Grav(Stick), 4:Wind, 5:Water, 6:Local, 7:Land, "
                    "8:Grav(Ignore), 9:Surface, 10:Gravwell");
        addProperty("Gravwell_Strength", gravwellStrength, -10000, 10000,
                    "The strength at which a Gravwell dynamic is applied");
        addProperty("Particle_Scale", particleScale, 0, 10000,
                    "Multiplies the scale of spawned fx depending on the age of the emitter");
        addProperty("Force_First", forceFirst, {}, "Force a spawn of one particle the first frame");
    }

    FXStyle getStyle() const override { return FXStyle::Spray; }
    bool isDrawn() const override { return false; }
    float getDuration() const override { return loop ? kEndlessEffect : duration; }
    std::vector<std::string> collectDependencies() const override { return {particleFx}; }
    std::unique_ptr<FXManager::Object> createObject(FXHandle handle, FXHandle parent) override;

    float duration = 5.0f;
    bool loop = false;
    bool scaleSpeed = false;
    int direction = Forward;
    float inheritVelocity = 0.0f;
    float drag = 1.0f;
    FXFloatCurve rate = FXFloatCurve::ramp(50.0f, 0.0f);
    FXFloatCurve rateLOD = FXFloatCurve::constant(0.0f);  // kept for the files; nothing reads it
    FXFloatCurve deviation = FXFloatCurve::ramp(0.0f, 180.0f);
    FXVectorCurve volume = FXVectorCurve::constant({});
    FXVectorCurve offset = FXVectorCurve::constant({});
    FXFloatCurve speed = FXFloatCurve::constant(10.0f);
    FXFloatCurve rotationRate = FXFloatCurve::constant(0.0f);
    std::string particleFx = "dot";
    int dynamics = FXDynamics::Forward;
    FXFloatCurve gravwellStrength = FXFloatCurve::constant(9.81f);
    FXFloatCurve particleScale = FXFloatCurve::constant(1.0f);
    bool forceFirst = false;
};

/// A direction within a cone of that full opening angle around the frame's second axis.
vector3 sampleCone(const matrix3& frame, float opening) {
    // The opening is in radians and covers the whole cone, so the tilt goes up to half of it: 90
    // degrees strays at most 45 from the axis. An opening of 0 gives the axis itself.
    const float tilt = randomUnit() * opening * 0.5f;
    const float turn = randomUnit() * kTwoPi;
    return frame * vector3(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
}

class Obj final : public FXManager::Object, public Pooled<Obj, 128> {
public:
    Obj(const Type& type, FXHandle handle, FXHandle parent) : Object(handle, parent), m_type(type) {}

    float getStrength() const override { return m_strength; }
    bool update(float dt) override;

private:
    void emit(int count, float rate, float dt, float t, const vector3& source) const;
    /// Ages a looping emitter. True once it is stopped.
    bool wrap(float dt);

    const Type& m_type;
    float m_carry = 0.0f;  // the fraction of a particle that is still owed
    // Read from outside through getStrength; it is 0 until the first update has evaluated the
    // curve.
    float m_strength = 0.0f;
    // Empty until the first update, which is also how update knows that it is the first.
    std::optional<vector3> m_lastSource;
};

std::unique_ptr<FXManager::Object> Type::createObject(FXHandle handle, FXHandle parent) {
    return std::make_unique<Obj>(*this, handle, parent);
}

bool Obj::wrap(float dt) {
    // Each new cycle begins a hair past its start, as the definitions were tuned with. A cycle too short to shorten
    // the age, or a pause that spans very many cycles, ends the walk with a plain remainder.
    m_age += dt;
    // With a duration of 2, an age of 2.2 becomes 0.20001. The duration must be above zero, or the
    // remainder below would not be a number; update calls this only for such types.
    for (int cycles = 0; m_age >= m_type.duration; ++cycles) {
        const float next = m_age - m_type.duration + kCycleNudge;
        // The first test catches durations no longer than the nudge, where a step would not lower
        // the age and the loop would never end.
        if (next >= m_age || cycles == kMostCyclesWalked) {
            m_age = std::fmod(m_age, m_type.duration);
            break;
        }
        m_age = next;
    }
    return m_stopRequested;
}

bool Obj::update(float dt) {
    if (m_stopRequested)
        return true;
    const bool first = !m_lastSource;
    // There is no earlier source yet, so the first particles are strung from the effect's own
    // origin. It has to be set before emit, which reads it unchecked.
    if (first)
        m_lastSource = m_transform.translation();
    // One that loops with no duration has no cycle to wrap: it goes on as at its end until it is stopped.
    const bool timed = m_type.duration > 0.0f;
    // With no duration, an emitter that does not loop is finished after this single update. The
    // result is only returned at the end, so the last update still emits its share.
    const bool finished = !timed ? !m_type.loop : m_type.loop ? wrap(dt) : advance(dt, m_type.duration, false);
    // The age may step past the duration in the last update, so the curves are held at their end.
    const float t = timed ? std::min(m_age / m_type.duration, 1.0f) : 1.0f;

    // Definitions count on this turning the position too, and by radians.
    if (const float turn = m_type.rotationRate.evaluate(t); turn != 0.0f)
        setTransform(matrix4::fromMatrix3(matrix3::rotationY(turn * dt)) * m_transform);
    // Evaluated even in updates that emit nothing, so getStrength stays current.
    m_strength = m_type.gravwellStrength.evaluate(t);

    // Keeps a curve that dips below zero from owing a negative number of particles.
    const float rate = std::clamp(m_type.rate.evaluate(t), 0.0f, 10000.0f);
    // A forced first particle replaces the regular amount, so exactly one comes out, even at rate
    // 0. Otherwise a rate of 10 over 0.25 seconds owes 2.5: 2 are emitted and the 0.5 left over
    // joins the next update.
    const float owed = first && m_type.forceFirst ? 1.0f : rate * dt + m_carry;
    const int count = toInt<int>(owed);
    m_carry = owed - static_cast<float>(count);
    const vector3 source = m_transform * (m_type.offset.evaluate(t) * m_scale);
    if (count > 0)
        emit(count, rate, dt, t, source);
    // Stored after emit, which still needs the old place, and also when nothing was emitted, so
    // that the next particles do not start from a stale point.
    m_lastSource = source;
    return finished;
}

// The particles are strung along the way that the source has come, the earlier ones with a head start.
void Obj::emit(int count, float rate, float dt, float t, const vector3& source) const {
    const vector3 volume = m_type.volume.evaluate(t) * m_scale;
    const float speed = m_type.speed.evaluate(t) * (m_type.scaleSpeed ? m_scale : 1.0f);
    const float opening = degToRad(m_type.deviation.evaluate(t));
    const float scale = m_scale * m_type.particleScale.evaluate(t);
    // The cone opens around the basis's up axis, so the chosen direction is passed as up. The two
    // world directions ignore how the emitter is turned.
    const matrix3 cone = fxBasisFromUp(m_type.direction == WorldUp     ? vector3::unitY()
                                       : m_type.direction == WorldDown ? -vector3::unitY()
                                                                       : m_transform.forward());
    FXManager& manager = *FXManager::instance();
    FXManager::Dynamics* dynamics = manager.getDynamics(m_type.dynamics);

    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<float>(i);
        const vector3 jitter = volume.scaled({randomSpread(0.5f), randomSpread(0.5f), randomSpread(0.5f)});
        // The share of the way is index over count, so 3 particles sit at 0, 1/3 and 2/3. None
        // lands on the new source, where the next update begins, so no place is used twice. The
        // jitter is turned with the emitter, as the volume is given in its own axes.
        const vector3 position = vector3::lerp(*m_lastSource, source, index / static_cast<float>(count)) +
                                 m_transform.transformDirection(jitter);
        vector3 velocity;
        if (dynamics) {
            velocity = sampleCone(cone, opening) * speed + m_velocity * m_type.inheritVelocity;
            // One dynamics object serves the whole loop, so it must be filled in anew before each
            // particle is created.
            dynamics->setVelocity(velocity);
            dynamics->setPosition(position);
            dynamics->setDrag(m_type.drag);
        }
        // Gives each particle the time it has already lived: at rate 100 and a step of 0.03
        // seconds, three get 0.03, 0.02 and 0.01. The first takes the full step without dividing,
        // because a forced particle may come at rate 0, where 0 / 0 is not a number.
        const FXHandle particle =
            manager.createChildEffect(m_type.particleFx, m_handle, {dynamics, i == 0 ? dt : dt - index / rate});
        manager.setLength(particle, m_length);
        manager.setScale(particle, scale);
        manager.setVisible(particle, m_visible);
        manager.setTransform(particle, fxMatrixFromForward(velocity, position));
    }
}

}  // namespace

std::unique_ptr<FXManager::Type> makeType() {
    return std::make_unique<Type>();
}

}  // namespace FXSpray
