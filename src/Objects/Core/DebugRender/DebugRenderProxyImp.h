#pragma once

#include "Objects/Core/DebugRender/DebugRecords.h"

#include <map>

/// The proxy that the game registers: it keeps the displays and draws them through the renderer.
class DebugRenderProxyImp final : public DebugRenderProxy {
public:
    DebugRenderProxyImp();

    void Draw(DebugRender::Record record, std::string_view display) override;
    void DrawLines2D(std::span<const DebugRender::Line2D> lines, std::string_view display) override;
    void DrawTris2D(std::span<const DebugRender::Tri2D> triangles, std::string_view display) override;
    void Clear(std::string_view display) override;
    void Display() override;
    void SetDisplay(std::string_view display, bool shown) override;
    bool GetDisplay(std::string_view display) const override;
    void SetAutoClear(std::string_view display, bool on) override;
    bool GetAutoClear(std::string_view display) const override;
    std::vector<std::string> List() const override;

    /// What is queued on a display, which is made if need be.
    DebugRecords& records(std::string_view display) { return frame(display).records; }

private:
    struct Frame {
        bool shown = true;
        bool autoClear = true;
        DebugRecords records;
    };

    Frame& frame(std::string_view display);

    std::map<std::string, Frame, std::less<>> m_frames;
};
