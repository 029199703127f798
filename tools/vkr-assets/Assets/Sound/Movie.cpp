/*
 * Draws four seconds of pictures, synthesises the sound to go with them, encodes both and wraps
 * the result as a WebM file in memory. The encoders know nothing of the container: they append
 * blocks stamped in milliseconds to one shared list, which openingMovie sorts by time and cuts
 * into clusters. The sound encoders also fill the codec's private data, so they must finish before
 * the tracks are described. Elements are built from the inside out, because each one states its
 * size ahead of its body. The noise starts from fixed seeds, so stars and boom do not vary between
 * runs.
 */
#include "Assets/Sound/Movie.h"

#include "Assets/Sound/Synth.h"

#include <opus.h>
#include <vorbis/vorbisenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace Assets {
namespace {

using namespace Synth;

// Width and height must stay even, since the colour planes hold one sample for each square of 2 by
// 2 pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFramesPerSecond = 24;
// Keep this a whole number of seconds, because soundTrack divides it back in integers. The fades
// there also count on an end at 4.0 seconds and need changing along with the length.
constexpr int kFrames = 4 * kFramesPerSecond;
constexpr int kVorbisRate = 44100;
/// Opus always codes at this rate, in frames of 20 ms.
constexpr int kOpusRate = 48000;
constexpr int kOpusFrame = kOpusRate / 50;
constexpr int kOpusBitRate = 64000;
/// What a player decodes of Opus before it may be heard after a seek, in nanoseconds, as WebM asks to be told.
constexpr std::uint64_t kOpusSeekPreRoll = 80000000;

// The few elements of the Matroska container that a WebM player needs.
namespace Id {
// These ids already include the marker bits that tell a reader their length, so putId writes them
// as they stand.
constexpr std::uint32_t Ebml = 0x1A45DFA3, DocType = 0x4282, DocTypeVersion = 0x4287, DocTypeReadVersion = 0x4285;
constexpr std::uint32_t Segment = 0x18538067, Info = 0x1549A966, TimecodeScale = 0x2AD7B1, Duration = 0x4489;
constexpr std::uint32_t MuxingApp = 0x4D80, WritingApp = 0x5741;
constexpr std::uint32_t Tracks = 0x1654AE6B, TrackEntry = 0xAE, TrackNumber = 0xD7, TrackUid = 0x73C5;
constexpr std::uint32_t TrackType = 0x83, CodecId = 0x86, CodecPrivate = 0x63A2, Video = 0xE0, PixelWidth = 0xB0;
constexpr std::uint32_t PixelHeight = 0xBA, Audio = 0xE1, SamplingFrequency = 0xB5, Channels = 0x9F;
constexpr std::uint32_t CodecDelay = 0x56AA, SeekPreRoll = 0x56BB;
constexpr std::uint32_t Cluster = 0x1F43B675, Timecode = 0xE7, SimpleBlock = 0xA3;
}  // namespace Id

using Bytes = std::vector<std::uint8_t>;

// Writes the highest byte first and skips leading zero bytes, so 0x4282 takes two bytes and
// 0x1A45DFA3 four.
void putId(Bytes& out, std::uint32_t id) {
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0)
            out.push_back(static_cast<std::uint8_t>(id >> shift));
}

// The first byte is the marker for a size of eight bytes, which leaves 56 bits for the value: 300
// becomes 01 00 00 00 00 00 01 2C.
void putSize(Bytes& out, std::uint64_t size) {
    out.push_back(0x01);  // eight bytes: every size fits
    for (int shift = 48; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(size >> shift));
}

// The body must be complete when it comes here, as its size is written first and never patched
// later. The size counts the body alone, without the id.
void element(Bytes& out, std::uint32_t id, const Bytes& body) {
    putId(out, id);
    putSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

void unsignedElement(Bytes& out, std::uint32_t id, std::uint64_t value) {
    Bytes body;
    // Uses as few bytes as the value needs, highest first: 320 becomes 01 40. The test for shift 0
    // makes a zero take one byte instead of none.
    for (int shift = 56; shift >= 0; shift -= 8)
        if ((value >> shift) != 0 || !body.empty() || shift == 0)
            body.push_back(static_cast<std::uint8_t>(value >> shift));
    element(out, id, body);
}

void floatElement(Bytes& out, std::uint32_t id, double value) {
    std::uint64_t bits = 0;
    // Copies the bit pattern of the double; the shifts below then put it out highest byte first,
    // whatever the byte order of the machine.
    std::memcpy(&bits, &value, sizeof bits);
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<std::uint8_t>(bits >> shift));
    element(out, id, body);
}

