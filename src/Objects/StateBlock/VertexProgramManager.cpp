/*
 * Loads the vertex programs into the renderer and binds the one that a state script asks for by
 * number. The manager must be started before initialize can be called on it, and initialize fills
 * the list that setVertexProgram picks from. Where the renderer lacks vertex programs the list
 * stays empty and each selection does nothing.
 */
#include "Objects/StateBlock/VertexProgramManager.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/Light/LightManager.h"
#include "Orvask/FilePath.h"

#include <memory>

namespace {

std::unique_ptr<VertexProgramManager> s_instance;

}  // namespace

VertexProgram::VertexProgram(const rndTable& gl, const std::string& name) : m_gl(&gl) {
    const auto text = FilePath::ReadTextFile(FilePath::MakePath("data", "shaders/vp_arb", name, ".vp"));
    if (!text)
        dbFatalf("Unable to load vertex program %s", name.c_str());

    m_id = gl.createProgram();
    // loadProgram names only a target, not an id, so the new program has to be bound first. It is
    // still bound when the constructor returns.
    bind();
    if (m_id == 0 || !gl.loadProgram(ProgramTarget::Vertex, text->c_str()))
        dbTracef("Could not load vertex program %s", name.c_str());
}

void VertexProgram::bind() const {
    m_gl->bindProgram(ProgramTarget::Vertex, m_id);
}

bool VertexProgramManager::startup() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<VertexProgramManager>();
    return true;
}

bool VertexProgramManager::shutdown() {
    return std::exchange(s_instance, nullptr) != nullptr;
}

VertexProgramManager* VertexProgramManager::i() {
    return s_instance.get();
}

void VertexProgramManager::initialize(rndTable* gl) {
    m_gl = gl;
    // The initializer list is copied into the vector. The copies share the renderer's id, which
    // works because VertexProgram has no destructor that would release it. The order must match
    // eVertexPrograms.
    if (gl->hasFeature(RenderFeature::VertexPrograms))
        m_programs = {VertexProgram(*gl, "asteroid0"), VertexProgram(*gl, "asteroid1")};
}

void VertexProgramManager::setVertexProgram(eVertexPrograms program) {
    if (!s_instance || program == eVertexPrograms::None || program > eVertexPrograms::AsteroidByLightCount)
        return;
    // None is 0, so Asteroid0 (1) becomes index 0 and Asteroid1 (2) index 1.
    std::size_t index = static_cast<std::size_t>(program) - 1;
    if (program == eVertexPrograms::AsteroidByLightCount)
        index = LightManager::i() ? LightManager::i()->numCachedLights() : 0;
    if (index < s_instance->m_programs.size())
        s_instance->m_programs[index].bind();
}
