#pragma once

#include "Sim/Save/SaveTable.h"

#include <cstdint>
#include <string>

/// A countdown that a mission shows: the time that one of its timers has left. The universe keeps the counters, so that
/// a saved game brings them back; the subtitle system shows them and writes their text, and nothing of the step reads
/// them.
class SubtitleCounter final : public SaveObject {
public:
    SubtitleCounter() = default;
    /// Shows what the mission's timer has left, through the localised format of that number.
    SubtitleCounter(std::uint32_t timer, std::uint32_t format) : m_timerID(timer), m_formatID(format) {}

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    std::uint32_t getTimerID() const { return m_timerID; }
    std::uint32_t getFormatID() const { return m_formatID; }
    /// The text last shown, which a saved game brings back until the timer is read again.
    const std::u16string& getTimeText() const { return m_timeText; }
    void setTimeText(std::u16string text) { m_timeText = std::move(text); }

private:
    std::uint32_t m_timerID = 0;
    std::uint32_t m_formatID = 0;
    std::u16string m_timeText;
};

inline const SaveTable SubtitleCounter::s_fields{"SubtitleCounter",
                                                 {saveField<&SubtitleCounter::m_timerID>("m_timerID"),
                                                  saveField<&SubtitleCounter::m_formatID>("m_formatID"),
                                                  saveField<&SubtitleCounter::m_timeText>("m_timeText")}};
