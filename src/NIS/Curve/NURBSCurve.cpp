/*
 * Evaluates a curve given by control points, knots and a degree, and converts between its
 * parameter and the distance along it. Every evaluation finds the knot span of the parameter and
 * blends the degree + 1 points that act there. prepare integrates the speed over each span and
 * stores the lengths, so it must run after the points and knots are set and before lengths are
 * asked for. The counters and some scratch buffers are shared by all curves, so calls from several
 * threads must be kept apart.
 */
#include "NIS/Curve/NURBSCurve.h"

#include "Lumenor/rndTable.h"
#include "Math/Scalar.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The parameter step, in knot units, between the two points whose difference gives a tangent.
constexpr float kTangentStep = 0.01f;
constexpr float kArcLengthStop = 0.01f;  // distance units
constexpr int kMaxSearchSteps = 100;
// The interval count doubles from here to the finest, 4, 8, 16, 32, so that each rule's nodes are
// also nodes of the next. The finest count must stay a multiple of each of the others.
constexpr int kCoarsestIntervals = 4;
constexpr int kFinestIntervals = 32;

CurveStats g_stats;

// A zero vector has no direction to normalise, and a NaN length fails the comparison too; both
// give the z axis.
vector3 unitOrForward(const vector3& v) {
    return v.lengthSq() > 0.0f ? v.normalized() : vector3{0.0f, 0.0f, 1.0f};
}

/// Clenshaw-Curtis weights on [-1, 1] for a rule of n intervals, node j at cos(j pi / n).
const std::vector<double>& clenshawCurtisWeights(int n) {
    // One table for each interval count, filled on first use. The array never changes size, so a
    // returned reference stays valid. The count must be even and at most kFinestIntervals.
    static std::array<std::vector<double>, kFinestIntervals + 1> tables;
    std::vector<double>& weights = tables[static_cast<std::size_t>(n)];
    if (!weights.empty())
        return weights;
    weights.resize(static_cast<std::size_t>(n) + 1);
    for (int j = 0; j <= n; ++j) {
        // The last cosine term counts half as much as the others, and so do the two end nodes. For
        // n = 4 the weights come to 1/15, 8/15, 12/15, 8/15 and 1/15, which add up to 2, the
        // length of [-1, 1].
        double sum = 0.0;
        for (int k = 1; k <= n / 2; ++k) {
            const double b = k == n / 2 ? 1.0 : 2.0;
            sum += b / (4.0 * k * k - 1.0) * Math::cos(2.0 * k * j * static_cast<double>(kPi) / n);
        }
        const double c = j == 0 || j == n ? 1.0 : 2.0;
        weights[static_cast<std::size_t>(j)] = c / n * (1.0 - sum);
    }
    return weights;
}

}  // namespace

void resetCurveStats() {
    g_stats = {};
}

float curveStat(int index) {
    switch (index) {
    case 0: return g_stats.evals;
    case 1: return g_stats.lens;
    case 2: return g_stats.derivs;
    case 3: return g_stats.arclenIterations;
    default: return 0.0f;
    }
}

// Knots are stored in the order they come; the order is checked in isWellFormed and not here.
void NURBSCurve::addKnot(float u) {
    m_knotMin = std::min(m_knotMin, u);
    m_knotMax = std::max(m_knotMax, u);
    m_knots.push_back(u);
}

// The other methods index points and knots on the strength of these conditions. Degree 3 needs at
// least 4 points, and 4 points then need at least 8 knots; more knots are accepted.
bool NURBSCurve::isWellFormed() const {
    if (m_degree < 1 || m_degree > kMaxDegree || m_points.size() < static_cast<std::size_t>(m_degree) + 1)
        return false;
    if (m_knots.size() < m_points.size() + static_cast<std::size_t>(m_degree) + 1)
        return false;
    for (std::size_t i = 1; i < m_knots.size(); ++i) {
        // Written as a negated comparison so that a NaN fails it as well. The loop tests the
        // finiteness of each knot but the first, which is tested after it.
        if (!(m_knots[i] >= m_knots[i - 1]) || !std::isfinite(m_knots[i]))
            return false;
    }
    return std::isfinite(m_knots.front()) && m_knotMax > m_knotMin;
}

