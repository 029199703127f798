#pragma once

#include "Objects/Core/DebugRender/DebugRender.h"

#include <string>
#include <string_view>
#include <vector>

/// What stands behind DebugRender where nothing is drawn: every display is shown and cleared by hand, and none is
/// listed. A test overrides Draw to keep or count what is queued, and Clear where it keeps the records.
class QuietDebugRender : public DebugRenderProxy {
public:
    void Clear(std::string_view) override {}
    void Display() override {}
    void SetDisplay(std::string_view, bool) override {}
    bool GetDisplay(std::string_view) const override { return true; }
    void SetAutoClear(std::string_view, bool) override {}
    bool GetAutoClear(std::string_view) const override { return true; }
    std::vector<std::string> List() const override { return {}; }
};
