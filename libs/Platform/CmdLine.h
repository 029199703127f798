#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The program's options: "-name", "-name value" or "-name=value", with one dash or two.
///
/// Names ignore case, and may be asked for with or without their dash. A word that begins with a dash is a value only
/// when it is a number. When an option is repeated, the last one counts.
class CmdLine {
public:
    /// The first argument, the program's name, is skipped.
    static void Set(int argc, const char* const* argv);
    static void Set(std::vector<std::string> words);
    /// Splits the text at spaces; double quotes keep a value together. "" clears the options.
    static void Parse(std::string_view text);

    static bool Exist(std::string_view name);

    /// Each is false, with the value unchanged, unless the option is present with a value of that type.
    static bool Get(std::string_view name, std::string& value);
    static bool Get(std::string_view name, int& value);
    static bool Get(std::string_view name, float& value);
    /// "0", "false", "no" and "off" are false. Any other value, or none, is true.
    static bool Get(std::string_view name, bool& value);

    static std::string GetEntireString();
};
