#include "Menus/NetworkGameSetup.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/GameSetup.h"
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

constexpr std::size_t kLevelDigestOffset = 6;  // in the option bytes (docs/multiplayer.md)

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
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    for (const char* from : {"WaitMessage", "DirectConnectionScreen", "LobbyScreen", "ConnectionTypeScreen"})
        if (NewUIScreen* screen = screens->findScreen(from, false); screen && screen->isShown())
            screens->hideScreen(screen);
    if (auto* setup = dynamic_cast<GameSetup*>(screens->findScreen("GameSetup", true))) {
        setup->attach(g_setup->m_model, [](const GameSetupModel&) {
            if (NetworkGameSetup* current = NetworkGameSetup::current())
                current->start();
        });
        for (int slot = 0; slot < GameSetupModel::kSlots; ++slot)
            setup->setSlotEditable(slot, g_setup->m_hosting && slot != 0);
    }
    screens->showScreenByName("GameSetup", ScreenTransition::Transition);
    screens->showScreenByName("GameSetupChat", ScreenTransition::Popup);
}

void NetworkGameSetup::close() {
    if (UIScreenManager* screens = UIScreenManager::instance()) {
        if (auto* setup = dynamic_cast<GameSetup*>(screens->findScreen("GameSetup", false)))
            setup->detach();
        if (NewUIScreen* chat = screens->findScreen("GameSetupChat", false); chat && chat->isShown())
            screens->hideScreen(chat);
    }
    g_closing = std::move(g_setup);
}

