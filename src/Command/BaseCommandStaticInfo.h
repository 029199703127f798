#pragma once

#include "Sim/CommandType.h"

/// A ship type's tuning of one kind of command. A type that has none for a kind cannot carry that command out.
///
/// Each subclass declares `static constexpr CommandType Type`, by which ShipStatic::getCommandInfo() finds it.
class BaseCommandStaticInfo {
public:
    explicit BaseCommandStaticInfo(CommandType type) : m_commandType(type) {}
    virtual ~BaseCommandStaticInfo() = default;

private:
    CommandType m_commandType = CommandType::Idle;
};
