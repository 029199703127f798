/*
 * Draws diagnostics over the cinematic that is playing: plots of its animation curves and its
 * clock on the screen, and its paths, axes and cameras in the world. Two bit sets at file scope
 * decide which parts appear; the NISDebug functions change and query them, and both render methods
 * test them on each call. The render methods return at once when no cinematic plays. Otherwise
 * they pick one follower through selectedFollower and take from it the leader whose curves and
 * path are shown, while the cameras do not depend on that choice.
 */
#include "NIS/NISDebugView.h"

#include "Lumenor/RenderScope.h"
#include "Math/AnimCurve.h"
#include "Math/Scalar.h"
#include "NIS/Curve/AnimCurveGraph.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NIS.h"
#include "NIS/NISManager.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Sob/Sob.h"
#include "Util/CheckedFormat.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace NISDebug {
namespace {

// The 2D set starts empty, so the clock alone is drawn until enable2D turns something on; the 3D
// set starts with its three bits on.
std::bitset<kBits2D> g_view2D;
std::bitset<kBits3D> g_view3D{0b111};

}  // namespace

// The range test comes first because std::bitset::set throws std::out_of_range for a position
// outside the set. Bit 4 is the last one accepted here.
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
    // The comparison has to stand first: for a bit out of range && stops there, and test, which
    // would throw, is not reached.
    return bit < kBits2D && g_view2D.test(bit);
}

bool is3D(unsigned bit) {
    return bit < kBits3D && g_view3D.test(bit);
}

void reset3D() {
    // Without arguments set() turns on the whole set, whatever enable3D did before; the 2D set
    // keeps its state.
    g_view3D.set();
}

}  // namespace NISDebug

