/*
 * Fills a NIS from a chunked IFF file or from bytes in memory. Both read overloads open an IFF and
 * hand it to parse, whose handler for the enclosing form registers one handler per chunk type and
 * then parses the contents. Records refer to each other by name and are looked up at once, so a
 * chunk has to follow those it refers to: NURB and ANIM before PATH, PATH before LEAD, LEAD before
 * FOLW, FOLW before CMRA. Data that cannot be read refuses the file, while unusable values cost a
 * single record and reading goes on.
 */
#include "NIS/NISFile.h"

#include "Debug/Debug.h"
#include "Math/AnimCurve.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NIS.h"
#include "Objects/StateBlock/Shader/Parser.h"
#include "Orvask/FilePath.h"
#include "Orvask/IFF.h"

#include <cmath>
#include <map>

namespace {

// Sizes in bytes handed to readCount along with each count. Records hold strings of varying
// length, so theirs is a lower bound; a key takes exactly 2 * 8 + 4 * 4 = 32 bytes. A field added
// to one of the reading loops has to be added here as well.
constexpr std::size_t kLeastRecord = 4;
constexpr std::size_t kPointSize = 4 * sizeof(double);
constexpr std::size_t kKnotSize = sizeof(double);
constexpr std::size_t kKeySize = 2 * sizeof(double) + 4 * sizeof(float);
// The highest infinity value that anim() accepts; an enumerator added after Oscillate is refused
// until this follows.
constexpr int kLastInfinity = static_cast<int>(AnimInfinity::Oscillate);

struct SobTypeName {
    const char* name;
    SobType type;
};

// Several names may share a type: effect, camera and camera_target all become volumes. The search
// ignores case and takes the first match.
constexpr SobTypeName kSobTypeNames[] = {
    {"ship", SobType::Ship},         {"weaponfire", SobType::WeaponFire}, {"volume", SobType::Volume},
    {"asteroid", SobType::Asteroid}, {"salvage", SobType::Salvage},       {"dustcloud", SobType::DustCloud},
    {"pebble", SobType::Pebble},     {"cloud", SobType::Cloud},           {"missile", SobType::Missile},
    {"effect", SobType::Volume},     {"nebula", SobType::Nebula},         {"defensefield", SobType::DefenseField},
    {"camera", SobType::Volume},     {"camera_target", SobType::Volume},
};
/// A kind that no object has: the follower becomes a substitute point.
constexpr auto kUnknownSobType = static_cast<SobType>(15);

struct RotationCode {
    // Four characters of a chunk ID, the trailing space included, and the terminator.
    char letters[5];
    RotationOrder order;
};

constexpr RotationCode kRotationCodes[] = {
    {"XYZ ", RotationOrder::XYZ}, {"YZX ", RotationOrder::YZX}, {"ZXY ", RotationOrder::ZXY},
    {"XZY ", RotationOrder::XZY}, {"YXZ ", RotationOrder::YXZ}, {"ZYX ", RotationOrder::ZYX},
};

/// One reading of one file: the animation curves by name, which each user gets a copy of.
class Reader {
public:
    // Both references must outlive the reader, and the handlers that addHandlers registers capture
    // this, so the IFF must not be parsed again once the reader is gone.
    Reader(NIS& nis, IFF& iff) : m_nis(nis), m_iff(iff) {}

    void addHandlers();

private:
    bool info(IFFChunk& chunk);
    bool nurb(IFFChunk& chunk);
    bool anim(IFFChunk& chunk);
    bool path(IFFChunk& chunk);
    bool leader(IFFChunk& chunk);
    bool follower(IFFChunk& chunk);
    bool camera(IFFChunk& chunk);

    template <class Record>
    bool eachRecord(IFFChunk& chunk, Record record);
    /// Told once the file is known to be whole: a refused file gets its one message alone.
    void drop(const char* chunk, const std::string& name, const char* reason);
    void note(std::string text) { m_notes.push_back(std::move(text)); }

public:
    void report() const;

private:
    std::unique_ptr<AnimCurve> curve(const std::string& name) const;
    bool readPlacement(IFFChunk& chunk, std::array<std::string, 6>& curves, vector3& translation, vector3& rotation,
                       RotationOrder& order, bool& finite) const;
    template <class Node>
    void applyPlacement(Node& node, const std::array<std::string, 6>& curves, const vector3& translation,
                        const vector3& rotation, RotationOrder order) const;

