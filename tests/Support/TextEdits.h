#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

/// Replaces the first place of each edit's text in `text` with its new text, in the order given: for a test that
/// plays a file of the game's data with a line or two changed. An edit whose text is not there fails the test, naming
/// it, and the result is false.
inline bool replaceFirst(std::string& text,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> edits) {
    bool found = true;
    for (const auto& [was, is] : edits) {
        const std::size_t at = text.find(was);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not in the text: " << was;
            found = false;
            continue;
        }
        text.replace(at, was.size(), is);
    }
    return found;
}
