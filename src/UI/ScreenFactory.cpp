#include "UI/ScreenFactory.h"

#include "UI/NewUIScreen.h"

namespace UI {

// PENDING(UI): the table of screen classes, loading the section, and the messages
void registerScreenTypes(std::span<const ScreenType> types) {}

std::unique_ptr<NewUIScreen> createScreenByType(std::string_view filename, std::string_view section,
                                                std::string_view type, bool bindNow) {
    return nullptr;
}

}  // namespace UI