namespace {

constexpr int kGraphSamples = 100;
constexpr float kPathSamples = 200.0f;
constexpr float kPlotSize = 0.25f;
// Indexed by axis number, 0 to 2 for x, y and z, in drawAxes and plotNode alike, so the colours
// mean the same in the world and in the plots.
constexpr vector4 kAxisColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
constexpr vector4 kUValueColour{1, 0, 1, 1};
constexpr vector4 kTwistColour{0, 1, 1, 1};
constexpr vector4 kCurrentCameraColour{0, 1, 0, 1};
constexpr vector4 kOtherCameraColour{0.5f, 0, 0, 1};
constexpr vector4 kWhite{1, 1, 1, 1};
constexpr float kLeaderAxesLength = 1000.0f;
constexpr float kCameraAxesLength = 100.0f;
// The camera's glyph: a cone of five sides whose apex points where the camera looks.
constexpr float kGlyphLength = 100.0f;
constexpr float kGlyphRadius = 50.0f;
constexpr int kGlyphSides = 5;
constexpr VertexMask kColouredLines = VertexComponent::Position | VertexComponent::Colour;

FatVertex colouredVertex(const vector3& position, const vector4& colour) {
    return {.position = {position, 1}, .colour = colour};
}

/// The x, y and z axes of the current matrix in red, green and blue.
void drawAxes(const rndTable& gl, float length) {
    const vector3 origin;
    // Lines takes the vertices two by two, so each axis needs its own copy of the origin, in its
    // own colour, to be one colour from end to end.
    const FatVertex lines[] = {
        colouredVertex(origin, kAxisColours[0]), colouredVertex({length, 0, 0}, kAxisColours[0]),
        colouredVertex(origin, kAxisColours[1]), colouredVertex({0, length, 0}, kAxisColours[1]),
        colouredVertex(origin, kAxisColours[2]), colouredVertex({0, 0, length}, kAxisColours[2]),
    };
    gl.drawImmediate(PrimitiveType::Lines, static_cast<int>(std::size(lines)), lines, kColouredLines);
}

/// Drawn over everything, so that a camera inside a hull still shows.
void drawCameraGlyph(const rndTable& gl, const vector4& colour) {
    // One apex, five rim vertices and the first rim vertex again make seven. The array serves both
    // draws below: the fan uses all of it, the base starts at index 1 to leave out the apex.
    std::array<FatVertex, kGlyphSides + 2> cone;
    cone[0] = colouredVertex({0, 0, kGlyphLength}, colour);
    for (int i = 0; i < kGlyphSides; ++i) {
        // The rim is walked in steps of -72 degrees: i = 0 gives (0, 50) and i = 1 about (-47.6,
        // 15.5). Reversing the sign would reverse the winding of the triangles.
        const float angle = -static_cast<float>(i) * kTwoPi / kGlyphSides;
        cone[static_cast<std::size_t>(i) + 1] =
            colouredVertex({kGlyphRadius * Math::sin(angle), kGlyphRadius * Math::cos(angle), 0}, colour);
    }
    // Closes the ring; without it the fan would lack the side between the fifth rim vertex and the
    // first.
    cone.back() = cone[1];
    // With the comparison set to Always the cone passes whatever stands in front of it, and with
    // depth writes off it leaves no depth behind that could hide things drawn later.
    const ScopedDepthWrite depthWrite(gl, false);
    const ScopedDepthFunc depthFunc(gl, CompareFunc::Always);
    const ScopedCullFace cullFace(gl, CullMode::Front);
    gl.drawImmediate(PrimitiveType::TriangleFan, static_cast<int>(cone.size()), cone.data(), kColouredLines);
    gl.drawImmediate(PrimitiveType::Polygon, kGlyphSides + 1, cone.data() + 1, kColouredLines);
}

/// The cinematic's clock, in the corner of the screen.
void printTime(float time) {
    FontSystem* fonts = FontSystem::instance();
    if (!fonts)
        return;
    // Both switches are turned off again below in the reverse order, so a return added in between
    // would leave them on for the next user of the font system.
    fonts->stateSaver(true);
    fonts->setAll(true);
    fonts->setColour(kWhite);
    fonts->setFont("default");
    fonts->setJustification(TextJustification::Left);
    fonts->print(0.0f, 0.0f, formatChecked("Time: %8.2f", time));
    fonts->setAll(false);
    fonts->stateSaver(false);
}

/// The follower whose object is selected. The player cannot select while a cinematic holds the input, so without one
/// the view follows the first follower that has an object.
const MotionFollower* selectedFollower(const NIS& nis) {
    // Filled once, and returned only if the loop finds no selected object. With objects on the
    // second and fourth followers and the fourth selected, the fourth is returned; with neither
    // selected, the second. Null means that no follower has an object.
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
    // Goes over the three curves twice: first to gather their common bounds, then to draw them. An
    // axis may have no curve, and both passes skip it; if all three are missing nothing is drawn,
    // so the extreme starting values do not reach a graph.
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
        // The whole range of values, applied both above and below the middle. Values from 2 to 6
        // give a middle of 4 and a plot from 0 to 8, which keeps the curves in its central half.
        const float half = valueMax - valueMin;
        for (unsigned axis = 0; axis < 3; ++axis) {
            const AnimCurve* curve = curveOf(axis);
            if (!curve)
                continue;
            // With ownTimes each curve is stretched across the full width by its own first and
            // last times, so the same x can mean different times for two axes. Without it the
            // three share one time scale and the exact value bounds.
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
    // Sets the colour to what it already is; the point is the scope, which restores it after the
    // plots have used their own.
    const ScopedColour colour(gl, gl.getColour());
    const MotionFollower* selected = selectedFollower(*nis);
    const MotionNode* selectedLeader = selected ? selected->leader() : nullptr;
    const float time = nis->time();
    if (NISDebug::is2D(NISDebug::V2D_Followers) && selected) {
        // Each follower with a selected object is plotted, and several of them overlap in the same
        // square. When selected is merely the fallback from selectedFollower, the loop plots
        // nothing and the flag lets it be drawn afterwards.
        bool plotted = false;
        for (const auto& follower : nis->followers()) {
            if (const Sob* sob = follower->getSob(); sob && sob->isSelected()) {
                plotNode(gl, *follower, 0.0f, 0.0f, time);
                plotted = true;
            }
        }
        if (!plotted)
            plotNode(gl, *selected, 0.0f, 0.0f, time);
    }
    if (NISDebug::is2D(NISDebug::V2D_Leaders) && selectedLeader)
        plotNode(gl, *selectedLeader, 0.0f, kPlotSize, time);
    if (NISDebug::is2D(NISDebug::V2D_Cameras) && nis->currentCamera() && nis->currentCamera()->eye())
        plotNode(gl, *nis->currentCamera()->eye(), 0.0f, 2 * kPlotSize, time);
    if (NISDebug::is2D(NISDebug::V2D_Paths) && selectedLeader) {
        // The selected leader is held as a plain MotionNode, so its path is reached by finding the
        // entry of leaders() with the same address. The other entries yield null and are skipped.
        for (const auto& leader : nis->leaders()) {
            const MotionPath* path = leader.get() == selectedLeader ? leader->path() : nullptr;
            if (!path || (!path->uValue() && !path->frontTwist()))
                continue;
            // Both curves go into one graph and need common bounds. Either may be absent, but the
            // test above leaves at least one to set them.
            float low = kFloatMax, high = -kFloatMax, first = kFloatMax, last = -kFloatMax;
            for (const AnimCurve* curve : {path->uValue(), path->frontTwist()}) {
                if (!curve)
                    continue;
                low = std::min(low, curve->valueMin());
                high = std::max(high, curve->valueMax());
                first = std::min(first, curve->timeMin());
                last = std::max(last, curve->timeMax());
            }
            // The value bounds are widened by half the range at each end: a low of 0 and a high of
            // 10 give -5 and 15.
            const AnimCurveGraph graph{
                2 * kPlotSize,           2 * kPlotSize, kPlotSize, kPlotSize, first, last, 1.5f * low - 0.5f * high,
                1.5f * high - 0.5f * low};
            if (path->uValue())
                graph.drawGraph(gl, *path->uValue(), kGraphSamples, time, kUValueColour);
            if (path->frontTwist())
                graph.drawGraph(gl, *path->frontTwist(), kGraphSamples, time, kTwistColour);
        }
    }
    printTime(time);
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
            // The path is drawn under the orientation and origin of the cinematic, and the scope
            // removes that matrix again before the leaders and cameras, which bring their own.
            const ScopedMatrix matrix(gl);
            gl.multMatrix(matrix4::fromMatrix3(nis->orientation(), nis->origin()));
            const_cast<NURBSCurve*>(path->curve())->draw(gl, kPathSamples);
        }
    }
    if (NISDebug::is3D(NISDebug::V3D_Leaders) && selectedLeader) {
        for (const auto& leader : nis->leaders()) {
            if (leader.get() != selectedLeader || !leader->getSob())
                continue;
            const ScopedMatrix matrix(gl);
            gl.multMatrix(
                matrix4::fromMatrix3(leader->sobOrientation(m_view.get()), leader->sobPosition(m_view.get())));
            drawAxes(gl, kLeaderAxesLength);
        }
    }
    if (NISDebug::is3D(NISDebug::V3D_Cameras)) {
        for (const auto& camera : nis->cameras()) {
            const bool current = camera.get() == nis->currentCamera();
            const vector4 shade = current ? kCurrentCameraColour : kOtherCameraColour;
            const vector3 eye = camera->eyePosition(m_view.get());
            // Seen from its own eye, the camera's cone would cover the screen: it shows once the camera is released.
            if (!current || m_cameraReleased) {
                // This matrix must end with the block. The glyph and the axes are modelled around
                // the camera, but both ends of the target line below are already full positions
                // and would be moved a second time under it.
                const ScopedMatrix matrix(gl);
                gl.multMatrix(matrix4::fromMatrix3(camera->lookOrientation(m_view.get()), eye));
                drawCameraGlyph(gl, shade);
                if (current)
                    drawAxes(gl, kCameraAxesLength);
            }
            vector3 target;
            // A camera without a target ends its turn here, so anything meant for all cameras
            // belongs above this test. The line is drawn for the current camera too, even when its
            // cone is held back.
            if (!camera->targetPosition(m_view.get(), target))
                continue;
            const FatVertex line[] = {colouredVertex(eye, shade), colouredVertex(target, shade)};
            gl.setColour(shade);
            gl.drawImmediate(PrimitiveType::Lines, 2, line, kColouredLines);
        }
    }
}
