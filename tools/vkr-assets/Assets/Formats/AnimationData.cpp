/*
 * Packs a model's animations into one chunk file. Each animation's tracks become numbered curves,
 * and its entry in the marks lists, joint by joint, the numbers of the curves that move it. Names
 * are referred to by their offset in one shared block of text. Curve numbers and name offsets run
 * on across the animations, so all must be added to the same AnimationFile before finish().
 */
#include "Assets/Formats/AnimationData.h"

#include "Assets/Formats/MeshData.h"
#include "Orvask/IFFWriter.h"

#include <map>

namespace Assets {
namespace {

/// Collects the bodies of the chunks, which refer to each other, before any of them is written.
class AnimationFile {
public:
    void add(const AnimationData& animation) {
        // Tracks of one joint may be scattered in the input. They are gathered first because the
        // number of joints, and of curves per joint, is written ahead of the entries. The map also
        // orders the joints by name.
        std::map<std::string, std::vector<std::uint32_t>> curvesOfJoint;
        for (const TrackData& track : animation.tracks)
            curvesOfJoint[track.joint].push_back(addCurve(track));

        m_marks.writeAll(addName(animation.name), animation.start, animation.end, animation.loopStart,
                         animation.loopEnd, countOf(curvesOfJoint));
        for (const auto& [joint, curves] : curvesOfJoint) {
            m_marks.writeAll(addName(joint), countOf(curves));
            m_marks.writeArray(curves);
        }
        // Counts joints per animation, so one joint moved by two animations adds two.
        m_bindingCount += countOf(curvesOfJoint);
        ++m_animationCount;
    }

    Bytes finish() const {
        constexpr std::uint32_t kVersion = 0x104, kFramesPerSecond = 30;
        IFFWriter file;
        const auto writeBody = [&](ChunkID id, const auto& body) {
            file.beginChunk(id);
            file.writeArray(body);
            file.end();
        };
        file.beginForm("MAD ");
        file.writeChunk("VERS", kVersion);
        file.writeChunk("INFO", kFramesPerSecond, m_animationCount, m_curveCount, m_bindingCount, m_curveCount);
        writeBody("STRI", m_names);
        writeBody("CURV", m_curves.bytes());
        writeBody("MARK", m_marks.bytes());
        return file.finish();
    }

private:
    // Returns where the name starts in the block; the terminating zero marks its end. With a first
    // track "hip", "rotateX", "hip_rotateX" goes to 0 and the animation's name to 12. A repeated
    // name is stored again.
    std::uint32_t addName(const std::string& name) {
        const std::uint32_t offset = countOf(m_names);
        m_names += name + '\0';
        return offset;
    }

    std::uint32_t addCurve(const TrackData& track) {
        constexpr auto kHold = static_cast<std::int32_t>(AnimInfinity::Constant);
        m_curves.writeAll(addName(track.joint + '_' + track.channel), countOf(track.keys));
        for (const AnimKey& key : track.keys)
            m_curves.writeAll(double{key.time}, double{key.value}, key.inTanX, key.inTanY, key.outTanX, key.outTanY);
        // The curve keeps its end values before the first key and after the last.
        m_curves.writeAll(kHold, kHold);
        // Returns the number before counting up, so the first curve is 0.
        return m_curveCount++;
    }

    std::string m_names;
    ByteWriter m_curves;
    ByteWriter m_marks;
    std::uint32_t m_animationCount = 0;
    std::uint32_t m_curveCount = 0;
    std::uint32_t m_bindingCount = 0;
};

}  // namespace

Bytes writeAnimations(const std::vector<AnimationData>& animations) {
    AnimationFile file;
    for (const AnimationData& animation : animations)
        file.add(animation);
    return file.finish();
}

}  // namespace Assets