void textElement(Bytes& out, std::uint32_t id, const std::string& text) {
    element(out, id, Bytes(text.begin(), text.end()));
}

// One encoded packet on its way to the container. The track is 1 for pictures and 2 for sound,
// matching the track entries in openingMovie, and the time counts from the start of the movie. The
// bytes are a copy, because the encoders reuse their own buffers.
struct Block {
    std::uint64_t track;
    std::uint32_t milliseconds;
    bool key;
    Bytes bytes;
};

/// A star field drifting past, a sun that brightens, and a wedge of a ship that crosses from left to right.
void drawFrame(int frame, vpx_image_t& image) {
    const float t = static_cast<float>(frame) / kFramesPerSecond;
    std::vector<float> red(kWidth * kHeight), green(kWidth * kHeight), blue(kWidth * kHeight);
    // Seeding afresh for every frame gives each star the same three draws each time, so only t
    // moves it. The order of the draws must therefore not depend on the frame.
    Noise stars(1234);
    for (int star = 0; star < 160; ++star) {
        const float depth = 0.3f + 0.7f * (stars.next() * 0.5f + 0.5f);
        // Near stars are brighter and drift faster. The added four widths keep the dividend
        // positive, as fmod would otherwise return a negative column: a star at 10 that has
        // drifted by 100 gives 1190, which wraps to 230.
        const float x = std::fmod((stars.next() * 0.5f + 0.5f) * kWidth - t * 30.0f * depth + kWidth * 4, kWidth);
        const float y = (stars.next() * 0.5f + 0.5f) * kHeight;
        const auto index = static_cast<std::size_t>(static_cast<int>(y) * kWidth + static_cast<int>(x));
        red[index] = green[index] = blue[index] = depth;
    }
    const float sunX = 250.0f, sunY = 60.0f, sunGlow = 0.5f + 0.12f * t;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float distance = std::hypot(static_cast<float>(x) - sunX, static_cast<float>(y) - sunY);
            // The glow falls to about 37 percent every 22 pixels. It is added to the stars and may
            // pass 1, which the conversion at the end clamps.
            const float glow = sunGlow * std::exp(-distance / 22.0f);
            const auto index = static_cast<std::size_t>(y * kWidth + x);
            red[index] += glow;
            green[index] += 0.7f * glow;
            blue[index] += 0.35f * glow;
        }
    // The ship is 60 pixels long, so its nose touches the left edge at the start. After 2 seconds
    // it reaches from 130 to 190, centred in the picture, which is when soundTrack starts the
    // boom; change the two together.
    const float shipX = -60.0f + t * 95.0f, shipY = 120.0f - t * 10.0f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float along = (static_cast<float>(x) - shipX) / 60.0f;  // 0 at the tail, 1 at the nose
            // The wedge is 12 pixels to either side at the tail and narrows to nothing at the
            // nose: halfway along, 6 pixels remain. Its pixels replace what was drawn before, so
            // it hides stars and sun.
            const float across = std::fabs(static_cast<float>(y) - shipY) / 12.0f;
            if (along < 0.0f || along > 1.0f || across > 1.0f - along)
                continue;
            const auto index = static_cast<std::size_t>(y * kWidth + x);
            const float shade = 0.25f + 0.35f * (1.0f - across);
            red[index] = shade;
            green[index] = shade;
            blue[index] = shade * 1.15f;
            if (along < 0.06f)  // the engines' glow
                red[index] = 0.3f, green[index] = 0.6f, blue[index] = 1.0f;
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto index = static_cast<std::size_t>(y * kWidth + x);
            // Clamping keeps the sums within a byte: white gives a brightness of 235 and black 16,
            // while the colour planes stay within 112 of their middle, 128.
            const float r = std::min(red[index], 1.0f), g = std::min(green[index], 1.0f),
                        b = std::min(blue[index], 1.0f);
            image.planes[0][y * image.stride[0] + x] =
                static_cast<std::uint8_t>(16.0f + 219.0f * (0.299f * r + 0.587f * g + 0.114f * b));
            // Colour is taken from the upper left pixel of each square, without averaging. Rows
            // are found through the stride, which may be larger than the width.
            if (x % 2 == 0 && y % 2 == 0) {
                image.planes[1][(y / 2) * image.stride[1] + x / 2] =
                    static_cast<std::uint8_t>(128.0f + 224.0f * (-0.169f * r - 0.331f * g + 0.5f * b));
                image.planes[2][(y / 2) * image.stride[2] + x / 2] =
                    static_cast<std::uint8_t>(128.0f + 224.0f * (0.5f * r - 0.419f * g - 0.081f * b));
            }
        }
}

