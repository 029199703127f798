/*
 * Turns the time since a start into hours, minutes, seconds and frames, and prints it through the
 * shared font system, whose justification draw() puts back to left afterwards.
 */
#include "Sim/TimecodeText.h"

#include "Math/Scalar.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Util/CheckedFormat.h"

#include <algorithm>
#include <cmath>

std::string TimecodeText::getText(float currentTime) const {
    constexpr int kSixty = 60;
    const float elapsed = std::max(0.0f, currentTime - m_startTime);
    const float wholeSeconds = std::floor(elapsed);
    const int seconds = toInt(wholeSeconds);
    const int minutes = seconds / kSixty;
    // Only the fraction of a second becomes frames: at 30 a second, 3661.5 seconds has 15 frames
    // and reads 01:01:01:15.
    const int frames = std::max(0, toInt((elapsed - wholeSeconds) * m_frameRate));
    return formatChecked(
        m_format, formatChecked("%02d:%02d:%02d:%02d", minutes / kSixty, minutes % kSixty, seconds % kSixty, frames));
}

void TimecodeText::draw(float currentTime) const {
    FontSystem& fonts = *FontSystem::instance();
    fonts.setAll(true);
    fonts.setFont(m_fontName);
    fonts.setJustification(m_rightJustified ? TextJustification::Right : TextJustification::Left);
    fonts.setColour(m_colour);
    fonts.print(m_position.x, m_position.y, getText(currentTime));
    fonts.setJustification(TextJustification::Left);
    fonts.setAll(false);
}
