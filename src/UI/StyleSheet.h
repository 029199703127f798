#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scriptory;

namespace UI {
class ElementText;
class InterfaceElement;
class NewDropDownListBox;
class NewListBox;
class NewScrollBar;
class NewTextInput;
class ScrollView;
class Table;
class TextButton;
}  // namespace UI

/// The nine kinds of style, in the stylesheet's order; the "type" of a style table names one.
enum class StyleKind : std::uint8_t {
    Element,
    Text,
    ScrollView,
    Button,
    ScrollBar,
    ListBox,
    DropDownListBox,
    TextInput,
    Table
};

/// The interface's one store of shared looks: named styles of nine kinds, the default style of each kind, named string
/// values (colours by name) and the texture-coordinate mode of its files. A style is a prototype widget of its kind's
/// class, built from its table by the very constructor that builds such a widget from a layout; widgets copy what they
/// need and keep no reference, so styles live until the stylesheet is destroyed. Names compare exactly, are unique
/// within a kind, and the first style read under a name wins.
///
/// A style that is not loaded is read on first use from the script state of whoever asks, when that state holds a
/// global table named like the stylesheet. A style that names itself as its base, directly or through others, is
/// refused with a warning and treated as missing.
class StyleSheet {
public:
    /// Reads every file that "StyleSheets" of the interface settings lists. False, doing nothing, when it exists. A
    /// settings file that does not load, lacks the list or an entry's filename is fatal.
    static bool startup();
    /// False when there is none.
    static bool shutdown();
    /// Runs startup first when there is none.
    static StyleSheet* instance();

    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;
    ~StyleSheet();

    // A loaded style, or one read from `state`; null when neither has it.
    UI::InterfaceElement* getElementStyle(Scriptory& state, std::string_view name);
    UI::ElementText* getTextStyle(Scriptory& state, std::string_view name);
    UI::ScrollView* getScrollViewStyle(Scriptory& state, std::string_view name);
    UI::TextButton* getButtonStyle(Scriptory& state, std::string_view name);
    UI::NewScrollBar* getScrollBarStyle(Scriptory& state, std::string_view name);
    UI::NewListBox* getListBoxStyle(Scriptory& state, std::string_view name);
    UI::NewDropDownListBox* getDropDownListBoxStyle(Scriptory& state, std::string_view name);
    UI::NewTextInput* getTextInputStyle(Scriptory& state, std::string_view name);
    UI::Table* getTableStyle(Scriptory& state, std::string_view name);

    // A loaded style only; never reads.
    UI::InterfaceElement* findElementStyle(std::string_view name) const;
    UI::ElementText* findTextStyle(std::string_view name) const;
    UI::ScrollView* findScrollViewStyle(std::string_view name) const;
    UI::TextButton* findButtonStyle(std::string_view name) const;
    UI::NewScrollBar* findScrollBarStyle(std::string_view name) const;
    UI::NewListBox* findListBoxStyle(std::string_view name) const;
    UI::NewDropDownListBox* findDropDownListBoxStyle(std::string_view name) const;
    UI::NewTextInput* findTextInputStyle(std::string_view name) const;
    UI::Table* findTableStyle(std::string_view name) const;

    /// Null with the trace "Attribute %s not found in stylesheet!".
    const std::string* getAttribute(std::string_view name) const;

    UI::InterfaceElement* defaultElementStyle() const { return m_defaultElement; }
    UI::ElementText* defaultTextStyle() const { return m_defaultText; }
    UI::ScrollView* defaultScrollViewStyle() const { return m_defaultScrollView; }
    UI::TextButton* defaultButtonStyle() const { return m_defaultButton; }
    UI::NewScrollBar* defaultScrollBarStyle() const { return m_defaultScrollBar; }
    UI::NewListBox* defaultListBoxStyle() const { return m_defaultListBox; }
    UI::NewDropDownListBox* defaultDropDownListBoxStyle() const { return m_defaultDropDownListBox; }
    UI::NewTextInput* defaultTextInputStyle() const { return m_defaultTextInput; }
    UI::Table* defaultTableStyle() const { return m_defaultTable; }

    const std::string& name() const { return m_name; }
    const std::string& fileName() const { return m_fileName; }
    bool pixelUVCoords() const { return m_pixelUVCoords; }

    /// The settings file that lists the stylesheets and the screens.
    static constexpr std::string_view kSettingsFile = "DATA:\\UI\\NewUI\\UISettings.lua";

private:
    StyleSheet();

    /// Reads one stylesheet file under its name; a file that does not load is skipped silently.
    void readFile(std::string_view path, std::string_view name);
    /// By the "type" of a style table; an unknown type warns, then is fatal.
    void addStyleByType(Scriptory& state, std::string_view type, std::string_view name);
    /// Builds a prototype of the kind from the state's entry of that name, refusing a name already being read.
    template <class Prototype>
    Prototype* getStyle(std::vector<std::unique_ptr<Prototype>>& list, Scriptory& state, std::string_view name);

    std::string m_name;
    std::string m_fileName;
    bool m_pixelUVCoords = false;
    std::vector<std::unique_ptr<UI::InterfaceElement>> m_elementStyles;
    std::vector<std::unique_ptr<UI::ElementText>> m_textStyles;
    std::vector<std::unique_ptr<UI::ScrollView>> m_scrollViewStyles;
    std::vector<std::unique_ptr<UI::TextButton>> m_buttonStyles;
    std::vector<std::unique_ptr<UI::NewScrollBar>> m_scrollBarStyles;
    std::vector<std::unique_ptr<UI::NewListBox>> m_listBoxStyles;
    std::vector<std::unique_ptr<UI::NewDropDownListBox>> m_dropDownListBoxStyles;
    std::vector<std::unique_ptr<UI::NewTextInput>> m_textInputStyles;
    std::vector<std::unique_ptr<UI::Table>> m_tableStyles;
    std::map<std::string, std::string, std::less<>> m_attributes;
    UI::InterfaceElement* m_defaultElement = nullptr;
    UI::ElementText* m_defaultText = nullptr;
    UI::ScrollView* m_defaultScrollView = nullptr;
    UI::TextButton* m_defaultButton = nullptr;
    UI::NewScrollBar* m_defaultScrollBar = nullptr;
    UI::NewListBox* m_defaultListBox = nullptr;
    UI::NewDropDownListBox* m_defaultDropDownListBox = nullptr;
    UI::NewTextInput* m_defaultTextInput = nullptr;
    UI::Table* m_defaultTable = nullptr;
    std::vector<std::string> m_reading;  ///< styles whose tables are being read now: a name met again is a cycle
};
