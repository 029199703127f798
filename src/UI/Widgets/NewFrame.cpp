/*
 * Gives the element base class a concrete type that can be built by hand or from a layout and
 * cloned, adding no state or behaviour.
 */
#include "UI/Widgets/NewFrame.h"

#include "UI/ElementFactory.h"

namespace UI {

NewFrame::NewFrame(InterfaceElement* parent, std::string_view name) : InterfaceElement(parent, name) {}
NewFrame::NewFrame(Scriptory& layout) : InterfaceElement(DefaultsOnly{}) {
    readLayout(*this, layout);
}
NewFrame::NewFrame(const NewFrame& other) : InterfaceElement(other) {}
NewFrame::~NewFrame() = default;
std::unique_ptr<InterfaceElement> NewFrame::clone() const {
    return std::make_unique<NewFrame>(*this);
}

}  // namespace UI
