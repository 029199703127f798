/*
 * Turns an animation file into curves and the animations that use them. load() hands an empty
 * MadData to a Reader, which fills it chunk by chunk: INFO gives the counts and STRI the names, so
 * both must come before the CURV and MARK chunks that rely on them. A joint's curves are first
 * noted as indices and become pointers in a last pass, once the vectors have stopped growing. A
 * failed read or check ends in load()'s fatal error.
 */
#include "Sob/Animation/MadData.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Orvask/IFF.h"
#include "Sob/Animation/JointTree.h"

#include <algorithm>

namespace {

template <class... Numbers>
bool allFinite(Numbers... numbers) {
    // No comparison with a NaN holds, so NaNs fail here along with the infinities. A double beyond
    // kFloatMax fails too, which lets readKey() narrow its numbers to float.
    return ((std::abs(numbers) <= kFloatMax) && ...);
}

// Takes the rotations to be the higher channels, hence the order of the tests: RotateX + 1 goes to
// rotation[1]. A channel below both groups binds nothing, and a second curve for the same channel
// replaces the first.
void bindCurve(MadJointBinding& binding, const AnimCurve& curve) {
    const int channel = static_cast<int>(curve.channel());
    if (curve.channel() >= AnimChannel::RotateX)
        binding.rotation[channel - static_cast<int>(AnimChannel::RotateX)] = &curve;
    else if (curve.channel() >= AnimChannel::TranslateX)
        binding.position[channel - static_cast<int>(AnimChannel::TranslateX)] = &curve;
}

bool readKey(IFFChunk& chunk, AnimCurve& curve) {
    double time = 0;
    double value = 0;
    vector2 in;
    vector2 out;
    if (!chunk.readAll(time, value, in, out) || !allFinite(time, value, in.x, in.y, out.x, out.y))
        return false;
    // Compared as floats, since the keys are held so: times that differ only as doubles count as
    // equal, and equal times are accepted.
    if (curve.keyCount() > 0 && static_cast<float>(time) < curve.keys().back().time)
        return false;
    curve.addKey(static_cast<float>(time), static_cast<float>(value), in.x, in.y, out.x, out.y);
    return true;
}

}  // namespace

bool readCurveKeys(IFFChunk& chunk, AnimCurve& curve) {
    for (auto count = chunk.get<std::uint32_t>(); count > 0; --count) {
        if (!readKey(chunk, curve))
            return false;
    }
    curve.setPreInfinity(chunk.get<AnimInfinity>());
    curve.setPostInfinity(chunk.get<AnimInfinity>());
    // get() returns a value and no verdict, so this one test covers the count and both infinities.
    return chunk.ok();
}

/// Reads the chunks of one file.
class MadData::Reader {
public:
    Reader(MadData& data, const JointTree& tree) : m_data(data), m_tree(tree) {}

    bool read(IFF& iff) {
        iff.addHandler("MAD ", ChunkKind::Form, [this](IFF& parser, IFFChunk&) {
            parser.addHandler("INFO", [this](IFF&, IFFChunk& chunk) { return readInfo(chunk); });
            parser.addHandler("STRI", [this](IFF&, IFFChunk& chunk) { return readStrings(chunk); });
            parser.addHandler("CURV", [this](IFF&, IFFChunk& chunk) { return readCurves(chunk); });
            parser.addHandler("MARK", [this](IFF&, IFFChunk& chunk) { return readAnimations(chunk); });
            return parser.parse();
        });
        // Binding waits until everything is read, because a pointer into m_curves would dangle
        // when the vector grows.
        return iff.parse() && (isComplete() || iff.fail("a chunk is missing")) && bindCurves(iff);
    }

private:
    struct Info {
        std::uint32_t unused = 0;
        std::uint32_t animationCount = 0;
        std::uint32_t curveCount = 0;
        std::uint32_t bindingCount = 0;
        std::uint32_t curveIndexCount = 0;
    };

    /// A joint's use of a curve. The curves may come later in the file.
    struct CurveUse {
        std::size_t animation;
        std::size_t binding;
        std::uint32_t curve;
    };

    // A second INFO is refused, as it would change the counts under chunks already read.
    bool readInfo(IFFChunk& chunk) { return !m_info && chunk.read(m_info.emplace(Info{0, 0, 0, 0, 0})); }

