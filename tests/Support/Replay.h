#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What vkr-match writes when it plays a recording again over the data that the build made, working in `folder`.
/// `options` are more words for it, as ProgramRun::arguments takes them (after "--", the game's own options).
std::string replayWithMatchTool(const std::filesystem::path& folder, const std::filesystem::path& recording,
                                std::string_view options);

/// The lines of a text, without their ends; a last line without an end counts too.
std::vector<std::string> textLines(const std::string& text);