// Finds the span i with knot i <= u < knot i + 1, held between the degree and the last point's
// index. With degree 2, four points and knots 0 0 0 1 2 2 2, u = 0 gives 2, u = 1 gives 3 and u =
// 2 gives 3. The knots must be in ascending order.
int NURBSCurve::findSpan(float u) const {
    const int n = pointCount();
    // Spans are open at their upper end, so the end of the curve would belong to none; it is given
    // to the last one.
    if (u >= m_knots[static_cast<std::size_t>(n)])
        return n - 1;
    if (!(u > m_knots[static_cast<std::size_t>(m_degree)]))  // a NaN too, which no span holds
        return m_degree;
    int low = 0;
    int high = n + 1;
    int middle = (low + high) / 2;
    // Both ends of the curve are dealt with above, so u lies strictly inside and the halving meets
    // its span. Empty spans of repeated knots can't satisfy both comparisons and are passed over.
    while (u < m_knots[static_cast<std::size_t>(middle)] || u >= m_knots[static_cast<std::size_t>(middle) + 1]) {
        if (u < m_knots[static_cast<std::size_t>(middle)])
            high = middle;
        else
            low = middle;
        middle = (low + high) / 2;
    }
    return middle;
}

// Counts the run of equal knots that ends at m_knots[index - 1], without going below position
// degree + 1. With degree 1 and knots 0 0 1 2 2 2 3, index 6 gives 3. The knots at the start of
// the curve count as 1.
int NURBSCurve::knotMultiplicity(int index) const {
    if (index <= m_degree + 1)
        return 1;
    int count = 1;
    for (int i = index - 1;
         i > m_degree + 1 && m_knots[static_cast<std::size_t>(i - 1)] == m_knots[static_cast<std::size_t>(i)]; --i)
        ++count;
    return count;
}

void NURBSCurve::basisFunctions(int span, float u, int degree, int firstKnot, std::vector<float>& out) const {
    const auto knotAt = [&](int i) { return m_knots[static_cast<std::size_t>(firstKnot + i)]; };
    std::array<float, kMaxDegree + 2> left{};
    std::array<float, kMaxDegree + 2> right{};
    out.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
    out[0] = 1.0f;
    for (int j = 1; j <= degree; ++j) {
        left[static_cast<std::size_t>(j)] = u - knotAt(span + 1 - j);
        right[static_cast<std::size_t>(j)] = knotAt(span + j) - u;
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            const float denominator = right[static_cast<std::size_t>(r) + 1] + left[static_cast<std::size_t>(j - r)];
            // Repeated knots can make the difference zero; such a term counts as zero, which keeps
            // NaN out of the sums.
            const float temp = denominator != 0.0f ? out[static_cast<std::size_t>(r)] / denominator : 0.0f;
            out[static_cast<std::size_t>(r)] = saved + right[static_cast<std::size_t>(r) + 1] * temp;
            // The left part of each term belongs to the next function, so it is carried over to
            // the next round.
            saved = left[static_cast<std::size_t>(j - r)] * temp;
        }
        out[static_cast<std::size_t>(j)] = saved;
    }
}

vector3 NURBSCurve::sumOfBasis(float u) const {
    // Only the degree + 1 functions of u's span are not zero, so the sum over all points is the sum over those.
    static std::vector<float> basis;
    const int span = findSpan(u);
    basisFunctions(span, u, m_degree, 0, basis);
    vector3 sum{};
    float weight = 0.0f;
    for (int j = 0; j <= m_degree; ++j) {
        const vector4& point = m_points[static_cast<std::size_t>(span - m_degree + j)];
        sum += point.xyz() * basis[static_cast<std::size_t>(j)];
        weight += basis[static_cast<std::size_t>(j)];
    }
    // The functions add up to one but for rounding, which the division takes out.
    return weight != 0.0f ? sum / weight : vector3{};
}

