#include "Menus/NetworkGameSetup.h"

#include "Debug/Debug.h"
#include "Menus/NetworkScreenParts.h"
#include "Net/LobbyClient.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Staging/StagingSettings.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Sim/Setup/GameSettings.h"
#include "UI/UIScreenManager.h"
#include "Util/WideText.h"

namespace UI {

namespace {

std::unique_ptr<NetworkGameSetup> g_setup;

/// Sorted out after the task's turn, never inside it.
std::unique_ptr<NetworkGameSetup> g_closing;

}  // namespace

NetworkGameSetup* NetworkGameSetup::current() {
    return g_setup.get();
}

void NetworkGameSetup::open(std::unique_ptr<Net::Session> session) {
    if (!session)
        return;
    g_closing = std::move(g_setup);
    g_setup = std::make_unique<NetworkGameSetup>(std::move(session));
    if (UIScreenManager* screens = UIScreenManager::instance())
        screens->showScreenByName("GameSetup", ScreenTransition::Transition);
    // PENDING(Menus): attach a GameSetupModel to the "GameSetup" screen that mirrors the staging area, with this
    // machine's own slot editable, and start the game through it
}

void NetworkGameSetup::close() {
    g_closing = std::move(g_setup);
}

NetworkGameSetup::NetworkGameSetup(std::unique_ptr<Net::Session> session) {
    m_staging = std::make_unique<StagingArea>(std::move(session), *this, 0);
    if (LobbyClient* client = LobbyClient::current())
        client->setListener(this);
    Task::start("NetworkGameSetup", kPeriod, TaskList::NonDeterministic);
    publish();
}

NetworkGameSetup::~NetworkGameSetup() {
    Task::stop();
    if (LobbyClient* client = LobbyClient::current(); client && client->getListener() == this)
        client->setListener(nullptr);
}

int NetworkGameSetup::execute(float period) {
    g_closing.reset();
    if (m_staging->hasStarted())
        return kContinue;
    m_staging->update(period);
    return kContinue;
}

bool NetworkGameSetup::isHost() const {
    return m_staging->session() && m_staging->session()->isHost();
}

void NetworkGameSetup::sendChat(const std::u16string& text) {
    if (text.empty() || !m_staging->session())
        return;
    m_staging->sendChat(text, 0);
    const int own = m_staging->getSlotOfPlayer(m_staging->session()->getLocalPlayerId());
    addChatLine((own >= 0 && !m_names[std::size_t(own)].empty() ? m_names[std::size_t(own)] : u"Unknown") + u": " +
                text);
}

void NetworkGameSetup::addChatLine(std::u16string line) {
    if (m_chat.size() >= kMostChatLines)
        m_chat.erase(m_chat.begin());
    m_chat.push_back(std::move(line));
}

void NetworkGameSetup::publish() {
    LobbyClient* client = LobbyClient::current();
    Net::Session* session = m_staging->session();
    if (!client || !session || !isHost())
        return;
    LobbyOptions options;
    client->getGameOptions(options);
    int players = 0;
    int places = 0;
    for (std::size_t index = 0; index < StagingArea::kSlots; ++index) {
        const auto kind = StagingSettings::SlotKind(m_staging->getOptions().bytes[index]);
        places += kind != StagingSettings::SlotKind::Closed;
        players += kind == StagingSettings::SlotKind::Network || kind == StagingSettings::SlotKind::Computer;
    }
    const GameSettings* settings = GameSettings::i();
    const LevelDescription* level = settings ? settings->getLevelData() : nullptr;
    options.setString("map", level ? (level->displayName.empty() ? toWide(level->name) : level->displayName) : u"");
    options.setInt("numplayers", std::max(1, players));
    options.setInt("maxplayers", places);
    options.setString("version", u"v1.2");
    const GameRulesLibrary* rules = GameRulesLibrary::instance();
    const GameRulesEntry* mode = rules && settings ? rules->findById(settings->getGameRules()) : nullptr;
    options.setString("gamemode", mode ? mode->displayName : u"");
    if (!m_announced) {
        client->announceSession(session, options);
        m_announced = true;
    } else {
        client->sessionChangeSettings(options, session);
    }
}

void NetworkGameSetup::initHostOptions(StagingOptions& options) {
    StagingSettings::Slots slots{};
    std::array<std::uint32_t, StagingArea::kSlots> machines{};
    if (const Net::Session* session = m_staging ? m_staging->session() : nullptr)
        machines.fill(session->getLocalPlayerId());
    if (const GameSettings* settings = GameSettings::i())
        StagingSettings::fromSettings(*settings, machines, options, slots);
}

bool NetworkGameSetup::assignSlot(StagingSlot& slot) {
    for (std::size_t index = 0; index < StagingArea::kSlots; ++index) {
        if (StagingSettings::SlotKind(m_staging->getOptions().bytes[index]) == StagingSettings::SlotKind::Open) {
            slot.reset(int(index));
            return true;
        }
    }
    return false;
}

void NetworkGameSetup::slotVacated(int slot) {
    if (slot >= 0 && slot < int(StagingArea::kSlots))
        m_names[std::size_t(slot)].clear();
    publish();
}

void NetworkGameSetup::slotChanged(const StagingSlot& slot, const std::u16string& playerName, bool, bool) {
    m_names[std::size_t(slot.index())] = playerName;
    publish();
}

void NetworkGameSetup::optionsChanged(const StagingOptions&) {
    publish();
}

void NetworkGameSetup::gameStarting() {
    Net::Session* session = Net::gameSession();
    StagingSettings::Slots slots{};
    for (std::size_t index = 0; index < StagingArea::kSlots; ++index)
        slots[index] = m_staging->getSlot(int(index));
    const bool hosting = session && session->isHost();
    if (session) {
        const std::optional<std::string> refused =
            StagingSettings::apply(m_staging->getOptions(), slots, session->getHostPlayerId(),
                                   [&](std::uint32_t machine) { return session->getPlayerName(machine); });
        m_startError = refused.value_or("");
    }
    if (LobbyClient* client = LobbyClient::current()) {
        client->setPlaying(true);
        client->roomLeave();
        if (hosting)
            client->sessionStart();
        client->setListener(client->getInGameListener());
    }
    if (!m_startError.empty()) {
        dbWarningf("The game's settings were refused: %s", m_startError.c_str());
        return;
    }
    // PENDING(Menus): start the game that the settings now describe, as the front end's start action does
}

void NetworkGameSetup::chatReceived(int slot, const std::u16string& text) {
    const std::u16string& name = slot >= 0 && slot < int(StagingArea::kSlots) ? m_names[std::size_t(slot)] : u"";
    addChatLine((name.empty() ? u"Unknown" : name) + u": " + text);
}

void NetworkGameSetup::hostMigrated() {
    showNetworkText(localText(kTextHostMigrated));
}

void NetworkGameSetup::disconnected(const std::u16string& reason) {
    if (LobbyClient* client = LobbyClient::current())
        client->setLobby(nullptr);
    showNetworkText(reason);
}

}  // namespace UI
