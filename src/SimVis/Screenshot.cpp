/*
 * Draws the game view anew for each shot, reads the pixels back, and writes them to a numbered
 * file, hands them to the game service, or does both. takeScreenshot chooses the number and the
 * colour versions; a file's picture is put together from a grid of tiles, while the service gets a
 * single tile of the window's size. The settings, the services and the turning series are shared
 * statics, which screenshotStartup resets and the bound script functions partly change. The series
 * takes no shots itself: it only hands out angles and a request flag for the caller to act on.
 */
#include "SimVis/Screenshot.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "MainUI/MainUIRender.h"
#include "Objects/Core/Core.h"
#include "Objects/Core/Draw.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Screenshot.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Platform/Timer.h"
#include "Platform/WindowInterface.h"
#include "Scriptory/LuaLibrary.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/GameRender.h"
#include "UI/InterfaceElement.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "Util/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <utility>

namespace {

constexpr std::string_view kFolder = "screen:";
constexpr std::string_view kPrefix = "ss";
constexpr int kLargestFactor = 8;

struct Settings {
    bool jpeg = true;
    bool colour = true;
    bool blackAndWhite = false;
    bool withInterface = true;
    bool logo = true;
    int superSample = 1;
    int poster = 1;
    bool noSteam = false;
    bool steamOnly = false;
};

// A shot can still be pending when running is already false: the last turn of a series ends it and
// asks for its final shot in the same call.
struct Screen360 {
    bool running = false;
    bool shotPending = false;
    float shots = 60.0f;
    int steps = 0;
    Timer sinceStep{Timer::Resolution::Milliseconds};
};

Settings s_settings;
Screen360 s_screen360;
ScreenshotServices* s_services = nullptr;

/// Bottom row first.
struct Picture {
    using Pixel = std::array<std::uint8_t, 3>;

    Picture(int width, int height) : width(width), height(height), pixels(std::size_t(width) * height) {}
    Pixel& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The pixels lie one after another with three bytes each, so the whole picture can be passed
    // on as one run of bytes without a copy.
    std::span<std::uint8_t> bytes() { return {pixels.data()->data(), pixels.size() * sizeof(Pixel)}; }

    int width;
    int height;
    std::vector<Pixel> pixels;
};

void setMode(const std::string& mode) {
    const bool colour = strEqualNoCase(mode, "colour") || strEqualNoCase(mode, "color");
    const bool blackAndWhite = strEqualNoCase(mode, "bw");
    if (colour || blackAndWhite || strEqualNoCase(mode, "both")) {
        // "both" sets both flags, since neither of the two tests matched. The flags can't both end
        // up off, and an unknown mode changes nothing.
        s_settings.colour = !blackAndWhite;
        s_settings.blackAndWhite = !colour;
    }
}

/// The interface screens as the player sees them, less the pause screen that a shot is usually taken behind.
void drawInterface() {
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    UI::NewUIScreen* pause = screens->findScreen("PauseScreen", false);
    // Set only if the pause screen is showing now, so that the end of this function doesn't reveal
    // a screen that was hidden before the shot.
    UI::InterfaceElement* hidden = pause && pause->rootElement()->isVisible() ? pause->rootElement() : nullptr;
    if (hidden)
        hidden->setVisible(false);
    screens->renderAll();
    if (hidden)
        hidden->setVisible(true);
}

// Draws one part of the view over the full window and reads it back. The viewport must be set
// before the frame is opened and drawn, and the pixels are read after endFrame.
Picture captureTile(const ViewWindow& window) {
    const rndTable& gl = *Core::getTable();
    Picture tile(WindowInterface::i()->getWidth(), WindowInterface::i()->getHeight());
    Camera& camera = CameraCommand::instance()->getCamera();

    camera.setViewport(window);
    s_services->beginFrame();
    MainUIRender::redrawMainScreen();
    if (s_settings.withInterface)
        drawInterface();
    gl.endFrame();
    gl.readPixels({0, 0, tile.width, tile.height}, ReadFormat::RGB, tile.pixels.data());
    Draw::getInstance()->end2D();
    // The camera is shared with the game's own drawing, which would otherwise go on showing just
    // this tile's part of the view.
    camera.setViewport({});
    return tile;
}

// Averages a square of side by side pixels, channel by channel, rounding down: 10, 11, 11 and 11
// add up to 43 and give 10. The largest square, 8 by 8, sums to at most 16320, so the int can't
// overflow.
Picture::Pixel blockMean(const Picture& picture, int left, int bottom, int side) {
    Picture::Pixel mean{};
    for (std::size_t channel = 0; channel < mean.size(); ++channel) {
        int sum = 0;
        // One counter walks the square row by row: with a side of 2, i = 3 gives column 1 and row
        // 1.
        for (int i = 0; i < side * side; ++i)
            sum += picture.at(left + i % side, bottom + i / side)[channel];
        mean[channel] = static_cast<std::uint8_t>(sum / (side * side));
    }
    return mean;
}

// Poster tiles enlarge the picture, and samples are shrunk away again. In a 1280 by 720 window
// with poster 2 and samples 2 there are 4 by 4 tiles, each shrunk to 640 by 360, which makes a
// picture of 2560 by 1440. Every tile is a complete redraw, so both factors at 8 cost 4096 of
// them.
Picture capture(int poster, int samples) {
    const int tiles = poster * samples;
    const int width = WindowInterface::i()->getWidth() / samples;
    const int height = WindowInterface::i()->getHeight() / samples;
    // Neighbouring tiles work out their common edge from the same whole number, so they meet
    // exactly: of 4 tiles, the second spans 0.25 to 0.5.
    const auto edge = [&](int tile) { return float(tile) / float(tiles); };

    Picture picture(tiles * width, tiles * height);
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            const Picture tile = captureTile({edge(column), edge(column + 1), edge(row), edge(row + 1)});
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    picture.at(column * width + x, row * height + y) =
                        blockMean(tile, x * samples, y * samples, samples);
            }
        }
    }
    return picture;
}

