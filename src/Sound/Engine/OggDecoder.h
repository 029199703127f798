#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Reads Ogg Vorbis sound from bytes in memory: whole, for short effects, or piece by piece, for music and speech.
///
/// The bytes come from data and mods, so a damaged file ends the reading with a message rather than with garbage.
class OggDecoder {
public:
    /// Null, with the reason in `error`, for bytes that are no Ogg Vorbis sound.
    static std::unique_ptr<OggDecoder> open(std::vector<std::uint8_t> bytes, std::string& error);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    /// In seconds; 0 when the file does not say.
    float length() const { return m_length; }

    /// Appends up to `frames` frames of interleaved 16-bit samples; false at the end or on damage (see failed()).
    bool read(std::vector<std::int16_t>& out, std::size_t frames);
    bool failed() const { return m_failed; }
    void rewind();

    /// The whole sound, or nothing when it is damaged.
    static std::optional<std::vector<std::int16_t>> decodeAll(OggDecoder& decoder);

private:
    struct State;
    explicit OggDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
    int m_channels = 0;
    int m_sampleRate = 0;
    float m_length = 0.0f;
    bool m_failed = false;
};