    NIS& m_nis;
    IFF& m_iff;
    std::map<std::string, AnimCurve, std::less<>> m_curves;
    std::vector<std::string> m_notes;
};

// Keeps two failures apart. The return value is false when the bytes cannot be read, which ends
// the file; a value that is no usable float clears finite instead. The flag is not set back to
// true, so one variable can cover a whole record: after the first bad number the rest are still
// consumed but come out as 0, and the caller checks once at the end.
bool readDouble(IFFChunk& chunk, float& out, bool& finite) {
    double value = 0.0;
    if (!chunk.read(value))
        return false;
    // The size is tested before the cast because converting a double beyond the range of float,
    // such as 1e39, is undefined.
    finite = finite && std::isfinite(value) && std::abs(value) <= kFloatMax;
    out = finite ? static_cast<float>(value) : 0.0f;
    return true;
}

bool readDoubles(IFFChunk& chunk, vector3& out, bool& finite) {
    return readDouble(chunk, out.x, finite) && readDouble(chunk, out.y, finite) && readDouble(chunk, out.z, finite);
}

SobType sobTypeFromName(std::string_view name) {
    for (const SobTypeName& entry : kSobTypeNames) {
        if (equalsIgnoringCase(name, entry.name))
            return entry.type;
    }
    return kUnknownSobType;
}

RotationOrder rotationFromCode(const ChunkID& code) {
    for (const RotationCode& entry : kRotationCodes) {
        if (code == ChunkID(entry.letters))
            return entry.order;
    }
    // An unknown code does not fail the record; the node is given None as its order.
    return RotationOrder::None;
}

void Reader::addHandlers() {
    // The version is read and discarded: the chunk has to hold the number, but its value changes
    // nothing.
    m_iff.addHandler("VERS", [](IFF&, IFFChunk& chunk) { return chunk.get<std::int32_t>(), chunk.ok(); });
    m_iff.addHandler("INFO", [this](IFF&, IFFChunk& chunk) { return info(chunk); });
    m_iff.addHandler("NURB", [this](IFF&, IFFChunk& chunk) { return nurb(chunk); });
    m_iff.addHandler("ANIM", [this](IFF&, IFFChunk& chunk) { return anim(chunk); });
    m_iff.addHandler("PATH", [this](IFF&, IFFChunk& chunk) { return path(chunk); });
    m_iff.addHandler("LEAD", [this](IFF&, IFFChunk& chunk) { return leader(chunk); });
    m_iff.addHandler("FOLW", [this](IFF&, IFFChunk& chunk) { return follower(chunk); });
    m_iff.addHandler("CMRA", [this](IFF&, IFFChunk& chunk) { return camera(chunk); });
}

// Runs record once for each counted entry. Entries carry no length of their own, so the next one
// starts where the last stopped reading: a callback must consume its whole entry before it returns
// true, even for an entry it drops. False from a callback stops the loop and fails the chunk.
template <class Record>
bool Reader::eachRecord(IFFChunk& chunk, Record record) {
    std::uint32_t count = 0;
    if (!chunk.readCount(count, kLeastRecord))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!record())
            return false;
    }
    return chunk.ok();
}

// Queues the text without stopping anything. The callers write "drop(...), true", where the comma
// operator discards the void result and returns true, so that reading goes on to the next record.
void Reader::drop(const char* chunk, const std::string& name, const char* reason) {
    m_notes.push_back(std::string(chunk) + " record '" + name + "' dropped: " + reason);
}

void Reader::report() const {
    // One message for the file, however many records one fault takes with it.
    if (m_notes.empty())
        return;
    std::string text = "NIS file '" + m_iff.getName() + "': ";
    // The separator precedes every note but the first, so two notes a and b are printed as "a; b".
    for (std::size_t i = 0; i < m_notes.size(); ++i)
        text += (i ? "; " : "") + m_notes[i];
    dbTracef("%s\n", text.c_str());
}

// Hands out a copy, so that two nodes naming the same curve each own theirs and the one in the map
// stays for later users. An unknown name gives null, which is how a channel without animation
// comes out.
std::unique_ptr<AnimCurve> Reader::curve(const std::string& name) const {
    const auto found = m_curves.find(name);
    return found != m_curves.end() ? std::make_unique<AnimCurve>(found->second) : nullptr;
}

