/*
 * Draws a model as a billboard. render() sets the two tints on the instance's materials, has
 * advance() turn the spin on and build the matrix, and passes both to renderAtRest(). The roll
 * builds up from call to call, so one object needs one call a frame; setSpin() and copySpinTo()
 * carry it in and out.
 */
#include "SimVis/Graphics/BillboardRender.h"

#include "Math/Scalar.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "Sob/Animation/JointTree.h"

// The angle becomes the phase of the wobble, not the roll, which comes from the rotation.
void BillboardRender::setSpin(const CloudSpin& spin) {
    m_rotation = spin.rotation;
    m_spin = spin.speed;
    m_phase = spin.angle;
}

void BillboardRender::copySpinTo(CloudSpin& spin) const {
    spin.rotation = m_rotation;
    spin.speed = m_spin;
    spin.angle = m_phase;
}

matrix4 BillboardRender::advance(const Camera& camera, const Look& look) {
    m_rotation += m_spin * look.renderDelta;
    // The rows of the view's rotation are the camera's axes: as columns, they turn the model's face to the camera.
    matrix4 matrix = camera.getOrientation().transposed();
    // Multiplied on the right, so the roll acts on the model first, in its own plane, before it is
    // turned to the camera.
    matrix *= matrix4::fromMatrix3(matrix3::rotationZ(m_rotation));

    vector3 offset;
    if (m_wobblePeriod > 0.0f) {
        // With a period of 2, one circle takes 2π × 2, about 12.6 seconds. The offset is added in
        // the world's x and y, whichever way the camera looks.
        const float angle = m_phase + look.renderTime / m_wobblePeriod;
        offset = {Math::cos(angle) * m_wobbleRadius, Math::sin(angle) * m_wobbleRadius, 0.0f};
    }
    matrix.setTranslation(look.position + offset);
    // A scale of 200 with nlips at 0.5 draws the model with a radius of 300.
    matrix.scaleAxes((look.nlips + 1.0f) * look.scale);
    return matrix;
}

void BillboardRender::render(const Camera& camera, MeshRenderProxy& proxy, const Look& look, const JointTree& tree,
                             const MeshInstance& instance) {
    for (unsigned block = 0; block < instance.getNumBlockInstances(); ++block) {
        if (StateVariableInstance* variables = instance.getVariable(block)) {
            variables->setVariable("$diffuseColour", look.diffuseColour);
            variables->setVariable("$emissionColour", look.emissionColour);
        }
    }
    renderAtRest(tree, {.sink = proxy,
                        .instance = instance,
                        .objectMatrix = advance(camera, look),
                        .colour = {0.0f, 0.0f, 0.0f, 0.0f},
                        .parts = ModelDraw::AllParts});
}
