#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rndTable;

/// The vertex programs, by the numbers that shaders/symbol.st gives to state scripts.
enum class eVertexPrograms : std::uint32_t {
    None,
    Asteroid0,
    Asteroid1,
    AsteroidByLightCount,  // Asteroid0 while no light is loaded, Asteroid1 with one, none with more
};

/// A program of shaders/vp_arb, loaded into the renderer.
class VertexProgram {
public:
    /// A missing file is fatal; a text that the renderer refuses is traced.
    VertexProgram(const rndTable& gl, const std::string& name);

    void bind() const;

private:
    const rndTable* m_gl;
    unsigned m_id = 0;
};

/// Loads the fixed set of vertex programs once, and selects among them for state scripts.
class VertexProgramManager {
public:
    static bool startup();
    static bool shutdown();
    static VertexProgramManager* i();

    void initialize(rndTable* gl);
    rndTable* getGL() const { return m_gl; }

    /// A program that is not loaded leaves the current one bound.
    static void setVertexProgram(eVertexPrograms program);

private:
    rndTable* m_gl = nullptr;
    std::vector<VertexProgram> m_programs;  // from Asteroid0 on
};
