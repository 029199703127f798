/*
 * Gives scripts one shared set of overlay templates, graphics and numbered parameters, and draws
 * from it into one debug-render channel. A script loads a file, makes the parameter list, fills it
 * by index and displays a template with it; the parameters then stay for the next display until
 * they are set or made anew. Parameters and the shown lists hold plain pointers to what the maps
 * own, so an entry that a later load replaces is set aside while either still needs it. Such
 * entries are freed when the channel is cleared or the parameters are made anew.
 */
#include "ScriptView/Libraries/LuaATILib.h"

#include "Localizer/Localizer.h"
#include "MainUI/ATITemplate.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Script/ScriptPath.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/Scriptory.h"
#include "UI/UIGraphic.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using Name = const char*;

constexpr std::string_view kChannel = "LuaATI";
// Counted in UTF-16 units; ATI_AddString() cuts longer text.
constexpr std::size_t kMaxTextLength = 260;

template <class Thing>
using Named = std::map<std::string, std::unique_ptr<Thing>, std::less<>>;

/// One set for the program; the parameters borrow the graphics. What is drawn stays on screen until cleared, and the
/// screen draws from the textures of the templates and graphics that drew it.
struct Overlays {
    Named<ATITemplate> templates;
    Named<UIGraphic> graphics2D;
    Named<UIGraphic> graphics3D;
    std::vector<ATIParameter> parameters;
    /// What has drawn since the overlays were last cleared.
    std::vector<const ATITemplate*> shownTemplates;
    std::vector<const UIGraphic*> shownGraphics;
    /// What a file loaded since has replaced under its name, kept while the screen or a parameter still needs it.
    std::vector<std::unique_ptr<ATITemplate>> replacedTemplates;
    std::vector<std::unique_ptr<UIGraphic>> replacedGraphics;
};

Overlays s_overlays;

bool isNeeded(const ATITemplate& overlay) {
    return std::ranges::find(s_overlays.shownTemplates, &overlay) != s_overlays.shownTemplates.end();
}

// Also true for a graphic that is in a parameter but not drawn yet, since the next display would
// use it.
bool isNeeded(const UIGraphic& graphic) {
    return std::ranges::find(s_overlays.shownGraphics, &graphic) != s_overlays.shownGraphics.end() ||
           std::ranges::find(s_overlays.parameters, &graphic, &ATIParameter::graphic) != s_overlays.parameters.end();
}

template <class Thing>
void store(Named<Thing>& things, const std::string& name, std::unique_ptr<Thing> thing,
           std::vector<std::unique_ptr<Thing>>& replaced) {
    std::unique_ptr<Thing>& entry = things[name];
    // Moving the pointer leaves the old object at its address, so what points to it stays valid.
    // One that nothing needs is destroyed by the assignment below; a new name starts out null.
    if (entry && isNeeded(*entry))
        replaced.push_back(std::move(entry));
    entry = std::move(thing);
}

void dropWhatIsNoLongerNeeded() {
    std::erase_if(s_overlays.replacedTemplates, [](const auto& overlay) { return !isNeeded(*overlay); });
    std::erase_if(s_overlays.replacedGraphics, [](const auto& graphic) { return !isNeeded(*graphic); });
}

template <class Thing>
void noteShown(std::vector<const Thing*>& shown, const Thing* thing) {
    // A template displayed again and again is listed once, so the list does not grow with the
    // number of draws.
    if (thing && std::ranges::find(shown, thing) == shown.end())
        shown.push_back(thing);
}

/// Calls `read` with each table of the list current, up to the first entry that is not a table.
template <class Read>
void readTables(Scriptory& file, std::string_view list, const Read& read) {
    const auto scope = file.Enter(std::string(list));
    if (!scope)
        return;
    for (const Scriptory::Entry& entry : file.Entries()) {
        if (entry.type != LuaType::Table)
            return;
        // Held to the end of the turn, so that the callback reads the fields of this entry's
        // table.
        const auto table = file.Enter(entry.key);
        read(entry.key);
    }
}

