/*
 * Keeps one shader per script file, found by a normalised name, so repeated requests share the
 * same object. The map holds plain pointers that the catalog must delete itself, which
 * flushShaders does; shutdown therefore flushes before it drops the instance.
 */
#include "Objects/StateBlock/Shader/ShaderCatalog.h"

#include "Objects/StateBlock/Shader/Parser.h"

namespace {

constexpr std::size_t kLongestPath = 259;

}  // namespace

ShaderCatalog& ShaderCatalog::i() {
    // Made on first use, and made anew when asked for after shutdown.
    if (!s_instance)
        s_instance = std::make_unique<ShaderCatalog>();
    return *s_instance;
}

bool ShaderCatalog::startup() {
    i();
    return true;
}

bool ShaderCatalog::shutdown() {
    if (s_instance)
        s_instance->flushShaders(false);
    s_instance.reset();
    return true;
}

std::string ShaderCatalog::keyOf(std::string_view name) {
    // "Effects\Glow.SHD" becomes "effects/glow.shd". Only ASCII letters are lowered.
    std::string key(name.substr(0, kLongestPath));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    return key;
}

Shader* ShaderCatalog::getShader(std::string_view name, bool flushable) {
    const std::string key = keyOf(name);
    // `flushable` counts on the first request alone; a shader already cataloged keeps the flag it
    // was read with.
    if (const auto found = m_nameToShaderMap.find(key); found != m_nameToShaderMap.end())
        return found->second;
    Parser parser;
    if (!parser.loadFile(key))
        return nullptr;
    auto shader = std::make_unique<Shader>();
    shader->setName(key);
    shader->parse(parser, flushable, key);
    return m_nameToShaderMap[key] = shader.release();
}

bool ShaderCatalog::reloadShader(std::string_view name) {
    const auto found = m_nameToShaderMap.find(keyOf(name));
    if (found == m_nameToShaderMap.end())
        return false;
    // The Shader object stays the same, so pointers to it hold, while its passes and parameters
    // are replaced.
    Shader& shader = *found->second;
    shader.flush();
    Parser parser;
    if (!parser.loadFile(name))
        return false;
    shader.parse(parser, shader.isFlushable(), found->first);
    return true;
}

void ShaderCatalog::flushShaders(bool onlyFlushable) {
    for (auto& [key, shader] : m_nameToShaderMap) {
        if (!onlyFlushable || shader->isFlushable())
            delete shader;
        else
            m_kept.emplace_back(shader);  // for whoever holds it, until the catalog goes
    }
    // A kept shader leaves the map too, so the next request for its name reads the file into a new
    // one.
    m_nameToShaderMap.clear();
    if (!onlyFlushable)
        m_kept.clear();
}