// Takes any parameter: outside the knot range it gives the first or last control point. The
// tangent is a unit vector made from the difference of two nearby points, not from the derivative.
bool NURBSCurve::evaluate(float u, vector3* point, vector3* tangent) const {
    ++g_stats.evals;
    if (m_points.empty())
        return false;
    // A single point, or points without knots, stand for a fixed position. The tangent is not
    // written here, so the caller's value stays.
    if (m_points.size() == 1 || m_knots.empty()) {
        if (point)
            *point = m_points.front().xyz();
        return true;
    }
    vector3 at;
    vector3 direction;
    if (u < m_knotMin) {
        at = m_points.front().xyz();
        direction = sumOfBasis(m_knotMin + kTangentStep) - at;
    } else if (u >= m_knotMax) {
        at = m_points.back().xyz();
        direction = at - sumOfBasis(m_knotMax - kTangentStep);
    } else {
        at = sumOfBasis(u);
        // Steps forward, or backward where the step would reach the end: with a last knot of 1, u
        // = 0.995 takes the direction from 0.985 to 0.995.
        direction =
            u + kTangentStep < m_knotMax ? sumOfBasis(u + kTangentStep) - at : at - sumOfBasis(u - kTangentStep);
    }
    if (point)
        *point = at;
    if (tangent)
        *tangent = unitOrForward(direction);
    return true;
}

// Does no checks of its own, so the curve must be well formed. Its tangent is the first derivative
// as it stands, whose length is the speed, whereas evaluate gives a unit vector.
bool NURBSCurve::evaluateExact(float u, vector3* point, vector3* tangent) const {
    ++g_stats.evals;
    static std::vector<float> basis;
    const int span = findSpan(u);
    basisFunctions(span, u, m_degree, 0, basis);
    if (point) {
        vector3 sum{};
        for (int j = 0; j <= m_degree; ++j)
            sum += m_points[static_cast<std::size_t>(span - m_degree + j)].xyz() * basis[static_cast<std::size_t>(j)];
        *point = sum;
    }
    if (tangent)
        *tangent = derivative(u, 1);
    return true;
}

