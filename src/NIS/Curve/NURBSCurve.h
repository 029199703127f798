// Space curves for the paths of cinematics.
#pragma once

#include "Math/Vector.h"

#include <vector>

struct rndTable;

/// A curve through space with a parameter u.
class Curve3D {
public:
    virtual ~Curve3D() = default;
    /// Draws the curve as a line of about `samples` points; nothing in the base.
    virtual void draw(const rndTable& gl, float samples) {}
    /// The point at u and the unit direction in which the curve runs there; either may be null. False when the curve
    /// has no points.
    virtual bool evaluate(float u, vector3* point, vector3* tangent) const = 0;
};

/// What the curves have cost since the cinematics last reset the counts, for the statistics display.
struct CurveStats {
    float evals = 0.0f;
    float lens = 0.0f;
    float derivs = 0.0f;
    float arclenIterations = 0.0f;
};
void resetCurveStats();
/// 0 evals, 1 lens, 2 derivs, 3 arclenIterations; 0 for any other index.
float curveStat(int index);

/// A non-uniform rational B-spline: homogeneous control points and a non-decreasing knot vector. Positions along it
/// are also measured by arc length, so that a path can move at a steady speed.
///
/// Built once (degree, points, knots, prepare()), then read-only but for the drawing cache and the span lengths.
class NURBSCurve final : public Curve3D {
public:
    static constexpr int kDefaultDegree = 3;
    static constexpr int kMaxDegree = 8;  ///< A file that asks for more is refused.
    static constexpr float kLengthTolerance = 0.001f;

    void setDegree(int degree) { m_degree = degree; }
    int degree() const { return m_degree; }
    void addControlPoint(const vector4& point) { m_points.push_back(point); }
    void addKnot(float u);

    /// Whether degree, points and knots make a curve that can be evaluated: a degree from 1 to kMaxDegree, points
    /// enough for it, and as many knots as points and degree need, in order.
    bool isWellFormed() const;
    /// The control points of the derivative curve, the lengths of the spans and the total length.
    void prepare();

    bool evaluate(float u, vector3* point, vector3* tangent) const override;
    /// The point by the basis of u's span, and the exact first derivative as its tangent.
    bool evaluateExact(float u, vector3* point, vector3* tangent) const;
    vector3 derivative(float u, int order) const;

    float totalLength() const;
    float lengthBetween(float u0, float u1) const;
    /// The parameter at that distance from the start, by Newton's method.
    float parameterAtLength(float length) const;
    float parameterAtLengthBisect(float length) const;

    int findSpan(float u) const;
    int knotMultiplicity(int index) const;

    float knotMin() const { return m_knotMin; }
    float knotMax() const { return m_knotMax; }
    int knotCount() const { return static_cast<int>(m_knots.size()); }
    float knot(int index) const { return m_knots[static_cast<std::size_t>(index)]; }
    int pointCount() const { return static_cast<int>(m_points.size()); }
    /// -1 until prepare().
    float length() const { return m_length; }

    void draw(const rndTable& gl, float samples) override;

private:
    vector3 sumOfBasis(float u) const;
    void basisFunctions(int span, float u, int degree, int firstKnot, std::vector<float>& out) const;
    vector3 speedVector(int span, float u) const;
    float integrateSpan(int span, float a, float b) const;

    int m_degree = kDefaultDegree;
    float m_knotMin = kFloatMax;
    float m_knotMax = -kFloatMax;
    std::vector<vector4> m_points;
    std::vector<float> m_knots;
    float m_length = -1.0f;
    std::vector<vector4> m_derivPoints;
    std::vector<float> m_spanLengths;   ///< by span index; 0 for empty spans
    std::vector<float> m_lengthBefore;  ///< from knotMin to the start of each span

    int m_drawSampleCount = 0;
    std::vector<vector4> m_drawPoints;
};
