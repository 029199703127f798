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

/// One digest over the program's own code, worked out once: its libraries of the game, the renderer, the render
/// objects and the transport, as they lie beside the program (those missing are left out, so that two machines that
/// both lack one still match).
const MD5Hash& computeProgramDigest();
/// The program's digest under the version's name, then each content archive that affects the game, in the archive
/// manager's order: not those that hold only a language, speech or music, nor the game rules' own.
void buildContentFingerprint(ContentFingerprint& fingerprint);

}  // namespace Net
