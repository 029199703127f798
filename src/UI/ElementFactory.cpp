#include "UI/ElementFactory.h"

#include "UI/InterfaceElement.h"

namespace UI {

// PENDING(UI): the common keys, numbered children, colours and the table of widget types
void readCommonKeys(InterfaceElement& element, Scriptory& layout) {}
void readLayout(InterfaceElement& element, Scriptory& layout) {}
bool readColor(Scriptory& layout, std::string_view key, UIColor& colour) {
    return false;
}
std::unique_ptr<InterfaceElement> ElementFactory(Scriptory& layout, std::string_view type) {
    return nullptr;
}

}  // namespace UI
