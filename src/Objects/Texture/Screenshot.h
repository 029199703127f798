#pragma once

#include <cstdint>
#include <string_view>

/// Writes a JPEG file from pixels of three bytes, bottom row first, as the renderer reads them back. Once the file is
/// open the rows are reversed in place. False, with a trace, on failure.
bool screenshotSave(std::string_view path, std::uint8_t* pixels, int width, int height);