// Adds the picture track's blocks. On a failure midway some blocks may already be in the list, and
// openingMovie then drops them all.
bool encodePictures(std::vector<Block>& blocks) {
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        return false;
    config.g_w = kWidth;
    config.g_h = kHeight;
    // One tick is one frame, so the frame number serves as the time stamp, with a duration of 1.
    config.g_timebase = {1, kFramesPerSecond};
    config.rc_target_bitrate = 600;
    config.g_threads = 1;  // the same bytes on every build
    config.kf_max_dist = kFramesPerSecond * 2;
    vpx_codec_ctx_t encoder;
    if (vpx_codec_enc_init(&encoder, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        return false;
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, kWidth, kHeight, 1);
    bool ok = true;
    // The extra round passes a null image, which tells the encoder to finish and hand over what it
    // still holds.
    for (int frame = 0; frame <= kFrames && ok; ++frame) {
        if (frame < kFrames)
            drawFrame(frame, image);
        ok = vpx_codec_encode(&encoder, frame < kFrames ? &image : nullptr, frame, 1, 0, VPX_DL_GOOD_QUALITY) ==
             VPX_CODEC_OK;
        // The iterator must start at null after every encode call, and one call may yield no
        // packet or several.
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&encoder, &iterator)) {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            const auto* data = static_cast<const std::uint8_t*>(packet->data.frame.buf);
            // Ticks become whole milliseconds, rounded down: frame 13 is stamped 541 and frame 24
            // exactly 1000.
            blocks.push_back({1, static_cast<std::uint32_t>(packet->data.frame.pts * 1000 / kFramesPerSecond),
                              (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0,
                              Bytes(data, data + packet->data.frame.sz)});
        }
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&encoder);
    return ok;
}

/// The sound: a drone that swells, and a boom as the ship passes the middle of the picture.
std::vector<float> soundTrack(int rate) {
    std::vector<float> out(static_cast<std::size_t>(kFrames / kFramesPerSecond * rate));
    Noise noise(99);
    LowPass boom(250.0f);
    for (std::size_t index = 0; index < out.size(); ++index) {
        const float t = static_cast<float>(index) / static_cast<float>(rate);
        const float drone =
            std::sin(kTwoPi * 55.0f * t) + 0.5f * std::sin(kTwoPi * 82.5f * t) + 0.25f * std::sin(kTwoPi * 110.0f * t);
        // The drone rises over 1.5 seconds and fades over the last half second: at 3.75 seconds
        // the factor is 0.5. The boom gets the same fade, so the sound does not end in a click.
        const float swell = std::min(t / 1.5f, 1.0f) * std::min((4.0f - t) / 0.5f, 1.0f);
        // The filter is fed on every sample, with silence before 2 seconds, and the noise is drawn
        // only from then on. One second later the boom has decayed to about 8 percent.
        const float blast = t > 2.0f ? 5.0f * boom(noise.next()) * std::exp(-(t - 2.0f) * 2.5f) : boom(0.0f);
        out[index] = 0.4f * drone * swell + blast * std::min((4.0f - t) / 0.5f, 1.0f);
    }
    normalise(out, 0.7f);
    return out;
}