bool Reader::info(IFFChunk& chunk) {
    std::int32_t rate = 0, start = 0, end = 0;
    if (!chunk.readAll(rate, start, end))
        return false;
    // Equal start and end frames are accepted; a rate of zero or less, or an end before the start,
    // leaves the NIS without this info but does not refuse the file.
    if (rate <= 0 || end < start)
        return drop("INFO", "", "the frame rate or the frames make no duration"), true;
    m_nis.setInfo(static_cast<float>(rate), start, end);
    return true;
}

bool Reader::nurb(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name;
        std::int32_t degree = 0, unused = 0;
        std::uint32_t points = 0, knots = 0;
        if (!chunk.readAll(name, degree, unused) || !chunk.readCount(points, kPointSize))
            return false;
        auto curve = std::make_unique<NURBSCurve>();
        // Taken as it stands in the file; isWellFormed judges it below, together with the points
        // and knots.
        curve->setDegree(degree);
        bool finite = true;
        for (std::uint32_t i = 0; i < points; ++i) {
            vector3 xyz;
            float w = 0.0f;
            if (!readDoubles(chunk, xyz, finite) || !readDouble(chunk, w, finite))
                return false;
            curve->addControlPoint({xyz, w});
        }
        if (!chunk.readCount(knots, kKnotSize))
            return false;
        std::vector<float> values(knots);
        for (float& knot : values) {
            if (!readDouble(chunk, knot, finite))
                return false;
        }
        // The first and last knots are added twice, so n stored knots become n + 2. A cubic over
        // four points needs 4 + 3 + 1 = 8 knots: the stored 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1 1.
        // The emptiness test guards front() and back(), which are undefined on an empty vector.
        if (!values.empty()) {
            curve->addKnot(values.front());
            for (const float knot : values)
                curve->addKnot(knot);
            curve->addKnot(values.back());
        }
        // Tested only now, after the last knot has been read, so that a dropped curve still leaves
        // the chunk at the start of the next record.
        if (!finite || !curve->isWellFormed())
            return drop("NURB", name, "its degree, points or knots make no curve"), true;
        // Has to come before the move, after which the local pointer is empty and the NIS owns the
        // curve.
        curve->prepare();
        m_nis.addCurve(name, std::move(curve));
        return true;
    });
}

bool Reader::anim(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name;
        std::uint32_t keys = 0;
        if (!chunk.read(name) || !chunk.readCount(keys, kKeySize))
            return false;
        AnimCurve curve;
        curve.setName(name);
        curve.setChannelFromName(name);
        // Covers numbers and key order together. Once it is false no more keys are added, but the
        // loop keeps reading so that the infinities behind the keys are found where they belong.
        bool sound = true;
        float last = -kFloatMax;
        for (std::uint32_t i = 0; i < keys; ++i) {
            float time = 0.0f, value = 0.0f;
            float tangents[4]{};
            if (!readDouble(chunk, time, sound) || !readDouble(chunk, value, sound) ||
                !chunk.readAll(tangents[0], tangents[1], tangents[2], tangents[3]))
                return false;
            for (const float t : tangents)
                sound = sound && std::isfinite(t);
            // Times may repeat but not go back: 0, 1, 1, 2 is accepted, while 0, 2, 1 makes the
            // whole curve drop. The starting value of last lets any finite first time pass.
            sound = sound && time >= last;
            last = time;
            if (sound)
                curve.addKey(time, value, tangents[0], tangents[1], tangents[2], tangents[3]);
        }
        std::int32_t pre = 0, post = 0;
        if (!chunk.readAll(pre, post))
            return false;
        // The range is checked before the casts below, so no value outside the enumerators reaches
        // the curve.
        if (!sound || pre < 0 || pre > kLastInfinity || post < 0 || post > kLastInfinity)
            return drop("ANIM", name, "its keys or infinities make no curve"), true;
        curve.setPreInfinity(static_cast<AnimInfinity>(pre));
        curve.setPostInfinity(static_cast<AnimInfinity>(post));
        m_curves.emplace(name, std::move(curve));  // a later curve of the same name is dropped
        return true;
    });
}

