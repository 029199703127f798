/*
 * Plays WebM movies from memory: a parser callback gathers the compressed packets of one picture
 * track and one sound track, and the resulting video object decodes them. The two tracks are
 * handled differently: sound is decoded in full while the file is being opened, pictures one by
 * one as playback time advances. A caller opens a file, hands over a pixel buffer with prepare(),
 * then calls decodeUntil() with a growing time; the first such call also starts the sound through
 * SoundManager. Damage found while parsing shortens the movie, and damage found while decoding
 * freezes its picture.
 */
#include "Sound/WebMVideoInterface.h"

#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Sound/SoundManager.h"

#include <opus.h>
#include <vorbis/codec.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/buffer_reader.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Null before startup() and after shutdown(). The videos that open() returns keep no pointer to
// this object, so they may outlive it.
std::unique_ptr<WebMVideoInterface> s_instance;

/// Opus always decodes at this rate.
constexpr int kOpusRate = 48000;
/// The longest Opus packet: 120 ms at 48 kHz.
constexpr int kOpusLongestFrame = 5760;
/// A sound track longer than this is cut: a movie of the game is short, and the whole track is held decoded.
constexpr std::size_t kLongestSoundSeconds = 600;

// One compressed frame as the file stores it, with its time from the start of the movie.
struct Packet {
    std::uint32_t milliseconds = 0;
    std::vector<std::uint8_t> bytes;
};

// A number of 0 means that no such track has been found; OnTrackEntry() and openBytes() both test
// for it.
struct Track {
    std::uint64_t number = 0;
    std::string codec;
    std::vector<std::uint8_t> codecPrivate;
    int width = 0, height = 0;
    int channels = 0;
    double rate = 0.0;
};

