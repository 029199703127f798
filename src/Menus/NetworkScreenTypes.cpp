/*
 * Joins the network code to the menus through one registration call. It gives the toolkit a table
 * of screen names with their makers, and gives the network code handlers that turn its messages
 * and waits into screens, with text numbers localised on the way.
 */
#include "Menus/NetworkScreenTypes.h"

#include "Menus/ConnectionTypeScreen.h"
#include "Menus/DirectConnectionScreen.h"
#include "Menus/GameSetupChat.h"
#include "Menus/LobbyScreen.h"
#include "Menus/LobbyTitleRoom.h"
#include "Menus/PlayerLaggingScreen.h"
#include "Menus/UnmatchingContent.h"
#include "Menus/WaitMessage.h"
#include "Net/NetworkMessages.h"
#include "UI/ScreenFactory.h"

namespace UI {

namespace {

// One instance per screen class gives the table plain functions of a single signature.
template <class Screen>
std::unique_ptr<NewUIScreen> make(std::string_view name) {
    return std::make_unique<Screen>(name);
}

constexpr ScreenType kNetworkScreens[] = {
    {"ConnectionTypeScreen", make<ConnectionTypeScreen>},
    {"DirectConnectionScreen", make<DirectConnectionScreen>},
    {"LobbyScreen", make<LobbyScreen>},
    {"LobbyTitleRoom", make<LobbyTitleRoom>},
    {"WaitMessage", make<WaitMessage>},
    {"GameSetupChat", make<GameSetupChat>},
    {"PlayerLaggingScreen", make<PlayerLaggingScreen>},
};

void showNetworkMessage(const Net::NetworkMessage& message) {
    // A name on either side is enough to choose the list of differing content; the message's text
    // number is then not used.
    if (!message.localNames.empty() || !message.hostNames.empty())
        return showUnmatchingContent(message.localNames, message.hostNames);
    showNetworkText(localText(message.textId));
}

}  // namespace

void registerNetworkScreenTypes() {
    registerScreenTypes(kNetworkScreens);
    Net::setMessageHandler(&showNetworkMessage);
    Net::setWaitHandler({[](int textId, std::function<void()> onCancel) {
                             // Cancel actions of an earlier wait go first, so that Cancel runs the
                             // one belonging to this wait.
                             clearWaitCancelActions();
                             addWaitCancelAction(std::move(onCancel));
                             showWaitMessage(localText(textId), false);
                         },
                         [] {
                             // The actions go with the message, so none is left over for a later
                             // wait.
                             clearWaitCancelActions();
                             hideWaitMessage();
                         }});
}

}  // namespace UI
