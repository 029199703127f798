// Cursor files, through the decoder that turns a mod's ".cur" into the picture the pointer shows: what must hold is
// that no file, however broken, reads past its bytes, and that a picture it accepts is as large as it says.

#include "Platform/CursorImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto image = CursorImage::decode({data, size}))
        if (image->width <= 0 || image->height <= 0 ||
            image->pixels.size() != std::size_t(image->width) * std::size_t(image->height))
            std::abort();
    return 0;
}
