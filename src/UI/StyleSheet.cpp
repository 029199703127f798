/*
 * Loads the style sheets listed in the settings file and keeps one prototype widget per style, in
 * a separate list for each widget class. startup creates the single instance and calls readFile
 * for each sheet, which reads attributes, then default styles, then the remaining ones. All of
 * them pass through getStyle, which returns a loaded prototype or builds one from the Lua table,
 * and may be entered again while a style reads its base. The sheet owns the prototypes, so the
 * pointers it hands out end with shutdown.
 */
#include "UI/StyleSheet.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/InterfaceElement.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewDropDownListBox.h"
#include "UI/Widgets/NewListBox.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/ScrollView.h"
#include "UI/Widgets/Table.h"
#include "UI/Widgets/TextButton.h"

#include <algorithm>

namespace {

std::unique_ptr<StyleSheet> s_instance;

/// Names, types and keys are read into buffers of this size, their terminator included.
constexpr std::size_t kNameLength = 255;

// One of the 255 places belongs to the terminator, which leaves 254: a name of 300 characters
// keeps its first 254.
std::string cut(std::string text) {
    if (text.size() > kNameLength - 1) {
        text.resize(kNameLength - 1);
    }
    return text;
}

// These overloads let findIn and getStyle treat both kinds of prototype alike, since ElementText
// keeps its name in a plain member and the elements use accessors.
const std::string& styleName(const UI::InterfaceElement& style) {
    return style.name();
}
const std::string& styleName(const UI::ElementText& style) {
    return style.m_name;
}
void setStyleName(UI::InterfaceElement& style, std::string_view name) {
    style.setName(name);
}
void setStyleName(UI::ElementText& style, std::string_view name) {
    style.m_name = name;
}

// The pointer leads to the object that the unique_ptr owns, not to a slot of the vector, so it
// stays valid when later styles make the vector grow.
template <class Prototype>
Prototype* findIn(const std::vector<std::unique_ptr<Prototype>>& list, std::string_view name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& style) { return styleName(*style) == name; });
    return found == list.end() ? nullptr : found->get();
}

}  // namespace

// False means that the sheet existed already, not that loading failed; failures end in fatal
// reports.
bool StyleSheet::startup() {
    if (s_instance) {
        return false;
    }
    // The instance is set before any file is read, so a call of instance() made while styles are
    // being built gets this object and does not start a second load.
    s_instance.reset(new StyleSheet());
    // A fatal error thrown on the way leaves no half-read stylesheet behind.
    struct Unfinished {
        bool done = false;
        ~Unfinished() {
            if (!done) {
                s_instance.reset();
            }
        }
    } unfinished;
    Scriptory settings{"UISettings", Scriptory::kDataBudget};
    if (!settings.LoadFile(kSettingsFile)) {
        dbFatalf("Failed to load lua file %s", std::string(kSettingsFile).c_str());
    }
    const auto sheets = settings.Enter("StyleSheets");
    if (!sheets) {
        dbFatalf("StyleSheets section does not exist in UISettings.lua");
    }
    for (const Scriptory::Entry& entry : settings.Entries()) {
        if (entry.type != LuaType::Table) {
            continue;
        }
        const auto sheet = settings.Enter(entry.key);
        std::string file;
        if (!settings.GetString("filename", file)) {
            dbFatalf("Error, Must specify a filename for your stylesheet in UISettings.lua");
        }
        // The entry's key doubles as the name of the section inside the file: an entry "Main"
        // needs a table "Main" in the file it names. All sheets fill the same lists.
        s_instance->readFile(file, cut(entry.key));
    }
    // Set only after the last sheet. Any exception before this point leaves it false, and the
    // destructor of `unfinished` then drops the instance.
    unfinished.done = true;
    return true;
}

bool StyleSheet::shutdown() {
    if (!s_instance) {
        return false;
    }
    s_instance.reset();
    return true;
}

// Loads the sheets on demand, so a call after shutdown reads everything again.
StyleSheet* StyleSheet::instance() {
    if (!s_instance) {
        startup();
    }
    return s_instance.get();
}

StyleSheet::StyleSheet() = default;

// Clearing by hand fixes the order here, independent of the order in which the members are
// declared.
StyleSheet::~StyleSheet() {
    // Defaults point into the lists: forget them first, then the styles, element-derived ones last.
    m_defaultElement = nullptr;
    m_defaultText = nullptr;
    m_defaultScrollView = nullptr;
    m_defaultButton = nullptr;
    m_defaultScrollBar = nullptr;
    m_defaultListBox = nullptr;
    m_defaultDropDownListBox = nullptr;
    m_defaultTextInput = nullptr;
    m_defaultTable = nullptr;
    m_tableStyles.clear();
    m_textInputStyles.clear();
    m_dropDownListBoxStyles.clear();
    m_listBoxStyles.clear();
    m_scrollBarStyles.clear();
    m_buttonStyles.clear();
    m_scrollViewStyles.clear();
    m_textStyles.clear();
    m_elementStyles.clear();
}

