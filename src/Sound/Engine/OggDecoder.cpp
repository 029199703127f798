/*
 * Decodes Ogg Vorbis held in memory into 16-bit samples through vorbisfile. The library pulls its
 * input through callbacks that read, seek and tell within the State's bytes, so the State owns
 * those bytes for as long as the library file is open. open() checks the format and length before
 * it makes a decoder; read() then appends samples until the end or until damage, which it records
 * for failed().
 */
#include "Sound/Engine/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

// Files longer than this are refused rather than decoded into memory (one hour of stereo at 48 kHz).
constexpr double kLongestSound = 3600.0;
constexpr int kChannels16Bit = 2;  // bytes per sample
constexpr int kLittleEndian = 0;
constexpr int kSigned = 1;

}  // namespace

// The library keeps a pointer to this struct as its data source, so it lives on the heap and keeps
// its address when its owning pointer is moved.
struct OggDecoder::State {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    OggVorbis_File file{};
    bool open = false;

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* source) {
        auto& state = *static_cast<State*>(source);
        if (size == 0)
            return 0;
        const std::size_t remaining = state.bytes.size() - state.position;
        // Only whole items are handed over: with 10 bytes left and items of 4 bytes, 2 items are
        // copied and 2 bytes remain.
        const std::size_t items = std::min(count, remaining / size);
        if (items == 0)
            return 0;  // an empty file has no bytes to copy from
        std::memcpy(out, state.bytes.data() + state.position, items * size);
        state.position += items * size;
        return items;
    }
    static int seek(void* source, ogg_int64_t offset, int whence) {
        auto& state = *static_cast<State*>(source);
        const auto size = static_cast<ogg_int64_t>(state.bytes.size());
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<ogg_int64_t>(state.position);
        else if (whence == SEEK_END)
            base = size;
        const ogg_int64_t target = base + offset;
        // A refused seek leaves the position alone, so it stays between 0 and the size and the
        // subtraction in read() cannot wrap.
        if (target < 0 || target > size)
            return -1;
        state.position = static_cast<std::size_t>(target);
        return 0;
    }
    static long tell(void* source) { return static_cast<long>(static_cast<State*>(source)->position); }
};

OggDecoder::OggDecoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}

OggDecoder::~OggDecoder() {
    if (m_state && m_state->open)
        ov_clear(&m_state->file);
}

std::unique_ptr<OggDecoder> OggDecoder::open(std::vector<std::uint8_t> bytes, std::string& error) {
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    // No close callback is given, because the State frees its own bytes.
    const ov_callbacks callbacks{&State::read, &State::seek, nullptr, &State::tell};
    // On failure the library has already cleaned up its file, so ov_clear() is due only after this
    // point.
    if (ov_open_callbacks(state.get(), &state->file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis sound";
        return nullptr;
    }
    state->open = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
        error = "unsupported channel count or sample rate";
        ov_clear(&state->file);
        return nullptr;
    }
    // Negative when the library cannot tell the length; it passes the limit here and is stored as
    // 0 below.
    const double seconds = ov_time_total(&state->file, -1);
    if (seconds > kLongestSound) {
        error = "too long";
        ov_clear(&state->file);
        return nullptr;
    }
    // From here the decoder's destructor clears the library file. The info pointer stays good,
    // because moving the owner does not move the State.
    std::unique_ptr<OggDecoder> decoder(new OggDecoder(std::move(state)));
    decoder->m_channels = info->channels;
    decoder->m_sampleRate = static_cast<int>(info->rate);
    decoder->m_length = seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
    return decoder;
}

bool OggDecoder::read(std::vector<std::int16_t>& out, std::size_t frames) {
    if (m_failed)
        return false;
    const std::size_t start = out.size();
    const std::size_t wanted = frames * static_cast<std::size_t>(m_channels);
    // Room is made for the full request, as 4096 stereo frames need 8192 samples, and is trimmed
    // at the end to what came.
    out.resize(start + wanted);
    std::size_t filled = 0;
    while (filled < wanted) {
        int section = 0;
        // One call may return less than asked, hence the loop. The library counts in bytes, the
        // vector in samples.
        const long got = ov_read(&m_state->file, reinterpret_cast<char*>(out.data() + start + filled),
                                 static_cast<int>((wanted - filled) * sizeof(std::int16_t)), kLittleEndian,
                                 kChannels16Bit, kSigned, &section);
        if (got == OV_HOLE)
            continue;  // a gap in the stream; what follows is still good
        if (got < 0) {
            m_failed = true;
            break;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got) / sizeof(std::int16_t);
    }
    out.resize(start + filled);
    // Samples decoded before damage are still delivered with true; the next call returns false.
    return filled > 0;
}

// A successful rewind does not clear an earlier failure.
void OggDecoder::rewind() {
    if (ov_raw_seek(&m_state->file, 0) != 0)
        m_failed = true;
}

std::optional<std::vector<std::int16_t>> OggDecoder::decodeAll(OggDecoder& decoder) {
    std::vector<std::int16_t> samples;
    constexpr std::size_t Chunk = 4096;
    while (decoder.read(samples, Chunk)) {
        // Checked as the sound grows, since the length may be unknown when it is opened. At 48 kHz
        // stereo the limit is 345,600,000 samples.
        if (samples.size() > static_cast<std::size_t>(kLongestSound * decoder.sampleRate() * decoder.channels()))
            return std::nullopt;
    }
    // read() returns false both at the end and on damage, so failed() has to tell them apart.
    if (decoder.failed() || samples.empty())
        return std::nullopt;
    return samples;
}
