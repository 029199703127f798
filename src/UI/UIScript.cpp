#include "UI/UIScript.h"

namespace UI {

// PENDING(UI): run the handler in the application's sandboxed state, compiling each text once
void runUIScript(std::string_view text) {}

// PENDING(UI): substitute the one "%s" and "%%" literally
std::u16string formatDataText(std::u16string_view format, std::u16string_view argument) {
    return std::u16string(format);
}

}  // namespace UI
