/*
 * Saves the screen to a numbered file after each drawn frame while a recording runs. start() fixes
 * the size, buffers, folder name and first number, then hooks captureFrame() into the frame loop
 * and fixes the game's time step; capture() then writes one file a call, and stop() undoes the
 * hook and the step. The recorder itself can be deleted and made again, while the hooks and the
 * output alias live beside it in s_module.
 */
#include "SimVis/MovieRecorder.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Core.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Screenshot.h"
#include "Orvask/FilePath.h"
#include "Orvask/FileStream.h"
#include "Platform/CmdLine.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Task/Task.h"
#include "Util/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr std::string_view kScreenFolder = "screen:";
constexpr std::string_view kAlias = "recorder";
constexpr std::string_view kAliasLabel = "recorder data";
constexpr int kAliasPriority = 200;
constexpr std::string_view kFramePrefix = "frame";
constexpr float kCommandLineFPS = 24.0f;

// Kept apart from the recorder: destroy() deletes only the recorder, so one made later by
// instance() still finds the hooks and the alias.
struct Module {
    std::unique_ptr<MovieRecorder> recorder;
    MovieRecorder::FrameHooks hooks;
    std::string outputDirectory;
    bool aliasSet = false;
};

Module s_module;

const char* extensionOf(MovieRecorder::FileType type) {
    return type == MovieRecorder::FileType::Targa ? "tga" : "jpg";
}

/// The four bytes of a pixel, added up: the brightness by which a long exposure keeps a pixel.
unsigned byteSum(std::uint32_t pixel) {
    // Each byte weighs the same, the top one too: 0x80402010 gives 16 + 32 + 64 + 128 = 240. The
    // largest sum is 1020, so it cannot overflow.
    return (pixel & 0xFFu) + ((pixel >> 8) & 0xFFu) + ((pixel >> 16) & 0xFFu) + (pixel >> 24);
}

}  // namespace

bool MovieRecorder::startup(FrameHooks hooks) {
    // Stored first, because a recording started from the command line below already needs them.
    s_module.hooks = hooks;
    instance();
    std::string name;
    if (!CmdLine::Get("movieRecord", name) || name.empty())
        return true;
    float fps = kCommandLineFPS;
    CmdLine::Get("movieFPS", fps);
    // A refused recording only warns; the module still counts as started.
    if (!instance().start(name, fps))
        dbWarningf("The movie \"%s\" cannot be recorded at %g frames a second", name.c_str(), fps);
    return true;
}

bool MovieRecorder::shutdown() {
    // The recorder stops before the alias goes, since frame paths may be built on that alias.
    destroy();
    if (std::exchange(s_module.aliasSet, false))
        FilePath::RemoveAlias(kAlias, kAliasLabel);
    s_module.outputDirectory.clear();
    return true;
}

MovieRecorder& MovieRecorder::instance() {
    if (!s_module.recorder)
        s_module.recorder = std::make_unique<MovieRecorder>();
    return *s_module.recorder;
}

void MovieRecorder::destroy() {
    // Deleting alone would leave the hook and the fixed frame time in place; stop() takes both
    // back.
    if (s_module.recorder)
        s_module.recorder->stop();
    s_module.recorder.reset();
}

bool MovieRecorder::start(std::string_view name, float fps) {
    // Written as !(fps > 0) so that NaN is refused too; infinity passes that test and is caught by
    // isfinite(). A running recording is left untouched.
    if (m_recording || !(fps > 0.0f) || !std::isfinite(fps))
        return false;
    // The name becomes a folder: it may not climb out of the screenshots' folder, nor name another.
    if (!FilePath::IsPlainFileName(name)) {
        dbTracef("The movie name \"%s\" is not a plain name", std::string(name).c_str());
        return false;
    }
    // The size is taken once for the whole recording, as the buffers are sized from it. Without a
    // window the last known size stays, 1 by 1 at first.
    if (const WindowInterface* window = WindowInterface::i()) {
        m_width = std::max(window->getWidth(), 1);
        m_height = std::max(window->getHeight(), 1);
    }
    const std::size_t pixels = std::size_t(m_width) * std::size_t(m_height);
    m_extension.clear();
    if (m_fileType == FileType::Targa) {
        m_wordFrame.assign(pixels, 0);
        // Filled with zeros, so that a new long exposure starts from black and keeps nothing of
        // the one before.
        if (m_overExpose)
            m_wordMax.assign(pixels, 0);
    } else {
        m_rgbFrame.assign(pixels * 3, 0);
        if (m_overExpose)
            m_rgbMax.assign(pixels * 3, 0);
    }
    // The extension and the movie name must both be set before nextFrameNumber(), which searches
    // the folder by them.
    m_extension = extensionOf(m_fileType);
    m_movieName = name;
    m_nextFrame = nextFrameNumber();

    if (s_module.hooks.add)
        s_module.hooks.add(&MovieRecorder::captureFrame);
    m_recording = true;
    // At 24 frames a second each step is 1/24, about 0.0417 seconds. The value returned is the
    // step in force until now, kept for stop() to restore.
    m_previousFixedFrame = Task::setFixedFrameTime(1.0f / fps);
    return true;
}

