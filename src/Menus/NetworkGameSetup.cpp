#include "Menus/NetworkGameSetup.h"

#include "Debug/Debug.h"
#include "Menus/FrontEndServices.h"
#include "Menus/GameSetup.h"
#include "Menus/GameSetupChat.h"
#include "Menus/NetworkScreenParts.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "Net/Session/GameSession.h"
#include "Net/Session/Session.h"
#include "Net/Staging/StagingSettings.h"
#include "Rules/GameRulesLibrary.h"
#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Sim/Setup/GameOptions.h"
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
    UIScreenManager* screens = UIScreenManager::instance();
    if (!screens)
        return;
    bool cameFromOne = false;
    for (const char* from : {"WaitMessage", "DirectConnectionScreen", "LobbyScreen", "ConnectionTypeScreen"})
        if (NewUIScreen* screen = screens->findScreen(from, false); screen && screen->isShown()) {
            if (from != std::string_view("WaitMessage") && !std::exchange(cameFromOne, true))
                g_setup->m_cameFrom = from;
            screens->hideScreen(screen);
        }
    if (auto* setup = dynamic_cast<GameSetup*>(screens->findScreen("GameSetup", true))) {
        setup->attach(
            g_setup->m_model,
            [](const GameSetupModel&) {
                if (NetworkGameSetup* current = NetworkGameSetup::current())
                    current->start();
            },
            [] { leave(); }, int(g_setup->m_localMachine));
    }
    g_setup->showEditableSlots();
    if (auto* chat = dynamic_cast<GameSetupChat*>(screens->findScreen("GameSetupChat", false)))
        chat->startOver();
    // The screens that led here are hidden above; a transition would hide the next one down, the front end's
    // backdrop, and leave the set-up over a black screen.
    screens->showScreenByName("GameSetup", ScreenTransition::Popup);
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

void NetworkGameSetup::leave(std::u16string_view reason) {
    if (!g_setup)
        return;
    LobbyClient* client = LobbyClient::current();
    // A lobby lost meanwhile has no screen to come back to: the choice of connection is where its own Back leads.
    const std::string back = g_setup->m_cameFrom == "LobbyScreen" && !(client && client->getLobby())
                                 ? "ConnectionTypeScreen"
                                 : g_setup->m_cameFrom;
    dbTracef("Leaving the game's set-up for %s", back.c_str());
    // A game hosted or joined through a lobby is withdrawn there, or left, before its session goes.
    if (client && !g_setup->m_staging->hasStarted())
        client->sessionCancel();
    // A start whose settings were refused handed the session to the game's settings, and no game took it: it goes
    // too, or the next game of this machine, a skirmish as well, would run over it.
    if (g_setup->m_staging->hasStarted()) {
        Net::takeGameSession().reset();
        if (client)
            client->setPlaying(false);
    }
    close();
    if (UIScreenManager* screens = UIScreenManager::instance()) {
        if (NewUIScreen* setup = screens->findScreen("GameSetup", false); setup && setup->isShown())
            screens->hideScreen(setup);
        screens->showScreenByName(back, ScreenTransition::Popup);
    }
    if (!reason.empty())
        showNetworkText(reason);
}

NetworkGameSetup::NetworkGameSetup(std::unique_ptr<Net::Session> session)
    : m_model(std::make_shared<GameSetupModel>()), m_localMachine(session->getLocalPlayerId()),
      m_hosting(session->isHost()) {
    if (GameRulesLibrary* rules = GameRulesLibrary::instance())
        GameSettings::selectRules(rules->chooseDefaultRules());
    const LobbyClient* lobby = LobbyClient::current();
    m_model->reset(session->getPlayerName(m_localMachine).empty() && lobby ? lobby->profileChatName().value_or(u"")
                                                                           : session->getPlayerName(m_localMachine));
    // A host starts from the level of the last network game, while it is still offered; a client's is the host's.
    if (m_hosting && frontEndServices().lastLevel)
        if (const std::optional<MD5Digest> last = frontEndServices().lastLevel(true))
            m_model->selectLevelById(*last, GameSetupModel::Source::Session);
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
    m_model->lockSharedSettings(!m_hosting);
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
    if (!m_staging->hasStarted())
        m_staging->update(period);
    // A hosted game that could not be announced yet (the machine had no address) is announced as soon as it has one,
    // not only at the next change of its options or slots.
    if (const LobbyClient* client = LobbyClient::current();
        !m_announced && client && client->getLobby() && !m_staging->hasStarted())
        publish();
    // A start that this machine could not take, its own as a host's or one that came from the host: there is no game
    // to wait for here.
    if (g_setup.get() == this && m_staging->hasStarted() && !m_startError.empty()) {
        leave(toWide(m_startError));
        return kContinue;
    }
    if (g_setup.get() == this && leftAlone()) {
        const Net::Session* session = m_staging->session();
        leave(localText(!session->wasRemoved() ? kTextHostGone : localSlot() < 0 ? kTextFull : kTextDropped));
    }
    return kContinue;
}

