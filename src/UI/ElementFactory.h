#pragma once

#include <memory>
#include <string_view>

class Scriptory;
struct UIColor;
struct UIPoint;

namespace UI {

class InterfaceElement;

/// Reading an element from its layout table. Every read relies on the reader's result: an absent or mistyped key
/// leaves the value as the defaults or the style gave it (with the exceptions "autoarrange" and "autosize", which an
/// absent key switches off). Strings longer than their buffers are cut.

/// The common keys, in their order ("style" first, so the element's own keys override the style); widget readers call
/// it first and read their own keys after.
void readCommonKeys(InterfaceElement& element, Scriptory& layout);
/// readCommonKeys, then the numbered children "1", "2", ... up to the first missing number: "Line" entries become
/// lines, other types go to ElementFactory, an entry without "type" adds nothing.
void readLayout(InterfaceElement& element, Scriptory& layout);
/// A list {r, g, b, a}, or the name of a stylesheet string attribute holding "r,g,b[,a]" (three numbers keep the
/// alpha). True when the colour was set; otherwise it is unchanged.
bool readColor(Scriptory& layout, std::string_view key, UIColor& colour);
/// A list {x, y}; false, leaving the point, unless both are there.
bool readPoint(Scriptory& layout, std::string_view key, UIPoint& point);
/// The widget that a "type" names (exact, case-sensitive), read from the current table; null for "Graphic" and "Text"
/// silently, and for "TextEdit" or an unknown type with the warning "InterfaceElement Scriptory factory does not
/// support elements of type: %s".
std::unique_ptr<InterfaceElement> ElementFactory(Scriptory& layout, std::string_view type);

}  // namespace UI
