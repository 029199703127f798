#include "NIS/NISDebugView.h"

#include "Lumenor/RenderScope.h"
#include "Math/AnimCurve.h"
#include "NIS/Curve/AnimCurveGraph.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <bitset>

namespace NISDebug {
namespace {

std::bitset<kBits2D> g_view2D;
std::bitset<kBits3D> g_view3D{0b111};

}  // namespace

bool enable2D(unsigned bit, bool on) {
    if (bit >= kBits2D)
        return false;
    g_view2D.set(bit, on);
    return true;
}

bool enable3D(unsigned bit, bool on) {
    if (bit >= kBits3D)
        return false;
    g_view3D.set(bit, on);
    return true;
}

bool is2D(unsigned bit) {
    return bit < kBits2D && g_view2D.test(bit);
}

bool is3D(unsigned bit) {
    return bit < kBits3D && g_view3D.test(bit);
}

void reset3D() {
    g_view3D.set();
}

}  // namespace NISDebug

namespace {

constexpr int kGraphSamples = 100;
constexpr float kPathSamples = 200.0f;
constexpr float kPlotSize = 0.25f;
constexpr vector4 kAxisColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
constexpr vector4 kUValueColour{1, 0, 1, 1};
constexpr vector4 kTwistColour{0, 1, 1, 1};
constexpr vector4 kCurrentCameraColour{0, 1, 0, 1};
constexpr vector4 kOtherCameraColour{0.5f, 0, 0, 1};

/// The follower whose object is selected. The player cannot select while a cinematic holds the input, so without one
/// the view follows the first follower that has an object.
const MotionFollower* selectedFollower(const NIS& nis) {
    const MotionFollower* first = nullptr;
    for (const auto& follower : nis.followers()) {
        const Sob* sob = follower->getSob();
        if (sob && sob->isSelected())
            return follower.get();
        if (sob && !first)
            first = follower.get();
    }
    return first;
}

/// The curves of a node's translation in one plot and of its rotation in the one to its right.
void plotNode(const rndTable& gl, const MotionNode& node, float x, float y, float time) {
    const auto plotTriple = [&](auto curveOf, float left, bool ownTimes) {
        float valueMin = kFloatMax, valueMax = -kFloatMax, timeMin = kFloatMax, timeMax = -kFloatMax;
        for (unsigned axis = 0; axis < 3; ++axis) {
            if (const AnimCurve* curve = curveOf(axis)) {
                valueMin = std::min(valueMin, curve->valueMin());
                valueMax = std::max(valueMax, curve->valueMax());
                timeMin = std::min(timeMin, curve->timeMin());
                timeMax = std::max(timeMax, curve->timeMax());
            }
        }
        const float middle = 0.5f * (valueMin + valueMax);
        const float half = valueMax - valueMin;
        for (unsigned axis = 0; axis < 3; ++axis) {
            const AnimCurve* curve = curveOf(axis);
            if (!curve)
                continue;
            const AnimCurveGraph graph{left,
                                       y,
                                       kPlotSize,
                                       kPlotSize,
                                       ownTimes ? curve->timeMin() : timeMin,
                                       ownTimes ? curve->timeMax() : timeMax,
                                       ownTimes ? middle - half : valueMin,
                                       ownTimes ? middle + half : valueMax};
            graph.drawGraph(gl, *curve, kGraphSamples, time, kAxisColours[axis]);
        }
    };
    plotTriple([&](unsigned axis) { return node.translateCurve(axis); }, x, true);
    plotTriple([&](unsigned axis) { return node.rotateCurve(axis); }, x + kPlotSize, false);
}

}  // namespace

void NISManager::renderDebug2D(const rndTable& gl) const {
    const NIS* nis = m_playing;
    if (!nis)
        return;
    const ScopedState texture(gl, RenderState::Texture0, false);
    const ScopedState lighting(gl, RenderState::Lighting, false);
    const ScopedColour colour(gl, gl.getColour());
    const MotionFollower* selected = selectedFollower(*nis);
    const MotionNode* selectedLeader = selected ? selected->leader() : nullptr;
    const float time = nis->time();
    if (NISDebug::is2D(NISDebug::V2D_Followers) && selected)
        plotNode(gl, *selected, 0.0f, 0.0f, time);
    if (NISDebug::is2D(NISDebug::V2D_Leaders) && selectedLeader)
        plotNode(gl, *selectedLeader, 0.0f, kPlotSize, time);
    if (NISDebug::is2D(NISDebug::V2D_Cameras) && nis->currentCamera() && nis->currentCamera()->eye())
        plotNode(gl, *nis->currentCamera()->eye(), 0.0f, 2 * kPlotSize, time);
    if (NISDebug::is2D(NISDebug::V2D_Paths) && selectedLeader) {
        for (const auto& leader : nis->leaders()) {
            const MotionPath* path = leader.get() == selectedLeader ? leader->path() : nullptr;
            if (!path || !path->uValue() || !path->frontTwist())
                continue;
            const AnimCurve& u = *path->uValue();
            const AnimCurve& twist = *path->frontTwist();
            const float low = std::min(u.valueMin(), twist.valueMin());
            const float high = std::max(u.valueMax(), twist.valueMax());
            const AnimCurveGraph graph{2 * kPlotSize,
                                       2 * kPlotSize,
                                       kPlotSize,
                                       kPlotSize,
                                       std::min(u.timeMin(), twist.timeMin()),
                                       std::max(u.timeMax(), twist.timeMax()),
                                       1.5f * low - 0.5f * high,
                                       1.5f * high - 0.5f * low};
            graph.drawGraph(gl, u, kGraphSamples, time, kUValueColour);
            graph.drawGraph(gl, twist, kGraphSamples, time, kTwistColour);
        }
    }
}

void NISManager::renderDebug3D(const rndTable& gl) const {
    const NIS* nis = m_playing;
    if (!nis)
        return;
    const ScopedColour colour(gl, {1, 1, 1, 1});
    const ScopedState lighting(gl, RenderState::Lighting, false);
    const ScopedState texture(gl, RenderState::Texture0, false);
    const ScopedState blend(gl, RenderState::Blend, false);
    const ScopedState cull(gl, RenderState::CullFace, false);
    const MotionFollower* selected = selectedFollower(*nis);
    const MotionNode* selectedLeader = selected ? selected->leader() : nullptr;
    if (NISDebug::is3D(NISDebug::V3D_Paths) && selectedLeader) {
        for (const auto& leader : nis->leaders()) {
            const MotionPath* path = leader.get() == selectedLeader ? leader->path() : nullptr;
            if (!path || !path->curve())
                continue;
            const ScopedMatrix matrix(gl);
            gl.multMatrix(matrix4::fromMatrix3(nis->orientation(), nis->origin()));
            const_cast<NURBSCurve*>(path->curve())->draw(gl, kPathSamples);
        }
    }
    if (NISDebug::is3D(NISDebug::V3D_Cameras)) {
        for (const auto& camera : nis->cameras()) {
            const vector4 shade = camera.get() == nis->currentCamera() ? kCurrentCameraColour : kOtherCameraColour;
            vector3 target;
            if (!camera->targetPosition(m_view.get(), target))
                continue;
            const FatVertex line[] = {{.position = {camera->eyePosition(m_view.get()), 1}, .colour = shade},
                                      {.position = {target, 1}, .colour = shade}};
            gl.setColour(shade);
            gl.drawImmediate(Primitive::Lines, 2, line, VertexComponent::Position);
        }
    }
}