bool Reader::path(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name, uValue, frontTwist, unused1, unused2, curveName;
        bool orient = false, parametric = false;
        std::int32_t twistAxis = 0, second = 0;
        float start = 0.0f, end = 0.0f;
        bool finite = true;
        std::uint32_t values = 0;
        // The order of the fields is the layout of the record. The two unused names are read as
        // well, since leaving them out would shift everything behind them.
        if (!chunk.readAll(name, orient, twistAxis, second, uValue, frontTwist, unused1, unused2) ||
            !readDouble(chunk, start, finite) || !readDouble(chunk, end, finite) ||
            !chunk.readAll(curveName, parametric) || !chunk.readCount(values, kKnotSize))
            return false;
        auto path = std::make_unique<MotionPath>();
        for (std::uint32_t i = 0; i < values; ++i) {
            float value = 0.0f;
            if (!readDouble(chunk, value, finite))
                return false;
            path->addValue(value);
        }
        // A pointer into the NIS, which owns the curve since nurb() moved it there; the path
        // refers to it without owning it. Without a curve the path is dropped, and a leader that
        // names it then finds none.
        const NURBSCurve* curve = m_nis.findCurve(curveName);
        if (!curve)
            return drop("PATH", name, "it names no curve"), true;
        if (twistAxis < 0 || twistAxis >= MotionPath::kTwistAxes || !finite)
            return drop("PATH", name, "its twist axis or times are out of range"), true;
        path->setOrientAlongPath(orient);
        path->setTwistAxis(twistAxis);
        path->setSecondValue(second);
        path->setParametric(parametric);
        // The this-> is required, because the local variable curve hides the member function. A
        // name that is not found passes null, so the path goes without that channel.
        path->setChannelCurve("frontTwist", this->curve(frontTwist));
        path->setChannelCurve("uValue", this->curve(uValue));
        path->setTimes(start, end);
        path->setCurve(curve);
        m_nis.addPath(name, std::move(path));
        return true;
    });
}

bool Reader::readPlacement(IFFChunk& chunk, std::array<std::string, 6>& curves, vector3& translation, vector3& rotation,
                           RotationOrder& order, bool& finite) const {
    ChunkID code("XYZ ");
    // Six names in fixed order, translation x, y, z and then rotation x, y, z; applyPlacement
    // relies on it when it adds 3 to the axis.
    for (std::string& name : curves) {
        if (!chunk.read(name))
            return false;
    }
    if (!readDoubles(chunk, translation, finite) || !readDoubles(chunk, rotation, finite) || !chunk.read(code))
        return false;
    order = rotationFromCode(code);
    return true;
}

template <class Node>
void Reader::applyPlacement(Node& node, const std::array<std::string, 6>& curves, const vector3& translation,
                            const vector3& rotation, RotationOrder order) const {
    // The fixed values are set first and stand for every axis whose curve name is empty of a
    // match; a curve is attached only where one is found.
    node.setTranslation(translation);
    node.setRotation(rotation);
    node.setRotationOrder(order);
    for (unsigned axis = 0; axis < 3; ++axis) {
        if (auto found = curve(curves[axis]))
            node.setTranslateCurve(axis, std::move(found));
        if (auto found = curve(curves[axis + 3]))
            node.setRotateCurve(axis, std::move(found));
    }
}

bool Reader::leader(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name, pathName;
        std::array<std::string, 6> curves;
        vector3 translation, rotation;
        RotationOrder order = RotationOrder::XYZ;
        bool finite = true;
        if (!chunk.readAll(name, pathName) || !readPlacement(chunk, curves, translation, rotation, order, finite))
            return false;
        if (!finite)
            return drop("LEAD", name, "a number is not finite"), true;
        auto leader = std::make_unique<MotionLeader>();
        leader->setName(name);
        applyPlacement(*leader, curves, translation, rotation, order);
        // A path is optional: a leader whose path name matches nothing is still added and has its
        // own placement alone.
        if (MotionPath* path = m_nis.findPath(pathName))
            leader->setPath(path);
        m_nis.addLeader(std::move(leader));
        return true;
    });
}

