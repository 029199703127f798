#pragma once

#include <string_view>

struct SpecialAttack;

/// The special attacks that the data defines.
class SpecialAttackStore {
public:
    // PENDING(Command): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    /// Null for an index that names none.
    static const SpecialAttack* getAttack(int index) { return nullptr; }
    static int findAttack(std::string_view name) { return 0; }
};
