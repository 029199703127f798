/*
 * Reads fragment program texts from the data directory, loads them into the renderer and binds
 * them by number. startup() creates the single instance, initialize() then gives it the renderer
 * and fills its slots, and setFragmentProgram() selects from them. A program that fails leaves its
 * slot empty, which getProgram() reports as null and selection ignores.
 */
#include "Objects/StateBlock/FragmentProgramManager.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"

#include <memory>

namespace {

// Null before startup() and after shutdown().
std::unique_ptr<FragmentProgramManager> s_instance;

/// In the order of eFragmentPrograms, up to the shadow program.
constexpr const char* kProgramNames[] = {
    "",
    "ship",
    "shipLightPassAdditive",
    "shipBasePass",
    "shipGlowPass",
    "badge",
    "additive",
    "shipBaseWithBadgePass",
    "thruster",
    "thrusterLightPassAdditive",
    "thrusterBasePass",
    "thrusterGlowPass",
    "megalith",
    "megalithGlowPass",
};
// Catches a name added to only one of the two lists: numbers 0 to 13 need 14 names. It checks the
// count and not the order.
static_assert(std::size(kProgramNames) == static_cast<std::size_t>(eFragmentPrograms::ShadowAndLight));

bool loadShadowProgram(FragmentProgram& program) {
    // The full version is taken only if it runs natively. Otherwise, or with the switch given, the
    // small one is used, native or not.
    if (!CmdLine::Exist("noShadowFiltering") && program.Initialize("shadowAndLight", true))
        return true;
    dbTracef("Loading low quality shadow fragment program");
    return program.Initialize("shadowAndLightSmall", false);
}

}  // namespace

bool FragmentProgram::Initialize(const std::string& name, bool failIfNotNative) {
    m_name = name;
    const auto text = FilePath::ReadTextFile(FilePath::MakePath("data", "shaders/fp_arb", name, ".fp"));
    return text && createProgram(*text, failIfNotNative);
}

bool FragmentProgram::createProgram(const std::string& text, bool failIfNotNative) {
    m_id = m_gl->createProgram();
    if (m_id == 0)
        return false;
    // The calls below name only the target and act on the program bound to it, so binding comes
    // first. Loading therefore changes the current program.
    bind();
    if (!m_gl->isProgramNative(ProgramTarget::Fragment, text.c_str())) {
        dbTracef("Program \"%s\" can not be executed as a native program", text.c_str());
        // Without this demand, a program that isn't native is only traced and still loaded.
        if (failIfNotNative)
            return false;
    }
    if (!m_gl->loadProgram(ProgramTarget::Fragment, text.c_str())) {
        dbTracef("Could not load %s", text.c_str());
        return false;
    }
    return m_gl->isProgram(m_id);
}

void FragmentProgram::bind() const {
    m_gl->bindProgram(ProgramTarget::Fragment, m_id);
}

bool FragmentProgramManager::startup() {
    // A second call keeps the existing instance and its loaded programs.
    if (s_instance)
        return false;
    s_instance = std::make_unique<FragmentProgramManager>();
    return true;
}

bool FragmentProgramManager::shutdown() {
    // The exchanged pointer is a temporary, so the instance is destroyed at the end of this
    // statement. False means there was none.
    return std::exchange(s_instance, nullptr) != nullptr;
}

FragmentProgramManager* FragmentProgramManager::i() {
    return s_instance.get();
}

void FragmentProgramManager::initialize(rndTable* gl) {
    m_gl = gl;
    // Without the feature no load is attempted and every slot stays empty.
    if (!gl->hasFeature(RenderFeature::FragmentPrograms) || !loadPrograms()) {
        dbTracef("Could not initialize all fragment programs.  "
                 "Please use the '-fragment_program 0' command line parameter");
    }
}

bool FragmentProgramManager::loadPrograms() {
    bool loadedAll = true;
    // Slot 0 stands for None and stays empty, so selecting it binds nothing.
    for (std::size_t i = 1; i < m_programs.size(); ++i) {
        FragmentProgram program(*m_gl);
        // Numbers 1 to 13 come from the name table and 14 goes to the shadow loader. A new
        // enumerator after ShadowAndLight would also reach that loader unless this choice is
        // changed.
        if (i < std::size(kProgramNames) ? program.Initialize(kProgramNames[i], false) : loadShadowProgram(program))
            m_programs[i] = std::move(program);
        else
            loadedAll = false;
    }
    return loadedAll;
}

const FragmentProgram* FragmentProgramManager::getProgram(eFragmentPrograms program) const {
    const auto index = static_cast<std::size_t>(program);
    // The range test comes first, so Count or a larger number gives null instead of reading past
    // the array.
    return index < m_programs.size() && m_programs[index] ? &*m_programs[index] : nullptr;
}

void FragmentProgramManager::setFragmentProgram(eFragmentPrograms program) {
    if (const FragmentProgram* loaded = s_instance ? s_instance->getProgram(program) : nullptr)
        loaded->bind();
}