vector3 NURBSCurve::derivative(float u, int order) const {
    ++g_stats.derivs;
    const int p = m_degree;
    const int span = findSpan(u);
    // Basis derivatives above the degree are zero, so the triangle stops there; the quotient rule
    // at the end still runs up to the full order.
    const int top = std::min(order, p);
    const auto knotAt = [&](int i) { return m_knots[static_cast<std::size_t>(i)]; };

    // The basis functions and their derivatives up to `top`, as in the standard triangle of knot differences.
    std::vector<std::vector<float>> ndu(static_cast<std::size_t>(p) + 1,
                                        std::vector<float>(static_cast<std::size_t>(p) + 1));
    std::vector<float> left(static_cast<std::size_t>(p) + 1), right(static_cast<std::size_t>(p) + 1);
    ndu[0][0] = 1.0f;
    for (int j = 1; j <= p; ++j) {
        left[static_cast<std::size_t>(j)] = u - knotAt(span + 1 - j);
        right[static_cast<std::size_t>(j)] = knotAt(span + j) - u;
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            // One square holds two things: below the diagonal the knot differences, on and above
            // it the basis functions, with column j for degree j. The last column therefore holds
            // the functions of the full degree.
            ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] =
                right[static_cast<std::size_t>(r) + 1] + left[static_cast<std::size_t>(j - r)];
            const float d = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)];
            const float temp = d != 0.0f ? ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j) - 1] / d : 0.0f;
            ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] =
                saved + right[static_cast<std::size_t>(r) + 1] * temp;
            saved = left[static_cast<std::size_t>(j - r)] * temp;
        }
        ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)] = saved;
    }
    std::vector<std::vector<float>> ders(static_cast<std::size_t>(top) + 1,
                                         std::vector<float>(static_cast<std::size_t>(p) + 1));
    for (int j = 0; j <= p; ++j)
        ders[0][static_cast<std::size_t>(j)] = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)];
    // Two rows of coefficients take turns: those of derivative k are made from those of k - 1, and
    // the swap at the end of each round exchanges them.
    std::vector<std::vector<float>> a(2, std::vector<float>(static_cast<std::size_t>(p) + 1));
    for (int r = 0; r <= p; ++r) {
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1.0f;
        for (int k = 1; k <= top; ++k) {
            float d = 0.0f;
            const int rk = r - k;
            const int pk = p - k;
            auto& as1 = a[static_cast<std::size_t>(s1)];
            auto& as2 = a[static_cast<std::size_t>(s2)];
            const auto nduAt = [&](int row, int column) {
                return ndu[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            };
            const auto divide = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
            if (r >= k) {
                as2[0] = divide(as1[0], nduAt(pk + 1, rk));
                d = as2[0] * nduAt(rk, pk);
            }
            // These bounds keep the indices inside the triangle. With degree 3, r = 0 and k = 2
            // they are 2 and 1, so the loop is empty and only the last term below counts.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                as2[static_cast<std::size_t>(j)] = divide(
                    as1[static_cast<std::size_t>(j)] - as1[static_cast<std::size_t>(j) - 1], nduAt(pk + 1, rk + j));
                d += as2[static_cast<std::size_t>(j)] * nduAt(rk + j, pk);
            }
            if (r <= pk) {
                as2[static_cast<std::size_t>(k)] = divide(-as1[static_cast<std::size_t>(k) - 1], nduAt(pk + 1, r));
                d += as2[static_cast<std::size_t>(k)] * nduAt(r, pk);
            }
            ders[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = d;
            std::swap(s1, s2);
        }
    }
    // The coefficients still lack the factor p (p - 1) ... (p - k + 1). For degree 3 it is 3, 6
    // and 6 for the first three derivatives.
    float factor = static_cast<float>(p);
    for (int k = 1; k <= top; ++k) {
        for (float& value : ders[static_cast<std::size_t>(k)])
            value *= factor;
        factor *= static_cast<float>(p - k);
    }

    // The homogeneous derivatives, then those of the rational curve.
    std::vector<vector4> homogeneous(static_cast<std::size_t>(order) + 1, vector4{0, 0, 0, 0});
    for (int k = 0; k <= top; ++k) {
        vector4 sum{0, 0, 0, 0};
        for (int j = 0; j <= p; ++j)
            sum = sum + m_points[static_cast<std::size_t>(span - p + j)] *
                            ders[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
        homogeneous[static_cast<std::size_t>(k)] = sum;
    }
    const float w0 = homogeneous[0].w;
    // With a weight of zero there is nothing to divide by, and the result is the zero vector.
    if (w0 == 0.0f)
        return {};
    std::vector<vector3> result(static_cast<std::size_t>(order) + 1);
    // Each derivative takes off the products of the weight's derivatives with the lower
    // derivatives already found, so they must be made in ascending order. For the first this is
    // (A' - w' C) / w. The binomial is built up as i grows: 3, 3, 1 for k = 3.
    for (int k = 0; k <= order; ++k) {
        vector3 v = homogeneous[static_cast<std::size_t>(k)].xyz();
        float binomial = 1.0f;
        for (int i = 1; i <= k; ++i) {
            binomial = binomial * static_cast<float>(k - i + 1) / static_cast<float>(i);
            v -= result[static_cast<std::size_t>(k - i)] * (binomial * homogeneous[static_cast<std::size_t>(i)].w);
        }
        result[static_cast<std::size_t>(k)] = v / w0;
    }
    return result[static_cast<std::size_t>(order)];
}

// Rounding a node to float can carry it just past the span's ends; the clamp brings it back.
vector3 NURBSCurve::speedVector(int span, float u) const {
    return derivative(
        std::clamp(u, m_knots[static_cast<std::size_t>(span)], m_knots[static_cast<std::size_t>(span) + 1]), 1);
}

