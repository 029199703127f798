#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CompoundStateBlock;
class StateCommandBlock;
struct rndTable;

/// Loads shaders from their state scripts, by name, and keeps them until shut-down.
///
/// A script is looked for in the folder of each render path that the renderer supports, best first, and then in the
/// plain shaders folder. Looking costs file probes, so callers keep the pointers they get.
class StateBlockManager {
public:
    /// Also reads the symbol file, whose names every other script uses.
    static bool startup();
    static bool shutdown();
    static StateBlockManager* i();
    static StateBlockManager* instance() { return i(); }

    ~StateBlockManager();

    /// Keeps the table and chooses the render paths.
    void attachGL(rndTable* gl);
    rndTable* getGL() const { return m_gl; }

    /// Null when the script is missing or has no such block; a faulty script is fatal. `file` overrides the search.
    CompoundStateBlock* findCompoundStateBlock(std::string_view name, const char* file = nullptr);
    /// One simple block, parsed anew from `file` or else from the plain shaders folder.
    std::shared_ptr<StateCommandBlock> loadStateBlock(std::string_view name, const char* file = nullptr);

    /// The same name always gives the same key.
    std::uint32_t getVariableKey(std::string_view name);

    /// While set, the override block is drawn in place of every other.
    void setOverrideBlock(CompoundStateBlock* block) { m_overrideBlock = block; }
    CompoundStateBlock* getOverrideBlock() const { return m_overrideBlock; }
    void clearOverrideBlock() { m_overrideBlock = nullptr; }

    /// Makes every block forget the textures of the last game.
    void resetVariables();

    bool singlePassShadows() const { return false; }

private:
    struct Tables;

    StateBlockManager();
    std::string findScript(std::string_view name) const;
    std::unique_ptr<CompoundStateBlock> loadCompoundStateBlock(std::string_view name, const std::string& path);

    rndTable* m_gl = nullptr;
    std::vector<std::string> m_renderPaths;
    CompoundStateBlock* m_overrideBlock = nullptr;
    std::unique_ptr<Tables> m_tables;
};
