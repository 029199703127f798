/*
 * Tallies executed state commands into the innermost open frame and turns that frame into text.
 * executeStateCommand calls Increment just before it makes the renderer call, and RenderCall then
 * closes the batch gathered since the previous draw. One shared instance holds the stack of
 * frames, and an empty stack turns the counting methods into no-ops.
 */
#include "Objects/StateBlock/StateBlockMeasure.h"

#include "Objects/StateBlock/Script/StateStatements.h"
#include "Orvask/FilePath.h"
#include "Util/Text.h"

#include <utility>

StateBlockMeasure& StateBlockMeasure::Instance() {
    static StateBlockMeasure instance;
    return instance;
}

void StateBlockMeasure::PushFrame(std::string_view name) {
    m_frames.push_back({.name = std::string(name)});
}

// The popped frame's counts are dropped, not added to the frame beneath.
void StateBlockMeasure::PopFrame() {
    if (!m_frames.empty())
        m_frames.pop_back();
}

void StateBlockMeasure::Clear() {
    m_frames.clear();
}

void StateBlockMeasure::Increment(const StateCommand& command) {
    if (m_frames.empty())
        return;
    const int call = statementIndexOf(command.entryPoint);
    Frame& frame = m_frames.back();
    ++frame.total[call];
    ++frame.pending[call];
}

void StateBlockMeasure::RenderCall(unsigned numTris) {
    if (m_frames.empty())
        return;
    Frame& frame = m_frames.back();
    // The exchange hands the batch to this draw and leaves pending empty for the next. After 3
    // commands, a draw and 1 more command, total holds 4 while the draw lists 3.
    frame.drawCalls.push_back({numTris, std::exchange(frame.pending, {})});
}

void StateBlockMeasure::RenderCall(PrimitiveType primitive, int indexCount) {
    if (m_frames.empty())
        return;
    // A negative count would wrap to a huge unsigned number, so it becomes 0.
    const unsigned indices = indexCount > 0 ? static_cast<unsigned>(indexCount) : 0u;
    switch (primitive) {
    case PrimitiveType::Triangles: RenderCall(indices / 3); break;
    // Every index after the second adds a triangle, so 12 give 10; below 3 the subtraction would
    // wrap.
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: RenderCall(indices > 2 ? indices - 2 : 0u); break;
    // Still recorded, so that the pending counts go to this draw and not to the next.
    default: RenderCall(0u); break;
    }
}

// Calls that the language cannot name are left out.
void StateBlockMeasure::writeCounts(std::string& text, const Counts& counts) {
    for (const auto& [call, count] : counts) {
        const std::string name = statementNameAt(call);
        if (!name.empty())
            text += strFormat("%s, %u\n", name.c_str(), count);
    }
}

std::string StateBlockMeasure::Text() const {
    if (m_frames.empty())
        return {};
    const Frame& frame = m_frames.back();
    std::string text = "Total Changes\n";
    writeCounts(text, frame.total);
    text += "\n";
    for (const DrawCall& call : frame.drawCalls) {
        writeCounts(text, call.counts);
        text += strFormat("Render Call numtris = %u\n\n", call.triangles);
    }
    return text;
}

bool StateBlockMeasure::Dump(std::string_view path) const {
    return !m_frames.empty() && FilePath::WriteFile(path, Text());
}