// Length of the curve from a to b, as the integral of its speed. Both ends must lie in the one
// span, because the speed is only sure to be smooth between knots. An empty or reversed range
// gives 0.
float NURBSCurve::integrateSpan(int span, float a, float b) const {
    if (!(b > a))
        return 0.0f;
    const double middle = 0.5 * (static_cast<double>(a) + b);
    const double half = 0.5 * (static_cast<double>(b) - a);
    // Nested rules share their nodes: node j of n intervals is node 2j of 2n.
    std::vector<double> speeds(kFinestIntervals + 1, -1.0);
    const auto speedAtNode = [&](int j, int n) {
        // Node 1 of 4 intervals is node 8 of 32. Speeds are kept under the finest numbering, where
        // a negative entry means not yet computed, so a finer rule reuses them and at most 33
        // derivatives are taken.
        const int finest = j * (kFinestIntervals / n);
        double& speed = speeds[static_cast<std::size_t>(finest)];
        if (speed < 0.0) {
            const double x = middle + half * Math::cos(static_cast<double>(kPi) * finest / kFinestIntervals);
            speed = speedVector(span, static_cast<float>(x)).length();
        }
        return speed;
    };
    double previous = 0.0;
    double scale = 0.0;
    for (int n = kCoarsestIntervals; n <= kFinestIntervals; n *= 2) {
        const std::vector<double>& weights = clenshawCurtisWeights(n);
        double sum = 0.0;
        for (int j = 0; j <= n; ++j) {
            const double speed = speedAtNode(j, n);
            sum += weights[static_cast<std::size_t>(j)] * speed;
            scale = std::max(scale, speed);
        }
        const double estimate = sum * half;
        // Two successive rules must agree to within a tolerance relative to the largest speed met,
        // so the test works alike for small and large curves. The first rule has nothing to be
        // compared with.
        if (n > kCoarsestIntervals && std::abs(estimate - previous) <= kLengthTolerance * scale * half)
            return static_cast<float>(estimate);
        previous = estimate;
    }
    // Without agreement the finest rule's estimate is used.
    return static_cast<float>(previous);
}

void NURBSCurve::prepare() {
    m_derivPoints.clear();
    for (std::size_t i = 0; i + 1 < m_points.size() && i + static_cast<std::size_t>(m_degree) + 1 < m_knots.size();
         ++i) {
        // A derivative's control point is the difference of two neighbours times the degree over
        // their knot gap; a gap of zero gives a zero point.
        const float spacing = m_knots[i + static_cast<std::size_t>(m_degree) + 1] - m_knots[i + 1];
        const float factor = spacing != 0.0f ? static_cast<float>(m_degree) / spacing : 0.0f;
        m_derivPoints.push_back((m_points[i + 1] - m_points[i]) * factor);
    }
    // Sized by the knots so that both can be indexed by span number. A curve that is not well
    // formed keeps the zeros and a length of 0.
    m_spanLengths.assign(m_knots.size(), 0.0f);
    m_lengthBefore.assign(m_knots.size(), 0.0f);
    if (!isWellFormed()) {
        m_length = 0.0f;
        return;
    }
    ++g_stats.lens;
    float total = 0.0f;
    for (int i = m_degree; i < pointCount(); ++i) {
        // Stored before the span's own length is added: spans of length 2, 3 and 4 get 0, 2 and 5,
        // and the total is 9.
        m_lengthBefore[static_cast<std::size_t>(i)] = total;
        const float a = m_knots[static_cast<std::size_t>(i)];
        const float b = m_knots[static_cast<std::size_t>(i) + 1];
        if (a < b)
            m_spanLengths[static_cast<std::size_t>(i)] = integrateSpan(i, a, b);
        total += m_spanLengths[static_cast<std::size_t>(i)];
    }
    m_length = total;
}

float NURBSCurve::totalLength() const {
    ++g_stats.lens;
    return std::max(m_length, 0.0f);
}

