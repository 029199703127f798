#pragma once

#include <stdexcept>

/// Thrown by a bound function for a mistake of the script that called it. It becomes an ordinary script error.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
