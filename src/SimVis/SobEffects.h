#pragma once

#include <string_view>

class Sob;

/// Starts or stops the animation `name` of the object's model, or `fallback` when the model has none of that name.
void playEventAnim(const Sob& sob, std::string_view name, std::string_view fallback, bool start = true);