/// Vorbis packets of the sound, and its three headers in the Xiph lacing that WebM keeps them in.
bool encodeVorbisSound(std::vector<Block>& blocks, Bytes& codecPrivate) {
    const std::vector<float> samples = soundTrack(kVorbisRate);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kVorbisRate, 0.4f) != 0)
        return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    // The lacing begins with the number of packets less one, then gives the sizes of the first
    // two; the third takes whatever remains.
    codecPrivate.push_back(2);
    for (int index = 0; index < 2; ++index) {
        long size = headers[index].bytes;
        // A size is a run of 255s closed by a smaller byte: 600 becomes 255 255 90, and 510
        // becomes 255 255 0. The closing zero is needed, or the reader would run on into the next
        // size.
        for (; size >= 255; size -= 255)
            codecPrivate.push_back(255);
        codecPrivate.push_back(static_cast<std::uint8_t>(size));
    }
    for (const ogg_packet& header : headers)
        codecPrivate.insert(codecPrivate.end(), header.packet, header.packet + header.bytes);
    std::size_t written = 0;
    constexpr std::size_t Chunk = 4096;
    // The 176400 samples go in as 43 full chunks and one of 272; the next round has a count of 0,
    // which tells the library that the sound has ended and flushes the last packets.
    for (bool ended = false; !ended;) {
        const std::size_t count = std::min(Chunk, samples.size() - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(written), count, buffer[0]);
            written += count;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                // The position is in samples, so 22050 becomes 500 ms. A negative one is raised to
                // 0, since it would turn into a huge unsigned time.
                const auto at =
                    static_cast<std::uint32_t>(std::max<ogg_int64_t>(packet.granulepos, 0) * 1000 / kVorbisRate);
                blocks.push_back({2, at, true, Bytes(packet.packet, packet.packet + packet.bytes)});
                ended = ended || packet.e_o_s;
            }
        }
        ended = ended || count == 0;
    }
    // Cleared in the reverse order of their setup, because the block refers to the encoder state,
    // and that to the info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// The Opus header stores its numbers lowest byte first, unlike the container around it: 48000 in
// four bytes becomes 80 BB 00 00.
void putLittle(Bytes& out, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

/// Opus packets of the sound, one a frame, and the identification header that WebM keeps as the codec data. `delay`
/// receives the encoder's look-ahead in samples, which a player skips.
bool encodeOpusSound(std::vector<Block>& blocks, Bytes& codecPrivate, std::uint32_t& delay) {
    std::vector<float> samples = soundTrack(kOpusRate);
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(kOpusRate, 1, OPUS_APPLICATION_AUDIO, &error);
    if (!encoder || error != OPUS_OK)
        return false;
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kOpusBitRate));
    opus_int32 lookAhead = 0;
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookAhead));
    // Must be known before the padding and the header below, which both use it. With a look-ahead
    // of 312, the 192000 samples grow to 192960, which is 201 whole frames.
    delay = static_cast<std::uint32_t>(lookAhead);
    // The look-ahead delays what comes out: silence after the sound, to the end of a frame, lets its end out too.
    samples.resize((samples.size() + delay + kOpusFrame - 1) / kOpusFrame * kOpusFrame, 0.0f);
    const char magic[] = "OpusHead";
    // Copies the eight letters without the closing zero; the fields that follow bring the header
    // to 19 bytes.
    codecPrivate.assign(magic, magic + 8);
    codecPrivate.push_back(1);  // version
    codecPrivate.push_back(1);  // channels
    putLittle(codecPrivate, delay, 2);
    putLittle(codecPrivate, kOpusRate, 4);
    putLittle(codecPrivate, 0, 2);  // output gain
    codecPrivate.push_back(0);      // mono or stereo, no channel table
    std::array<std::uint8_t, 4000> packet{};
    bool ok = true;
    // The padding made the length a multiple of the frame, so no samples are left over. Each step
    // moves the time stamp on by 20 ms.
    for (std::size_t first = 0; first + kOpusFrame <= samples.size() && ok; first += kOpusFrame) {
        const opus_int32 size = opus_encode_float(encoder, samples.data() + first, kOpusFrame, packet.data(),
                                                  static_cast<opus_int32>(packet.size()));
        // A negative size is an error code from the encoder; it ends the loop and the function
        // returns false.
        ok = size > 0;
        if (ok)
            blocks.push_back({2, static_cast<std::uint32_t>(first * 1000 / kOpusRate), true,
                              Bytes(packet.begin(), packet.begin() + size)});
    }
    opus_encoder_destroy(encoder);
    return ok;
}

}  // namespace