bool NetworkGameSetup::leftAlone() const {
    const Net::Session* session = m_staging->session();
    if (!session || m_staging->hasStarted())
        return false;
    return m_hostGone || session->wasRemoved();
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
    ++m_chatSaid;
}

void NetworkGameSetup::publish() {
    LobbyClient* client = LobbyClient::current();
    Net::Session* session = m_staging->session();
    if (!client || !session || !isHost())
        return;
    // Once announced, the game is published anew over what the lobby client added to it (its name and address). The
    // first publication starts empty: what the client kept is the last hosted game's, whose options may not be ours.
    LobbyOptions options;
    if (m_announced)
        client->getGameOptions(options);
    int players = 0;
    int places = 0;
    // Places beyond the level's players are none, whatever their bytes say.
    for (std::size_t index = 0; index < std::size_t(m_model->usableSlots()); ++index) {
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
    const auto offered = m_model->options();
    for (int option = 0; option < int(offered.size()); ++option)
        if (offered[std::size_t(option)].visible)
            options.setString(std::string(LobbyOptions::kGameOptionPrefix) + offered[std::size_t(option)].name,
                              offered[std::size_t(option)].getChoiceDisplayName(m_model->optionChoice(option)));
    if (!m_announced) {
        // A game that could not be announced yet (the machine has no address) is announced at the next publication,
        // which the task tries at each of its turns until one succeeds.
        m_announced = client->announceSession(session, options);
    } else {
        client->sessionChangeSettings(options, session);
    }
}

NetworkGameSetup::MultiplayerType NetworkGameSetup::multiplayerTypeOf(const LobbyClient* client) {
    const LobbyNetwork* lobby = client ? client->getLobby() : nullptr;
    if (dynamic_cast<const LobbySteam*>(lobby))
        return MultiplayerType::OnlineLobby;
    if (dynamic_cast<const LobbyLAN*>(lobby))
        return MultiplayerType::LocalNetwork;
    return MultiplayerType::Direct;
}

void NetworkGameSetup::hostBytes(StagingOptions& options, std::array<StagingSlot, StagingArea::kSlots>& slots) const {
    GameSettings* settings = GameSettings::i();
    if (!settings)
        return;
    settings->setGameRubric(GameRubric::Multiplayer);
    settings->setMultiplayerType(int(multiplayerTypeOf(LobbyClient::current())));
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
    // A person on another machine describes their own slot; the host only passes that on (slotChanged).
    for (const StagingSlot& slot : slots)
        if (options.bytes[std::size_t(slot.index())] != std::uint8_t(StagingSettings::SlotKind::Open) &&
            !heldByOtherMachine(slot.index()))
            m_staging->setSlot(slot);
    publish();
}

bool NetworkGameSetup::heldByOtherMachine(int index) const {
    const GameSetupModel::Slot& slot = m_model->slot(index);
    return slot.kind == GameSetupModel::SlotKind::Human && slot.machineId != 0 && slot.machineId != int(m_localMachine);
}

int NetworkGameSetup::localSlot() const {
    for (int index = 0; index < GameSetupModel::kSlots; ++index)
        if (m_staging->getSlot(index).machine() == m_localMachine &&
            m_staging->getOptions().bytes[std::size_t(index)] == StagingArea::kNetworkSlot)
            return index;
    return -1;
}

StagingSlot NetworkGameSetup::recordOf(int index) const {
    GamePlayerInfo player;
    GameSetupModel::describe(m_model->slot(index), player);
    const GameSetupModel::Slot& slot = m_model->slot(index);
    const std::uint32_t machine = slot.kind == GameSetupModel::SlotKind::Human && slot.machineId != 0
                                      ? std::uint32_t(slot.machineId)
                                      : m_localMachine;
    return StagingSettings::slotOf(player, index, machine);
}

void NetworkGameSetup::onModelChanged(GameSetupModel::Source source) {
    if (source != GameSetupModel::Source::Local || !m_staging || m_staging->hasStarted())
        return;
    if (m_hosting) {
        pushHostSettings();
        return;
    }
    // A client tells the others of its own slot; the rest is the host's.
    const int own = localSlot();
    if (own < 0 || m_model->slot(own).machineId != int(m_localMachine))
        return;
    StagingSlot record = recordOf(own);
    record.setMachine(m_localMachine);
    if (!(record == m_staging->getSlot(own)))
        m_staging->setSlot(record);
}

void NetworkGameSetup::showEditableSlots() {
    UIScreenManager* screens = UIScreenManager::instance();
    auto* setup = screens ? dynamic_cast<GameSetup*>(screens->findScreen("GameSetup", false)) : nullptr;
    if (!setup)
        return;
    const int own = localSlot();
    for (int index = 0; index < GameSetupModel::kSlots; ++index)
        setup->setSlotEditable(index, m_hosting ? !heldByOtherMachine(index) : index == own);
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
    // The host's own machine joins first, and takes the first place; each place comes with the looks that the
    // host's screen shows for it, which its player may then change.
    if (!localPlaced) {
        slot = recordOf(0);
        return true;
    }
    for (int index = 0; index < m_model->usableSlots(); ++index) {
        if (m_model->slot(index).kind == GameSetupModel::SlotKind::Open &&
            StagingSettings::SlotKind(m_staging->getOptions().bytes[std::size_t(index)]) ==
                StagingSettings::SlotKind::Open) {
            slot = recordOf(index);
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
    showEditableSlots();
}

void NetworkGameSetup::slotChanged(const StagingSlot& slot, const std::u16string& playerName, bool, bool) {
    const int index = slot.index();
    m_names[std::size_t(index)] = playerName;
    const auto kind = StagingSettings::SlotKind(m_staging->getOptions().bytes[std::size_t(index)]);
    const bool person = kind == StagingSettings::SlotKind::Network;
    const bool hostsOwn = m_hosting && slot.machine() == m_localMachine;
    if (person && slot.machine() != 0 && !hostsOwn) {
        GameSetupModel::Slot record = m_model->slot(index);
        record.kind = GameSetupModel::SlotKind::Human;
        record.name = playerName;
        record.machineId = int(slot.machine());
        m_model->setSlot(index, record, GameSetupModel::Source::Session);
    }
    // The host takes the looks of its clients' slots; a client those of every slot. The host's own slots are its
    // own screen's.
    const bool takeLooks = m_hosting ? person && !hostsOwn : person || kind == StagingSettings::SlotKind::Computer;
    if (takeLooks && slot.machine() != 0)
        if (const std::optional<GamePlayerInfo> looks = StagingSettings::playerOf(slot))
            m_model->setLooks(index, *looks, GameSetupModel::Source::Session);
    // What the host keeps goes to every machine, as the host's screen shows it: a record that names looks this game
    // does not offer comes back as it was.
    if (m_hosting && person && !hostsOwn && !m_staging->hasStarted() && m_staging->session())
        m_staging->setSlot(recordOf(index));
    showEditableSlots();
    publish();
}

void NetworkGameSetup::optionsChanged(const StagingOptions& options) {
    if (!m_hosting)
        mirrorHostOptions(options);
    publish();
}

void NetworkGameSetup::mirrorHostOptions(const StagingOptions& options) {
    using Source = GameSetupModel::Source;
    const MD5Digest rules = StagingSettings::rulesOf(options);
    GameRulesLibrary* library = GameRulesLibrary::instance();
    if (GameSettings* settings = GameSettings::i();
        settings && library && settings->getGameRules() != rules && library->findById(rules)) {
        GameSettings::selectRules(rules);
        m_model->reloadRules(Source::Session);
    }
    const MD5Digest level = StagingSettings::levelOf(options);
    const auto levels = m_model->levels();
    for (std::size_t index = 0; index < levels.size(); ++index)
        if (levels[index]->digest == level && int(index) != m_model->levelIndex())
            m_model->selectLevel(int(index), Source::Session);
    for (int option = 0; option < int(m_model->options().size()); ++option)
        if (const int choice = StagingSettings::choiceOf(options, option); choice != m_model->optionChoice(option))
            m_model->setOptionChoice(option, choice, Source::Session);
    for (int index = 0; index < m_model->usableSlots(); ++index) {
        GameSetupModel::Slot place = m_model->slot(index);
        switch (StagingSettings::SlotKind(options.bytes[std::size_t(index)])) {
        case StagingSettings::SlotKind::Open: place.kind = GameSetupModel::SlotKind::Open; break;
        case StagingSettings::SlotKind::Closed: place.kind = GameSetupModel::SlotKind::Closed; break;
        case StagingSettings::SlotKind::Computer:
            if (place.kind != GameSetupModel::SlotKind::Computer)
                place.name = u"Computer " + toWide(std::to_string(index + 1));
            place.kind = GameSetupModel::SlotKind::Computer;
            break;
        case StagingSettings::SlotKind::Network: continue;  // its slot record names the person
        }
        place.machineId = 0;
        if (!(place == m_model->slot(index)))
            m_model->setSlot(index, place, Source::Session);
    }
}

/// What every machine starts with, in its log, so that machines can be compared.
void NetworkGameSetup::traceSettings(const GameSettings& settings) {
    for (int index = 0; index < settings.getPlayerCount(); ++index) {
        const GamePlayerInfo* player = settings.getPlayerInfo(index);
        if (!player || (player->type != PlayerType::Human && player->type != PlayerType::Computer))
            continue;
        const Race* race = Race::get(player->race);
        dbTracef("Network game: player %d %s, %s, team %d, colours %d,%d,%d and %d,%d,%d, badge %s", index,
                 wideToMultibyte(player->name).c_str(), race ? race->name.c_str() : "?", player->team + 1,
                 player->baseColour[0], player->baseColour[1], player->baseColour[2], player->stripeColour[0],
                 player->stripeColour[1], player->stripeColour[2], player->badge.getFileName().c_str());
    }
    std::string chosen;
    for (const GameSetupOption& option : m_model->options())
        chosen += (chosen.empty() ? "" : ", ") + option.name + "=" + settings.getOptionChoice(option.name);
    dbTracef("Network game: options %s", chosen.c_str());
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
    if (GameSettings* settings = GameSettings::i()) {
        settings->setGameRubric(GameRubric::Multiplayer);
        traceSettings(*settings);
    }
    if (frontEndServices().startGame)
        frontEndServices().startGame();
    close();
}

void NetworkGameSetup::chatReceived(int slot, const std::u16string& text) {
    const std::u16string& name = slot >= 0 && slot < int(StagingArea::kSlots) ? m_names[std::size_t(slot)] : u"";
    addChatLine((name.empty() ? u"Unknown" : name) + u": " + text);
}

void NetworkGameSetup::hostMigrated() {
    // With nobody left there is no game to host: the set-up is left at the end of this turn.
    if (const Net::Session* session = m_staging->session(); session && session->getPlayerCount() <= 1) {
        m_hostGone = true;
        return;
    }
    showNetworkText(localText(kTextHostMigrated));
    takeOverHosting();
}

void NetworkGameSetup::takeOverHosting() {
    const Net::Session* session = m_staging->session();
    if (m_hosting || !session || !session->isHost() || m_staging->hasStarted())
        return;
    m_hosting = true;
    // The place of a machine that is gone is free; the rules, level, options and other places stay as the old host
    // left them, now this machine's to change and to start.
    for (int index = 0; index < GameSetupModel::kSlots; ++index) {
        GameSetupModel::Slot record = m_model->slot(index);
        Net::PlayerInfo present;
        if (record.kind == GameSetupModel::SlotKind::Human && record.machineId != int(m_localMachine) &&
            !session->getPlayerInfo(std::uint32_t(record.machineId), present)) {
            record.kind = GameSetupModel::SlotKind::Open;
            record.machineId = 0;
            record.name.clear();
            m_model->setSlot(index, record, GameSetupModel::Source::Session);
        }
    }
    m_model->lockSharedSettings(false);
    pushHostSettings();
    showEditableSlots();
}

void NetworkGameSetup::disconnected(const std::u16string& reason) {
    if (LobbyClient* client = LobbyClient::current())
        client->setLobby(nullptr);
    showNetworkText(reason);
}

}  // namespace UI