void read2DGraphic(Scriptory& file, const std::string& name) {
    using enum UIGraphic::Kind;
    constexpr std::pair<const char*, UIGraphic::Kind> kKinds[] = {
        {"mesh", Mesh2D}, {"text", Text2D}, {"texture", Texture2D}};
    // The first kind present wins: an entry with both a mesh and a texture becomes a mesh. With
    // none of the three nothing is stored, and an earlier graphic of that name stays.
    for (const auto& [table, kind] : kKinds) {
        if (file.GetType(table) != LuaType::Table)
            continue;
        const auto scope = file.Enter(table);
        store(s_overlays.graphics2D, name, UIGraphic::create(kind, file), s_overlays.replacedGraphics);
        return;
    }
}

void read3DGraphic(Scriptory& file, const std::string& name) {
    if (file.GetType("mesh") != LuaType::Table)
        return;
    const auto scope = file.Enter("mesh");
    store(s_overlays.graphics3D, name, UIGraphic::create(UIGraphic::Kind::Mesh3D, file), s_overlays.replacedGraphics);
}

void ATI_LoadTemplates(Name path) {
    if (!mayOpenDataScriptPath("ATI_LoadTemplates", path))
        return;
    // A state of its own, which keeps the file's globals out of the mission script's. It is gone
    // when the function returns, so templates and graphics are built before that.
    Scriptory file{{}, Scriptory::kDataBudget};
    file.RegisterLibrary("luarender");
    // A failure is only traced. The reads below go on with whatever the state holds, and a list
    // that is not there is passed over.
    if (!file.LoadFile(path))
        ScriptTrace("Can't load ATI templates from '%s'", path);
    readTables(file, "VORN_ATITemplates", [&](const std::string& name) {
        store(s_overlays.templates, name, std::make_unique<ATITemplate>(file, name), s_overlays.replacedTemplates);
    });
    readTables(file, "VORN_UIGraphic2D", [&](const std::string& name) { read2DGraphic(file, name); });
    readTables(file, "VORN_UIGraphic3D", [&](const std::string& name) { read3DGraphic(file, name); });
}

void ATI_CreateParameters(int count) {
    // The maximum is taken before the cast, as -1 cast to an unsigned size would ask for a huge
    // list. Assigning also drops the old graphic pointers, so replaced graphics may now be freed.
    s_overlays.parameters.assign(static_cast<std::size_t>(std::max(count, 0)), {});
    dropWhatIsNoLongerNeeded();
}

/// Null for a number beyond the list, which is ignored.
ATIParameter* parameter(unsigned index) {
    return index < s_overlays.parameters.size() ? &s_overlays.parameters[index] : nullptr;
}

template <ATIParamType Type, auto Member, class Value>
void setParameter(unsigned index, Value value) {
    // The whole entry is reset before the value is set, so a parameter that changes from a graphic
    // to a number no longer keeps that graphic needed.
    if (ATIParameter* entry = parameter(index)) {
        *entry = {.type = Type};
        entry->*Member = std::move(value);
    }
}

void ATI_AddString(unsigned index, Name text) {
    std::u16string wide = Localizer::ConvertLocIDToLocalized(std::string_view(text));
    if (wide.size() > kMaxTextLength)
        wide.resize(kMaxTextLength);
    setParameter<ATIParamType::String, &ATIParameter::text>(index, std::move(wide));
}

// The parameter takes the object, not the name: if a file loaded later replaces the graphic, the
// parameter goes on with the old one until it is set again. An unknown name leaves the parameter
// unchanged.
template <ATIParamType Type>
void setGraphic(unsigned index, Name name, const Named<UIGraphic>& graphics, const char* dimension) {
    const auto found = graphics.find(std::string_view(name));
    if (found == graphics.end())
        ScriptTrace("%s graphic parameter '%s' not found", dimension, name);
    else
        setParameter<Type, &ATIParameter::graphic>(index, static_cast<const UIGraphic*>(found->second.get()));
}

void ATI_AddGraphic2D(unsigned index, Name name) {
    setGraphic<ATIParamType::Graphic2D>(index, name, s_overlays.graphics2D, "2D");
}

void ATI_AddGraphic3D(unsigned index, Name name) {
    setGraphic<ATIParamType::Graphic3D>(index, name, s_overlays.graphics3D, "3D");
}

