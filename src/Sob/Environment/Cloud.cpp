#include "Sob/Environment/Cloud.h"

#include "Sim/Interpolator.h"
#include "Sim/SobFactory.h"
#include "Sim/Tuning/ITweak.h"
#include "Sob/Static/SobStatic.h"

Cloud* Cloud::spawn(std::string_view type, const vector3& position, const vector4& colour, float degrees,
                    float radius) {
    auto cloud = std::make_unique<Cloud>(type);
    cloud->setPosition(position);
    cloud->setRadius(radius);
    cloud->m_colour = colour;
    cloud->m_billboard.setSpin(CloudSpin::random(degrees));
    return SobFactory::add(std::move(cloud));
}

Cloud::Cloud(std::string_view type)
    : Sob(SobType::Cloud, type, false),
      m_billboard(ITweak::i()->dustCloud.wobbleFrequency, ITweak::i()->dustCloud.wobbleAmplitude) {
    setAlwaysInRenderList(true);
}

void Cloud::setPosition(const vector3& position) {
    m_position = position;
    setBoundingSphere(position, getRadius());
    getInterpolData().reset(position, {});
}

void Cloud::drawBillboard(const Camera& camera, MeshRenderProxy& proxy, float renderDelta) {
    const JointTree* tree = getSobStatic().getJointTree();
    if (isCulled() || !tree || !getMeshInstance() || getDistanceToCamera() > getSobStatic().meshRenderLimit)
        return;
    m_billboard.render(camera, proxy,
                       {.diffuseColour = m_colour,
                        .emissionColour = {0.0f, 0.0f, 0.0f, 0.0f},
                        .position = m_position,
                        .scale = getRadius(),
                        .nlips = getCurrentNlips(),
                        .renderTime = Interpolator::getTime(),
                        .renderDelta = renderDelta},
                       *tree, *getMeshInstance());
}
