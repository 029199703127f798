/*
 * Keeps the displays in a map from name to Frame, which holds the queued records and two flags.
 * Drawing calls and setters reach their Frame through frame(), which makes a missing one; Clear
 * and the getters only look, and make none. Display then walks the map, hands the records to a
 * painter and empties the queues that are set to clear.
 */
#include "Objects/Core/DebugRender/DebugRenderProxyImp.h"

#include "Objects/Core/DebugRender/DebugPainter.h"

// Makes the default display at once, so that the shortcut in frame() finds it from the first
// record on.
DebugRenderProxyImp::DebugRenderProxyImp() {
    frame("");
}

void DebugRenderProxyImp::Draw(DebugRender::Record record, std::string_view display) {
    records(display).add(std::move(record));
}

// Appends to the vector of that kind directly, which spares wrapping each line in a Record and
// sorting it through add.
void DebugRenderProxyImp::DrawLines2D(std::span<const DebugRender::Line2D> lines, std::string_view display) {
    std::vector<DebugRender::Line2D>& queued = records(display).all<DebugRender::Line2D>();
    queued.insert(queued.end(), lines.begin(), lines.end());
}

void DebugRenderProxyImp::DrawTris2D(std::span<const DebugRender::Tri2D> triangles, std::string_view display) {
    std::vector<DebugRender::Tri2D>& queued = records(display).all<DebugRender::Tri2D>();
    queued.insert(queued.end(), triangles.begin(), triangles.end());
}

// Only the records go: the display stays in the map with its shown and autoClear flags.
void DebugRenderProxyImp::Clear(std::string_view display) {
    if (const auto found = m_frames.find(display); found != m_frames.end())
        found->second.records.clear();
}

void DebugRenderProxyImp::Display() {
    DebugPainter painter(*m_gl);
    for (auto& [name, each] : m_frames) {
        if (each.shown)
            painter.paint(each.records);
        // Outside the test for shown, so a hidden display with autoClear is emptied too and does
        // not pile up records from frame to frame.
        if (each.autoClear)
            each.records.clear();
    }
}

// Makes the display if need be, so it can be hidden before anything is drawn on it.
void DebugRenderProxyImp::SetDisplay(std::string_view display, bool shown) {
    frame(display).shown = shown;
}

bool DebugRenderProxyImp::GetDisplay(std::string_view display) const {
    const auto found = m_frames.find(display);
    return found != m_frames.end() && found->second.shown;
}

void DebugRenderProxyImp::SetAutoClear(std::string_view display, bool on) {
    frame(display).autoClear = on;
}

bool DebugRenderProxyImp::GetAutoClear(std::string_view display) const {
    const auto found = m_frames.find(display);
    return found != m_frames.end() && found->second.autoClear;
}

std::vector<std::string> DebugRenderProxyImp::List() const {
    std::vector<std::string> names;
    for (const auto& [name, each] : m_frames) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

DebugRenderProxyImp::Frame& DebugRenderProxyImp::frame(std::string_view display) {
    // Nearly every record goes to the unnamed display, which sorts first.
    if (display.empty() && !m_frames.empty() && m_frames.begin()->first.empty())
        return m_frames.begin()->second;
    // The map compares with std::less<>, so the search takes the string_view as it is. A
    // std::string is built only for a new name. References to other frames stay valid when one is
    // added.
    const auto found = m_frames.find(display);
    return found != m_frames.end() ? found->second : m_frames[std::string(display)];
}
