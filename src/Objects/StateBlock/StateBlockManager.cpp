/*
 * Finds state block scripts on disk, has them parsed and keeps the compound ones for reuse.
 * `attachGL` works out which script folders the device can use, and `findCompoundStateBlock`
 * searches them in that order before the plain "shaders" folder. Both loaders parse against one
 * shared symbol table, so `startup` reads the "symbol" script before other scripts are requested.
 * Compound blocks belong to the manager and live until `shutdown`, while single blocks are handed
 * to the caller.
 */
#include "Objects/StateBlock/StateBlockManager.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Objects/StateBlock/Script/StateParser.h"
#include "Objects/StateBlock/Script/StateStatements.h"
#include "Objects/StateBlock/Shader/ShaderCatalog.h"
#include "Orvask/FilePath.h"
#include "Platform/CmdLine.h"
#include "Util/Dictionary.h"

#include <algorithm>
#include <map>

namespace {

std::unique_ptr<StateBlockManager> s_instance;

/// A folder of scripts written for one class of device. The command-line option of its name, set to 0, rules it out.
struct RenderPath {
    const char* name;
    int minTextureUnits;
    std::vector<RenderFeature> features;

    bool isUsable(const rndTable& gl) const {
        // Starts at 1 so that a folder is ruled out only by an explicit 0.
        int wanted = 1;
        CmdLine::Get(name, wanted);
        return wanted != 0 && gl.getNumTextureUnits() >= minTextureUnits &&
               std::ranges::all_of(features, gl.hasFeature);
    }
};

/// Best first.
std::vector<RenderPath> allRenderPaths() {
    using enum RenderFeature;
    // The order is the search order. A device with 3 texture units, TextureCombine and TextureDot3
    // but no other listed feature gets "env_combine3", then "env_combine2"; "env_combine4" drops
    // out because 3 < 4.
    return {
        {"fragment_program", 4, {TextureCombine, TextureDot3, FragmentPrograms}},
        {"nv_reg_combiners2", 4, {RegisterCombiners2}},
        {"nv_reg_combiners_vp", 2, {RegisterCombiners, VertexPrograms}},
        {"nv_reg_combiners", 2, {RegisterCombiners}},
        {"env_combine3_vp", 3, {TextureCombine, TextureDot3, VertexPrograms}},
        {"ATI_combine3", 3, {TextureCombine, TextureCombine3, TextureDot3}},
        {"env_combine4", 4, {TextureCombine, TextureDot3}},
        {"env_combine3", 3, {TextureCombine, TextureDot3}},
        {"env_crossbar2", 2, {TextureCombine, TextureCrossbar, TextureDot3}},
        {"env_combine2", 2, {TextureCombine, TextureDot3}},
    };
}

std::string scriptPath(const std::string& folder, std::string_view name) {
    return FilePath::MakePath("data", folder, name, "st");
}

}  // namespace

struct StateBlockManager::Tables {
    Dictionary variableKeys{false};
    StateSymbols symbols;
    std::map<std::string, std::unique_ptr<CompoundStateBlock>> blocksByPath;
};

StateBlockManager::StateBlockManager() : m_tables(std::make_unique<Tables>()) {}

// Defined here because destroying `m_tables` needs the complete `Tables` type.
StateBlockManager::~StateBlockManager() = default;

bool StateBlockManager::startup() {
    s_instance.reset(new StateBlockManager);
    s_instance->loadStateBlock("symbol");
    return true;
}

// The shader scripts go with the state blocks: both hold textures that must be given back before the registry goes.
bool StateBlockManager::shutdown() {
    ShaderCatalog::shutdown();
    s_instance.reset();
    return true;
}

// Null before `startup` and after `shutdown`.
StateBlockManager* StateBlockManager::i() {
    return s_instance.get();
}

void StateBlockManager::attachGL(rndTable* gl) {
    m_gl = gl;
    // Emptied first, so that attaching again does not list folders twice.
    m_renderPaths.clear();
    std::string report = "Loading shaders from:";
    for (const RenderPath& path : allRenderPaths()) {
        if (path.isUsable(*gl)) {
            m_renderPaths.emplace_back(path.name);
            report += "\n" + m_renderPaths.back();
        }
    }
    dbTracef("%s", report.c_str());
}

CompoundStateBlock* StateBlockManager::findCompoundStateBlock(std::string_view name, const char* file) {
    // An explicit file skips the folder search. The path, not the name, is the cache key.
    const std::string path = file ? file : findScript(name);
    auto& blocks = m_tables->blocksByPath;
    if (const auto cached = blocks.find(path); cached != blocks.end())
        return cached->second.get();

    std::unique_ptr<CompoundStateBlock> block = loadCompoundStateBlock(name, path);
    // A failed load is not stored, so the next request for that path reads the file again.
    return block ? (blocks[path] = std::move(block)).get() : nullptr;
}

std::string StateBlockManager::findScript(std::string_view name) const {
    for (const std::string& renderPath : m_renderPaths) {
        std::string path = scriptPath("shaders/" + renderPath, name);
        if (FilePath::FileExists(path))
            return path;
    }
    // Returned without an existence check, so a script found nowhere shows up only when it is
    // parsed.
    return scriptPath("shaders", name);
}

std::unique_ptr<CompoundStateBlock> StateBlockManager::loadCompoundStateBlock(std::string_view name,
                                                                              const std::string& path) {
    auto block = parseStateFile(path, {StateRequest::Mode::Compound, name, m_gl}, m_tables->symbols).compound;
    if (block) {
        // Inverses are appended in pass order, which pairs each one with its pass by position.
        for (const auto& pass : block->getBlocks())
            block->getInvBlocks().push_back(createInverseBlock(*pass));
    }
    return block;
}

// Ignores the device folders and caches nothing: every call parses the file again.
std::shared_ptr<StateCommandBlock> StateBlockManager::loadStateBlock(std::string_view name, const char* file) {
    const std::string path = file ? file : scriptPath("shaders", name);
    return parseStateFile(path, {StateRequest::Mode::SingleBlock, name, m_gl}, m_tables->symbols).simple;
}

std::uint32_t StateBlockManager::getVariableKey(std::string_view name) {
    return m_tables->variableKeys.GetKey(name);
}

void StateBlockManager::resetVariables() {
    // Reaches only the cached compound blocks; those returned by `loadStateBlock` keep their
    // variables.
    for (const auto& [path, block] : m_tables->blocksByPath) {
        for (const auto& pass : block->getBlocks())
            pass->resetVariables();
    }
}
