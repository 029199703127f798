// What peers send a game in lockstep: each input is cut into messages of three machines (a byte for the sender, two
// for the length), which are filed as frame packets, read as immediate orders, taken as leave notices or as frames of
// a machine that left, handed on; and every frame that all machines hold is taken and run as far as the network goes
// before the game executes it.

#include "Net/Lockstep/LockstepFrames.h"
#include "Net/Orders/OrderFactory.h"
#include "Orvask/ByteReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<LockstepFrames::Slot> slots{{1, true}, {2, true}, {1, false}, {3, true}};
    LockstepFrames frames({1, 2, 3}, 1, slots);
    std::size_t at = 0;
    while (at + 3 <= size) {
        const LockstepFrames::MachineId from = 1 + data[at] % 4;  // 4 is nobody
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const std::span<const std::uint8_t> message(data + at + 3, length);
        at += 3 + length;
        if (!message.empty() && message[0] == 0x6A && message.size() == 10) {
            const LockstepFrames::MachineId machine = 1 + message[2] % 4;
            frames.noticeReceived(from, machine, message[6]);
            for (const LockstepFrames::Owed& owed : frames.takeOwed(machine))
                if (owed.to == 1 || owed.packets.empty() || owed.packets.size() > LockstepFrames::kFramesKept + 128)
                    std::abort();  // never to itself, and only what it holds
        } else if (!message.empty() && message[0] == 0x6B && message.size() >= 6)
            frames.fileHandedOn(from, 1 + message[2] % 4, message.subspan(6));
        else if (!message.empty() && (message[0] & 0x80) == 0) {
            ByteReader reader(message);
            ReadOrder(reader);
        } else if (frames.file(from, message) == LockstepFrames::Filing::Malformed && from != 1) {
            frames.departed(from);
        }
        while (frames.takeNext()) {
            const LockstepFrames::Step step = frames.runTaken();
            for (const auto& order : step.orders)
                if (!frames.has(1) || order->getType() == OrderType::Chat || order->getType() == OrderType::Pause)
                    std::abort();  // only orders that frames may carry, and only while the local machine plays
            if (step.localOutOfSync)
                return 0;
        }
    }
    return 0;
}
