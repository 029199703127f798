#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LuaLibrary;

/// Writes one numbered image file for each drawn frame, so that the frames can be made into a movie afterwards.
///
/// While it records, the game advances by a fixed 1/fps second each frame, however long a frame takes to draw and to
/// save, so the movie plays at the game's own speed. The frames of a movie named "intro" go to "screen:intro/" (or to
/// "recorder:intro/" once a script has set an output folder), as frame00000.jpg and on. Numbering goes on from the
/// frames already in that folder, so a second recording never writes over the first.
class MovieRecorder {
public:
    enum class FileType : std::int32_t { Jpeg = 0, Targa = 1 };

    /// What the frame loop lends: a function that it calls after each frame is drawn, and takes back.
    struct FrameHooks {
        void (*add)(void (*)()) = nullptr;
        void (*remove)(void (*)()) = nullptr;
    };

    /// The module's start: with "-movieRecord NAME" on the command line, records from now on at "-movieFPS" frames a
    /// game second (24 without it).
    static bool startup(FrameHooks hooks);
    static bool shutdown();
    /// Adds "movieRecorderStart", "movieRecorderStop", "movieFileType", "movieOverExpose" and "movieOutputDirectory".
    static void bindFunctions(LuaLibrary& lib);

    /// Created on first use.
    static MovieRecorder& instance();
    /// Stops, then deletes the instance.
    static void destroy();

    /// False while recording, for a frame rate that is not above 0, and for a name that is not one plain file name.
    bool start(std::string_view name, float fps);
    void stop();
    /// Takes effect at the next start; other values than those of FileType are ignored.
    void setFileType(int type);
    void setOverExpose(bool on) { m_overExpose = on; }
    /// Sends later movies to this folder, given as a path of the game's folders ("screen:movies"). The folder is taken
    /// once a run; later calls only keep the text.
    static bool setOutputDirectory(std::string_view path);

    bool isRecording() const { return m_recording; }
    int nextFrame() const { return m_nextFrame; }
    /// Where frame `number` of the current movie goes.
    std::string frameFileName(int number) const;

private:
    static void captureFrame();
    void capture();
    void captureJpeg(const std::string& path);
    void captureTarga(const std::string& path);
    /// One more than the highest frame number in the folder that this movie writes to, 0 when it has none.
    int nextFrameNumber() const;

    bool m_recording = false;
    bool m_overExpose = false;
    int m_width = 1;
    int m_height = 1;
    FileType m_fileType = FileType::Jpeg;
    std::vector<std::uint8_t> m_rgbFrame;
    std::vector<std::uint8_t> m_rgbMax;
    std::vector<std::uint32_t> m_wordFrame;
    std::vector<std::uint32_t> m_wordMax;
    std::string m_movieName;
    std::string m_extension;
    int m_nextFrame = 0;
    float m_previousFixedFrame = 0.0f;
};