std::vector<std::uint8_t> openingMovie(MovieSound sound) {
    std::vector<Block> blocks;
    Bytes soundHeaders;
    std::uint32_t soundDelay = 0;
    if (!encodePictures(blocks) || !(sound == MovieSound::Opus ? encodeOpusSound(blocks, soundHeaders, soundDelay)
                                                               : encodeVorbisSound(blocks, soundHeaders)))
        return {};
    // Clusters need rising times. The sort is stable and the pictures were added first, so a
    // picture comes before the sound of the same millisecond.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.milliseconds < b.milliseconds; });

    Bytes file, body;
    element(file, Id::Ebml, [] {
        Bytes header;
        textElement(header, Id::DocType, "webm");
        unsignedElement(header, Id::DocTypeVersion, 2);
        unsignedElement(header, Id::DocTypeReadVersion, 2);
        return header;
    }());
    Bytes info;
    // One unit is 1000000 nanoseconds, so the duration and all block times are in milliseconds.
    unsignedElement(info, Id::TimecodeScale, 1000000);
    floatElement(info, Id::Duration, 1000.0 * kFrames / kFramesPerSecond);
    textElement(info, Id::MuxingApp, "vkr-assets");
    textElement(info, Id::WritingApp, "vkr-assets");
    element(body, Id::Info, info);
    Bytes tracks, video, audio, videoSize, audioShape;
    // The track numbers here and below must match those that the encoders put in their blocks, or
    // a player could not assign them.
    unsignedElement(video, Id::TrackNumber, 1);
    unsignedElement(video, Id::TrackUid, 1);
    unsignedElement(video, Id::TrackType, 1);
    textElement(video, Id::CodecId, "V_VP8");
    unsignedElement(videoSize, Id::PixelWidth, kWidth);
    unsignedElement(videoSize, Id::PixelHeight, kHeight);
    element(video, Id::Video, videoSize);
    element(tracks, Id::TrackEntry, video);
    unsignedElement(audio, Id::TrackNumber, 2);
    unsignedElement(audio, Id::TrackUid, 2);
    unsignedElement(audio, Id::TrackType, 2);
    textElement(audio, Id::CodecId, sound == MovieSound::Opus ? "A_OPUS" : "A_VORBIS");
    element(audio, Id::CodecPrivate, soundHeaders);
    if (sound == MovieSound::Opus) {
        // Given in nanoseconds: 312 samples become 6500000. The product is widened to 64 bits
        // first, since it would overflow 32.
        unsignedElement(audio, Id::CodecDelay, std::uint64_t{soundDelay} * 1000000000 / kOpusRate);
        unsignedElement(audio, Id::SeekPreRoll, kOpusSeekPreRoll);
    }
    floatElement(audioShape, Id::SamplingFrequency, sound == MovieSound::Opus ? kOpusRate : kVorbisRate);
    unsignedElement(audioShape, Id::Channels, 1);
    element(audio, Id::Audio, audioShape);
    element(tracks, Id::TrackEntry, audio);
    element(body, Id::Tracks, tracks);
    // One cluster a second; block times are kept relative to it.
    for (std::size_t first = 0; first < blocks.size();) {
        // Rounds down to the full second, so a block at 2041 opens the cluster at 2000. The block
        // that opens a cluster always fits in it, so the loop advances each time.
        const std::uint32_t start = blocks[first].milliseconds / 1000 * 1000;
        Bytes cluster;
        unsignedElement(cluster, Id::Timecode, start);
        std::size_t next = first;
        for (; next < blocks.size() && blocks[next].milliseconds < start + 1000; ++next) {
            const Block& block = blocks[next];
            Bytes simple;
            // The track number is stored as a one-byte size with its marker bit on top: track 2
            // becomes 0x82.
            simple.push_back(static_cast<std::uint8_t>(0x80 | block.track));
            // The offset stays below 1000, well within the signed 16 bits the format allows. It
            // goes out highest byte first: 541 becomes 02 1D.
            const auto relative = static_cast<std::int16_t>(block.milliseconds - start);
            simple.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(relative) >> 8));
            simple.push_back(static_cast<std::uint8_t>(relative & 0xFF));
            // The top bit marks a block that can be decoded without earlier ones, which lets a
            // player seek to it.
            simple.push_back(block.key ? 0x80 : 0x00);
            simple.insert(simple.end(), block.bytes.begin(), block.bytes.end());
            element(cluster, Id::SimpleBlock, simple);
        }
        element(body, Id::Cluster, cluster);
        first = next;
    }
    // Comes last because the segment's size covers the info, the tracks and every cluster.
    element(file, Id::Segment, body);
    return file;
}

}  // namespace Assets
