/*
 * Builds interface elements from a Lua layout. ElementFactory looks up a type name and runs the
 * matching widget's constructor on the layout. readLayout fills an element from the table that is
 * entered: first the element's own keys through readCommonKeys, then the numbered entries, whose
 * tables become lines or, through ElementFactory, children. The helpers share the Scriptory's
 * current position, so a nested table is entered only for the scope that reads it. The order of
 * reads matters: the style comes first, and where several keys set one value, the last one present
 * wins.
 */
#include "UI/ElementFactory.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UIAlign.h"
#include "UI/Draw/UIBox.h"
#include "UI/Draw/UIColor.h"
#include "UI/Draw/UILine.h"
#include "UI/InterfaceElement.h"
#include "UI/StyleSheet.h"
#include "UI/UIScript.h"
#include "UI/Widgets/DestinationTextInput.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/Movie.h"
#include "UI/Widgets/NewButton.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewFrame.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/NewTextLabel.h"
#include "UI/Widgets/ProgressBar.h"
#include "UI/Widgets/RadioButton.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TextButton.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <span>

namespace UI {

namespace {

// Buffer sizes of the layout format: longer texts are cut.
constexpr std::size_t kStringLength = 255;
constexpr std::size_t kAlignLength = 1023;
// Counted in UTF-16 units of the localised text, not in characters of the key that the layout
// holds.
constexpr std::size_t kHelpTipLength = 2047;
constexpr std::size_t kAttributeLength = 255;

using Maker = std::unique_ptr<InterfaceElement> (*)(Scriptory&);

// Gives the widget constructors one plain function signature, so that kWidgetTypes can hold them
// as Maker pointers.
template <class Widget>
std::unique_ptr<InterfaceElement> make(Scriptory& layout) {
    return std::make_unique<Widget>(layout);
}

// One row per type name. The warns flag matters only when make is null: it decides whether
// ElementFactory reports the type or passes over it silently.
struct WidgetType {
    std::string_view type;
    Maker make = nullptr;  ///< null: a known type that no factory builds
    bool warns = false;
};

// Names are matched exactly, case included. TextEdit has no maker and is reported like an unknown
// type; Graphic and Text have none either but give no element without a warning. A new widget
// needs a row here before a layout can name it.
constexpr std::array kWidgetTypes{
    WidgetType{"Button", make<NewButton>},
    WidgetType{"TextLabel", make<NewTextLabel>},
    WidgetType{"TextButton", make<TextButton>},
    WidgetType{"ProgressBar", make<ProgressBar>},
    WidgetType{"DropDownListBox", make<NewDropDownListBox>},
    WidgetType{"ListBox", make<NewListBox>},
    WidgetType{"ScrollBar", make<NewScrollBar>},
    WidgetType{"ScrollView", make<ScrollView>},
    WidgetType{"Frame", make<NewFrame>},
    WidgetType{"ListBoxItem", make<ListBoxItem>},
    WidgetType{"TextListBoxItem", make<TextListBoxItem>},
    WidgetType{"TextEdit", nullptr, true},
    WidgetType{"Movie", make<Movie>},
    WidgetType{"RadioButton", make<RadioButton>},
    WidgetType{"Graphic", nullptr, false},
    WidgetType{"Text", nullptr, false},
    WidgetType{"TextInput", make<NewTextInput>},
    WidgetType{"DestinationTextInput", make<DestinationTextInput>},
    WidgetType{"Table", make<Table>},
};

bool readString(Scriptory& layout, std::string_view key, std::string& out, std::size_t length = kStringLength) {
    return layout.GetString(key, out, length);
}

// The result is dropped on purpose: an absent key leaves the value that the constructor or a
// copied style put there.
void readFlag(Scriptory& layout, std::string_view key, bool& flag) {
    layout.GetBool(key, flag);
}

void readInt(Scriptory& layout, std::string_view key, std::int32_t& value) {
    layout.GetInt(key, value);
}

/// Two integers of a list; false unless both are there.
bool readPair(Scriptory& layout, std::string_view key, std::int32_t& a, std::int32_t& b) {
    // Read into a local point first, so that a and b stay untouched when the pair is incomplete.
    UIPoint point;
    if (!readPoint(layout, key, point))
        return false;
    a = point.x;
    b = point.y;
    return true;
}

/// Red, green and blue from the first three numbers, alpha from a fourth when there is one; false with fewer than
/// three, leaving the colour as it was.
bool assignColour(std::span<const int> channels, UIColor& colour) {
    if (channels.size() < 3)
        return false;
    // The conversion keeps the low eight bits: 255 stays 255, while 256 becomes 0.
    colour.r = std::uint8_t(channels[0]);
    colour.g = std::uint8_t(channels[1]);
    colour.b = std::uint8_t(channels[2]);
    if (channels.size() > 3)
        colour.a = std::uint8_t(channels[3]);
    return true;
}

// Writes align only when the key is there, so calls for several keys can be stacked on one value
// and the last key present decides.
void readAlign(Scriptory& layout, std::string_view key, std::int32_t& align, bool horizontal) {
    std::string text;
    if (layout.GetString(key, text, kAlignLength))
        align = horizontal ? parseHorizontalAlign(text) : parseVerticalAlign(text);
}

void readSound(Scriptory& layout, InterfaceElement& element, std::string_view key, InterfaceElement::Sound which) {
    if (std::string name; readString(layout, key, name))
        element.setSound(which, name);
}

// False means that the key gave no text and out is unchanged, which lets the caller leave a tip
// from the style in place.
bool readHelpTip(Scriptory& layout, std::string_view key, std::u16string& out) {
    std::string text;
    if (!layout.GetString(key, text))
        return false;
    out = Localizer::ConvertLocIDToLocalized(text);
    if (out.size() > kHelpTipLength)
        out.resize(kHelpTipLength);
    return true;
}

// Reads from whichever table is entered. Inside a graphic's table these names align the graphic;
// readCommonKeys reads the same names at the element's own level into m_hAlign and m_vAlign.
void readGraphicAlign(Scriptory& layout, InterfaceElement& element) {
    readAlign(layout, "hAlign", element.m_graphicHAlign, true);
    readAlign(layout, "vAlign", element.m_graphicVAlign, false);
}

// The graphic's table must already be entered. The registry, when there is one, decides which
// Graphic comes back; otherwise a new one is built from the table.
std::shared_ptr<Graphic> makeGraphic(Scriptory& layout) {
    GraphicRegistry* registry = GraphicRegistry::instance();
    return registry ? registry->create(layout) : std::make_shared<Graphic>(layout);
}

// The graphic alignment has four sources that write the same two members, in rising priority: the
// BackgroundGraphic table, the DefaultGraphic table, the backgroundGraphic keys and the
// defaultGraphic keys. With hAlign in BackgroundGraphic and a defaultGraphicHAlign beside it, the
// latter stays.
void readGraphics(InterfaceElement& element, Scriptory& layout) {
    if (const auto table = layout.Enter("BackgroundGraphic")) {
        element.m_backgroundGraphic = makeGraphic(layout);
        element.m_backgroundGraphicVisible = true;
        readGraphicAlign(layout, element);
    }
    if (const auto table = layout.Enter("DefaultGraphic"))
        readGraphicAlign(layout, element);
    readAlign(layout, "backgroundGraphicHAlign", element.m_graphicHAlign, true);
    readAlign(layout, "backgroundGraphicVAlign", element.m_graphicVAlign, false);
    readAlign(layout, "defaultGraphicHAlign", element.m_graphicHAlign, true);
    readAlign(layout, "defaultGraphicVAlign", element.m_graphicVAlign, false);
    if (const auto table = layout.Enter("BackgroundGraphic2")) {
        element.m_backgroundGraphic2 = makeGraphic(layout);
        element.m_backgroundGraphic2Visible = true;
    }
    if (const auto table = layout.Enter("DisabledGraphic"))
        element.m_disabledGraphic = std::make_shared<Graphic>(layout);
    // These follow the tables because entering a table sets its flag to true. A BackgroundGraphic
    // together with backgroundGraphicVisible = false therefore keeps the graphic but leaves it
    // flagged as not visible.
    readFlag(layout, "backgroundGraphicVisible", element.m_backgroundGraphicVisible);
    readFlag(layout, "backgroundGraphic2Visible", element.m_backgroundGraphic2Visible);
}

using H = InterfaceElement::Handler;
using S = InterfaceElement::Sound;

/// The handler keys in their order; "onClick" and "onLoad" do more and are read apart.
constexpr std::array<std::pair<std::string_view, H>, 13> kHandlerKeys{{
    {"onMouseMoved", H::OnMouseMoved},
    {"onMouseClicked", H::OnMouseClicked},
    {"onMouseEnter", H::OnMouseEnter},
    {"onMouseExit", H::OnMouseExit},
    {"onMousePressed", H::OnMousePressed},
    {"onMouseReleased", H::OnMouseReleased},
    {"onMouseDoubleClicked", H::OnMouseDoubleClicked},
    {"onKeyPressed", H::OnKeyPressed},
    {"onKeyReleased", H::OnKeyReleased},
    {"onKeyRepeat", H::OnKeyRepeat},
    {"onResize", H::OnResize},
    {"onUpdate", H::OnUpdate},
    {"onDraw", H::OnDraw},
}};

// readHandlers walks this table, so a further sound key needs only a row here.
constexpr std::array<std::pair<std::string_view, S>, 8> kSoundKeys{{
    {"soundOnEnter", S::OnEnter},
    {"soundOnClicked", S::OnClicked},
    {"soundOnExit", S::OnExit},
    {"soundOnPressed", S::OnPressed},
    {"soundOnReleased", S::OnReleased},
    {"soundOnKeyDown", S::OnKeyDown},
    {"soundOnKeyUp", S::OnKeyUp},
    {"soundOnKeyRepeat", S::OnKeyRepeat},
}};

void readHandlers(InterfaceElement& element, Scriptory& layout) {
    // The older key sets the same handler as onMouseClicked. It is read before the table of
    // handlers, so onMouseClicked replaces it when a layout has both.
    if (std::string text; layout.GetString("onClick", text)) {
        element.setHandler(H::OnMouseClicked, text);
        dbWarningf("Change onClick to onMouseClicked for element %s", element.m_name.c_str());
    }
    for (const auto& [key, which] : kHandlerKeys)
        if (std::string text; layout.GetString(key, text)) {
            element.setHandler(which, text);
            if (which == H::OnMouseDoubleClicked)
                element.m_allowDoubleClicks = true;  // a handler for double clicks asks for them
        }
    if (std::string text; layout.GetString("onLoad", text)) {
        element.setHandler(H::OnLoad, text);
        // The script runs at once, while the element is still being read: its common keys up to
        // the handlers are set, but readLayout has not yet added the children listed in this
        // table.
        runUIScript(text);
    }
    for (const auto& [key, which] : kSoundKeys)
        readSound(layout, element, key, which);
    // Read last so that the layout has the final word: an explicit false overrides the true set by
    // a double-click handler.
    readFlag(layout, "allowDoubleClicks", element.m_allowDoubleClicks);
}

// Pairs come before single keys, and a single key passes the element's present value for the other
// axis. With position {10, 20} and x = 50, the second call is setPosition(50, m_y), so only x is
// replaced. The same holds for size with width and height. The variables a and b are scratch, used
// only after a read that succeeded.
void readGeometry(InterfaceElement& element, Scriptory& layout) {
    std::int32_t a = 0, b = 0;
    if (readPair(layout, "position", a, b))
        element.setPosition(a, b);
    if (layout.GetInt("x", a))
        element.setPosition(a, element.m_y);
    if (layout.GetInt("y", b))
        element.setPosition(element.m_x, b);
    if (readPair(layout, "size", a, b))
        element.setSize(a, b);
    if (layout.GetInt("width", a))
        element.setSize(a, element.m_height);
    if (layout.GetInt("height", b))
        element.setSize(element.m_width, b);
    if (readPair(layout, "maxSize", a, b))
        element.setMaxSize(a, b);
    if (readPair(layout, "minSize", a, b))
        element.setMinSize(a, b);
}

}  // namespace

// Accepts a table of numbers or the name of a stylesheet attribute holding a comma-separated list.
// Any other type, a missing sheet or attribute, or fewer than three numbers returns false and
// leaves the colour as it was.
bool readColor(Scriptory& layout, std::string_view key, UIColor& colour) {
    const LuaType type = layout.GetType(key);
    if (type == LuaType::Table) {
        std::array<int, 4> values{};
        const std::size_t count = layout.GetIntArray(key, values);
        return assignColour(std::span(values).first(count), colour);
    }
    if (type != LuaType::String)
        return false;
    std::string name;
    layout.GetString(key, name);
    StyleSheet* sheet = StyleSheet::instance();
    const std::string* attribute = sheet ? sheet->getAttribute(name) : nullptr;
    if (!attribute)
        return false;
    const std::string_view text = std::string_view(*attribute).substr(0, kAttributeLength);
    std::vector<int> tokens;
    // For "10,20,30" start goes 0, 3, 6 and then 9, which is past the size of 8 and ends the loop.
    // The test is <= so that an empty piece after a trailing comma still counts, as 0; a piece
    // that does not begin with a number also gives 0.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        tokens.push_back(std::atoi(std::string(text.substr(start, end - start)).c_str()));
        start = end + 1;
    }
    return assignColour(tokens, colour);
}

