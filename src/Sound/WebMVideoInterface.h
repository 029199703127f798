#pragma once

#include "Sound/SoundHandles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// An open video file. Destroying it closes the file and stops its sound.
class Video {
public:
    virtual ~Video() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int frameCount() const = 0;

    /// Rewinds and names the buffer that receives each picture: width * height pixels of three bytes, red first.
    virtual void prepare(std::span<std::uint8_t> picture) = 0;
    /// Decodes up to that time and returns the index of the frame that is now in the buffer, -1 before the first.
    /// The first call after prepare() starts the sound track.
    virtual int decodeUntil(std::uint32_t milliseconds) = 0;
    /// Stops the sound track; the picture stays as it is.
    virtual void stop() = 0;
    /// The channel of the playing sound track; kNoSoundChannel when it has none, or it is not playing.
    virtual SoundChannel soundChannel() const = 0;
    /// The length of the movie in milliseconds: the time of its last frame.
    virtual std::uint32_t duration() const = 0;
};

/// Opens WebM files, VP8 or VP9 with a Vorbis or Opus sound track, for the movie screen.
class WebMVideoInterface {
public:
    /// Pictures larger than this on a side are refused.
    static constexpr int kLargestSide = 4096;

    static bool startup();
    static bool shutdown();
    static WebMVideoInterface* instance();

    /// Null, with one trace, when the file cannot be played. A file cut short plays as far as it goes.
    std::unique_ptr<Video> open(std::string_view path);
    /// The same from the file's bytes; `name` names it in traces.
    std::unique_ptr<Video> openBytes(std::vector<std::uint8_t> bytes, std::string_view name);
};
