/*
 * Keeps the script language in one table, whose rows tie a written form to a function that
 * converts the arguments and makes the renderer call. The parser finds rows by keyword, and the
 * scanner asks the table which words are reserved. A command that is already built is traced back
 * to its row by the address of its entry point, so no two rows may share one. That is how the
 * inverse block learns what undoes each command. The table is built on first use and not changed
 * afterwards, so references and spans into it stay valid.
 */
#include "Objects/StateBlock/Script/StateStatements.h"

#include "Lumenor/rndTable.h"
#include "Objects/StateBlock/FragmentProgramManager.h"
#include "Objects/StateBlock/StateCommandBlock.h"
#include "Objects/StateBlock/VertexProgramManager.h"
#include "Objects/Texture/Texture.h"

#include <algorithm>
#include <utility>

namespace {

using Arguments = std::span<const StateValue>;

/// The names of the register combiners' parameters.
enum CombinerName {
    ConstantColour0 = 0x852A,
    ConstantColour1 = 0x852B,
    NumCombiners = 0x854E,
    ColourSumClamp = 0x854F
};

/// An argument as the type that a call wants. A whole number may have been written as a decimal or as a switch.
template <class T>
T as(const StateValue& value) {
    // A bool, float, vector4 or texture must be stored as exactly that type, or std::get throws.
    // Integers and enums accept three sources: a symbol's 32-bit number, a decimal (the 2 of
    // "activeTexture 2" is scanned as a float) and a switch, where true becomes 1.
    if constexpr (std::is_same_v<T, bool> || !(std::is_integral_v<T> || std::is_enum_v<T>)) {
        return std::get<T>(value);
    } else {
        if (const auto* whole = std::get_if<std::uint32_t>(&value))
            return static_cast<T>(*whole);
        if (const auto* decimal = std::get_if<float>(&value))
            return static_cast<T>(toInt(*decimal));
        return static_cast<T>(std::get<bool>(value));
    }
}

template <class Result, class... Parameters>
void callWith(Result (*function)(Parameters...), Arguments arguments) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        // References and const are stripped because as() returns a value; the temporary lives
        // until the call is over.
        function(as<std::remove_cvref_t<Parameters>>(arguments[I])...);
    }
    (std::index_sequence_for<Parameters...>());
}

/// For the statements whose parameters are exactly those of an entry of the renderer's table.
template <auto Entry>
void call(const rndTable& gl, Arguments arguments) {
    // Entry names a member of the table that holds a function pointer. It is read at call time, so
    // the same row works with whichever table is passed in.
    callWith(gl.*Entry, arguments);
}

// The same for functions that stand outside the renderer's table; that argument remains so that
// the signature fits StateFunc.
template <auto Select>
void selectProgram(const rndTable&, Arguments arguments) {
    callWith(Select, arguments);
}

// The name is a template argument, not a run-time one, so that each option gets a function with
// its own address, by which statementOf() tells the rows apart. The value may be a count or a
// switch: true is sent as 1.
template <CombinerName Name>
void combinerParam(const rndTable& gl, Arguments arguments) {
    gl.setCombinerParam(Name, as<int>(arguments[0]));
}

template <CombinerName Name>
void combinerColour(const rndTable& gl, Arguments arguments) {
    gl.setCombinerColour(Name, as<vector4>(arguments[0]));
}

// The script gives the stage first and the colour second; the name goes between them.
template <CombinerName Name>
void combinerStageColour(const rndTable& gl, Arguments arguments) {
    gl.setCombinerStageColour(as<int>(arguments[0]), Name, as<vector4>(arguments[1]));
}

// The switch picks the plane: true means eye, false means object. The four numbers that follow it
// in the script arrive as one vector4, so there are three arguments, not six.
void texgenPlane(const rndTable& gl, Arguments arguments) {
    const TexgenPlane plane = as<bool>(arguments[1]) ? TexgenPlane::Eye : TexgenPlane::Object;
    gl.setTexgenPlane(as<TexCoord>(arguments[0]), plane, as<vector4>(arguments[2]));
}

// A null texture leaves the current binding as it is.
void bindTexture(const rndTable&, Arguments arguments) {
    if (const Texture* texture = as<const Texture*>(arguments[0]))
        texture->bind();
}

// The unit comes first in the script, so the texture is the second argument.
void bindTextureToUnit(const rndTable&, Arguments arguments) {
    if (const Texture* texture = as<const Texture*>(arguments[1]))
        texture->bind(as<int>(arguments[0]));
}

// Defaults get the same stored type as a symbol read from a script, so as() treats both alike.
template <class Enum>
StateValue code(Enum value) {
    return static_cast<std::uint32_t>(value);
}

