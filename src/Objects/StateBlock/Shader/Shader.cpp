/*
 * Builds a shader from a script and gives each drawn object its own set of parameter values. parse
 * reads the head first, because the passes bind their fields to the parameters declared there,
 * then hands each "{" to a new ShaderPass and gathers all faults into one trace. A ShaderInstance
 * copies the parameters with their bound fields, so several instances write into the same pass
 * fields. The values of the one applied last are the ones drawn, which is why render applies them
 * just before its passes.
 */
#include "Objects/StateBlock/Shader/Shader.h"

#include "Debug/Debug.h"
#include "Objects/StateBlock/Shader/Parser.h"

namespace {

constexpr std::size_t kLongestName = 63;

std::string cut(std::string_view name) {
    return std::string(name.substr(0, kLongestName));
}

struct TypeWord {
    const char* text;
    ShaderParam::Type type;
};
constexpr TypeWord kTypes[]{
    {"long", ShaderParam::Type::Long}, {"float", ShaderParam::Type::Float}, {"texture", ShaderParam::Type::Texture}};

}  // namespace

void Shader::setName(std::string_view name) {
    m_name = cut(name);
}

// The three lists go together: m_paramList points into m_params, and the parameters point at
// fields of the passes.
void Shader::flush() {
    m_passes.clear();
    m_params.clear();
    m_paramList.clear();
}

void Shader::readHead(Parser& parser, ScriptFaults& faults) {
    parser.matchAny();  // the name as written; the catalog names the shader after its file
    if (!parser.matchString("("))
        return;
    // A quoted token may be empty.
    const auto atClose = [&] { return !parser.returnLookahead() || parser.returnLookahead()->starts_with(')'); };
    // Kept across the loop: an unknown type word leaves the type of the parameter before it. In "(
    // texture skin, colour tint )" tint becomes a texture too, with one fault.
    ShaderParam::Type type = ShaderParam::Type::Float;
    while (!atClose()) {
        if (parser.matchString(","))
            continue;
        bool known = false;
        for (const TypeWord& word : kTypes) {
            if (parser.matchString(word.text)) {
                type = word.type;
                known = true;
                break;
            }
        }
        if (!known) {
            faults.add(parser.getLineNum(), "unknown parameter type " + *parser.returnLookahead());
            parser.matchAny();
        }
        if (atClose())
            break;
        std::string name = *parser.returnLookahead();
        parser.matchAny();
        // A word token runs to the next white space, so "glow, texture" arrives here as "glow,".
        if (!name.empty() && name.back() == ',')
            name.pop_back();
        // A second parameter of the same name is still added and keeps its index, but lookups by
        // name find the first.
        if (findParam(m_paramList, name))
            faults.add(parser.getLineNum(), "parameter " + name + " is declared twice");
        // Held by pointer, so the addresses in m_paramList stay good while the vector grows.
        m_params.push_back(std::make_unique<ShaderParam>(type, cut(name)));
        m_paramList.push_back(m_params.back().get());
    }
    if (!parser.returnLookahead())
        faults.add(parser.getLineNum(), "the text ends among the parameters");
    parser.matchAny();  // the ")"
}

void Shader::parse(Parser& parser, bool flushable, std::string_view source) {
    m_flushable = flushable;
    ScriptFaults faults;
    readHead(parser, faults);
    parser.matchString("{");
    // Every branch consumes at least one token, so the loop ends on any text.
    while (parser.returnLookahead()) {
        if (parser.matchString("}")) {
            if (parser.returnLookahead())
                faults.add(parser.getLineNum(), "text after the end of the shader: " + *parser.returnLookahead());
            break;
        }
        if (parser.matchString("{")) {
            CorePtr<ShaderPass> pass = ShaderPass::create();
            pass->parsePass(parser, m_paramList, faults);
            addPass(std::move(pass));
        } else {
            faults.add(parser.getLineNum(), "expected a pass, found " + *parser.returnLookahead());
            parser.matchAny();
        }
    }
    // Replaces the count of an earlier parse, while passes and parameters add up.
    m_faultCount = faults.count;
    if (faults.count > 0) {
        // Copied into a string because a view need not end in the zero byte that "%s" relies on.
        const std::string name(source.empty() ? std::string_view(m_name) : source);
        dbTracef("Shader script %s, line %d: %s (%d faults in all; read past them)", name.c_str(), faults.firstLine,
                 faults.first.c_str(), faults.count);
    }
}

ShaderInstance::ShaderInstance(Shader& shader) : m_name(shader.getName()), m_shader(&shader) {
    for (const ShaderParam* param : shader.getParamList()) {
        auto& own = m_params.emplace_back(std::make_unique<ShaderParam>(param->getType(), param->getName()));
        // The value comes before the fields, since addInstance writes the current value at once
        // and would otherwise put zero into the pass.
        own->setValue(param->getValue());
        for (const ShaderParam::Destination& destination : param->getInstances())
            own->addInstance(destination);
    }
}

void ShaderInstance::applyParams() const {
    for (const auto& param : m_params)
        param->updateInstances();
}

bool ShaderInstance::setParam(int index, const ShaderParam::Value& value) {
    ShaderParam* param = getParam(index);
    // Only stores the value; the passes see it at the next applyParams.
    return param && param->setValue(value);
}

ShaderParam* ShaderInstance::getParam(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_params.size()
               ? m_params[static_cast<std::size_t>(index)].get()
               : nullptr;
}

ShaderParam* ShaderInstance::getParam(std::string_view name) const {
    for (const auto& param : m_params) {
        if (param->getName() == name)
            return param.get();
    }
    return nullptr;
}

void ShaderInstance::setName(std::string_view name) {
    m_name = cut(name);
}

Shader& ShaderInstance::getShader() const {
    // The parameters stay bound to the instance's own shader, so an override draws with the values
    // its own fields hold.
    Shader* override = Shader::getOverrideShader();
    return override ? *override : *m_shader;
}
