// What a shader script becomes: passes drawn in order, and the parameters its head declares.
#pragma once

#include "Objects/StateBlock/Shader/ShaderPass.h"

#include <memory>
#include <string>
#include <vector>

/// A script reads:
///
///     name ( float glow, texture skin )
///     {
///         { map skin  blendFunc add  vertexCol 1 1 1 glow }
///         { ... }
///     }
///
/// Keywords and value words are read in any case, parameter names exactly. Reading never stops at a fault: what
/// cannot be read is skipped, and the first fault is traced once for the script.
class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Adds what the script declares and its passes to what the shader has. `source` names the script in the trace.
    void parse(Parser& parser, bool flushable, std::string_view source = {});
    void flush();

    void addPass(CorePtr<ShaderPass> pass) { m_passes.push_back(std::move(pass)); }
    int getNumPasses() const { return static_cast<int>(m_passes.size()); }
    ShaderPass& getPass(int index) const { return *m_passes.at(static_cast<std::size_t>(index)); }
    const ShaderParamList& getParamList() const { return m_paramList; }
    const std::string& getName() const { return m_name; }
    void setName(std::string_view name);
    bool isFlushable() const { return m_flushable; }
    /// How many faults the last parse met.
    int getFaultCount() const { return m_faultCount; }

    /// While set, every instance draws with this shader instead of its own.
    static void setOverrideShader(Shader* shader) { s_override = shader; }
    static void clearOverrideShader() { s_override = nullptr; }
    static Shader* getOverrideShader() { return s_override; }

private:
    void readHead(Parser& parser, ScriptFaults& faults);

    bool m_flushable = false;
    std::string m_name;
    std::vector<CorePtr<ShaderPass>> m_passes;
    std::vector<std::unique_ptr<ShaderParam>> m_params;
    ShaderParamList m_paramList;  // borrows m_params, for binding
    int m_faultCount = 0;

    static inline Shader* s_override = nullptr;
};

/// One drawn object's own values of a shader's parameters. Applying them writes them into the shader's passes; an
/// instance must be made again after its shader was flushed or reloaded.
class ShaderInstance {
public:
    explicit ShaderInstance(Shader& shader);

    void applyParams() const;
    /// False for an index out of range or a value of another type.
    bool setParam(int index, const ShaderParam::Value& value);
    ShaderParam* getParam(int index) const;
    ShaderParam* getParam(std::string_view name) const;
    const std::string& getName() const { return m_name; }
    void setName(std::string_view name);
    /// The override shader while one is set.
    Shader& getShader() const;

    /// Draws every pass of the shader around `draw`.
    template <class Draw>
    void render(float time, Draw&& draw) const {
        applyParams();
        Shader& shader = getShader();
        for (int i = 0; i < shader.getNumPasses(); ++i) {
            shader.getPass(i).beginState(time);
            draw();
            shader.getPass(i).endState();
        }
    }

private:
    std::string m_name;
    Shader* m_shader;
    std::vector<std::unique_ptr<ShaderParam>> m_params;
};
