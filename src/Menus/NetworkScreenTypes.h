#pragma once

namespace UI {

/// Hands the toolkit the classes of the network's screens, and gives the network its wait message and its messages.
void registerNetworkScreenTypes();

}  // namespace UI