// Spans that lie wholly inside the range use the stored length, and only those cut by an end are
// integrated. With knots 0, 1, 2, 3 the range 0.5 to 2.5 integrates two halves and takes the
// middle span from the store. Before prepare, or with a reversed range, the result is 0.
float NURBSCurve::lengthBetween(float u0, float u1) const {
    ++g_stats.lens;
    if (m_spanLengths.empty() || !(u1 > u0))
        return 0.0f;
    float sum = 0.0f;
    // Each span ends at the next knot, so a repeated inner knot (an empty span) adds nothing.
    for (int i = m_degree; i < pointCount(); ++i) {
        const float a = m_knots[static_cast<std::size_t>(i)];
        const float b = m_knots[static_cast<std::size_t>(i) + 1];
        if (!(a < b) || u1 <= a || u0 >= b)
            continue;
        if (u0 <= a && u1 >= b)
            sum += m_spanLengths[static_cast<std::size_t>(i)];
        else
            sum += integrateSpan(i, std::max(u0, a), std::min(u1, b));
    }
    return sum;
}

// Newton's method on the length as a function of the parameter; the speed is that function's
// slope. Lengths at or beyond either end return the end knot without a search.
float NURBSCurve::parameterAtLength(float length) const {
    if (m_length <= 0.0f || length <= 0.0f)
        return m_knotMin;
    if (length >= m_length)
        return m_knotMax;
    // The first guess assumes an even speed: on a curve of length 9 with knots from 0 to 3, length
    // 3 starts at 1.
    float u = m_knotMin + (m_knotMax - m_knotMin) * length / m_length;
    int iterations = 0;
    for (; iterations < kMaxSearchSteps; ++iterations) {
        const float clamped = std::clamp(u, m_knotMin, m_knotMax);
        const int span = findSpan(clamped);
        // The stored length up to the span leaves only the part inside it to integrate.
        const float reached = m_lengthBefore[static_cast<std::size_t>(span)] +
                              integrateSpan(span, m_knots[static_cast<std::size_t>(span)], clamped);
        const float error = reached - length;
        if (std::abs(error) < kArcLengthStop)
            break;
        const float speed = derivative(clamped, 1).length();
        const float next = clamped - error / speed;
        // Where the curve stands still the step would be infinite or NaN, so the search stops with
        // the last usable parameter.
        if (!(speed > 0.0f) || !std::isfinite(next))
            break;
        u = next;
    }
    g_stats.arclenIterations += static_cast<float>(iterations);
    return u;
}

// Finds the same parameter by halving the range, which needs no speed and so also copes with
// places where the curve stands still. A length beyond the total drives the result towards the
// last knot until the steps run out.
float NURBSCurve::parameterAtLengthBisect(float length) const {
    float low = m_knotMin;
    float high = m_knotMax;
    float accumulated = 0.0f;
    float middle = low;
    int iterations = 0;
    for (; iterations < kMaxSearchSteps; ++iterations) {
        middle = 0.5f * (low + high);
        const float piece = lengthBetween(low, middle);
        if (std::abs(length - (accumulated + piece)) < kArcLengthStop)
            break;
        if (length > accumulated + piece) {
            low = middle;
            // Holds the length from the first knot to low, so each round measures only the piece
            // from low to middle.
            accumulated += piece;
        } else {
            high = middle;
        }
    }
    g_stats.arclenIterations += static_cast<float>(iterations);
    return middle;
}

void NURBSCurve::draw(const rndTable& gl, float samples) {
    if (samples < 2.0f || m_points.empty())
        return;
    // The cap also keeps the conversion to int within range.
    const int count = static_cast<int>(std::min(samples, 100000.0f));
    // The points are evaluated only when the sample count changes; otherwise the kept ones are
    // drawn again.
    if (count != m_drawSampleCount) {
        m_drawSampleCount = count;
        m_drawPoints.clear();
        for (int i = 0; i < count; ++i) {
            vector3 point;
            evaluate(static_cast<float>(i) * m_knotMax / samples, &point, nullptr);
            m_drawPoints.push_back({point, 1.0f});
        }
    }
    std::vector<FatVertex> vertices;
    for (const vector4& point : m_drawPoints)
        vertices.push_back({.position = point});
    gl.drawImmediate(PrimitiveType::LineStrip, static_cast<int>(vertices.size()), vertices.data(),
                     VertexComponent::Position);
}