// All or nothing: unless the key is a table that yields two integers, point keeps its value.
bool readPoint(Scriptory& layout, std::string_view key, UIPoint& point) {
    std::array<int, 2> values{};
    if (layout.GetType(key) != LuaType::Table || layout.GetIntArray(key, values) < values.size())
        return false;
    point = {values[0], values[1]};
    return true;
}

// The element's table must be entered. The style has to be applied first, since it copies a whole
// prototype, children included, over the element; the keys after it then change single values of
// that copy.
void readCommonKeys(InterfaceElement& element, Scriptory& layout) {
    if (std::string style; readString(layout, "style", style)) {
        StyleSheet* sheet = StyleSheet::instance();
        const InterfaceElement* prototype = sheet ? sheet->getElementStyle(layout, style) : nullptr;
        if (prototype)
            element.copyFromWithChildren(*prototype);
        else
            dbWarningf("%s could not be found in the stylesheet", style.c_str());
    }
    // Comes before readHandlers, which puts the name in its warning about onClick.
    readString(layout, "name", element.m_name);
    readColor(layout, "backgroundColor", element.m_backgroundColor);
    readColor(layout, "borderColor", element.m_borderColor);
    readColor(layout, "disabledColor", element.m_disabledColor);
    readColor(layout, "disabledBorderColor", element.m_disabledBorderColor);
    readInt(layout, "borderWidth", element.m_borderWidth);
    readInt(layout, "outerBorderWidth", element.m_outerBorderWidth);
    if (std::int32_t data = 0; layout.GetInt("customData", data))
        element.m_customData = data;
    readInt(layout, "customData2", element.m_customData2);
    readInt(layout, "customData3", element.m_customData3);
    readGeometry(element, layout);
    // Goes through a local so that the setter is called only when the key is present; the direct
    // reads below need no setter.
    if (bool enabled = true; layout.GetBool("enabled", enabled))
        element.setEnabled(enabled);
    readFlag(layout, "visible", element.m_visible);
    readFlag(layout, "greyscale", element.m_greyscale);
    readColor(layout, "backgroundGraphicColor", element.m_backgroundGraphicColor);
    readFlag(layout, "backgroundRepeat", element.m_backgroundRepeat);
    readFlag(layout, "giveParentMouseInput", element.m_giveParentMouseInput);
    readFlag(layout, "giveParentFocus", element.m_giveParentFocus);
    readFlag(layout, "resizeToParent", element.m_resizeToParent);
    if (std::int32_t width = 0; layout.GetInt("autoarrangeWidth", width))
        element.setAutoarrangeWidth(width);
    readInt(layout, "autoarrangeSpace", element.m_autoarrangeSpace);
    // An absent key switches these off, whatever the style said.
    bool flag = false;
    // The setter is called in every case, with true only when the key is present and true.
    element.setAutoarrange(layout.GetBool("autoarrange", flag) && flag);
    flag = false;
    element.setAutosize(layout.GetBool("autosize", flag) && flag);
    readGraphics(element, layout);
    if (std::u16string tip; readHelpTip(layout, "helpTip", tip))
        element.setHelpTip(tip);
    if (std::u16string tip; readHelpTip(layout, "disabledHelpTip", tip))
        element.setDisabledHelpTip(tip);
    readString(layout, "helpTipTextLabel", element.m_helpTipTextLabel);
    readString(layout, "helpTipScreen", element.m_helpTipScreen);
    readInt(layout, "hotKeyID", element.m_hotKeyID);
    readInt(layout, "marginWidth", element.m_marginWidth);
    readInt(layout, "marginHeight", element.m_marginHeight);
    readAlign(layout, "hAlign", element.m_hAlign, true);
    readAlign(layout, "vAlign", element.m_vAlign, false);
    readHandlers(element, layout);
}

