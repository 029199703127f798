// Movies (".webm"), through the video player: parsing, the sound track's decoding, and every picture decoded into a
// buffer. A refused or cut file is a trace and nothing more.

#include "Fuzz/FuzzSupport.h"
#include "Sound/WebMVideoInterface.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WebMVideoInterface::startup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    std::unique_ptr<Video> video = WebMVideoInterface::instance()->openBytes({data, data + size}, "input.webm");
    if (!video)
        return 0;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(video->width()) * video->height() * 3);
    video->prepare(picture);
    for (std::uint32_t time = 0; time <= video->duration() && time < 20000; time += 100)
        video->decodeUntil(time);
    video->decodeUntil(UINT32_MAX);
    video->stop();
    return 0;
}
