// One pass of a shader script: fixed-function settings sent to the renderer around the drawing of a surface.
#pragma once

#include "Math/Matrix.h"
#include "Objects/Core/Constructor.h"
#include "Objects/StateBlock/Shader/ShaderParam.h"

#include <array>
#include <deque>
#include <string>

class Parser;

/// What went wrong while a script was read. Only the first fault is kept, so that a broken script is reported in
/// one line and drawn with what could be read.
struct ScriptFaults {
    int count = 0;
    int firstLine = 0;
    std::string first;

    void add(int line, std::string what);
};

/// Filled once from its script, then drawn any number of times: `beginState(time)`, the drawing, `endState()`.
/// Time drives the animated map, the texture-coordinate modifiers and the stretch wave. Only what the script set is
/// sent, and `endState` puts back what `beginState` changed.
class ShaderPass final : public Core {
public:
    /// Which keywords the script gave.
    enum Keyword : std::uint32_t {
        LightMap = 0x1,
        BlendFunc = 0x2,
        AlphaFunc = 0x4,
        TcMod = 0x8,
        AnimMap = 0x10,
        TcGenEnvironment = 0x20,
        DepthFunc = 0x40,
        DepthWrite = 0x80,
        ClampMap = 0x100,
        Lit = 0x200,
        Cull = 0x400,
        Fill = 0x800,
        Ambient = 0x1000,
        Diffuse = 0x2000,
        Specular = 0x4000,
        Shininess = 0x8000,
        VertexColour = 0x10000,
        LineWidth = 0x20000,
        Combiners = 0x40000,
        Map1 = 0x80000,
    };
    /// The texture-coordinate modifiers present.
    enum TcMod : std::uint32_t {
        Rotate = 0x1,
        Scale = 0x2,
        Scroll = 0x4,
        Stretch = 0x8,
        Turb = 0x10,
        Transform = 0x20
    };
    enum class Wave : std::int32_t { Sin = 1, Triangle = 2, Square = 4, Sawtooth = 8, InverseSawtooth = 16 };

    struct WaveForm {
        float base = 0.0f, amplitude = 0.0f, phase = 0.0f, frequency = 0.0f;
    };
    struct CombinerParam {
        std::int32_t name = 0, value = 0;
    };
    struct CombinerColour {
        std::int32_t name = 0;
        vector4 colour;
    };
    struct CombinerInput {
        std::int32_t stage = 0, portion = 0, variable = 0, input = 0, mapping = 0, usage = 0;
    };
    struct CombinerOutput {
        std::int32_t stage = 0, portion = 0, ab = 0, cd = 0, sum = 0, scale = 0, bias = 0;
        bool abDot = false, cdDot = false, muxSum = false;
    };
    struct FinalCombinerInput {
        std::int32_t variable = 0, input = 0, mapping = 0, usage = 0;
    };

    static CorePtr<ShaderPass> create() { return Constructor::createShaderPass(); }
    ~ShaderPass() override;

    /// Reads keyword lines up to a "}", which it consumes, or the end of the text. Values that name a parameter of
    /// the fitting type are bound to it.
    void parsePass(Parser& parser, const ShaderParamList& params, ScriptFaults& faults);

    void beginState(float time);
    void endState();
    float evaluateFunc(float time) const;
    /// The texture matrix at a time, when a "tcMod" was given.
    matrix4 textureMatrix(float time) const;
    /// The animation frame at a time, or -1 without frames.
    int frameAt(float time);

    std::uint32_t getKeywordMask() const { return m_keywordMask; }
    const std::string& getMap0Name() const { return m_map0Name; }
    BlendFactor getSrcBlend() const { return m_srcBlend; }
    BlendFactor getDstBlend() const { return m_dstBlend; }
    CompareFunc getDepthFunc() const { return m_depthFunc; }
    CompareFunc getAlphaFunc() const { return m_alphaFunc; }
    float getAlphaRef() const { return m_alphaRef; }
    CullMode getCullMode() const { return m_cullMode; }
    bool isLit() const { return m_lit; }
    const vector4& getDiffuse() const { return m_diffuse; }
    const vector4& getVertexColour() const { return m_vertexColour; }
    std::int32_t getLineWidth() const { return m_lineWidth; }
    std::int32_t getAnimLoops() const { return m_animLoops; }
    std::span<Texture* const> getAnimFrames() const { return m_animFrames; }

    // Set by the keyword handlers, which live in a table of the reader.
    struct Reader;

private:
    friend class Constructor;
    ShaderPass() = default;

    Texture* m_map0 = nullptr;
    std::string m_map0Name;
    Texture* m_map1 = nullptr;
    std::string m_map1Name;
    std::uint32_t m_keywordMask = 0;
    BlendFactor m_srcBlend = BlendFactor::One;
    BlendFactor m_dstBlend = BlendFactor::Zero;
    std::uint32_t m_tcModMask = 0;
    float m_rotateSpeed = 0.0f;
    std::array<float, 2> m_scale{1.0f, 1.0f};
    std::array<float, 2> m_scroll{};
    std::int32_t m_waveType = 0;
    WaveForm m_wave;
    std::array<float, 6> m_transform{};  // kept; no operation uses it
    std::int32_t m_animStartFrame = 0;
    std::int32_t m_animLoops = -1;  // without end
    std::int32_t m_animFrameCount = 0;
    float m_animFps = 10.0f;
    std::vector<Texture*> m_animFrames;  // each holds a reference of the pass
    float m_alphaRef = 0.0f;
    CompareFunc m_alphaFunc = CompareFunc::Always;
    CompareFunc m_depthFunc = CompareFunc::LessEqual;
    FillMode m_fillMode = FillMode::Solid;
    FillMode m_savedFillMode = FillMode::Solid;
    std::int32_t m_lineWidth = 1;
    CullMode m_cullMode = CullMode::Back;
    vector4 m_ambient{0.2f, 0.2f, 0.2f, 1.0f};
    vector4 m_diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    vector4 m_specular{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 m_shininess;
    vector4 m_vertexColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_lit = false;
    bool m_mapsReferenced[2]{};  // whether m_map0 and m_map1 hold a reference of the pass
    bool m_toldNegativeFrame = false;
    // Records that parameters are bound into must not move when more are added.
    std::deque<CombinerParam> m_combinerParams;
    std::deque<CombinerColour> m_combinerColours;
    std::deque<CombinerInput> m_combinerInputs;
    std::deque<CombinerOutput> m_combinerOutputs;
    std::deque<FinalCombinerInput> m_finalCombinerInputs;
};