// Common keys go first, so a style's children are copied before this table's own entries are
// added.
void readLayout(InterfaceElement& element, Scriptory& layout) {
    readCommonKeys(element, layout);
    // Entries are numbered from 1 and the first nil ends the list: with entries 1, 2 and 4, the
    // fourth is not reached. A value that is not a table, or a table without a type, is skipped
    // and the list goes on.
    for (int n = 1;; ++n) {
        const LuaType type = layout.GetType(n);
        if (type == LuaType::Nil)
            break;
        if (type != LuaType::Table)
            continue;
        // Holds the entry's table open for the rest of this pass, so that the type, the line and
        // the child's constructor read from it.
        const auto entry = layout.Enter(n);
        std::string kind;
        if (!readString(layout, "type", kind))
            continue;
        // Tested before the factory, because Line is not a widget type and would be reported there
        // as unsupported.
        if (kind == "Line") {
            UILine line;
            line.read(layout);
            element.addLine(line);
        } else if (auto child = ElementFactory(layout, kind)) {
            // The element takes over the child. A null result from the factory adds nothing, and
            // reading goes on with the next entry.
            element.addChild(std::move(child));
        }
    }
}

// The caller enters the element's table first, as the maker passes the layout on as it stands.
// Null means that nothing was built, so callers must test the result.
std::unique_ptr<InterfaceElement> ElementFactory(Scriptory& layout, std::string_view type) {
    const auto found = std::ranges::find(kWidgetTypes, type, &WidgetType::type);
    // The end test must come first, since found points at no row for an unknown name.
    if (found == kWidgetTypes.end() || (!found->make && found->warns)) {
        dbWarningf("InterfaceElement Scriptory factory does not support elements of type: %s",
                   std::string(type).c_str());
        return nullptr;
    }
    return found->make ? found->make(layout) : nullptr;
}

}  // namespace UI
