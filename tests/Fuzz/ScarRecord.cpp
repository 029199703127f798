// The battle scars of saved games: the scar section of an unpacked saved game, read into a new scar manager in the
// running application, and rebuilt on the models as the ships rebuild theirs. The input is given the checksum that it
// needs first, as a crafted file would have.

#include "BattleScar/BattleScarManager.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Support/Game/ResealedSave.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    static const std::size_t sealedSize = sealedHeaderSize(SaveEncoding::Binary);
    fuzz::application();
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() < sealedSize)
        return 0;
    bytes = resealed(bytes, SaveEncoding::Binary);
    constexpr std::string_view kSection = "BattleScarManager:";
    const auto section = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(sealedSize), bytes.end(),
                                     kSection.begin(), kSection.end());
    try {
        SaveGameData load(bytes, SaveEncoding::Binary);
        load.stream().setPos(static_cast<std::size_t>(section - bytes.begin()));
        BattleScarManager::loadModule(load);
        BattleScarManager& manager = *BattleScarManager::instance();
        ScarHandleList all(manager.getHandles().begin(), manager.getHandles().end());
        manager.refreshList(all);
    } catch (const SaveError&) {
    }
    // The game's ships hold no scars, so a fresh manager serves them as before.
    BattleScarManager::startup();
    return 0;
}