/// Forms that share a keyword stand together, in the order in which a syntax message lists them.
std::vector<StateStatement> makeStatements() {
    using enum StateParam;
    using enum StateStatement::Undo;
    using R = rndTable;
    // Rows with Restore list the values for their last parameters only: setCap has two parameters
    // and one default, so its symbol survives in the inverse.
    const StateValue keep = code(StencilOp::Keep);
    const StateValue linear = code(TextureFilter::Linear);
    const StateValue clamp = code(TextureWrap::Clamp);

    // clang-format off
    return {
        {"setVertexColour", "", {Colour}, SF_Colour, call<&R::setColour>, Restore, {vector4(1, 1, 1, 1)}},
        {"setCap", "", {Symbol, Bool}, SF_SetCap, call<&R::setState>, Restore, {false}},
        {"depthWrite", "", {Bool}, SF_Bool, call<&R::setDepthWrite>, Restore, {true}},
        {"colourWrite", "", {Bool, Bool, Bool, Bool}, SF_Bool4, call<&R::setColourWrite>,
            Restore, {true, true, true, true}},
        {"depthFunc", "", {Symbol}, SF_CompareFunc, call<&R::setDepthFunc>, Restore, {code(CompareFunc::LessEqual)}},
        {"srcBlend", "", {Symbol}, SF_Int, call<&R::setBlendSource>, Restore, {code(BlendFactor::Default)}},
        {"destBlend", "", {Symbol}, SF_Int, call<&R::setBlendDest>, Restore, {code(BlendFactor::Default)}},
        {"alphaFunc", "", {Symbol}, SF_CompareFunc, call<&R::setAlphaFunc>, Restore, {code(CompareFunc::Greater)}},
        {"alphaRef", "", {Float}, SF_Float, call<&R::setAlphaRef>, Restore, {0.0f}},
        {"fillMode", "", {Symbol}, SF_Int, call<&R::setFillMode>, Restore, {code(FillMode::Solid)}},
        {"cullMode", "", {Symbol}, SF_Int, call<&R::setCullFace>, Restore, {code(CullMode::Back)}},
        {"lineWidth", "", {Float}, SF_Float, call<&R::setLineWidth>, Restore, {1.0f}},
        {"pointSize", "", {Float}, SF_Float, call<&R::setPointSize>, Restore, {1.0f}},
        {"polygonOffset", "", {Float, Float}, SF_Float2, call<&R::setPolygonOffset>, Restore, {0.0f, 0.0f}},
        {"stencilMask", "", {Symbol}, SF_Int, call<&R::setStencilMask>, Restore, {~0u}},
        {"stencilFunc", "", {Symbol, Int, Int}, SF_StencilFunc, call<&R::setStencilFunc>,
            Restore, {code(CompareFunc::Always), 0u, 0u}},
        {"stencilOp", "", {Symbol, Symbol, Symbol}, SF_StencilOp, call<&R::setStencilOp>, Restore, {keep, keep, keep}},
        {"material", "", {Symbol, Colour}, SF_IntColour, call<&R::setMaterial>},

        {"texture", "", {Texture}, SF_Texture, bindTexture, Skip},
        {"textureBind", "", {Count, Texture}, SF_TextureUnit, bindTextureToUnit, Skip},
        {"activeTexture", "", {Count}, SF_Int, call<&R::setActiveTexture>, SelectUnit},
        {"textureMode", "", {Symbol}, SF_Int, call<&R::setTextureMode>, Restore, {code(TextureMode::Modulate)}},
        {"textureFilter", "", {Symbol, Symbol}, SF_TextureFilter, call<&R::setTextureFilter>,
            Restore, {linear, linear}},
        {"textureWrap", "", {Symbol, Symbol, Symbol}, SF_TextureWrap, call<&R::setTextureWrap>,
            Restore, {clamp, clamp, clamp}},
        {"texgenMode", "", {Symbol, Symbol}, SF_TexGenMode, call<&R::setTexgenMode>},
        {"texgenPlane", "", {Symbol, Bool, Vector}, SF_TexGenPlane, texgenPlane},

        {"combineSource", "", std::vector(4, Symbol), SF_Int4, call<&R::setCombineSource>},
        {"combineFunction", "", {Symbol, Symbol, Float}, SF_IntIntFloat, call<&R::setCombineFunction>},
        {"combineColour", "", {Colour}, SF_Colour, call<&R::setCombineColour>},
        {"combineColourStage", "", {Count, Colour}, SF_IntColour, call<&R::setUnitColour>},

        {"combinerInput", "", std::vector(6, Symbol), SF_CombinerInput, call<&R::setCombinerInput>},
        {"combinerOutput", "", {Symbol, Symbol, Symbol, Symbol, Symbol, Symbol, Symbol, Bool, Bool, Bool},
            SF_CombinerOutput, call<&R::setCombinerOutput>},
        {"finalCombinerInput", "", std::vector(4, Symbol), SF_Int4, call<&R::setFinalCombinerInput>},
        {"combinerParam", "numCombiners", {Count}, SF_CombinerParam, combinerParam<NumCombiners>},
        {"combinerParam", "constColour0", {Colour}, SF_CombinerColour, combinerColour<ConstantColour0>},
        {"combinerParam", "constColour1", {Colour}, SF_CombinerColour, combinerColour<ConstantColour1>},
        {"combinerParam", "colourSumClamp", {Bool}, SF_CombinerParam, combinerParam<ColourSumClamp>},
        {"combinerStageParam", "constColour0", {Symbol, Colour}, SF_StageColour, combinerStageColour<ConstantColour0>},
        {"combinerStageParam", "constColour1", {Symbol, Colour}, SF_StageColour, combinerStageColour<ConstantColour1>},

        {"disableArrayElement", "", {Symbol}, SF_Int, call<&R::disableArrayElement>},
        {"enableArrayElement", "", {Symbol}, SF_Int, call<&R::enableArrayElement>},

        {"setVertexProgram", "", {Symbol}, SF_VertexProgram,
            selectProgram<&VertexProgramManager::setVertexProgram>, Skip},
        {"setFragmentProgram", "", {Symbol}, SF_FragmentProgram,
            selectProgram<&FragmentProgramManager::setFragmentProgram>, Skip},
        {"setProgramVarLocal", "", {Symbol, Int, Vector}, SF_ProgramParam, call<&R::setProgramLocal>},
        {"setProgramVarEnv", "", {Symbol, Int, Vector}, SF_ProgramParam, call<&R::setProgramEnv>},
    };
    // clang-format on
}