void toGreyscale(Picture& picture) {
    // The weights add up to 1, so a grey value stays within a byte, and all three channels get it,
    // which keeps the picture in the same RGB layout for saving.
    for (Picture::Pixel& pixel : picture.pixels)
        pixel.fill(toInt<std::uint8_t>(0.3f * pixel[0] + 0.59f * pixel[1] + 0.11f * pixel[2]));
}

void saveTarga(const std::string& path, const Picture& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(4 * picture.pixels.size());
    // The writer is given four bytes a pixel, so each one gets a full alpha of 255.
    for (const auto& [red, green, blue] : picture.pixels)
        rgba.insert(rgba.end(), {red, green, blue, 255});
    if (!imageWriteTargaFile(path, picture.width, picture.height, rgba.data()))
        dbTracef("Could not save the screenshot '%s'", path.c_str());
}

/// A shot needs room for twice its window in four bytes a pixel, as the file is written a band of tiles at a time.
bool hasRoomFor(int width, int height) {
    std::string folder(kFolder);
    if (!FilePath::ConvertFromAlias(folder, StreamMode::Write))
        return false;
    // The folder itself may be made by the first shot.
    std::filesystem::path existing = std::filesystem::path(folder).lexically_normal();
    std::error_code failed;
    // Climbs to the nearest folder that exists, as free space can't be asked of a missing path.
    // The climb ends at the root, which has no relative part left.
    while (!std::filesystem::exists(existing, failed) && existing.has_relative_path())
        existing = existing.parent_path();
    const std::filesystem::space_info space = std::filesystem::space(existing, failed);
    // The sizes are widened before they are multiplied, so the product isn't worked out in int. A
    // 1280 by 720 window asks for 7372800 bytes, and a failed query counts as no room.
    return !failed && space.available >= std::uintmax_t(width) * std::uintmax_t(height) * 8;
}

void saveTiledScreenshot(const std::string& path, bool grey) {
    if (!hasRoomFor(WindowInterface::i()->getWidth(), WindowInterface::i()->getHeight()))
        return;
    // The shot is drawn only after the room check, so a full disk costs no redraw. Colour is taken
    // out afterwards, from the finished picture.
    Picture picture = capture(s_settings.poster, s_settings.superSample);
    if (picture.pixels.empty())
        return;
    if (grey)
        toGreyscale(picture);
    if (s_settings.jpeg)
        screenshotSave(path, picture.bytes().data(), picture.width, picture.height);
    else
        saveTarga(path, picture);
}

void saveServiceScreenshot(bool grey) {
    Picture picture = captureTile({});
    if (grey)
        toGreyscale(picture);
    // The picture has its bottom row first and the service wants the top one first, so rows are
    // swapped in pairs from the outside in. With 5 rows, 0 changes with 4 and 1 with 3, while row
    // 2 stays.
    for (int y = 0; y < picture.height / 2; ++y)
        std::swap_ranges(&picture.at(0, y), &picture.at(0, y) + picture.width, &picture.at(0, picture.height - 1 - y));
    s_services->sendToService(picture.bytes(), picture.width, picture.height);
}

// Goes one past the highest number found and leaves gaps unfilled: with 3 and 7 present it gives
// 8, and with no files 0. Only files of the given extension count, so JPEG and TGA shots are
// numbered apart.
unsigned nextScreenshotNumber(const std::string& stem, const char* extension) {
    unsigned next = 0;
    for (const std::string& name : FilePath::Find(stem + "*" + extension)) {
        unsigned number = 0;
        // Reading stops at the first character that isn't a digit, so "ss00007_bw.jpg" counts as
        // 7. A name without a number there is passed over.
        if (std::from_chars(name.data() + kPrefix.size(), name.data() + name.size(), number).ec == std::errc())
            next = std::max(next, number + 1);
    }
    return next;
}

}  // namespace

