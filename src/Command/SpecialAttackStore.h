#pragma once

#include <string>
#include <string_view>

struct SpecialAttack {
    std::string name;
    std::u16string displayName;
};

/// The special attacks of "data:scripts\SpecialAttacks.lua". A ship type refers to its own by index.
class SpecialAttackStore {
public:
    static bool startup();
    static bool shutdown();

    /// The first attack, with a trace, for an unknown name.
    static int findAttack(std::string_view name);
    /// Null, or empty, for an index that names none.
    static const SpecialAttack* getAttack(int index);
    static std::u16string getDisplayName(int index);
};
