#pragma once

#include "Sim/CommandType.h"
#include "Squadron/DynamicPoint.h"

class Command;
class Squadron;

/// What a squadron has been told to do and where, for the interface to show.
struct CommandSummary {
    CommandSummary() = default;
    CommandSummary(CommandType type, Squadron* squadron, const SobID& target);
    CommandSummary(CommandType type, Squadron* squadron, const vector3& point);
    explicit CommandSummary(const Command& command);

    CommandType type = CommandType::Idle;
    Squadron* squadron = nullptr;
    DynamicPoint target;
};
