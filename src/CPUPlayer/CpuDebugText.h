#pragma once

#include "Objects/Core/DebugRender/DebugRender.h"

/// A column of lines on the computer players' debug display.
struct CpuDebugText {
    static constexpr const char* kDisplay = "CpuPlayer";
    static constexpr float kLineHeight = 0.025f;

    void line(std::string text) {
        DebugRender::Draw(DebugRender::Text2D{.position = position, .text = std::move(text), .colour = colour},
                          kDisplay);
        position.y -= kLineHeight;
    }

    vector2 position{0.1f, 0.825f};
    vector4 colour{1.0f, 0.5f, 0.8f, 1.0f};
};

/// 0 of a cost of nothing.
inline int percentOf(int part, int whole) {
    return whole != 0 ? static_cast<int>(std::int64_t{part} * 100 / whole) : 0;
}
