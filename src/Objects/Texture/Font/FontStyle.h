/*
 * Names the text styles, whose values index per-style arrays.
 */
#pragma once

#include <cstddef>

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, Underline = 3 };

constexpr std::size_t kFontStyleCount = 4;
