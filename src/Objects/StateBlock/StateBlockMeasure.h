#pragma once

#include "Lumenor/RenderTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct StateCommand;

/// Counts the state commands that drawing executes, by the renderer call each makes, both in all and between one draw
/// call and the next, while a measurement frame is open. Frames nest; counting always goes to the innermost. With no
/// frame open, counting costs one test, so the calls stay in the draw path.
///
/// A dump writes the innermost frame as text:
///
///     Total Changes
///     setCap, 4
///
///     setCap, 3
///     Render Call numtris = 10
class StateBlockMeasure {
public:
    /// By the place of the call's statement in the state-script language, so that the order is the same every run.
    using Counts = std::map<int, unsigned>;

    struct DrawCall {
        unsigned triangles = 0;
        Counts counts;  ///< since the draw call before
    };

    struct Frame {
        std::string name;
        Counts total;
        Counts pending;
        std::vector<DrawCall> drawCalls;
    };

    static StateBlockMeasure& Instance();

    void PushFrame(std::string_view name);
    void PopFrame();
    void Clear();
    bool isMeasuring() const { return !m_frames.empty(); }
    /// The innermost frame; the measure must be open.
    const Frame& top() const { return m_frames.back(); }

    void Increment(const StateCommand& command);
    void RenderCall(unsigned numTris);
    /// A draw call by its primitive and number of indices.
    void RenderCall(PrimitiveType primitive, int indexCount);

    /// The innermost frame as text; empty with no frame open.
    std::string Text() const;
    /// Writes Text() to the file. False, writing nothing, with no frame open or when the file cannot be written.
    bool Dump(std::string_view path) const;

private:
    static void writeCounts(std::string& text, const Counts& counts);

    std::deque<Frame> m_frames;
};
