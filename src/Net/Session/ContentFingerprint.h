#pragma once

#include "Orvask/MD5.h"

#include <string>
#include <vector>

namespace Net {

/// What two machines must share to play together: one digest over the program, then one per content archive that
/// affects the game, each with the name the player reads. Only the digests decide, one by one, in order and number.
struct ContentFingerprint {
    std::vector<MD5Hash> digests;
    std::vector<std::u16string> names;

    void add(const MD5Hash& digest, std::u16string name) {
        digests.push_back(digest);
        names.push_back(std::move(name));
    }
    /// Every name followed by one zero character: what a refused machine gets back.
    std::u16string nameList() const {
        std::u16string list;
        for (const std::u16string& name : names) {
            list += name;
            list += u'\0';
        }
        return list;
    }
};

}  // namespace Net
