/*
 * Draws curves into a small frame and reads back single pixels where the plot's scaling of time
 * and value should put the curve and the marker.
 */
#include "NIS/Curve/AnimCurveGraph.h"

#include "Math/AnimCurve.h"
#include "Support/Render/RenderTest.h"

using CurvePlot = RenderTest;

TEST_F(CurvePlot, ShowsTheCurveAndTheMarkerInTheirPlaces) {
    AnimCurve step;
    step.addKey(0, 3, 0, 0, 0, 0);
    step.addKey(10, 0, 0, 0, 0, 0);
    const AnimCurveGraph graph{-0.5f, -0.5f, 1, 1, 0, 8, -4, 4};

    gl.setLineWidth(2);
    gl.setColour({0, 0, 1, 1});
    graph.drawGraph(gl, step, 100, 6, {1, 0, 0, 1});
    // The plot spans pixels 16 to 48 both ways: value 3 in -4 to 4 lies 7/8 up, near y = 44, and
    // time 6 of 8 puts the marker at x = 40.
    EXPECT_THAT(pixel(24, 44), IsColour({255, 0, 0}));
    EXPECT_THAT(pixel(40, 24), IsColour({178, 178, 0}));
    EXPECT_EQ(gl.getColour(), vector4(0, 0, 1, 1));
}

TEST_F(CurvePlot, ACurveOfOneKeyIsDrawnAcrossThePlot) {
    AnimCurve held;
    held.addKey(2, 1, 0, 0, 0, 0);
    // One key makes the first and last times equal, so the plot's time range has no length.
    const AnimCurveGraph graph{-0.5f, -0.5f, 1, 1, held.timeMin(), held.timeMax(), 0, 2};

    gl.setLineWidth(2);
    graph.drawGraph(gl, held, 100, 0, {1, 0, 0, 1});
    EXPECT_THAT(pixel(20, 32), IsColour({255, 0, 0}));
    EXPECT_THAT(pixel(44, 32), IsColour({255, 0, 0}));
}