void MovieRecorder::stop() {
    // Without this test a second stop() would put back an old frame time over one set since.
    if (!m_recording)
        return;
    // Cleared first: capture() tests it, so a call that still arrives writes nothing.
    m_recording = false;
    m_rgbFrame = {};
    m_rgbMax = {};
    m_wordFrame = {};
    m_wordMax = {};
    // Back to the frame time that ran before, which is a played run's own fixed time when it has one.
    Task::setFixedFrameTime(m_previousFixedFrame);
    if (s_module.hooks.remove)
        s_module.hooks.remove(&MovieRecorder::captureFrame);
}

void MovieRecorder::setFileType(int type) {
    if (type == static_cast<int>(FileType::Jpeg) || type == static_cast<int>(FileType::Targa))
        m_fileType = static_cast<FileType>(type);
}

bool MovieRecorder::setOutputDirectory(std::string_view path) {
    s_module.outputDirectory = path;
    // The text above is replaced on every call, but once the alias exists it keeps its first
    // folder and the result is false.
    if (path.empty() || s_module.aliasSet)
        return false;
    // Scripts reach files through the game's folders only, so the folder is one of theirs, made real here.
    std::string folder(path);
    // The order matters: the path must name an alias before it can be converted, and only the
    // converted folder is made into the new alias.
    if (!FilePath::ContainsAlias(folder) || !FilePath::ConvertFromAlias(folder, StreamMode::Write) ||
        !FilePath::AddAlias(kAlias, kAliasLabel, kAliasPriority, FilePathHD::Create(folder, StreamMode::ReadWrite))) {
        dbTracef("GAME -- Failed to setup filepath aliases");
        return false;
    }
    s_module.aliasSet = true;
    return true;
}

std::string MovieRecorder::frameFileName(int number) const {
    const std::string folder = s_module.aliasSet ? std::string(kAlias) + ":" : std::string(kScreenFolder);
    // The number is padded to five digits and grows beyond them when needed: 7 gives frame00007,
    // 123456 gives frame123456. The prefix is a string_view, so its length is passed along with
    // it.
    return strFormat("%s%s/%.*s%05d.%s", folder.c_str(), m_movieName.c_str(), static_cast<int>(kFramePrefix.size()),
                     kFramePrefix.data(), number, m_extension.c_str());
}

int MovieRecorder::nextFrameNumber() const {
    // The folder that the frames are written to, so that a second recording goes on after the first.
    const std::string folder = s_module.aliasSet ? std::string(kAlias) + ":" : std::string(kScreenFolder);
    int next = 0;
    // Only files of the current extension are found, so JPEG and TGA frames in one folder are
    // numbered separately.
    for (const std::string& found : FilePath::Find(folder + m_movieName + "/frame*." + m_extension)) {
        const std::string name = toLower(found);
        const std::size_t at = name.find(kFramePrefix);
        if (at == std::string::npos)
            continue;
        const char* digits = name.data() + at + kFramePrefix.size();
        int number = 0;
        // Reading stops at the first character that is no digit: "frame00041.jpg" gives 41, so
        // next becomes at least 42. Names without a number, or with one too large for an int, are
        // passed over. Gaps are not filled, as only the highest number counts.
        if (std::from_chars(digits, name.data() + name.size(), number).ec == std::errc() && number >= 0)
            next = std::max(next, number + 1);
    }
    return next;
}

