#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

/// The plain container: an element with nothing added, for grouping children and as the inner part of composite
/// widgets (a list's contents, a scroll bar's track). Screens of other folders derive their frames from it.
class NewFrame : public InterfaceElement {
public:
    explicit NewFrame(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Element defaults, then readLayout.
    explicit NewFrame(Scriptory& layout);
    NewFrame(const NewFrame& other);
    ~NewFrame() override;

    std::unique_ptr<InterfaceElement> clone() const override;
};

}  // namespace UI