void ATI_Display2D(Name name, const vector4& rectangle, unsigned flags) {
    const auto found = s_overlays.templates.find(std::string_view(name));
    if (found == s_overlays.templates.end()) {
        ScriptTrace("Template %s not found", name);
        return;
    }
    DebugRender::SetAutoClear(kChannel, false);
    found->second->display(kChannel, rectangle, s_overlays.parameters, flags);
    noteShown(s_overlays.shownTemplates, found->second.get());
    // Every graphic in the list counts as shown, whether or not this template draws it.
    for (const ATIParameter& parameter : s_overlays.parameters)
        noteShown(s_overlays.shownGraphics, parameter.graphic);
}

void ATI_Display3D(Name, const vector3&, const vector3&, float, unsigned) {}

void ATI_Clear() {
    DebugRender::Clear(kChannel);
    DebugRender::SetAutoClear(kChannel, false);
    // Emptied before the drop, which would otherwise still find everything needed. A replaced
    // graphic that a parameter holds survives this.
    s_overlays.shownTemplates.clear();
    s_overlays.shownGraphics.clear();
    dropWhatIsNoLongerNeeded();
}

}  // namespace

// The order matters: the channel is cleared before the templates and graphics whose textures it
// draws from are destroyed, and the parameters go before the graphics they point to.
void clearScriptOverlays() {
    ATI_Clear();
    s_overlays.parameters.clear();
    s_overlays.replacedTemplates.clear();
    s_overlays.replacedGraphics.clear();
    s_overlays.templates.clear();
    s_overlays.graphics2D.clear();
    s_overlays.graphics3D.clear();
}

// The list itself, not a copy: a later ATI_CreateParameters() or clearScriptOverlays() changes it
// under the holder, so a pointer to an entry must not be kept.
const std::vector<ATIParameter>& getScriptOverlayParameters() {
    return s_overlays.parameters;
}

LuaLibrary makeLuaATILib() {
    using P = ATIParameter;
    using enum ATIParamType;
    LuaLibrary lib("luaATI");
    lib.bind(SCRIPT_FUNCTION(ATI_LoadTemplates, "file"))
        .does("Loads the overlay templates and graphics from the script file of the game's data; a path outside the "
              "data is refused.");
    lib.bind(SCRIPT_FUNCTION(ATI_CreateParameters, "count"))
        .does("Makes that many empty parameters for the next overlays drawn.");
    lib.bind("ATI_AddFloat", &setParameter<Float, &P::number, float>, "ATI_AddFloat(index, value)")
        .does("Sets the parameter at that place, from 0, to the number.");
    lib.bind("ATI_AddColour", &setParameter<Colour, &P::colour, vector4>, "ATI_AddColour(index, colour)")
        .does("Sets the parameter at that place, from 0, to the colour.");
    lib.bind(SCRIPT_FUNCTION(ATI_AddString, "index, text"))
        .does("Sets the parameter at that place, from 0, to the text or text id.");
    lib.bind("ATI_AddWString", &setParameter<String, &P::text, std::u16string>, "ATI_AddWString(index, text)")
        .does("Sets the parameter at that place, from 0, to the text.");
    // Position and scale share one field of the parameter; only the type tells them apart.
    lib.bind("ATI_AddPosition", &setParameter<Position, &P::vector, vector3>, "ATI_AddPosition(index, position)")
        .does("Sets the parameter at that place, from 0, to the position.");
    lib.bind("ATI_AddScale", &setParameter<Scale, &P::vector, vector3>, "ATI_AddScale(index, scale)")
        .does("Sets the parameter at that place, from 0, to the scale.");
    lib.bind(SCRIPT_FUNCTION(ATI_AddGraphic2D, "index, name"))
        .does("Sets the parameter at that place, from 0, to the flat graphic of that name.");
    lib.bind(SCRIPT_FUNCTION(ATI_AddGraphic3D, "index, name"))
        .does("Sets the parameter at that place, from 0, to the solid graphic of that name.");
    lib.bind(SCRIPT_FUNCTION(ATI_Display2D, "template, rectangle, flags"))
        .does("Draws the template of that name in the rectangle, with the parameters, until ATI_Clear.");
    lib.bind(SCRIPT_FUNCTION(ATI_Display3D, "template, from, to, size, flags"))
        .does("Does nothing: templates are drawn flat only.");
    lib.bind(SCRIPT_FUNCTION(ATI_Clear, "")).does("Takes every overlay drawn from templates off the screen.");
    return lib;
}