bool screenshotStartup(ScreenshotServices& services) {
    s_services = &services;
    s_settings = {};
    s_screen360 = {};
    // ssBW wins if ssBoth is given too.
    setMode(CmdLine::Exist("ssBW") ? "bw" : CmdLine::Exist("ssBoth") ? "both" : "colour");
    s_settings.jpeg = !CmdLine::Exist("ssTGA");
    s_settings.logo = !CmdLine::Exist("ssNoLogo");
    return true;
}

void bindScreenshotFunctions(LuaLibrary& lib) {
    // The lower bound matters as well: capture divides the window's size by this factor, so 0
    // becomes 1.
    lib.bind("ssSetSuperSample", [](int factor) { s_settings.superSample = std::clamp(factor, 1, kLargestFactor); })
        .does("Sets how many times larger than the window screenshots are drawn and then shrunk, up to the largest "
              "factor.");
    lib.bind("ssSetPosterRes", [](int factor) { s_settings.poster = std::clamp(factor, 1, kLargestFactor); })
        .does("Sets how many times larger than the window screenshots are, drawn in tiles, up to the largest factor.");
    lib.bind("ssSetCompression", [](bool on) { s_settings.jpeg = on; }).does("Saves screenshots as JPEG, or as TGA.");
    lib.bind("ssSetMode", &setMode).does("Takes screenshots in \"colour\", black and white (\"bw\"), or \"both\".");
    lib.bind("ssTGA", [] { s_settings.jpeg = false; }).does("Saves screenshots as TGA.");
    lib.bind("ssJPG", [] { s_settings.jpeg = true; }).does("Saves screenshots as JPEG.");
    lib.bind("ssLogo", [] { s_settings.logo = !s_settings.logo; })
        .does("Turns the screenshots' logo setting the other way; no logo is drawn on them either way.");
    lib.bind("ssUI", [](bool on) { s_settings.withInterface = on; })
        .does("Draws the interface on screenshots, or leaves it off.");
    lib.bind("ssNoSteam", [](bool on) { s_settings.noSteam = on; })
        .does("Keeps screenshots from the screenshot service, or hands them to it too.");
    lib.bind("ssSteamOnly", &setScreenshotSteamOnly)
        .does("Hands screenshots to the screenshot service only, or saves them as files too.");
    lib.bind("screenshot", &takeScreenshot)
        .does("Takes a screenshot into the screenshots folder, numbered after the last one there.");
}

void takeScreenshot() {
    if (!s_services || !GameRender::isReady())
        return;
    const char* extension = s_settings.jpeg ? ".jpg" : ".tga";
    const std::string stem = std::string(kFolder).append(kPrefix);
    // Found once, before either version is saved, so that a colour file and its grey twin share a
    // number, as in "ss00012.jpg" and "ss00012_bw.jpg".
    const unsigned number = nextScreenshotNumber(stem, extension);
    for (const bool grey : {false, true}) {
        if (!(grey ? s_settings.blackAndWhite : s_settings.colour))
            continue;
        if (!s_settings.steamOnly)
            saveTiledScreenshot(strFormat("%s%05u%s%s", stem.c_str(), number, grey ? "_bw" : "", extension), grey);
        // The service's shot is drawn separately, at the window's size, whatever the poster and
        // supersampling factors are.
        if (!s_settings.noSteam && s_services->isServiceActive())
            saveServiceScreenshot(grey);
    }
}

bool setScreenshotSteamOnly(bool on) {
    return std::exchange(s_settings.steamOnly, on);
}

void startScreen360() {
    // The first shot is asked for at once, before any turn.
    s_screen360 = {.running = true, .shotPending = true};
    CmdLine::Get("Screen360_Shots", s_screen360.shots);
    // Fewer than one shot would turn the camera by an infinite angle.
    if (!(s_screen360.shots >= 1.0f))
        s_screen360.shots = 1.0f;
}

bool isScreen360Running() {
    return s_screen360.running;
}

// Turns only once the pending shot has been collected and 150 milliseconds have gone by since the
// last step. A series of 60 shots makes 59 turns of 6 degrees, as the first shot needs none.
float advanceScreen360() {
    constexpr std::int64_t kSettleMilliseconds = 150;
    Screen360& series = s_screen360;
    float degrees = 0.0f;
    if (series.running && !series.shotPending && series.sinceStep.getElapsedTime() >= kSettleMilliseconds) {
        series.shotPending = true;
        series.sinceStep.start();
        ++series.steps;
        degrees = 360.0f / series.shots;
    }
    series.running = float(series.steps) < series.shots - 1.0f;
    return degrees;
}

bool takeScreen360Request() {
    // Reading the request clears it, which also lets advanceScreen360 make its next turn.
    return std::exchange(s_screen360.shotPending, false);
}