void StyleSheet::readFile(std::string_view path, std::string_view name) {
    // getStyle finds its section through m_name, so this must match the state that is being read.
    m_name = name;
    m_fileName = path;
    Scriptory state{"StyleSheet", Scriptory::kDataBudget};
    // A file that does not load is passed over and the start goes on, while a loaded file without
    // its section is fatal.
    if (!state.LoadFile(path)) {
        return;
    }
    const auto sheet = state.Enter(m_name);
    if (!sheet) {
        dbFatalf("%s section does not exist in stylesheet file %s", m_name.c_str(), m_fileName.c_str());
    }
    // The pixel mode is shared by all Graphic objects. It is saved here, changed before the first
    // style of this file is built, and put back at the end so that it does not carry over to the
    // next sheet.
    const bool previousPixelMode = UI::Graphic::pixelUVCoords();
    if (bool pixels = false; state.GetBool("pixelUVCoords", pixels)) {
        m_pixelUVCoords = pixels;
        UI::Graphic::setPixelUVCoords(pixels);
    }

    // `attributes` lives only for this block, so the reads of the defaults below are made in the
    // sheet's own table again.
    if (const auto attributes = state.Enter("StringAttributes")) {
        for (const Scriptory::Entry& entry : state.Entries()) {
            if (entry.type != LuaType::Table) {
                continue;
            }
            const auto attribute = state.Enter(entry.key);
            std::string key;
            std::string value;
            if (state.GetType("name") == LuaType::String && state.GetType("string") == LuaType::String &&
                state.GetString("name", key) && state.GetString("string", value)) {
                // A later attribute of the same key replaces the earlier one, also across sheets,
                // whereas for styles the first one stays.
                m_attributes[key] = value;
            } else {
                dbTracef("Bad string attribute in entry %s of stylesheet", entry.key.c_str());
            }
        }
    }

    // A sheet that does not name a default leaves the one from an earlier sheet in place. A
    // default that names a style which cannot be found becomes null, as that is what the getter
    // returns.
    const auto readDefault = [&](const char* key, auto& target, auto get) {
        std::string styleName;
        if (state.GetType(key) == LuaType::String && state.GetString(key, styleName)) {
            target = (this->*get)(state, cut(styleName));
        }
    };
    // Defaults are got from this file's own state, in this order, before the walk over its styles.
    {
        readDefault("defaultTextStyle", m_defaultText, &StyleSheet::getTextStyle);
        readDefault("defaultElementStyle", m_defaultElement, &StyleSheet::getElementStyle);
        readDefault("defaultButtonStyle", m_defaultButton, &StyleSheet::getButtonStyle);
        readDefault("defaultScrollBarStyle", m_defaultScrollBar, &StyleSheet::getScrollBarStyle);
        readDefault("defaultScrollViewStyle", m_defaultScrollView, &StyleSheet::getScrollViewStyle);
        readDefault("defaultListBoxStyle", m_defaultListBox, &StyleSheet::getListBoxStyle);
        readDefault("defaultDropDownListBoxStyle", m_defaultDropDownListBox, &StyleSheet::getDropDownListBoxStyle);
        readDefault("defaultTextInputStyle", m_defaultTextInput, &StyleSheet::getTextInputStyle);
        readDefault("defaultTableStyle", m_defaultTable, &StyleSheet::getTableStyle);
    }

    for (const Scriptory::Entry& entry : state.Entries()) {
        if (entry.type != LuaType::Table) {
            continue;
        }
        std::string type;
        {
            // The inner block leaves the style's table before getStyle walks to it from the
            // globals. Tables without a "type" string are passed over, so a sheet can hold other
            // tables beside its styles.
            const auto style = state.Enter(entry.key);
            if (state.GetType("type") != LuaType::String || !state.GetString("type", type)) {
                continue;
            }
        }
        // The result is not needed: the call is there to fill the lists. Styles already built as a
        // default or as a base are found and not read twice.
        addStyleByType(state, cut(type), cut(entry.key));
    }
    UI::Graphic::setPixelUVCoords(previousPixelMode);
}

// The type names match exactly, case included. Each type has its own list, so a Button and a Text
// may share a name.
void StyleSheet::addStyleByType(Scriptory& state, std::string_view type, std::string_view name) {
    if (type == "InterfaceElement") {
        getElementStyle(state, name);
    } else if (type == "Text") {
        getTextStyle(state, name);
    } else if (type == "ScrollView") {
        getScrollViewStyle(state, name);
    } else if (type == "Button") {
        getButtonStyle(state, name);
    } else if (type == "ScrollBar") {
        getScrollBarStyle(state, name);
    } else if (type == "ListBox") {
        getListBoxStyle(state, name);
    } else if (type == "DropDownListBox") {
        getDropDownListBoxStyle(state, name);
    } else if (type == "TextInput") {
        getTextInputStyle(state, name);
    } else if (type == "Table") {
        getTableStyle(state, name);
    } else {
        const std::string styleName(name);
        const std::string typeName(type);
        // Told once, by the fatal report that stops the start.
        dbFatalf("Style %s of type %s does not exist in stylesheet", styleName.c_str(), typeName.c_str());
    }
}

