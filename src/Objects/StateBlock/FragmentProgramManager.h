#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct rndTable;

/// The fragment programs, by the numbers that shaders/symbol.st gives to state scripts.
enum class eFragmentPrograms : std::uint32_t {
    None,
    Ship,
    ShipLightPassAdditive,
    ShipBasePass,
    ShipGlowPass,
    Badge,
    Additive,
    ShipBaseWithBadgePass,
    Thruster,
    ThrusterLightPassAdditive,
    ThrusterBasePass,
    ThrusterGlowPass,
    Megalith,
    MegalithGlowPass,
    ShadowAndLight,
    Count,
};

/// A program of shaders/fp_arb, loaded into the renderer.
class FragmentProgram {
public:
    explicit FragmentProgram(const rndTable& gl) : m_gl(&gl) {}

    /// False when the file is missing or the renderer refuses it.
    bool Initialize(const std::string& name, bool failIfNotNative);
    void bind() const;
    const std::string& getName() const { return m_name; }

private:
    bool createProgram(const std::string& text, bool failIfNotNative);

    const rndTable* m_gl;
    std::string m_name;
    unsigned m_id = 0;
};

/// Loads the fixed set of fragment programs once, and selects among them for state scripts.
class FragmentProgramManager {
public:
    static bool startup();
    static bool shutdown();
    static FragmentProgramManager* i();

    /// A program that fails to load is traced and left out.
    void initialize(rndTable* gl);
    rndTable* getGL() const { return m_gl; }
    /// Null when it is not loaded.
    const FragmentProgram* getProgram(eFragmentPrograms program) const;

    /// A program that is not loaded leaves the current one bound.
    static void setFragmentProgram(eFragmentPrograms program);

private:
    bool loadPrograms();

    rndTable* m_gl = nullptr;
    std::array<std::optional<FragmentProgram>, static_cast<std::size_t>(eFragmentPrograms::Count)> m_programs;
};