NetworkGameSetup::NetworkGameSetup(std::unique_ptr<Net::Session> session)
    : m_model(std::make_shared<GameSetupModel>()), m_localMachine(session->getLocalPlayerId()),
      m_hosting(session->isHost()) {
    if (GameRulesLibrary* rules = GameRulesLibrary::instance())
        GameSettings::selectRules(rules->chooseDefaultRules());
    const LobbyClient* lobby = LobbyClient::current();
    m_model->reset(session->getPlayerName(m_localMachine).empty() && lobby ? lobby->profileChatName().value_or(u"")
                                                                           : session->getPlayerName(m_localMachine));
    GameSetupModel::Slot own = m_model->slot(0);
    own.machineId = int(m_localMachine);
    m_model->setSlot(0, own, GameSetupModel::Source::Session);
    // Between machines the host's next place waits for a person; a client's places are the host's to tell.
    for (int index = m_hosting ? 1 : 0; index < (m_hosting ? 2 : GameSetupModel::kSlots); ++index) {
        GameSetupModel::Slot place = m_model->slot(index);
        place.kind = GameSetupModel::SlotKind::Open;
        place.name.clear();
        place.machineId = 0;
        m_model->setSlot(index, place, GameSetupModel::Source::Session);
    }
    m_model->addListener([this](GameSetupModel::Source source) { onModelChanged(source); });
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
    if (g_closing.get() == this) {
        g_closing.reset();  // this one has been left: it goes, and touches nothing of its own after
        return kContinue;
    }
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
    if (!text.empty() && m_staging->session())
        m_staging->sendChat(text, 0);  // the staging area shows it here too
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

void NetworkGameSetup::hostBytes(StagingOptions& options, std::array<StagingSlot, StagingArea::kSlots>& slots) const {
    GameSettings* settings = GameSettings::i();
    if (!settings)
        return;
    settings->setGameRubric(GameRubric::Multiplayer);
    m_model->applyTo(*settings);
    std::array<std::uint32_t, StagingArea::kSlots> machines{};
    for (int index = 0; index < GameSetupModel::kSlots; ++index) {
        const GameSetupModel::Slot& slot = m_model->slot(index);
        machines[std::size_t(index)] = slot.kind == GameSetupModel::SlotKind::Human && slot.machineId != 0
                                           ? std::uint32_t(slot.machineId)
                                           : m_localMachine;
    }
    StagingSettings::fromSettings(*settings, machines, options, slots);
    for (int index = 0; index < m_model->usableSlots(); ++index)
        if (m_model->slot(index).kind == GameSetupModel::SlotKind::Open)
            options.bytes[std::size_t(index)] = std::uint8_t(StagingSettings::SlotKind::Open);  // free to join
}

void NetworkGameSetup::pushHostSettings() {
    if (!m_staging || !m_hosting || m_staging->hasStarted())
        return;
    StagingOptions options = m_staging->getOptions();
    StagingSettings::Slots slots{};
    const std::uint16_t token = options.token;
    hostBytes(options, slots);
    options.token = token;
    m_staging->setOptions(options);
    for (const StagingSlot& slot : slots)
        if (options.bytes[std::size_t(slot.index())] != std::uint8_t(StagingSettings::SlotKind::Open))
            m_staging->setSlot(slot);
    publish();
}

void NetworkGameSetup::onModelChanged(GameSetupModel::Source source) {
    if (source == GameSetupModel::Source::Local)
        pushHostSettings();
}

void NetworkGameSetup::start() {
    if (!m_hosting || !m_staging || m_staging->hasStarted())
        return;
    pushHostSettings();
    m_staging->startGame();
}

void NetworkGameSetup::initHostOptions(StagingOptions& options) {
    StagingSettings::Slots slots{};
    hostBytes(options, slots);
}

bool NetworkGameSetup::assignSlot(StagingSlot& slot) {
    const auto holdsLocal = [&](int index) { return m_staging->getSlot(index).machine() == m_localMachine; };
    bool localPlaced = false;
    for (int index = 0; index < int(StagingArea::kSlots); ++index)
        localPlaced |= holdsLocal(index);
    if (!localPlaced) {
        slot.reset(0);  // the host's own machine joins first, and takes the first place
        return true;
    }
    for (int index = 0; index < m_model->usableSlots(); ++index) {
        if (m_model->slot(index).kind == GameSetupModel::SlotKind::Open &&
            StagingSettings::SlotKind(m_staging->getOptions().bytes[std::size_t(index)]) ==
                StagingSettings::SlotKind::Open) {
            slot.reset(index);
            return true;
        }
    }
    return false;
}

void NetworkGameSetup::slotVacated(int slot) {
    if (slot < 0 || slot >= int(StagingArea::kSlots))
        return;
    m_names[std::size_t(slot)].clear();
    GameSetupModel::Slot record = m_model->slot(slot);
    if (record.kind == GameSetupModel::SlotKind::Human && record.machineId != int(m_localMachine)) {
        record.kind = GameSetupModel::SlotKind::Open;
        record.machineId = 0;
        record.name.clear();
        m_model->setSlot(slot, record, GameSetupModel::Source::Session);
    }
    pushHostSettings();
}

void NetworkGameSetup::slotChanged(const StagingSlot& slot, const std::u16string& playerName, bool, bool) {
    const int index = slot.index();
    m_names[std::size_t(index)] = playerName;
    const bool person = m_staging && m_staging->getOptions().bytes[std::size_t(index)] == StagingArea::kNetworkSlot;
    if (person && slot.machine() != 0 && (slot.machine() != m_localMachine || !m_hosting)) {
        GameSetupModel::Slot record = m_model->slot(index);
        record.kind = GameSetupModel::SlotKind::Human;
        record.name = playerName;
        record.machineId = int(slot.machine());
        m_model->setSlot(index, record, GameSetupModel::Source::Session);
    }
    publish();
}

void NetworkGameSetup::optionsChanged(const StagingOptions& options) {
    if (!m_hosting)
        mirrorHostOptions(options);
    publish();
}

void NetworkGameSetup::mirrorHostOptions(const StagingOptions& options) {
    const MD5Digest level =
        MD5Digest::fromBytes(std::span(options.bytes).subspan(kLevelDigestOffset).first<MD5Digest::kSize>());
    const auto levels = m_model->levels();
    for (std::size_t index = 0; index < levels.size(); ++index)
        if (levels[index]->digest == level && int(index) != m_model->levelIndex())
            m_model->selectLevel(int(index), GameSetupModel::Source::Session);
    for (int index = 0; index < m_model->usableSlots(); ++index) {
        GameSetupModel::Slot place = m_model->slot(index);
        switch (StagingSettings::SlotKind(options.bytes[std::size_t(index)])) {
        case StagingSettings::SlotKind::Open: place.kind = GameSetupModel::SlotKind::Open; break;
        case StagingSettings::SlotKind::Closed: place.kind = GameSetupModel::SlotKind::Closed; break;
        case StagingSettings::SlotKind::Computer: place.kind = GameSetupModel::SlotKind::Computer; break;
        case StagingSettings::SlotKind::Network: continue;  // its slot record names the person
        }
        m_model->setSlot(index, place, GameSetupModel::Source::Session);
    }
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
    if (GameSettings* settings = GameSettings::i())
        settings->setGameRubric(GameRubric::Multiplayer);
    if (frontEndServices().startGame)
        frontEndServices().startGame();
    close();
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