bool Reader::follower(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name, leaderName, typeName, definition;
        std::array<std::string, 6> curves;
        vector3 translation, rotation;
        RotationOrder order = RotationOrder::XYZ;
        bool finite = true;
        if (!chunk.readAll(name, leaderName, typeName, definition) ||
            !readPlacement(chunk, curves, translation, rotation, order, finite))
            return false;
        if (!finite)
            return drop("FOLW", name, "a number is not finite"), true;
        auto follower = std::make_unique<MotionFollower>();
        follower->setName(name);
        const SobType type = sobTypeFromName(typeName);
        // An unknown type is noted twice but the record is kept, so a camera that names this
        // follower as its eye or target still finds it.
        if (type == kUnknownSobType) {
            note("Error: NIS tried to load unknown SobType '" + typeName + "'");
            note("NIS Error: sob '" + definition + "' of type '" + typeName + "' has an error, not added to the NIS!");
        }
        follower->setSobType(type, definition);
        applyPlacement(*follower, curves, translation, rotation, order);
        // The result of the lookup is passed on even when no leader has that name; unlike a
        // missing eye in camera(), this does not drop the record.
        follower->setLeader(m_nis.findLeader(leaderName));
        m_nis.addFollower(std::move(follower));
        return true;
    });
}

bool Reader::camera(IFFChunk& chunk) {
    return eachRecord(chunk, [&] {
        std::string name, eyeName, targetName, unused, lensCurve;
        vector3 lens;
        // Two numbers that go nowhere. They still have to be read to reach the next record, and a
        // non-finite one among them drops the camera through the shared flag.
        vector2 ignored;
        bool finite = true;
        if (!chunk.readAll(name, eyeName, targetName, unused, lensCurve) || !readDoubles(chunk, lens, finite) ||
            !readDouble(chunk, ignored.x, finite) || !readDouble(chunk, ignored.y, finite))
            return false;
        // A camera needs an eye, so FOLW chunks must have been read by now. The target further
        // down is optional and its lookup result is handed over unchecked.
        MotionFollower* eye = m_nis.findFollower(eyeName);
        if (!eye || !finite)
            return drop("CMRA", name, "it has no eye"), true;
        auto camera = std::make_unique<MotionCamera>();
        camera->setName(name);
        camera->setEye(eye);
        camera->setTarget(m_nis.findFollower(targetName));
        camera->setLens(lens.x, lens.y, lens.z);
        camera->setLensCurve(curve(lensCurve));
        m_nis.addCamera(std::move(camera));
        return true;
    });
}

// Returns false for a file that cannot be read to its end or has no cinematic form. Records are
// added to the NIS as they are read, so after a failure it can already hold those from earlier
// chunks.
bool parse(NIS& nis, IFF& iff) {
    Reader reader(nis, iff);
    bool sawForm = false;
    // The chunk handlers are registered only when the form is met, and the nested parse then reads
    // its contents with them. The flag tells a readable file without this form from one that was
    // loaded.
    iff.addHandler(NisFile::kFormType, ChunkKind::Form, [&](IFF& file, IFFChunk&) {
        sawForm = true;
        reader.addHandlers();
        return file.parse();
    });
    if (!iff.parse() || !sawForm) {
        dbTracef("NIS file '%s' is refused: %s\n", iff.getName().c_str(),
                 iff.getError().empty() ? "it holds no cinematic" : iff.getError().c_str());
        return false;
    }
    // Reached only on success, so a refused file prints its refusal and none of the notes gathered
    // before it.
    reader.report();
    return true;
}

}  // namespace

namespace NisFile {

bool read(NIS& nis, std::string_view path) {
    IFF iff;
    if (!iff.open(path)) {
        // A file that does not exist returns false in silence; a message is printed only for one
        // that exists and cannot be opened.
        if (FilePath::FileExists(path))
            dbTracef("NIS file '%s' is refused: %s\n", std::string(path).c_str(), iff.getError().c_str());
        return false;
    }
    return parse(nis, iff);
}

// Takes the bytes by value and moves them into the IFF, so a caller that moves its vector in
// avoids a copy. The name serves to identify the data in messages, as no path is opened.
bool read(NIS& nis, std::vector<std::uint8_t> bytes, std::string_view name) {
    IFF iff;
    if (!iff.attach(std::move(bytes), name)) {
        dbTracef("NIS file '%s' is refused: %s\n", std::string(name).c_str(), iff.getError().c_str());
        return false;
    }
    return parse(nis, iff);
}

}  // namespace NisFile
