/*
 * Reads one material from a model file and adds its shaders to the mesh. The whole chunk is parsed
 * first, so a faulty one leaves the mesh's shaders as they were; then the shader is made, filled
 * with the stored values and added together with the two that draw it under further lights. Chunks
 * with names match values to variables by name, older ones by position.
 */
#include "Objects/Mesh/MaterialChunk.h"

#include "Debug/Debug.h"
#include "Objects/Mesh/Mesh.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Orvask/IFF.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFirstVersionWithNames = 1001;
constexpr std::size_t kMaxNameLength = 259;
constexpr std::size_t kMaxValueSize = 64;

/// The shaders that draw a material under the lights beyond the first.
struct LightCompanions {
    std::string_view shader;
    std::string_view additiveLight;
    std::string_view light;
};

// A row may borrow from another material: megalith uses shipLight, and innateSS is its own
// additive shader.
constexpr LightCompanions kLightCompanions[] = {
    {"default", "defaultAdditiveLight", "defaultLight"},
    {"matte", "matteAdditiveLight", "matteLight"},
    {"matteAlpha", "matteAlphaAdditiveLight", "matteAlphaLight"},
    {"ship", "shipAdditiveLight", "shipLight"},
    {"badge", "badgeAdditiveLight", "badgeLight"},
    {"megalith", "megalithAdditiveLight", "shipLight"},
    {"thruster", "thrusterAdditiveLight", "thrusterLight"},
    {"alphateamglow", "alphateamglowAdditiveLight", "shadowLight"},
    {"innateSS", "innateSS", "innateSSLight"},
};

// The value is a view that owns no bytes, so the data it points to must outlive the parameter.
struct Parameter {
    std::span<const std::uint8_t> value;
    std::string name;
};

bool readName(IFFChunk& chunk, std::string& name) {
    return chunk.read(name) && name.size() <= kMaxNameLength;
}

// Each record holds a type, a byte count, the value and, from version 1001 on, a name; the reads
// have to keep that order.
bool readParameters(IFFChunk& chunk, std::vector<Parameter>& parameters) {
    for (auto count = chunk.get<std::uint32_t>(); count > 0; --count) {
        Parameter& parameter = parameters.emplace_back();
        chunk.skip(sizeof(StateVarType));  // the shader's own idea of the type counts
        parameter.value = chunk.take(chunk.get<std::uint32_t>());
        // Checked for each record, so a count larger than the data ends at the first failed read.
        if (!chunk.ok() || parameter.value.size() > kMaxValueSize)
            return false;
        if (chunk.version() >= kFirstVersionWithNames && !readName(chunk, parameter.name))
            return false;
    }
    return chunk.ok();
}

std::unique_ptr<CompoundStateBlockInstance> makeShader(std::string_view name, const IFF& iff) {
    CompoundStateBlock* block = StateBlockManager::i()->findCompoundStateBlock(name);
    if (!block)
        dbFatalf("unable to load %s\n%s", std::string(name).c_str(), iff.getName().c_str());
    return std::make_unique<CompoundStateBlockInstance>(block);
}

// Without names the order in the chunk is the only link: value 0 goes to variable 0, value 1 to
// variable 1.
void setByPosition(CompoundStateBlockInstance& shader, const std::vector<Parameter>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        shader.getVariables().setStoredValue(static_cast<int>(i), parameters[i].value);
}

/// Returns the name of a variable that the shader needs and did not get, or null.
const char* setByName(CompoundStateBlockInstance& shader, const std::vector<Parameter>& parameters) {
    const CompoundStateBlock& block = *shader.getBlock();
    StateVariableInstance& values = shader.getVariables();
    std::vector<bool> supplied(block.getNumStaticVariables());
    for (const Parameter& parameter : parameters) {
        values.setStoredValue(values.findVariable(parameter.name), parameter.value);
        // Only static variables have to be supplied; a name that is not among them marks nothing.
        if (unsigned index = 0; block.findStaticVariable(parameter.name, index))
            supplied[index] = true;
    }
    // With three static variables and values for 0 and 2, the search stops at 1 and that name is
    // reported; further gaps are not.
    const auto missing = std::find(supplied.begin(), supplied.end(), false);
    return missing == supplied.end() ? nullptr
                                     : block.getStaticVariable(static_cast<unsigned>(missing - supplied.begin()));
}

void addWithCompanions(Mesh& mesh, std::unique_ptr<CompoundStateBlockInstance> shader, std::string_view name,
                       const IFF& iff) {
    const auto row = std::find_if(std::begin(kLightCompanions), std::end(kLightCompanions),
                                  [name](const LightCompanions& entry) { return entry.shader == name; });
    const auto makeCompanion = [&](std::string_view LightCompanions::*column) {
        std::unique_ptr<CompoundStateBlockInstance> companion;  // stays null without a row, to keep the numbers in step
        if (row != std::end(kLightCompanions)) {
            companion = makeShader(row->*column, iff);
            // The companion takes over the base shader's values, so those must be set before this
            // runs.
            companion->getVariables().copyValuesFrom(shader->getVariables());
        }
        return companion;
    };
    // Each material adds one entry of each of the three types, null or not. The base shader goes
    // last because the companions copy from it before it is moved away.
    mesh.addShader(StateBlock_Type::AdditiveLight, makeCompanion(&LightCompanions::additiveLight));
    mesh.addShader(StateBlock_Type::Light, makeCompanion(&LightCompanions::light));
    mesh.addShader(StateBlock_Type::Base, std::move(shader));
}

}  // namespace

bool handleSTAT(IFF& iff, IFFChunk& chunk, Mesh& mesh) {
    std::string label;
    std::string name;
    std::vector<Parameter> parameters;
    // The chunk holds two names and then the parameters; the second name picks the shader.
    if (!readName(chunk, label) || !readName(chunk, name) || !readParameters(chunk, parameters))
        return iff.fail("a material is faulty");

    std::unique_ptr<CompoundStateBlockInstance> shader = makeShader(name, iff);
    if (chunk.version() < kFirstVersionWithNames) {
        setByPosition(*shader, parameters);
    } else if (const char* missing = setByName(*shader, parameters)) {
        dbFatalf("Missing shader parameter value (%s) when parsing shader script (%s) for model (%s).", missing,
                 name.c_str(), iff.getName().c_str());
    }
    if (strEqualNoCase(name, "matteAlpha"))
        mesh.setHasAlphaShader(true);
    addWithCompanions(mesh, std::move(shader), name, iff);
    return true;
}
