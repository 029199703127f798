#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

/// An open video file. Destroying it closes the file.
class Video {
public:
    virtual ~Video() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int frameCount() const = 0;

    /// Rewinds and names the buffer that receives each picture: width * height pixels of three bytes, red first.
    virtual void prepare(std::span<std::uint8_t> picture) = 0;
    /// Decodes up to that time and returns the index of the frame that is now in the buffer.
    virtual int decodeUntil(std::uint32_t milliseconds) = 0;
    virtual void stop() = 0;
};

/// Opens WebM files for the movie screen.
class WebMVideoInterface {
public:
    static bool startup();
    static bool shutdown();
    static WebMVideoInterface* instance();

    /// Null when the file cannot be played.
    std::unique_ptr<Video> open(std::string_view path);
};
