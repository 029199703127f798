#pragma once

#include "Command/Attack/AttackCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/Selection.h"

class Player;
struct AttackOptions;

/// Closes on its targets and fights them until none is left.
class AttackCommand final : public Command {
public:
    // PENDING(Command): the whole of AttackCommand; for now it completes at once
    AttackCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin, const AttackOptions& options)
        : Command(squadron, origin) {}

    CommandType getType() const override { return CommandType::Attack; }
    const char* getNameKey() const override { return "COMMAND_Attack"; }
    bool update(float dt) override { return false; }
    bool acceptReplacement(CommandType newType, Command* newCommand) override { return true; }
    const Selection& getTargets() const { return m_targetList; }

    bool isKamikaze() const { return false; }

    /// For a new ally. Targets that are not ships stay.
    void dropShipsOwnedBy(const Player& player) {}

private:
    Selection m_targetList;
};
