#pragma once

/// Which part of a line of text stands at the position it is printed at. Data gives it by value.
enum class TextJustification { Left = 0, Right = 1, Centre = 2 };
