/*
 * Fills a summary with an object or a point as its target; a command's destination goes in as a
 * point, fixed at that moment.
 */
#include "Command/CommandSummary.h"

#include "Command/Command.h"

CommandSummary::CommandSummary(CommandType type, Squadron* squadron, const SobID& target)
    : type(type), squadron(squadron) {
    this->target.setSob(target.get());
}

CommandSummary::CommandSummary(CommandType type, Squadron* squadron, const vector3& point)
    : type(type), squadron(squadron), target(point) {}

CommandSummary::CommandSummary(const Command& command)
    : CommandSummary(command.getType(), command.getSquadron(), command.getDestination()) {}
