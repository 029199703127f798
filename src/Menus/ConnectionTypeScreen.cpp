/*
 * Turns the chosen way of connecting into a lobby and the screen that goes with it.
 * chooseConnectionType checks what the choice needs, hands the new lobby to the LobbyClient, sets
 * the lobby screen's mode and then shows it. While shown, this screen is the client's listener, so
 * a failed or lost connection comes back here and ends in dropLobby.
 */
#include "Menus/ConnectionTypeScreen.h"

#include "Debug/Debug.h"
#include "Menus/LobbyScreen.h"
#include "Net/Lobby/LobbyLAN.h"
#include "Net/Lobby/LobbySteam.h"
#include "Net/LobbyClient.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/NewListBox.h"

namespace UI {

ConnectionTypeScreen::ConnectionTypeScreen(std::string_view name) : NewUIScreen(name) {}
ConnectionTypeScreen::~ConnectionTypeScreen() = default;

void ConnectionTypeScreen::bindElements() {
    onClick(*this, "btnContinue", [this] {
        // Without a list the index is -1, which falls to the default case: a warning is logged and
        // the screen stays.
        const NewListBox* list = findElement<NewListBox>(*this, "lstConnectionType");
        chooseConnectionType(list ? list->selectedIndex() : -1);
    });
    onClick(*this, "btnBack", [this] {
        UIScreenManager* screens = UIScreenManager::instance();
        if (screens->findScreen("NewMainMenu", false))
            screens->showScreenByName("NewMainMenu", ScreenTransition::Transition);
        else
            screens->hideScreen(this);
    });
}

// On hiding, the listener is cleared only if it is still this screen; another that has registered
// meanwhile keeps its place.
void ConnectionTypeScreen::onShown(bool shown) {
    if (LobbyClient* client = LobbyClient::current(); client && shown)
        client->setListener(this);
    else if (client && client->getListener() == this)
        client->setListener(nullptr);
}

void ConnectionTypeScreen::chooseConnectionType(int type) {
    LobbyClient* client = LobbyClient::current();
    UIScreenManager* screens = UIScreenManager::instance();
    if (client == nullptr || screens == nullptr)
        return;
    switch (type) {
    case LocalNetwork: {
        // Checked before setLobby, so a missing name leaves the client's present lobby as it was.
        if (!client->profileChatName()) {
            setElementText(*this, "lblStatus", localText(kTextNoChatName));
            return showNetworkText(localText(kTextNoChatName));
        }
        client->setLobby(std::make_unique<LobbyLAN>());
        if (auto* lobby = dynamic_cast<LobbyScreen*>(screens->findScreen("LobbyScreen", true)))
            lobby->setMode(LobbyScreen::Mode::LocalNetwork);
        screens->showScreenByName("LobbyScreen", ScreenTransition::Transition);
        return;
    }
    case Direct: screens->showScreenByName("DirectConnectionScreen", ScreenTransition::Transition); return;
    case Online: {
        // An empty persona name is taken to mean that the online service cannot be used, and no
        // lobby is made.
        const std::string persona = steamPersonaName();
        if (persona.empty()) {
            setElementText(*this, "lblStatus", localText(kTextNoOnlineService));
            return showNetworkText(localText(kTextNoOnlineService));
        }
        client->setLobby(std::make_unique<LobbySteam>());
        if (auto* lobby = dynamic_cast<LobbyScreen*>(screens->findScreen("LobbyScreen", true)))
            lobby->setMode(LobbyScreen::Mode::Online);
        screens->showScreenByName("LobbyScreen", ScreenTransition::Transition);
        // Connecting needs the lobby set above, and comes after the lobby screen has its mode and
        // has been asked for.
        client->chatConnect(persona);
        return;
    }
    default: dbWarningf("unknown connection type index"); return;
    }
}

void ConnectionTypeScreen::dropLobby(std::u16string_view message) {
    if (LobbyClient* client = LobbyClient::current())
        client->setLobby(nullptr);
    setElementText(*this, "lblStatus", message);
    showNetworkText(message);
}

// Success needs nothing here; only a failure drops the lobby.
void ConnectionTypeScreen::connectResult(bool success, std::uint32_t) {
    if (!success)
        dropLobby(localText(kTextLobbyLost));
}

void ConnectionTypeScreen::disconnected(const std::u16string& reason) {
    dropLobby(reason.empty() ? localText(kTextLobbyLost) : reason);
}

}  // namespace UI
