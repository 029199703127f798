// What machines send each other in the staging area before a game, and what the game setup makes of the bytes: each
// input is a run of session events that a hosting staging area takes (a byte for the kind, one for the sender, two for
// the length, then the payload), and the options, slots and start that it accepts are read as the setup reads them, the
// start made the game's settings. The host's own id stands for the host of a joined machine, whose options and start
// are taken. With VKR_FUZZ_SEEDS set to a folder the program writes the messages of a real setup there, and stops.

#include "Fuzz/FuzzInterface.h"
#include "Fuzz/FuzzSupport.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Staging/StagingArea.h"
#include "Net/Staging/StagingSettings.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

/// The senders that an input can name: the host itself, then two machines that the session does not know.
constexpr std::uint32_t kStrangers[] = {7, 0x40000001};
constexpr Net::SessionEventKind kKinds[] = {Net::SessionEventKind::Received, Net::SessionEventKind::PlayerCreated,
                                            Net::SessionEventKind::PlayerDestroyed,
                                            Net::SessionEventKind::HostMigrated};

/// The game setup's side, as the network setup screen is: slots for joining machines, and every record read.
struct Setup final : StagingArea::ICallbacks {
    StagingArea* staging = nullptr;

    void initHostOptions(StagingOptions& options) override { options.bytes[0] = StagingArea::kNetworkSlot; }
    bool assignSlot(StagingSlot& slot) override {
        for (int index = 1; index < int(StagingArea::kSlots); ++index)
            if (staging->getOptions().bytes[std::size_t(index)] != StagingArea::kNetworkSlot) {
                slot.reset(index);
                return true;
            }
        return false;
    }
    void slotVacated(int) override {}
    void slotChanged(const StagingSlot& slot, const std::u16string&, bool, bool) override {
        static_cast<void>(StagingSettings::playerOf(slot));
    }
    void optionsChanged(const StagingOptions& options) override {
        static_cast<void>(StagingSettings::levelOf(options));
        static_cast<void>(StagingSettings::rulesOf(options));
        for (int option = -1; option < 12; ++option)
            static_cast<void>(StagingSettings::choiceOf(options, option));
    }
    void gameStarting() override {
        StagingSettings::Slots slots{};
        for (std::size_t index = 0; index < StagingArea::kSlots; ++index)
            slots[index] = staging->getSlot(int(index));
        const std::unique_ptr<Net::Session> session = Net::takeGameSession();
        static_cast<void>(StagingSettings::apply(staging->getOptions(), slots, session->getHostPlayerId(),
                                                 [](std::uint32_t) { return u"Brannoc"; }));
    }
    void chatReceived(int, const std::u16string&) override {}
    void hostMigrated() override {}
};

std::unique_ptr<Net::Session> hostSession() {
    Net::SessionDesc desc;
    desc.name = u"Lantern Reach";
    desc.maxPlayers = 6;
    desc.application = {0x56, 0x4B, 0x52, 0x46, 0x5E};
    Net::ContentFingerprint content;
    content.add(MD5Hash{}, u"Velkaris2");
    return std::make_unique<Net::Session>(content, desc, Net::PlayerInfo{u"Ysolde", {}}, 0);
}

void writeRecord(std::ofstream& out, std::uint8_t kind, std::uint8_t sender, const Bytes& payload) {
    out.put(char(kind)).put(char(sender)).put(char(payload.size() & 0xFF)).put(char(payload.size() >> 8));
    out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
}

/// The options and slots of a three-player game on a starter level, as the host sends them, and a joining machine's.
void writeSeeds(const std::string& folder) {
    GameSettings::selectRules(GameRulesLibrary::instance()->chooseDefaultRules());
    GameSettings& settings = *GameSettings::i();
    const LevelDescription* level = LevelManager::instance()->findLevelByName(LevelKind::Skirmish, "crossroads");
    if (!level)
        std::abort();
    settings.setLevel(level->digest, 3);
    settings.setHumanSlot(0, 1, 0, u"Ysolde", 1);
    settings.setComputerSlot(1, 2, 1, u"Computer", 1, 3);
    settings.setHumanSlot(2, 2, 1, u"Brannoc", kStrangers[0]);
    StagingOptions options;
    StagingSettings::Slots slots{};
    StagingSettings::fromSettings(settings, {1, 1, kStrangers[0], 0, 0, 0}, options, slots);

    Bytes optionsMessage{StagingArea::kType, StagingArea::Options};
    optionsMessage.insert(optionsMessage.end(), options.bytes.begin(), options.bytes.end());
    optionsMessage.insert(optionsMessage.end(), {0x34, 0x12, 0});
    Bytes start = optionsMessage;
    start[1] = StagingArea::Start;
    for (const StagingSlot& slot : slots)
        start.insert(start.end(), slot.bytes.begin(), slot.bytes.end());
    Bytes joiner{StagingArea::kType, StagingArea::Slot};
    joiner.insert(joiner.end(), slots[2].bytes.begin(), slots[2].bytes.end());
    const Bytes chat{StagingArea::kType, StagingArea::Chat, 'g', 0, 'l', 0, ' ', 0, 'h', 0, 'f', 0};
    const Bytes keepAlive{StagingArea::kType, StagingArea::KeepAlive};

    std::ofstream game(folder + "/game", std::ios::binary);
    writeRecord(game, 1, 1, {});  // a machine joins
    writeRecord(game, 0, 0, optionsMessage);
    writeRecord(game, 0, 1, joiner);
    writeRecord(game, 0, 1, chat);
    writeRecord(game, 0, 1, keepAlive);
    writeRecord(game, 0, 0, start);
    std::ofstream leaving(folder + "/leaving", std::ios::binary);
    writeRecord(leaving, 1, 1, {});
    writeRecord(leaving, 0, 1, joiner);
    writeRecord(leaving, 2, 1, {});
    writeRecord(leaving, 0, 1, chat);
    writeRecord(leaving, 3, 0, {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::interfaceApplication();
    if (const char* seeds = std::getenv("VKR_FUZZ_SEEDS")) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    std::unique_ptr<Net::Session> session = hostSession();
    Net::Session& host = *session;
    const std::uint32_t senders[] = {host.getLocalPlayerId(), kStrangers[0], kStrangers[1]};
    std::vector<Net::SessionEvent> events;
    for (std::size_t at = 0; at + 4 <= size;) {
        const std::size_t length = std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        Net::SessionEvent& event = events.emplace_back();
        event.kind = kKinds[data[at] % std::size(kKinds)];
        event.playerId = senders[data[at + 1] % std::size(senders)];
        event.data.assign(data + at + 4, data + at + 4 + length);
        at += 4 + length;
    }
    host.putBack(std::move(events));
    Setup setup;
    StagingArea staging(std::move(session), setup, 0);
    setup.staging = &staging;
    staging.update(0.0f);
    return 0;
}
