#pragma once

#include <functional>
#include <string_view>

/// Asks whether a newer version of the game can be had. The game has no update service: the answer is always that
/// there is no patch, given at once, so that the screens that ask work as they would with a service that says so.
class GSPatcher {
public:
    enum class Result { NoPatch, PatchAvailable };
    using Callback = std::function<void(Result)>;

    static constexpr int kProductNumber = 2;
    static constexpr std::string_view kVersionText = "1.0";
    static constexpr int kDistributionId = 0;

    static void CheckForPatch(int product, std::string_view version, int distribution, int reserved,
                              const Callback& callback);
};