// Built inside a function so that it exists whenever it is first asked for, even during the
// start-up of other static objects.
const std::vector<StateStatement>& statements() {
    static const std::vector<StateStatement> table = makeStatements();
    return table;
}

// The command must have an entry point from the table, since the search result is used without a
// test for the end.
const StateStatement& statementOf(const StateCommand& command) {
    return *std::ranges::find(statements(), command.entryPoint, &StateStatement::entryPoint);
}

// Starts from a full copy, so that type, entry point and leading arguments carry over. A row
// without defaults therefore repeats the command unchanged.
StateCommand inverseOf(const StateCommand& command) {
    StateCommand inverse = command;
    inverse.owner = nullptr;
    const std::vector<StateValue>& defaults = statementOf(command).defaults;
    // Aligned at the end: with the default {false}, the arguments {symbol, true} become {symbol,
    // false}. There must be at least as many arguments as defaults.
    std::ranges::copy_backward(defaults, inverse.arguments.end());
    return inverse;
}

}  // namespace

// Relies on forms with the same keyword standing together: it takes the first one and as many rows
// as the keyword has, four for "combinerParam". An unknown keyword gives an empty span at the end
// of the table.
std::span<const StateStatement> findStatements(std::string_view keyword) {
    const auto first = std::ranges::find(statements(), keyword, &StateStatement::keyword);
    return {first, static_cast<std::size_t>(std::ranges::count(statements(), keyword, &StateStatement::keyword))};
}

// Options are reserved as well, so "numCombiners" cannot serve as the name of a block or symbol.
// The word must not be empty, since it would match the empty option of a row.
bool isStatementKeyword(std::string_view word) {
    return std::ranges::any_of(statements(), [&](const StateStatement& statement) {
        return statement.keyword == word || statement.option == word;
    });
}

// The number is the row's position, so inserting a row shifts the numbers of those after it.
int statementIndexOf(StateFunc entryPoint) {
    const auto found = std::ranges::find(statements(), entryPoint, &StateStatement::entryPoint);
    return found == statements().end() ? -1 : static_cast<int>(found - statements().begin());
}

std::string statementNameAt(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge number. The -1 of
    // statementIndexOf() thus gives an empty name.
    if (index < 0 || static_cast<std::size_t>(index) >= statements().size())
        return {};
    const StateStatement& statement = statements()[static_cast<std::size_t>(index)];
    std::string name(statement.keyword);
    if (!statement.option.empty())
        (name += ' ') += statement.option;
    return name;
}

// For "depthWrite, activeTexture 1, textureMode, textureFilter, activeTexture 2, textureWrap" the
// inverse is: activeTexture 2, textureWrap, activeTexture 1, textureFilter, textureMode,
// depthWrite. Each texture setting is thus restored while its own unit is selected; a plain
// reversal would select the unit too late.
std::shared_ptr<StateCommandBlock> createInverseBlock(const StateCommandBlock& source) {
    auto inverse = std::make_shared<StateCommandBlock>(source.getGL(), "!" + source.getName());

    // Walking backwards, the commands for a texture unit are met before the command that selects it.
    std::vector<StateCommand> group;
    // The exchange empties the group before its commands are added, so the next unit starts with a
    // fresh one.
    const auto addGroup = [&] {
        for (StateCommand& command : std::exchange(group, {}))
            inverse->addCommand(std::move(command));
    };
    for (auto command = source.getCommands().rbegin(); command != source.getCommands().rend(); ++command) {
        const StateStatement::Undo undo = statementOf(**command).undo;
        if (undo == StateStatement::Undo::SelectUnit) {
            // The selection goes in first, with its unit unchanged because the row has no
            // defaults, and then the inverses gathered for that unit.
            inverse->addCommand(inverseOf(**command));
            addGroup();
        } else if (undo != StateStatement::Undo::Skip) {
            // Serves both Repeat and Restore, as inverseOf() changes nothing where a row has no
            // defaults.
            group.push_back(inverseOf(**command));
        }
    }
    // What is left stood before the first unit selection, or is the whole block if it selects
    // none.
    addGroup();
    return inverse;
}
