#pragma once

namespace UI {

/// Hands the toolkit the classes of the menu screens, by the type names that layouts and settings give them.
void registerMenuScreenTypes();

}  // namespace UI