void MovieRecorder::captureFrame() {
    // The hook is a plain function pointer without an object, so the recorder is looked up here
    // and may be gone.
    if (s_module.recorder)
        s_module.recorder->capture();
}

void MovieRecorder::capture() {
    if (!m_recording || !Core::getTable())
        return;
    const std::string path = frameFileName(m_nextFrame);
    if (m_fileType == FileType::Jpeg && !m_rgbFrame.empty())
        captureJpeg(path);
    else if (m_fileType == FileType::Targa && !m_wordFrame.empty())
        captureTarga(path);
}

void MovieRecorder::captureJpeg(const std::string& path) {
    Core::getTable()->readPixels({0, 0, m_width, m_height}, ReadFormat::RGB, m_rgbFrame.data());
    // Each colour channel keeps its own maximum: (200, 10, 10) followed by (10, 10, 200) is saved
    // as (200, 10, 200). The sizes differ when the exposure was switched on after start(), and the
    // frame is then saved plain.
    if (m_overExpose && m_rgbMax.size() == m_rgbFrame.size())
        std::ranges::transform(m_rgbMax, m_rgbFrame, m_rgbMax.begin(),
                               [](std::uint8_t kept, std::uint8_t now) { return std::max(kept, now); });
    // The saver turns the rows over in place, so the brightest values so far are saved from a copy.
    std::vector<std::uint8_t> saved = m_overExpose && !m_rgbMax.empty() ? m_rgbMax : m_rgbFrame;
    // The number moves on only after a successful save, so a failure leaves no gap.
    if (screenshotSave(path, saved.data(), m_width, m_height))
        ++m_nextFrame;
}

void MovieRecorder::captureTarga(const std::string& path) {
    FileStream file;
    if (!file.Open(path, StreamMode::Write)) {
        dbTracef("The movie frame %s cannot be created", path.c_str());
        return;
    }
    Core::getTable()->readPixels({0, 0, m_width, m_height}, ReadFormat::RGBA, m_wordFrame.data());
    if (m_overExpose && m_wordMax.size() == m_wordFrame.size()) {
        // Unlike the JPEG path, this keeps or replaces a pixel as a whole, by its byte sum. On a
        // tie the older pixel stays.
        for (std::size_t i = 0; i < m_wordFrame.size(); ++i)
            if (byteSum(m_wordFrame[i]) > byteSum(m_wordMax[i]))
                m_wordMax[i] = m_wordFrame[i];
    }
    const std::vector<std::uint32_t>& saved = m_overExpose && !m_wordMax.empty() ? m_wordMax : m_wordFrame;
    // A frame counts once it is whole on the disk; the number of one that is not is used by the next.
    if (imageWriteTarga(file, m_width, m_height, saved.data()) && file.Close()) {
        ++m_nextFrame;
        return;
    }
    file.Discard();
    dbTracef("The movie frame %s cannot be written", path.c_str());
}

void MovieRecorder::bindFunctions(LuaLibrary& lib) {
    // Each function calls instance() when it runs and holds no reference, so it still works after
    // destroy() has deleted a recorder.
    lib.bind(
           "movieRecorderStart", [](std::string_view name, float fps) { return instance().start(name, fps); },
           "movieRecorderStart(name, fps)")
        .does("Records every frame into a folder of that plain name among the screenshots, at that many frames a "
              "second; whether it started.");
    lib.bind(
           "movieRecorderStop", [] { instance().stop(); }, "movieRecorderStop()")
        .does("Stops recording frames.");
    lib.bind(
           "movieFileType", [](int type) { instance().setFileType(type); }, "movieFileType(type)")
        .does("Saves the next recording's frames as JPEG (0) or TGA (1); other numbers are ignored.");
    lib.bind(
           "movieOverExpose", [](bool on) { instance().setOverExpose(on); }, "movieOverExpose(on)")
        .does(
            "Keeps, in each pixel of the next recording's frames, the brightest value it has had (a long exposure), or "
            "not.");
    lib.bind(
           "movieOutputDirectory", [](std::string_view path) { setOutputDirectory(path); },
           "movieOutputDirectory(path)")
        .does("Sets the folder, one of the game's own, that recordings are written into.");
}