// Returns the prototype of that name, building it on first use. Null means a cycle, a missing
// section or a missing style. Since the lists are shared, a name loaded from an earlier sheet wins
// and the table in the current one is not read.
template <class Prototype>
Prototype* StyleSheet::getStyle(std::vector<std::unique_ptr<Prototype>>& list, Scriptory& state,
                                std::string_view name) {
    if (Prototype* loaded = findIn(list, name)) {
        return loaded;
    }
    const std::string asked(name);
    // A style whose table is being read now is asked for again only through its own base chain: a cycle.
    const std::string readingKey = std::string(typeid(Prototype).name()) + '/' + asked;
    // If A is based on B and B on A, reading A asks for B, which asks for A again: A's key is
    // still in m_reading, so B gets null and the recursion ends. The class is part of the key, so
    // a style may use one of the same name but another class.
    if (std::find(m_reading.begin(), m_reading.end(), readingKey) != m_reading.end()) {
        dbWarningf("Style %s names itself as its base; it is treated as missing", asked.c_str());
        return nullptr;
    }
    // The walk goes from the globals to the sheet and then to the style, so it works from whatever
    // table the caller is in. Each way out pops what was pushed: one table without the sheet, two
    // without the style, three after a build.
    state.PushGlobalTable();
    const bool hasSheet = state.PushTable(m_name);
    if (!hasSheet) {
        state.PopTable();
        return nullptr;
    }
    if (state.GetType(asked) != LuaType::Table || !state.PushTable(asked)) {
        dbWarningf("Error, %s style not found in Scriptory file", asked.c_str());
        state.PopTable();
        state.PopTable();
        return nullptr;
    }
    m_reading.push_back(readingKey);
    // The constructor reads from the table just pushed and may come back into getStyle for a base.
    // Nested calls remove their own keys, so pop_back takes off the key pushed here.
    auto prototype = std::make_unique<Prototype>(state);
    m_reading.pop_back();
    state.PopTable();
    state.PopTable();
    state.PopTable();
    // A base read on the way may have brought a style of this name already: the first stays.
    if (Prototype* loaded = findIn(list, name)) {
        return loaded;
    }
    // The name is what findIn compares, so it is set before the prototype joins the list.
    setStyleName(*prototype, asked);
    list.push_back(std::move(prototype));
    return list.back().get();
}

// In this group the list passed on decides which class getStyle builds.
UI::InterfaceElement* StyleSheet::getElementStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_elementStyles, state, name);
}
UI::ElementText* StyleSheet::getTextStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_textStyles, state, name);
}
UI::ScrollView* StyleSheet::getScrollViewStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_scrollViewStyles, state, name);
}
UI::TextButton* StyleSheet::getButtonStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_buttonStyles, state, name);
}
UI::NewScrollBar* StyleSheet::getScrollBarStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_scrollBarStyles, state, name);
}
UI::NewListBox* StyleSheet::getListBoxStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_listBoxStyles, state, name);
}
UI::NewDropDownListBox* StyleSheet::getDropDownListBoxStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_dropDownListBoxStyles, state, name);
}
UI::NewTextInput* StyleSheet::getTextInputStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_textInputStyles, state, name);
}
UI::Table* StyleSheet::getTableStyle(Scriptory& state, std::string_view name) {
    return getStyle(m_tableStyles, state, name);
}

// The find functions need no Lua state: they see only styles already loaded, and give null without
// a warning for others.
UI::InterfaceElement* StyleSheet::findElementStyle(std::string_view name) const {
    return findIn(m_elementStyles, name);
}
UI::ElementText* StyleSheet::findTextStyle(std::string_view name) const {
    return findIn(m_textStyles, name);
}
UI::ScrollView* StyleSheet::findScrollViewStyle(std::string_view name) const {
    return findIn(m_scrollViewStyles, name);
}
UI::TextButton* StyleSheet::findButtonStyle(std::string_view name) const {
    return findIn(m_buttonStyles, name);
}
UI::NewScrollBar* StyleSheet::findScrollBarStyle(std::string_view name) const {
    return findIn(m_scrollBarStyles, name);
}
UI::NewListBox* StyleSheet::findListBoxStyle(std::string_view name) const {
    return findIn(m_listBoxStyles, name);
}
UI::NewDropDownListBox* StyleSheet::findDropDownListBoxStyle(std::string_view name) const {
    return findIn(m_dropDownListBoxStyles, name);
}
UI::NewTextInput* StyleSheet::findTextInputStyle(std::string_view name) const {
    return findIn(m_textInputStyles, name);
}
UI::Table* StyleSheet::findTableStyle(std::string_view name) const {
    return findIn(m_tableStyles, name);
}

// The pointer leads into the map and holds until the sheet is destroyed; callers must test it for
// null.
const std::string* StyleSheet::getAttribute(std::string_view name) const {
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end()) {
        dbTracef("Attribute %s not found in stylesheet!", std::string(name).c_str());
        return nullptr;
    }
    return &found->second;
}
