/*
 * Readies a scenery cloud in full before SobFactory takes it over, and reports every placement to
 * the view.
 */
#include "Sob/Environment/Cloud.h"

#include "Sim/SobFactory.h"
#include "Sim/ViewEvents.h"
#include "Sob/Static/SobStatic.h"

Cloud* Cloud::spawn(std::string_view type, const vector3& position, const vector4& colour, float degrees,
                    float radius) {
    auto cloud = std::make_unique<Cloud>(type);
    cloud->setPosition(position);
    cloud->setRadius(radius);
    cloud->m_colour = colour;
    cloud->m_spin = CloudSpin::random(degrees);
    return SobFactory::add(std::move(cloud));
}

Cloud::Cloud(std::string_view type) : Sob(SobType::Cloud, type, false) {
    setAlwaysInRenderList(true);
}

void Cloud::setPosition(const vector3& position) {
    m_position = position;
    // The radius lives only in the bounding sphere, so it is read back from there to survive the
    // move.
    setBoundingSphere(position, getRadius());
    raiseGameEvent(GameEvent_SobPlaced{*this, position, matrix3{}});
}
