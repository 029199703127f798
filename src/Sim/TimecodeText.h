#pragma once

#include "Math/Vector.h"

#include <string>
#include <string_view>

/// Shows the time since a starting point as HH:MM:SS:FF, for timing cinematics.
class TimecodeText {
public:
    void setStartTime(float seconds) { m_startTime = seconds; }
    void setFrameRate(float framesPerSecond) { m_frameRate = framesPerSecond; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    void setColour(const vector4& colour) { m_colour = colour; }
    /// Its "%s" stands for the timecode.
    void setFormat(std::string_view format) { m_format = format.substr(0, kMaxTextLength); }
    void setFontName(std::string_view name) { m_fontName = name.substr(0, kMaxTextLength); }

    /// A time before the start reads as zero, and the hours widen beyond 99.
    std::string getText(float currentTime) const;
    void draw(float currentTime) const;

private:
    static constexpr std::size_t kMaxTextLength = 79;

    float m_startTime = 0.0f;
    float m_frameRate = 30.0f;
    vector2 m_position;
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_format = "%s";
    std::string m_fontName = "default";
    bool m_rightJustified = true;
};