/// Collects the tracks and every frame of a file held in memory.
class Collector final : public webm::Callback {
public:
    Track video, audio;
    std::vector<Packet> pictures, sounds;
    // Stays at this value, one millisecond a tick, when the file states no scale of its own.
    std::uint64_t timecodeScale = 1000000;  // nanoseconds a tick

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
        // A scale of 0 is ignored, because it would put every packet at time 0 and decodeUntil()
        // would run through the whole movie at once.
        if (info.timecode_scale.is_present() && info.timecode_scale.value() > 0)
            timecodeScale = info.timecode_scale.value();
        return webm::Status(webm::Status::kOkCompleted);
    }

    // The first video track and the first audio track win; further ones are dropped, and OnFrame()
    // then skips their data. The entries have to arrive before the clusters, since frames are
    // matched by track number as they are read.
    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
        Track track;
        track.number = entry.track_number.value();
        track.codec = entry.codec_id.value();
        track.codecPrivate = entry.codec_private.value();
        if (entry.track_type.value() == webm::TrackType::kVideo && video.number == 0 && entry.video.is_present()) {
            // Limited before the cast, so that a huge value cannot wrap into a plausible one:
            // 4294967936 would become 640 as an int, but is held at 1048576 here, which
            // openBytes() refuses as out of range.
            track.width = static_cast<int>(std::min<std::uint64_t>(entry.video.value().pixel_width.value(), 1u << 20));
            track.height =
                static_cast<int>(std::min<std::uint64_t>(entry.video.value().pixel_height.value(), 1u << 20));
            video = std::move(track);
        } else if (entry.track_type.value() == webm::TrackType::kAudio && audio.number == 0 &&
                   entry.audio.is_present()) {
            track.channels = static_cast<int>(std::min<std::uint64_t>(entry.audio.value().channels.value(), 8));
            track.rate = entry.audio.value().sampling_frequency.value();
            audio = std::move(track);
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override {
        // Block times are relative to their cluster, so this is kept for beginBlock() to add to
        // each of them.
        m_clusterTime = cluster.timecode.value();
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override {
        return beginBlock(block.track_number, block.timecode, action);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override {
        return beginBlock(block.track_number, block.timecode, action);
    }

    // Runs after beginBlock() has set the track and the time. Several frames laced into one block
    // therefore all carry the time of that block.
    webm::Status OnFrame(const webm::FrameMetadata&, webm::Reader* reader, std::uint64_t* remaining) override {
        std::vector<Packet>* list = m_track == video.number ? &pictures : m_track == audio.number ? &sounds : nullptr;
        if (!list)
            return skip(reader, remaining);
        Packet& packet = list->emplace_back();
        packet.milliseconds = m_blockTime;
        packet.bytes.resize(static_cast<std::size_t>(*remaining));  // within the bytes that the file holds
        std::size_t filled = 0;
        // A read may deliver less than was asked for, so it is repeated, each time behind the
        // bytes already filled, until the frame is complete. The parser expects the frame to be
        // consumed entirely before completion is reported.
        while (*remaining > 0) {
            std::uint64_t read = 0;
            const webm::Status status =
                reader->Read(static_cast<std::size_t>(*remaining), packet.bytes.data() + filled, &read);
            filled += static_cast<std::size_t>(read);
            *remaining -= read;
            // The unfinished packet stays in the list at its full size, with zeros where bytes are
            // lacking. This is why openBytes() drops the last picture of a file that did not parse
            // to its end.
            if (!status.ok())
                return status;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

private:
    webm::Status beginBlock(std::uint64_t track, std::int16_t timecode, webm::Action* action) {
        m_track = track;
        // The block's offset is signed and may point before its cluster: cluster 5000 and offset
        // -20 give tick 4980, which is 4980 ms at the default scale and 2490 ms at a scale of
        // 500000. A sum below zero counts as 0.
        const std::int64_t ticks = static_cast<std::int64_t>(m_clusterTime) + timecode;
        const double milliseconds =
            static_cast<double>(std::max<std::int64_t>(ticks, 0)) * static_cast<double>(timecodeScale) / 1.0e6;
        // The cap lies just under the largest 32-bit value, about 4.29e9; converting a larger
        // double would be undefined.
        m_blockTime = static_cast<std::uint32_t>(std::min(milliseconds, 4.0e9));
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    // Frames of other tracks must still be consumed, or the parser would not reach the next
    // element.
    static webm::Status skip(webm::Reader* reader, std::uint64_t* remaining) {
        while (*remaining > 0) {
            std::uint64_t skipped = 0;
            const webm::Status status = reader->Skip(*remaining, &skipped);
            *remaining -= skipped;
            if (!status.ok())
                return status;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    std::uint64_t m_clusterTime = 0;
    std::uint64_t m_track = 0;
    std::uint32_t m_blockTime = 0;
};

// Clamps first, as decoders can overshoot the range and the conversion would then overflow. The
// scale is symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16384.
std::int16_t toPcm(float value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

/// The three header packets of a Vorbis track, as its codec data holds them in Xiph lacing; false when damaged.
bool splitVorbisHeaders(const std::vector<std::uint8_t>& data, std::vector<std::vector<std::uint8_t>>& headers) {
    // The first byte is the number of packets less one, so three headers are announced by a 2.
    if (data.empty() || data[0] != 2)
        return false;
    std::size_t at = 1;
    std::size_t sizes[2] = {0, 0};
    // Only the first two sizes are stored; the third header takes what is left. A size is a run of
    // 255s plus one closing byte below 255. The bytes 2, 30, 255, 10 give sizes 30 and 265, so the
    // headers start at offsets 4, 34 and 299.
    for (std::size_t& size : sizes) {
        while (at < data.size() && data[at] == 255)
            size += data[at++];
        if (at >= data.size())
            return false;
        size += data[at++];
    }
    // The position is at most the data's size here, so the subtraction cannot wrap. Passing this
    // check keeps all the iterators below inside the data.
    if (sizes[0] + sizes[1] > data.size() - at)
        return false;
    headers.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(at + sizes[0]));
    at += sizes[0];
    headers.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(at + sizes[1]));
    at += sizes[1];
    headers.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
    return true;
}

/// The whole Vorbis track, interleaved; empty when it cannot be decoded.
std::vector<std::int16_t> decodeVorbis(const Track& track, const std::vector<Packet>& packets, int& channels,
                                       int& rate) {
    std::vector<std::vector<std::uint8_t>> headers;
    if (!splitVorbisHeaders(track.codecPrivate, headers))
        return {};
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    std::vector<std::int16_t> out;
    bool ok = true;
    // The decoder takes the headers strictly in order, with only the first marked as the beginning
    // of the stream. The first refusal ends the loop and leaves the result empty.
    for (std::size_t index = 0; index < headers.size() && ok; ++index) {
        ogg_packet packet{};
        packet.packet = headers[index].data();
        packet.bytes = static_cast<long>(headers[index].size());
        packet.b_o_s = index == 0;
        packet.packetno = static_cast<ogg_int64_t>(index);
        ok = vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
    }
    // The channel count and rate come from the codec's own header, not from the container's track
    // entry. More than two channels are refused, which leaves the movie silent.
    if (ok && info.channels >= 1 && info.channels <= 2 && info.rate > 0) {
        channels = info.channels;
        rate = static_cast<int>(info.rate);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_synthesis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // Counted in single values, not in frames: 600 s of 44100 Hz stereo is 52920000. It is
        // tested between packets, so the last one may run slightly over.
        const std::size_t limit = kLongestSoundSeconds * static_cast<std::size_t>(rate * channels);
        for (std::size_t index = 0; index < packets.size() && out.size() < limit; ++index) {
            ogg_packet packet{};
            packet.packet = const_cast<unsigned char*>(packets[index].bytes.data());
            packet.bytes = static_cast<long>(packets[index].bytes.size());
            // Numbering goes on after the three headers, which were packets 0 to 2.
            packet.packetno = static_cast<ogg_int64_t>(index + 3);
            if (vorbis_synthesis(&block, &packet) != 0 || vorbis_synthesis_blockin(&dsp, &block) != 0)
                continue;  // a damaged packet is a moment of silence
            float** pcm = nullptr;
            int frames = 0;
            // The decoder hands out one array per channel, which the loops interleave as left,
            // right, left, right for stereo. A packet may yield nothing, as the very first does,
            // because Vorbis overlaps neighbouring blocks.
            while ((frames = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                for (int frame = 0; frame < frames; ++frame)
                    for (int channel = 0; channel < channels; ++channel)
                        out.push_back(toPcm(pcm[channel][frame]));
                // Tells the decoder that these frames are consumed; without it the same ones would
                // be returned again and the loop would not end.
                vorbis_synthesis_read(&dsp, frames);
            }
        }
        // Torn down in reverse order of setup: the block refers to the decoder state, and that
        // state refers to the info, which must therefore go last.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

/// What the identification header that a WebM file keeps as an Opus track's codec data says of the track.
struct OpusHead {
    int channels = 0;
    std::size_t preSkip = 0;  // samples of the decoder's run-up, at 48 kHz
};

/// False for a header that is damaged, or that maps more than two channels, which a plain decoder cannot serve.
bool readOpusHead(const std::vector<std::uint8_t>& data, OpusHead& head) {
    constexpr std::string_view kMagic = "OpusHead";
    constexpr std::size_t kSize = 19;
    constexpr std::size_t kChannels = 9, kPreSkip = 10, kMappingFamily = 18;
    constexpr std::uint8_t kMajorVersionMask = 0xF0;
    // The size is tested first, so the fixed offsets after it are within the data. Only the upper
    // half of the version byte must be zero, so versions 0 to 15 pass.
    if (data.size() < kSize || !std::equal(kMagic.begin(), kMagic.end(), data.begin()) ||
        (data[kMagic.size()] & kMajorVersionMask) != 0 || data[kMappingFamily] != 0)
        return false;
    head.channels = data[kChannels];
    // Stored low byte first: 0x38, 0x01 is 56 + 256 = 312 samples per channel.
    head.preSkip = static_cast<std::size_t>(data[kPreSkip] | (data[kPreSkip + 1] << 8));
    return head.channels >= 1 && head.channels <= 2;
}

// Decodes the whole track, interleaved, always at 48 kHz whatever rate the container states. Empty
// when the header is refused or the decoder cannot be created.
std::vector<std::int16_t> decodeOpus(const Track& track, const std::vector<Packet>& packets, int& channels, int& rate) {
    OpusHead head;
    if (!readOpusHead(track.codecPrivate, head))
        return {};
    channels = head.channels;
    rate = kOpusRate;
    int error = 0;
    OpusDecoder* decoder = opus_decoder_create(kOpusRate, channels, &error);
    if (!decoder || error != OPUS_OK)
        return {};
    std::vector<std::int16_t> out;
    // Room for the longest packet in every channel, so one buffer serves all packets.
    std::vector<float> frame(static_cast<std::size_t>(kOpusLongestFrame * channels));
    const std::size_t limit = kLongestSoundSeconds * static_cast<std::size_t>(kOpusRate * channels);
    for (const Packet& packet : packets) {
        if (out.size() >= limit)
            break;
        int frames = opus_decode_float(decoder, packet.bytes.data(), static_cast<opus_int32>(packet.bytes.size()),
                                       frame.data(), kOpusLongestFrame, 0);
        if (frames < 0) {
            // A damaged packet: the decoder fills its time as it would a lost one, so the sound keeps its pace.
            opus_int32 last = 0;
            // The length of the last packet that did decode stands in for the damaged one. Should
            // the fill-in fail too, the count is negative and the loop below adds nothing.
            opus_decoder_ctl(decoder, OPUS_GET_LAST_PACKET_DURATION(&last));
            frames = opus_decode_float(decoder, nullptr, 0, frame.data(), std::clamp(last, 0, kOpusLongestFrame), 0);
        }
        for (int index = 0; index < frames * channels; ++index)
            out.push_back(toPcm(frame[static_cast<std::size_t>(index)]));
    }
    opus_decoder_destroy(decoder);
    // The run-up is cut after decoding because the decoder needs those packets to settle. A
    // pre-skip of 312 in stereo removes 624 values; a track shorter than that ends up empty.
    const std::size_t skip = head.preSkip * static_cast<std::size_t>(channels);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(skip, out.size())));
    return out;
}

std::uint8_t clampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Owns the compressed pictures and the decoded sound. It moves forward only: prepare() is the one
// way back to the start.
class WebMVideo final : public Video {
public:
    WebMVideo(std::string name, Collector collected, const vpx_codec_iface_t* codec)
        : m_name(std::move(name)), m_video(std::move(collected.video)), m_pictures(std::move(collected.pictures)),
          m_codec(codec) {
        // Only the picture side of the collection has been moved out by now, so its sound side is
        // still intact. Decoding here makes opening slower, but leaves no sound work for playback.
        if (collected.audio.number == 0 || collected.sounds.empty())
            return;
        if (collected.audio.codec == "A_VORBIS")
            m_sound = decodeVorbis(collected.audio, collected.sounds, m_soundChannels, m_soundRate);
        else if (collected.audio.codec == "A_OPUS")
            m_sound = decodeOpus(collected.audio, collected.sounds, m_soundChannels, m_soundRate);
        if (m_sound.empty())
            dbTracef("Movie %s: its sound track (%s) cannot be decoded; it plays silent", m_name.c_str(),
                     collected.audio.codec.c_str());
    }

    ~WebMVideo() override {
        // The channel is stopped while the sound data still exists; the members are destroyed only
        // after this body.
        stop();
        closeDecoder();
    }

    int width() const override { return m_video.width; }
    int height() const override { return m_video.height; }
    int frameCount() const override { return static_cast<int>(m_pictures.size()); }
    std::uint32_t duration() const override { return m_pictures.empty() ? 0 : m_pictures.back().milliseconds; }

    // The buffer is kept by reference, so it must stay alive for as long as decodeUntil() may draw
    // into it. The old decoder is closed before a new one is set up in the same context, and the
    // new one begins without reference pictures, as the first packet requires.
    void prepare(std::span<std::uint8_t> picture) override {
        stop();
        closeDecoder();
        m_picture = picture;
        m_next = 0;
        m_shown = -1;
        m_failed = false;
        m_soundStarted = false;
        m_open = vpx_codec_dec_init(&m_decoder, m_codec, nullptr, 0) == VPX_CODEC_OK;
        if (!m_open)
            fail("the picture decoder does not start");
    }

    int decodeUntil(std::uint32_t milliseconds) override {
        if (!m_soundStarted) {
            // Set even when there is no sound to play, so the attempt is made once per prepare().
            // After stop() the sound stays off until the next prepare().
            m_soundStarted = true;
            if (SoundManager* sound = SoundManager::instance(); sound && !m_sound.empty())
                m_channel = sound->playMovieSound(m_name, m_sound, m_soundChannels, m_soundRate);
        }
        // No packet is skipped when playback lags, since later pictures are predicted from earlier
        // ones. With pictures at 0, 40 and 80 ms, a call with 50 decodes the first two and returns
        // 1; a second call with 50 decodes nothing and returns 1 again.
        while (m_open && !m_failed && m_next < m_pictures.size() && m_pictures[m_next].milliseconds <= milliseconds) {
            const Packet& packet = m_pictures[m_next];
            if (vpx_codec_decode(&m_decoder, packet.bytes.data(), static_cast<unsigned>(packet.bytes.size()), nullptr,
                                 0) != VPX_CODEC_OK) {
                fail(vpx_codec_error(&m_decoder));
                break;
            }
            vpx_codec_iter_t iterator = nullptr;
            // A packet may produce no visible picture. The index still moves on, and the buffer
            // keeps the picture before.
            if (const vpx_image_t* image = vpx_codec_get_frame(&m_decoder, &iterator))
                show(*image);
            m_shown = static_cast<int>(m_next);
            ++m_next;
        }
        return m_shown;
    }

    void stop() override {
        if (SoundManager* sound = SoundManager::instance())
            sound->stopChannel(m_channel, 0.0f);
        // Forgetting the channel makes a repeated stop() harmless to whatever sound might use that
        // channel later.
        m_channel = kNoSoundChannel;
    }

    SoundChannel soundChannel() const override {
        const SoundManager* sound = SoundManager::instance();
        return sound && sound->isChannelPlaying(m_channel) ? m_channel : kNoSoundChannel;
    }

private:
    // Only the first failure is traced until prepare() clears the flag. The picture freezes at the
    // last index, while the sound track plays on.
    void fail(const char* why) {
        if (!m_failed)
            dbTracef("Movie %s is damaged: %s; it stops at frame %d", m_name.c_str(), why ? why : "?", m_shown);
        m_failed = true;
    }

    void closeDecoder() {
        if (m_open)
            vpx_codec_destroy(&m_decoder);
        m_open = false;
    }

    /// Into the buffer, red first; a picture of another size than the track's is drawn into its corner.
    void show(const vpx_image_t& image) {
        if (image.fmt != VPX_IMG_FMT_I420 && image.fmt != VPX_IMG_FMT_YV12) {
            fail("its pictures are in a format other than 4:2:0");
            return;
        }
        // The smaller of both sizes is used, so neither the decoded image nor the buffer is
        // overrun. Parts of the buffer that a small picture does not cover keep their old content.
        const int width = std::min(static_cast<int>(image.d_w), m_video.width);
        const int height = std::min(static_cast<int>(image.d_h), m_video.height);
        // Rows are spaced by the track's width, even if this picture is narrower.
        const auto stride = static_cast<std::size_t>(m_video.width) * 3;
        if (m_picture.size() < stride * static_cast<std::size_t>(m_video.height))
            return;
        const int uPlane = image.fmt == VPX_IMG_FMT_YV12 ? VPX_PLANE_V : VPX_PLANE_U;
        const int vPlane = image.fmt == VPX_IMG_FMT_YV12 ? VPX_PLANE_U : VPX_PLANE_V;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* luma = image.planes[VPX_PLANE_Y] + static_cast<std::ptrdiff_t>(y) * image.stride[0];
            // Each colour sample serves a block of 2 by 2 pixels: the pixels in columns 4 and 5 of
            // rows 6 and 7 all use column 2 of colour row 3. Rows are found through the image's
            // stride, which may exceed its width.
            const std::uint8_t* u = image.planes[uPlane] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[uPlane];
            const std::uint8_t* v = image.planes[vPlane] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[vPlane];
            std::uint8_t* out = m_picture.data() + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                // Studio-range BT.601.
                const int c = (luma[x] - 16) * 298;
                const int d = u[x / 2] - 128;
                const int e = v[x / 2] - 128;
                // The factors are scaled by 256; adding 128 rounds before the shift divides it
                // out. Luma 81 with u 90 and v 240 gives c = 19370, d = -38, e = 112, hence 255, 0
                // and -1, which the clamp turns into pure red.
                out[x * 3 + 0] = clampByte((c + 409 * e + 128) >> 8);
                out[x * 3 + 1] = clampByte((c - 100 * d - 208 * e + 128) >> 8);
                out[x * 3 + 2] = clampByte((c + 516 * d + 128) >> 8);
            }
        }
    }

    std::string m_name;
    Track m_video;
    std::vector<Packet> m_pictures;
    const vpx_codec_iface_t* m_codec;
    vpx_codec_ctx_t m_decoder{};
    bool m_open = false;
    bool m_failed = false;
    std::span<std::uint8_t> m_picture;
    std::size_t m_next = 0;
    // Index of the last packet decoded, -1 until there is one; m_next is the packet to be decoded
    // next.
    int m_shown = -1;
    std::vector<std::int16_t> m_sound;
    int m_soundChannels = 0;
    int m_soundRate = 0;
    bool m_soundStarted = false;
    SoundChannel m_channel = kNoSoundChannel;
};

}  // namespace

bool WebMVideoInterface::startup() {
    s_instance = std::make_unique<WebMVideoInterface>();
    return true;
}

bool WebMVideoInterface::shutdown() {
    s_instance.reset();
    return true;
}

WebMVideoInterface* WebMVideoInterface::instance() {
    return s_instance.get();
}

std::unique_ptr<Video> WebMVideoInterface::open(std::string_view path) {
    std::optional<std::vector<std::uint8_t>> bytes = FilePath::ReadFile(std::string(path));
    if (!bytes) {
        // A string_view need not end in a zero byte, so its length is passed along.
        dbTracef("Movie %.*s is missing", static_cast<int>(path.size()), path.data());
        return nullptr;
    }
    return openBytes(std::move(*bytes), path);
}

std::unique_ptr<Video> WebMVideoInterface::openBytes(std::vector<std::uint8_t> bytes, std::string_view name) {
    const std::string label(name);
    Collector collected;
    webm::BufferReader reader(std::move(bytes));
    webm::WebmParser parser;
    // One call parses everything, since the reader already holds the whole file. A bad status is
    // not yet a refusal: what was collected up to that point may still be playable.
    const webm::Status status = parser.Feed(&collected, &reader);
    const char* refusal = nullptr;
    const vpx_codec_iface_t* codec = nullptr;
    if (collected.video.number == 0)
        refusal = "it has no picture track";
    else if (collected.video.codec == "V_VP8")
        codec = vpx_codec_vp8_dx();
    else if (collected.video.codec == "V_VP9")
        codec = vpx_codec_vp9_dx();
    else
        refusal = "its pictures are neither VP8 nor VP9";
    // Bounds the caller's buffer as well: 4096 by 4096 pixels of three bytes are 50331648 bytes.
    if (!refusal && (collected.video.width <= 0 || collected.video.height <= 0 ||
                     collected.video.width > kLargestSide || collected.video.height > kLargestSide))
        refusal = "its picture size is out of range";
    if (!refusal && collected.pictures.empty())
        refusal = "it holds no picture";
    if (refusal) {
        dbTracef("Movie %s cannot be played: %s%s", label.c_str(), refusal,
                 status.completed_ok() ? "" : " (the file is damaged or cut short)");
        return nullptr;
    }
    if (!status.completed_ok())
        dbTracef("Movie %s is damaged or cut short: it plays as far as it goes", label.c_str());
    // A cut file may end inside a frame: its bytes are incomplete, so that frame goes.
    if (!status.completed_ok() && !collected.pictures.empty())
        collected.pictures.pop_back();
    // Reached with an empty list when the only picture was the one just dropped.
    if (collected.pictures.empty())
        return nullptr;
    return std::make_unique<WebMVideo>(label, std::move(collected), codec);
}