    bool readStrings(IFFChunk& chunk) {
        const auto bytes = chunk.take(chunk.remaining());
        m_strings.assign(bytes.begin(), bytes.end());
        return true;
    }

    // Fails for an offset past the end and for a last name without its zero, as neither finds a
    // terminator. With "ab", a zero, "cd" and a zero in STRI, offset 3 finds the zero at 5 and
    // gives "cd".
    bool readName(IFFChunk& chunk, std::string& name) const {
        const auto offset = chunk.get<std::uint32_t>();
        const std::size_t end = m_strings.find('\0', offset);
        if (!chunk.ok() || end == std::string::npos)
            return false;
        name = m_strings.substr(offset, end - offset);
        return true;
    }

    bool readCurves(IFFChunk& chunk) {
        // Runs until the file's count is reached, so one chunk must hold all the curves; a further
        // CURV would read nothing.
        while (m_info && m_data.m_curves.size() < m_info->curveCount) {
            if (!readCurve(chunk, m_data.m_curves.emplace_back()))
                return false;
        }
        return m_info.has_value();
    }

    bool readCurve(IFFChunk& chunk, AnimCurve& curve) const {
        std::string name;
        if (!readName(chunk, name))
            return false;
        // The channel comes first, since the next line moves the name away.
        curve.setChannelFromName(name);
        curve.setName(std::move(name));
        return readCurveKeys(chunk, curve);
    }

    bool readAnimations(IFFChunk& chunk) {
        while (m_info && m_data.m_animations.size() < m_info->animationCount) {
            if (!readAnimation(chunk, m_data.m_animations.emplace_back()))
                return false;
        }
        return m_info.has_value();
    }

    bool readAnimation(IFFChunk& chunk, MadAnimation& animation) {
        if (!readName(chunk, animation.name) ||
            !chunk.readAll(animation.start, animation.end, animation.loopStart, animation.loopEnd) ||
            !allFinite(animation.start, animation.end, animation.loopStart, animation.loopEnd))
            return false;
        for (auto count = chunk.get<std::uint32_t>(); count > 0; --count) {
            std::string jointName;
            std::vector<std::uint32_t> curves;
            if (!readName(chunk, jointName) || !chunk.readArray(curves, chunk.get<std::uint32_t>()))
                return false;
            // The animation is already the last of m_animations, but its binding is added only
            // after this loop, so size() is the index that the binding will get. The second joint
            // of the third animation notes animation 2, binding 1.
            for (const std::uint32_t curve : curves)
                m_uses.push_back({m_data.m_animations.size() - 1, animation.bindings.size(), curve});
            animation.bindings.push_back({.joint = m_tree.findJoint(jointName)});
        }
        return chunk.ok();
    }

    // Catches chunks that never came, for which no handler could fail. With a count of zero the
    // matching chunk may be absent.
    bool isComplete() const {
        return m_info && m_data.m_curves.size() == m_info->curveCount &&
               m_data.m_animations.size() == m_info->animationCount;
    }

    bool bindCurves(IFF& iff) const {
        for (const CurveUse& use : m_uses) {
            // Only the curve's index comes from the file; the other two were made by
            // readAnimation() and fit.
            if (use.curve >= m_data.m_curves.size())
                return iff.fail("an animation uses a curve that the file lacks");
            bindCurve(m_data.m_animations[use.animation].bindings[use.binding], m_data.m_curves[use.curve]);
        }
        return true;
    }

    MadData& m_data;
    const JointTree& m_tree;
    std::optional<Info> m_info;
    std::string m_strings;
    std::vector<CurveUse> m_uses;
};

std::unique_ptr<MadData> MadData::load(std::string_view path, const JointTree& tree) {
    if (!FilePath::FileExists(path))
        return nullptr;
    auto data = std::make_unique<MadData>();
    IFF iff;
    // The names and noted uses go with the temporary Reader. The bound pointers stay and point
    // into m_curves, so no curve may be added to the data later.
    if (!iff.open(path) || !Reader(*data, tree).read(iff))
        dbFatalf("Unable to load the animations %s: %s", std::string(path).c_str(), iff.getError().c_str());
    return data;
}

const MadAnimation* MadData::findAnimation(std::string_view name) const {
    const auto found = std::find_if(m_animations.begin(), m_animations.end(),
                                    [name](const MadAnimation& animation) { return animation.name == name; });
    return found == m_animations.end() ? nullptr : &*found;
}
