// The functions of ".cinematic" descriptions; docs/assets.md explains them.
#include "Assets/Formats/CinematicData.h"
#include "Assets/Scripts/Description.h"
#include "Math/Scalar.h"

#include <map>

namespace Assets {
namespace {

// The order matters: readNode fills a node's curves by the same index.
constexpr const char* kChannels[] = {"translateX", "translateY", "translateZ", "rotateX", "rotateY", "rotateZ"};

// Gathers the parts in m_cinematic while the scripts call the bound functions. Those functions
// hold `this`, so the scripts may run only while the reader lives.
class CinematicReader {
public:
    explicit CinematicReader(Description& description) : m_description(description), m_lua(description.lua()) {
        description.bindReader("timing", [this] { readTiming(); });
        description.bindReader("curve", [this] { readCurve(); });
        description.bindReader("anim", [this] { readAnim(); });
        description.bindReader("path", [this] { readPath(); });
        description.bindReader("leader", [this] { m_cinematic.leaders.push_back(readNode(false)); });
        description.bindReader("follower", [this] { m_cinematic.followers.push_back(readNode(true)); });
        description.bindReader("camera", [this] { readCamera(); });
    }

    const CinematicData& cinematic() const { return m_cinematic; }

private:
    std::string text(const char* key) const { return m_lua.GetOr(key, std::string()); }
    std::string name() const {
        // An empty name counts as a missing one, and both are fatal.
        const std::string found = text("name");
        if (found.empty())
            m_description.fail("every part of a cinematic needs a name");
        return found;
    }

    void readTiming() {
        m_cinematic.frameRate = static_cast<int>(m_lua.GetOr("rate", 30.0f));
        m_cinematic.startFrame = 0;
        // The end frame is the last one shown, counted from 0: two seconds at a rate of 30 run
        // from frame 0 to 59. Fractions of a frame are cut off.
        m_cinematic.endFrame = static_cast<int>(m_lua.GetOr("seconds", 1.0f) * m_cinematic.frameRate) - 1;
    }

    /// Through the points, clamped at both ends, with knots spaced evenly.
    void readCurve() {
        // The name and degree belong to the curve's own table, so they are read before `points`
        // becomes the current one.
        CinematicData::Curve curve{.name = name(), .degree = static_cast<int>(m_lua.GetOr("degree", 3.0f))};
        const auto points = m_lua.Enter("points");
        // Script lists count from 1 and end at the first gap.
        for (int i = 1; points && m_lua.DoesExist(i); ++i) {
            vector3 point;
            m_lua.Get(i, point);
            curve.points.push_back(point);
        }
        const int n = static_cast<int>(curve.points.size());
        // Also keeps n - degree at 1 or more, which the knots below divide by.
        if (curve.degree < 1 || n <= curve.degree)
            m_description.fail("curve " + curve.name + " needs more points than its degree");
        // Gives n + degree + 1 knots. Repeating the end values makes the curve start on its first
        // point and finish on its last. Five points of degree 3 give 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
        for (int i = 0; i <= curve.degree; ++i)
            curve.knots.push_back(0.0f);
        for (int i = 1; i < n - curve.degree; ++i)
            curve.knots.push_back(static_cast<float>(i) / static_cast<float>(n - curve.degree));
        for (int i = 0; i <= curve.degree; ++i)
            curve.knots.push_back(1.0f);
        m_cinematic.curves.push_back(std::move(curve));
    }

    /// Keys {time, value}; the tangents run smoothly through the neighbours, flat at both ends.
    void readAnim() {
        CinematicData::Anim anim{.name = name()};
        std::vector<vector2> keys;
        const auto listed = m_lua.Enter("keys");
        for (int i = 1; listed && m_lua.DoesExist(i); ++i) {
            vector2 key;
            m_lua.Get(i, key);
            keys.push_back(key);
        }
        // Runs after all keys are read, since a slope needs the key that follows. Keys (0, 0), (1,
        // 2), (4, 6) give the middle one 6 / 4 = 1.5. Neighbours whose times do not increase leave
        // it flat, which also avoids dividing by zero.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            float slope = 0.0f;
            if (i > 0 && i + 1 < keys.size() && keys[i + 1].x > keys[i - 1].x)
                slope = (keys[i + 1].y - keys[i - 1].y) / (keys[i + 1].x - keys[i - 1].x);
            // The tangents in and out are the same, so the curve passes through the key without a
            // kink.
            anim.keys.push_back({keys[i].x, keys[i].y, 1.0f, slope, 1.0f, slope});
        }
        m_cinematic.anims.push_back(std::move(anim));
    }

    void readPath() {
        // Curves are kept by name and not looked up here, so a script may list a path before the
        // curve it names.
        m_cinematic.paths.push_back({.name = name(),
                                     .orientAlongPath = m_lua.GetOr("orient", 1.0f) != 0.0f,
                                     .twistAxis = 2,
                                     .uValue = text("progress"),
                                     .frontTwist = text("twist"),
                                     .start = m_lua.GetOr("from", 0.0f),
                                     .end = m_lua.GetOr("to", 0.0f),
                                     .curve = text("curve")});
    }

    CinematicData::Node readNode(bool follower) {
        CinematicData::Node node{.name = name(), .path = text("path"), .leader = text("leader")};
        // Leaders skip these two keys and keep the defaults of the node.
        if (follower) {
            node.type = m_lua.GetOr("type", std::string("volume"));
            node.definition = text("definition");
        }
        node.translation = m_lua.GetOr("at", vector3());
        // Scripts give degrees, and the data holds radians.
        node.rotation = m_lua.GetOr("turn", vector3()) * degToRad(1.0f);
        // Each channel key holds a name, or stays empty where the script sets none.
        for (std::size_t i = 0; i < node.curves.size(); ++i)
            node.curves[i] = text(kChannels[i]);
        return node;
    }

    void readCamera() {
        m_cinematic.cameras.push_back({.name = name(),
                                       .eye = text("eye"),
                                       .target = text("target"),
                                       .lensCurve = text("lensCurve"),
                                       .lens = m_lua.GetOr("lens", 10.0f),
                                       .aperture = m_lua.GetOr("aperture", 5.0f)});
    }

    Description& m_description;
    Scriptory& m_lua;
    CinematicData m_cinematic;
};

}  // namespace

void describeCinematic(Description& description, const std::vector<std::filesystem::path>& kit) {
    // Has to exist before the run, because it binds the functions that the scripts call.
    CinematicReader reader(description);
    description.run(kit);
    // The product takes its own copy of the data, because the reader is gone once this function
    // returns.
    description.addProduct({description.name() + ".nis", [data = reader.cinematic()] { return writeCinematic(data); }});
}

}  // namespace Assets
