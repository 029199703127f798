/*
 * Reads one pass of a shader script and turns it into renderer state around a draw. parsePass
 * lends a Reader the pass, the parser and the declared parameters; its handlers fill the fields
 * and set bits in m_keywordMask. beginState sends the state those bits call for, working out the
 * animation frame and texture matrix for the given time, and endState uses the same bits to undo
 * it. The two must come in pairs, because a matrix is pushed in one and popped in the other and
 * the fill mode is saved in between.
 */
#include "Objects/StateBlock/Shader/ShaderPass.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Math/Scalar.h"
#include "Objects/StateBlock/Shader/Parser.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

void ScriptFaults::add(int line, std::string what) {
    // The first fault alone keeps its line and text; later ones only raise the count.
    if (count++ == 0) {
        firstLine = line;
        first = std::move(what);
    }
}

namespace {

constexpr std::size_t kLongestName = 63;
constexpr float kRadiansPerDegree = 0.017453292f;

template <class T>
struct Word {
    const char* text;
    T value;
};

// Finds the word in any case but consumes nothing, so a caller that uses it directly has to move
// the parser on itself.
template <class T, std::size_t N>
std::optional<T> lookUp(const Word<T> (&table)[N], const std::optional<std::string>& token) {
    if (!token)
        return std::nullopt;
    for (const Word<T>& word : table) {
        if (equalsIgnoringCase(word.text, *token))
            return word.value;
    }
    return std::nullopt;
}

// A word of a table is consumed; any other is left for what follows.
template <class T, std::size_t N>
std::optional<T> matchWord(Parser& parser, const Word<T> (&table)[N]) {
    const std::optional<T> value = lookUp(table, parser.returnLookahead());
    if (value)
        parser.matchAny();
    return value;
}

// Without a renderer there are no textures to be had.
Texture* findTexture(const std::string& name) {
    // Callers cope with null: a map then records no reference, and an animation leaves the frame
    // out.
    TextureRegistry* registry = Core::getTable() ? TextureRegistry::instance() : nullptr;
    return registry ? registry->find(name, true, true, false, kDefaultTextureGroup) : nullptr;
}

// Codes of the register combiners, as their extension numbers them.
namespace Combiner {
constexpr std::int32_t ConstColour0 = 0x852A, ConstColour1 = 0x852B, NumGeneral = 0x854E, ColourSumClamp = 0x854F;
constexpr Word<std::int32_t> kStages[]{{"combiner0", 0x8550}, {"combiner1", 0x8551}};
constexpr Word<std::int32_t> kPortions[]{{"rgb", 0x1907}, {"alpha", 0x1906}};
constexpr Word<std::int32_t> kVariables[]{{"A", 0x8523}, {"B", 0x8524}, {"C", 0x8525}, {"D", 0x8526},
                                          {"E", 0x8527}, {"F", 0x8528}, {"G", 0x8529}};
constexpr Word<std::int32_t> kInputs[]{{"zero", 0},          {"constColor0", 0x852A}, {"constColor1", 0x852B},
                                       {"fog", 0x0B60},      {"primary", 0x852C},     {"secondary", 0x852D},
                                       {"spare0", 0x852E},   {"spare1", 0x852F},      {"texture0", 0x84C0},
                                       {"texture1", 0x84C1}, {"eTimesf", 0x8531},     {"spare0PlusSec", 0x8532}};
constexpr Word<std::int32_t> kMappings[]{{"unsignedId", 0x8536}, {"unsignedInv", 0x8537},  {"expandNorm", 0x8538},
                                         {"expandNeg", 0x8539},  {"halfBiasNorm", 0x853A}, {"halfBiasNeg", 0x853B},
                                         {"signedId", 0x853C},   {"signedNeg", 0x853D}};
constexpr Word<std::int32_t> kUsages[]{{"rgb", 0x1907}, {"alpha", 0x1906}, {"blue", 0x1905}};
constexpr Word<std::int32_t> kOutputs[]{{"discard", 0x8530}, {"primary", 0x852C}, {"secondary", 0x852D},
                                        {"spare0", 0x852E},  {"spare1", 0x852F},  {"texture0", 0x84C0},
                                        {"texture1", 0x84C1}};
constexpr Word<std::int32_t> kScales[]{
    {"scaleOne", 0}, {"scaleTwo", 0x853E}, {"scaleFour", 0x853F}, {"scaleHalf", 0x8540}};
constexpr Word<std::int32_t> kBiases[]{{"biasNone", 0}, {"biasNegHalf", 0x8541}};
constexpr Word<bool> kBooleans[]{{"TRUE", true}, {"FALSE", false}};
}  // namespace Combiner

// Both spellings of colour lead to the same factor. Sources and destinations have tables of their
// own because the colour factors differ: a source names the destination's colour, a destination
// the source's.
constexpr Word<BlendFactor> kSources[]{{"one", BlendFactor::One},
                                       {"zero", BlendFactor::Zero},
                                       {"dstColour", BlendFactor::DestColour},
                                       {"dstColor", BlendFactor::DestColour},
                                       {"invDestColour", BlendFactor::InvDestColour},
                                       {"invDestColor", BlendFactor::InvDestColour},
                                       {"srcAlpha", BlendFactor::SrcAlpha},
                                       {"invSrcAlpha", BlendFactor::InvSrcAlpha}};
constexpr Word<BlendFactor> kDestinations[]{{"one", BlendFactor::One},
                                            {"zero", BlendFactor::Zero},
                                            {"srcColour", BlendFactor::SrcColour},
                                            {"srcColor", BlendFactor::SrcColour},
                                            {"invSrcColour", BlendFactor::InvSrcColour},
                                            {"invSrcColor", BlendFactor::InvSrcColour},
                                            {"srcAlpha", BlendFactor::SrcAlpha},
                                            {"invSrcAlpha", BlendFactor::InvSrcAlpha}};
// "blend" mixes by the source's alpha, "add" adds the source weighted by its alpha, and "filter"
// multiplies: a source of 0.5 over 0.8 leaves 0.4.
constexpr Word<std::pair<BlendFactor, BlendFactor>> kBlendModes[]{
    {"blend", {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}},
    {"add", {BlendFactor::SrcAlpha, BlendFactor::One}},
    {"filter", {BlendFactor::DestColour, BlendFactor::Zero}}};
// "gt0" passes alpha from 0 up, as it always has.
constexpr Word<std::pair<float, CompareFunc>> kAlphaTests[]{{"gt0", {0.0f, CompareFunc::GreaterEqual}},
                                                            {"lt128", {0.5f, CompareFunc::Less}},
                                                            {"ge128", {0.5f, CompareFunc::GreaterEqual}}};
constexpr Word<CompareFunc> kDepthTests[]{{"equal", CompareFunc::Equal}, {"always", CompareFunc::Always}};
constexpr Word<CullMode> kCullModes[]{{"front", CullMode::Front}, {"back", CullMode::Back}, {"none", CullMode::None}};
constexpr Word<FillMode> kFillModes[]{{"solid", FillMode::Solid}, {"wireframe", FillMode::Wireframe}};
constexpr Word<ShaderPass::Wave> kWaves[]{{"sin", ShaderPass::Wave::Sin},
                                          {"triangle", ShaderPass::Wave::Triangle},
                                          {"square", ShaderPass::Wave::Square},
                                          {"sawtooth", ShaderPass::Wave::Sawtooth},
                                          {"inversesawtooth", ShaderPass::Wave::InverseSawtooth}};

std::string cut(std::string name) {
    if (name.size() > kLongestName)
        name.resize(kLongestName);
    return name;
}

}  // namespace

// Lives for one parsePass call and owns nothing. Each handler starts with its keyword already
// consumed and the first value as the current token.
struct ShaderPass::Reader {
    ShaderPass& pass;
    Parser& parser;
    const ShaderParamList& params;
    ScriptFaults& faults;

    // Reports the line of the current token, so it has to be called before that token is consumed.
    void fault(std::string what) { faults.add(parser.getLineNum(), std::move(what)); }

    template <class T>
    static std::optional<T> numberOf(const std::string& word) {
        // A whole-number field given "2.7" takes 2, and one given ".5" finds no number at all.
        if constexpr (std::is_same_v<T, float>)
            return Parser::leadingFloat(word);
        else
            return Parser::leadingInt(word);
    }

    // A declared parameter binds the field when its type fits; anything else is read as a number.
    template <class T>
    void value(T& field) {
        // A reference to the parser's own token, which matchAny replaces; that is why the token is
        // consumed last.
        const auto& token = parser.returnLookahead();
        if (!token) {
            fault("a value is missing at the end");
            return;
        }
        constexpr ShaderParam::Type kType =
            std::is_same_v<T, float> ? ShaderParam::Type::Float : ShaderParam::Type::Long;
        // Parameters are looked up before a number is tried, so a declared name wins even when it
        // looks like a number. Binding also writes the parameter's present value, zero for a newly
        // declared one, over what the field held.
        if (ShaderParam* param = findParam(params, *token)) {
            if (param->getType() != kType)
                fault("parameter " + *token + " has the wrong type here");
            else
                param->addInstance(&field);
        } else if (const auto number = numberOf<T>(*token)) {
            field = *number;
        } else {
            fault("unknown parameter " + *token);
            // An unreadable value becomes zero, whereas a parameter of the wrong type leaves the
            // field as it was.
            field = T{};
        }
        parser.matchAny();
    }

    // Each channel is a value of its own, so numbers and parameters mix: "vertexCol 1 1 1 glow"
    // fixes the colour and lets glow drive the alpha. With three channels the script gives no
    // alpha and it becomes 1.
    void colour(vector4& field, int channels) {
        for (int i = 0; i < channels; ++i)
            value(channelOf(field, i));
        if (channels == 3)
            field.w = 1.0f;
    }
    // Returns a reference to the member itself, since value may bind its address to a parameter.
    static float& channelOf(vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

    void map(Texture*& texture, std::string& name, int slot, bool lightMapAllowed) {
        const auto& token = parser.returnLookahead();
        if (!token)
            return fault("a texture name is missing at the end");
        // Sets only a mask bit; the texture and its name stay as they are. map1 does not allow the
        // word and would look it up as a parameter or a texture.
        if (lightMapAllowed && equalsIgnoringCase(*token, "$lightmap")) {
            pass.m_keywordMask |= LightMap;
        } else if (ShaderParam* param = findParam(params, *token)) {
            if (param->getType() == ShaderParam::Type::Texture)
                param->addInstance(&texture);
            else
                fault("parameter " + *token + " is not a texture");
        } else {
            name = cut(*token);
            // When the keyword is repeated, the texture taken by the earlier one is released
            // before its pointer is overwritten.
            if (pass.m_mapsReferenced[slot] && texture)
                texture->release();
            texture = findTexture(name);
            // Marks a reference this pass took itself and must give back. A texture that arrives
            // through a parameter sets no mark.
            pass.m_mapsReferenced[slot] = texture != nullptr;
        }
        parser.matchAny();
    }

    // Leaves the unknown word current; the caller decides whether the line is dropped.
    void unknownValue(const char* keyword) {
        fault(std::string("unknown value of ") + keyword +
              (parser.returnLookahead() ? ": " + *parser.returnLookahead() : ""));
    }

    void map0() { map(pass.m_map0, pass.m_map0Name, 0, true); }
    void map1() {
        pass.m_keywordMask |= Map1;
        map(pass.m_map1, pass.m_map1Name, 1, false);
    }
    // Reads its texture exactly as map does; the extra bit makes beginState clamp the coordinates
    // instead of repeating them.
    void clampMap() {
        pass.m_keywordMask |= ClampMap;
        map0();
    }
    void alphaFunc() {
        // Set before the word is known, so after an unknown word the pass still tests alpha, with
        // the reference and function it already had.
        pass.m_keywordMask |= AlphaFunc;
        if (const auto test = matchWord(parser, kAlphaTests)) {
            std::tie(pass.m_alphaRef, pass.m_alphaFunc) = *test;
        } else {
            unknownValue("alphaFunc");
            parser.matchLine();
        }
    }
    // Accepted without effect: the values are dropped and no fault is counted.
    void rgbGen() { parser.matchLine(); }
    void blendFunc() {
        pass.m_keywordMask |= BlendFunc;
        // One mode word sets both factors. Otherwise two words are read, so "blendFunc srcAlpha
        // one" gives the same pair as "blendFunc add".
        if (const auto mode = matchWord(parser, kBlendModes)) {
            std::tie(pass.m_srcBlend, pass.m_dstBlend) = *mode;
            return;
        }
        // An unknown source counts as one and an unknown destination as zero, which together draw
        // the source unblended. No fault is recorded for either.
        pass.m_srcBlend = lookUp(kSources, parser.returnLookahead()).value_or(BlendFactor::One);
        parser.matchAny();
        pass.m_dstBlend = lookUp(kDestinations, parser.returnLookahead()).value_or(BlendFactor::Zero);
        parser.matchAny();
    }
    void depthFunc() {
        pass.m_keywordMask |= DepthFunc;
        // Any word other than "equal" and "always" gives LessEqual, the function endState also
        // returns to.
        pass.m_depthFunc = lookUp(kDepthTests, parser.returnLookahead()).value_or(CompareFunc::LessEqual);
        parser.matchAny();
    }
    void depthWrite() {
        // The keyword's presence is what counts. It matters to a blended pass, since beginState
        // turns depth writing on for an unblended one anyway.
        pass.m_keywordMask |= DepthWrite;
        parser.matchLine();
    }
    void lit() {
        pass.m_keywordMask |= Lit;
        // Any word but "true" switches lighting off for the pass.
        pass.m_lit = parser.returnLookahead() && equalsIgnoringCase(*parser.returnLookahead(), "true");
        parser.matchAny();
    }
    void tcMod() {
        pass.m_keywordMask |= TcMod;
        // A copy, unlike the references elsewhere, because the word is still compared after
        // matchAny has replaced the token.
        const auto kind = parser.returnLookahead();
        const auto is = [&](const char* word) { return kind && equalsIgnoringCase(*kind, word); };
        // An unknown kind is skipped with the rest of its own line, so it stays the current word until then.
        constexpr const char* kKinds[]{"rotate", "scale", "scroll", "stretch", "turb", "transform"};
        // A known kind is consumed here so that the value calls below start at its first number.
        if (std::ranges::any_of(kKinds, is))
            parser.matchAny();
        if (is("rotate")) {
            // Kinds add up over several tcMod lines, but textureMatrix applies them in its own
            // fixed order, not in the script's.
            pass.m_tcModMask |= Rotate;
            value(pass.m_rotateSpeed);
        } else if (is("scale")) {
            pass.m_tcModMask |= Scale;
            value(pass.m_scale[0]);
            value(pass.m_scale[1]);
        } else if (is("scroll")) {
            pass.m_tcModMask |= Scroll;
            value(pass.m_scroll[0]);
            value(pass.m_scroll[1]);
        } else if (is("stretch")) {
            // The wave's name comes before its four numbers: "tcMod stretch sin 1 0.5 0 2" has
            // base 1, amplitude 0.5, phase 0 and frequency 2. Without a known wave the Stretch bit
            // stays unset and the line is dropped.
            if (const auto wave = matchWord(parser, kWaves)) {
                pass.m_waveType = static_cast<std::int32_t>(*wave);
                pass.m_tcModMask |= Stretch;
                wave4();
            } else {
                unknownValue("tcMod stretch");
                parser.matchLine();
            }
        } else if (is("turb")) {
            // Takes no wave name, as its motion is always a sine.
            pass.m_tcModMask |= Turb;
            wave4();
        } else if (is("transform")) {
            pass.m_tcModMask |= Transform;
            for (float& number : pass.m_transform)
                value(number);
        } else {
            fault("unknown kind of tcMod" + (kind ? ": " + *kind : std::string()));
            parser.matchLine();
        }
    }
    // Stretch and turb share this one wave, so a pass with both uses the numbers read last.
    void wave4() {
        value(pass.m_wave.base);
        value(pass.m_wave.amplitude);
        value(pass.m_wave.phase);
        value(pass.m_wave.frequency);
    }
    void animMap() {
        pass.m_keywordMask |= AnimMap;
        // The defaults here and below last only when value assigns nothing, at the end of the text
        // or for a parameter of the wrong type.
        pass.m_animFps = 10.0f;
        value(pass.m_animFps);
        pass.m_animStartFrame = 0;
        value(pass.m_animStartFrame);
        pass.m_animLoops = -1;
        value(pass.m_animLoops);
        // A written 0 means endless, which frameAt knows as a negative count.
        if (pass.m_animLoops == 0)
            pass.m_animLoops = -1;
        parser.matchString("{");
        int added = 0;
        // Every token up to "}" is taken as a texture name, and script order is playing order. A
        // name that yields no texture is left out without a fault, so the later frames move up.
        while (parser.returnLookahead() && !parser.matchString("}")) {
            if (Texture* frame = findTexture(*parser.returnLookahead())) {
                // The destructor releases each entry once, so a texture listed twice is released
                // twice.
                pass.m_animFrames.push_back(frame);
                ++added;
            }
            parser.matchAny();
        }
        pass.m_animFrameCount = added;
    }
    void tcGen() {
        if (parser.matchString("environment"))
            pass.m_keywordMask |= TcGenEnvironment;
        else
            unknownValue("tcGen");
    }
    void cull() {
        pass.m_keywordMask |= Cull;
        if (const auto mode = matchWord(parser, kCullModes))
            pass.m_cullMode = *mode;
        else
            unknownValue("cull");
    }
    void fill() {
        pass.m_keywordMask |= Fill;
        if (const auto mode = matchWord(parser, kFillModes))
            pass.m_fillMode = *mode;
        else
            unknownValue("fill");
    }
    void ambient() {
        pass.m_keywordMask |= Ambient;
        colour(pass.m_ambient, 3);
    }
    void diffuse() {
        pass.m_keywordMask |= Diffuse;
        colour(pass.m_diffuse, 3);
    }
    void specular() {
        pass.m_keywordMask |= Specular;
        colour(pass.m_specular, 3);
    }
    void shininess() {
        pass.m_keywordMask |= Shininess;
        // Only x is read; the field is a vector because beginState passes all four materials
        // through one call.
        value(pass.m_shininess.x);
    }
    void vertexCol() {
        pass.m_keywordMask |= VertexColour;
        colour(pass.m_vertexColour, 4);
    }
    void lineWidth() {
        pass.m_keywordMask |= LineWidth;
        value(pass.m_lineWidth);
    }
    void enableCombiner() {
        bool on = false;
        if (!parser.matchBoolean(on))
            return unknownValue("enableCombiner");
        // This keyword alone can also clear its bit. "FALSE" leaves combiner records already read
        // in place, and beginState then does not send them.
        pass.m_keywordMask = on ? pass.m_keywordMask | Combiners : pass.m_keywordMask & ~Combiners;
    }
    void combinerParam() {
        static constexpr Word<std::int32_t> kColours[]{{"constColor0", Combiner::ConstColour0},
                                                       {"constColor1", Combiner::ConstColour1}};
        static constexpr Word<std::int32_t> kValues[]{{"numCombiners", Combiner::NumGeneral},
                                                      {"colorSumClamp", Combiner::ColourSumClamp}};
        // The name decides what follows: a constant colour takes four numbers, the other two names
        // one whole number.
        if (const auto name = matchWord(parser, kColours)) {
            auto& record = pass.m_combinerColours.emplace_back();
            record.name = *name;
            colour(record.colour, 4);
        } else if (const auto name = matchWord(parser, kValues)) {
            auto& record = pass.m_combinerParams.emplace_back();
            record.name = *name;
            value(record.value);
        } else {
            unknownValue("combinerParam");
        }
    }

    template <std::size_t N>
    void field(std::int32_t& out, const Word<std::int32_t> (&table)[N], const char* what) {
        // An unknown word is not consumed, so the next field is tried against it. In
        // "combinerInput combiner0 rgb A texture0 rgb" the mapping is missing: "rgb" is a fault
        // there and then fits as the usage.
        if (const auto code = matchWord(parser, table))
            out = *code;
        else
            fault(std::string("unknown ") + what + (parser.returnLookahead() ? ": " + *parser.returnLookahead() : ""));
    }
    void flag(bool& out) {
        if (const auto on = matchWord(parser, Combiner::kBooleans))
            out = *on;
        else
            unknownValue("combinerOutput");
    }
    void combinerInput() {
        // The words are told apart by position alone, since tables overlap: "rgb" is both a
        // portion and a usage. The calls must keep the script's order.
        auto& r = pass.m_combinerInputs.emplace_back();
        field(r.stage, Combiner::kStages, "combiner stage");
        field(r.portion, Combiner::kPortions, "combiner portion");
        field(r.variable, Combiner::kVariables, "combiner variable");
        field(r.input, Combiner::kInputs, "combiner input");
        field(r.mapping, Combiner::kMappings, "combiner mapping");
        field(r.usage, Combiner::kUsages, "combiner component usage");
    }
    void combinerOutput() {
        auto& r = pass.m_combinerOutputs.emplace_back();
        field(r.stage, Combiner::kStages, "combiner stage");
        field(r.portion, Combiner::kPortions, "combiner portion");
        // The three targets come first, for the AB product, the CD product and their sum; a target
        // that is not wanted is written "discard". After scale and bias follow three TRUE or FALSE
        // words.
        field(r.ab, Combiner::kOutputs, "combiner output");
        field(r.cd, Combiner::kOutputs, "combiner output");
        field(r.sum, Combiner::kOutputs, "combiner output");
        field(r.scale, Combiner::kScales, "combiner scale");
        field(r.bias, Combiner::kBiases, "combiner bias");
        flag(r.abDot);
        flag(r.cdDot);
        flag(r.muxSum);
    }
    void finalCombinerInput() {
        // Has no stage or portion, unlike combinerInput, so the line starts with the variable.
        auto& r = pass.m_finalCombinerInputs.emplace_back();
        field(r.variable, Combiner::kVariables, "combiner variable");
        field(r.input, Combiner::kInputs, "combiner input");
        field(r.mapping, Combiner::kMappings, "combiner mapping");
        field(r.usage, Combiner::kUsages, "combiner component usage");
    }

    using Handler = void (Reader::*)();
    // Within Reader this hides the pass's own Keyword type, whose enumerators the handlers still
    // use as mask bits.
    struct Keyword {
        const char* text;
        Handler handler;
    };
    // A new keyword needs a handler and a row here. Words are compared in any case and the first
    // match wins; "map" and "map0" are the same.
    static constexpr Keyword kKeywords[]{{"map", &Reader::map0},
                                         {"map0", &Reader::map0},
                                         {"map1", &Reader::map1},
                                         {"alphaFunc", &Reader::alphaFunc},
                                         {"rgbGen", &Reader::rgbGen},
                                         {"blendFunc", &Reader::blendFunc},
                                         {"depthFunc", &Reader::depthFunc},
                                         {"depthWrite", &Reader::depthWrite},
                                         {"lit", &Reader::lit},
                                         {"tcMod", &Reader::tcMod},
                                         {"animMap", &Reader::animMap},
                                         {"clampmap", &Reader::clampMap},
                                         {"tcGen", &Reader::tcGen},
                                         {"cull", &Reader::cull},
                                         {"fill", &Reader::fill},
                                         {"ambient", &Reader::ambient},
                                         {"diffuse", &Reader::diffuse},
                                         {"specular", &Reader::specular},
                                         {"shininess", &Reader::shininess},
                                         {"vertexCol", &Reader::vertexCol},
                                         {"lineWidth", &Reader::lineWidth},
                                         {"enableCombiner", &Reader::enableCombiner},
                                         {"combinerParam", &Reader::combinerParam},
                                         {"combinerInput", &Reader::combinerInput},
                                         {"combinerOutput", &Reader::combinerOutput},
                                         {"finalCombinerInput", &Reader::finalCombinerInput}};

    void readLine() {
        // Copied, because matchAny replaces the token and the word is still needed for the search
        // and the fault.
        const std::string keyword = *parser.returnLookahead();
        parser.matchAny();
        for (const Keyword& entry : kKeywords) {
            if (equalsIgnoringCase(entry.text, keyword))
                return (this->*entry.handler)();
        }
        fault("unknown keyword " + keyword);
        // The keyword is gone already: for an unknown "glare 2 3" the 2 is current, and goes
        // together with the 3.
        parser.matchLine();
    }
};

ShaderPass::~ShaderPass() {
    for (Texture* frame : m_animFrames)
        frame->release();
    Texture* maps[2]{m_map0, m_map1};
    for (int slot = 0; slot < 2; ++slot) {
        // The pointer alone does not tell whose texture it is; only marked slots hold a reference
        // taken by map.
        if (m_mapsReferenced[slot] && maps[slot])
            maps[slot]->release();
    }
}

void ShaderPass::parsePass(Parser& parser, const ShaderParamList& params, ScriptFaults& faults) {
    Reader reader{*this, parser, params, faults};
    // The caller has consumed the "{"; the closing "}" is consumed here. A text that ends early
    // simply ends the pass. Each readLine takes at least its keyword, so the loop always moves on.
    while (parser.returnLookahead() && !parser.matchString("}"))
        reader.readLine();
}

int ShaderPass::frameAt(float time) {
    // Tells beginState to draw without a texture on the first unit.
    if (m_animFrameCount < 1 || m_animFrames.empty())
        return -1;
    const auto count = static_cast<std::int64_t>(m_animFrames.size());
    // At 10 frames per unit of time and start frame 0, time 0.95 gives 9.5, cut to 9; with four
    // frames and endless looping that shows frame 9 % 4 = 1.
    const double exact = std::trunc(static_cast<double>(m_animFps) * time) + m_animStartFrame;
    // Before the first frame (a negative time or start frame) the first is shown.
    if (!(exact >= 0.0)) {
        // Traced once per pass, as this may be asked on every draw.
        if (!m_toldNegativeFrame)
            dbTracef("A shader pass was asked for frame %g of its animation, and shows its first", exact);
        m_toldNegativeFrame = true;
        return 0;
    }
    // The limit lies just under the largest 64-bit integer, so even an infinite value can be cast.
    const auto frame = static_cast<std::int64_t>(std::min(exact, 9e18));
    if (m_animLoops < 0)
        return static_cast<int>(frame % count);
    // With four frames and two loops, frames 0 to 7 cycle; from 8 on the last one, index 3, stays.
    if (frame < count * m_animLoops)
        return static_cast<int>(frame % count);
    return static_cast<int>(count - 1);
}

float ShaderPass::evaluateFunc(float time) const {
    const float d = (m_wave.phase + time) * m_wave.frequency;
    // The position within one period. floor rounds down, so it also works before zero: a d of
    // -0.25 gives 0.75.
    const float f = d - std::floor(d);
    // The value used when m_waveType is none of the cases below.
    float w = d;
    switch (static_cast<Wave>(m_waveType)) {
    case Wave::Sin: w = Math::sin(kTwoPi * f); break;
    case Wave::Triangle: w = f < 0.5f ? 2.0f * f - 1.0f : 2.0f - 2.0f * f; break;
    // With phase 0.25, time 1 and frequency 2, d is 2.5 and f is 0.5, so the square wave is in its
    // lower half at -1.
    case Wave::Square: w = f < 0.5f ? 1.0f : -1.0f; break;
    case Wave::Sawtooth: w = f; break;
    case Wave::InverseSawtooth: w = 1.0f - f; break;
    }
    return m_wave.amplitude * w + m_wave.base;
}

matrix4 ShaderPass::textureMatrix(float time) const {
    const auto diagonal = [](float sx, float sy) {
        matrix4 m;
        m.m[0] = sx;
        m.m[5] = sy;
        return m;
    };
    // The modifiers act about the texture's centre: it is moved to the origin first and back last.
    matrix4 m = matrix4::fromTranslation({-0.5f, -0.5f, 0.0f});
    if (m_tcModMask & Rotate) {
        // The speed is in degrees: 90 at time 0.5 turns the texture by 45 degrees, about 0.785
        // radians.
        const float angle = m_rotateSpeed * time * kRadiansPerDegree;
        matrix4 rotation;
        rotation.m[0] = Math::cos(angle);
        rotation.m[1] = -Math::sin(angle);
        rotation.m[4] = Math::sin(angle);
        rotation.m[5] = Math::cos(angle);
        m = rotation * m;
    }
    // A scale of 2 doubles the distance from the centre: coordinates 0 to 1 become -0.5 to 1.5, so
    // the texture appears at half size.
    if (m_tcModMask & Scale)
        m = diagonal(m_scale[0], m_scale[1]) * m;
    if (m_tcModMask & Turb) {
        const float d = (m_wave.phase + time) * m_wave.frequency;
        const float f = d - std::floor(d);
        // The two axes run a quarter period apart, so they swell in turn. With base 0 and
        // amplitude 1, f = 0 gives factors 1.0 and 1.2, and f = 0.25 gives 1.2 and 1.0.
        m = diagonal(1.0f + 0.2f * (m_wave.base + m_wave.amplitude * Math::sin(kTwoPi * f)),
                     1.0f + 0.2f * (m_wave.base + m_wave.amplitude * Math::sin(kTwoPi * (f + 0.25f)))) *
            m;
    }
    if (m_tcModMask & Stretch) {
        // A wave at 0 would stretch without bound; the texture is then left unstretched.
        const float v = evaluateFunc(time);
        if (std::isfinite(1.0f / v))
            m = diagonal(1.0f / v, 1.0f / v) * m;
    }
    // Comes after the other modifiers, so the shift is neither turned nor scaled: 0.1 at time 5
    // moves the coordinates by 0.5.
    if (m_tcModMask & Scroll)
        m = matrix4::fromTranslation({m_scroll[0] * time, m_scroll[1] * time, 0.0f}) * m;
    return matrix4::fromTranslation({0.5f, 0.5f, 0.0f}) * m;
}

void ShaderPass::beginState(float time) {
    rndTable* gl = Core::getTable();
    // Without a renderer nothing is set; endState makes the same test, so the pair stays balanced.
    if (!gl)
        return;
    const std::uint32_t mask = m_keywordMask;
    if (mask & VertexColour)
        gl->setColour(m_vertexColour);
    gl->setActiveTexture(0);
    Texture* texture = m_map0;
    // An animation takes the place of map0, even when it has no frame to show.
    if (mask & AnimMap) {
        const int frame = frameAt(time);
        texture = frame < 0 ? nullptr : m_animFrames[static_cast<std::size_t>(frame)];
    }
    if (texture) {
        gl->setState(RenderState::Texture0, true);
        texture->bind(0);
    } else {
        gl->setState(RenderState::Texture0, false);
    }
    if (mask & LineWidth)
        gl->setLineWidth(static_cast<float>(m_lineWidth));
    if (mask & BlendFunc) {
        gl->setState(RenderState::Blend, true);
        gl->setBlendSource(m_srcBlend);
        gl->setBlendDest(m_dstBlend);
        // A blended pass leaves the depth buffer alone unless the script says depthWrite; an
        // unblended one always writes it.
        gl->setDepthWrite((mask & DepthWrite) != 0);
    } else {
        gl->setDepthWrite(true);
        gl->setState(RenderState::Blend, false);
    }
    if (mask & AlphaFunc) {
        gl->setState(RenderState::AlphaTest, true);
        gl->setAlphaRef(m_alphaRef);
        gl->setAlphaFunc(m_alphaFunc);
    }
    if (mask & DepthFunc)
        gl->setDepthFunc(m_depthFunc);
    // Set on every pass, with or without the keyword, and switched back on by endState.
    gl->setState(RenderState::Lighting, m_lit);
    if (mask & Cull) {
        gl->setState(RenderState::CullFace, true);
        gl->setCullFace(m_cullMode);
    }
    if (mask & Fill) {
        // The mode found here is put back by endState. It is kept in the pass, so the same pass
        // must not be begun again before it is ended.
        m_savedFillMode = gl->getFillMode();
        gl->setFillMode(m_fillMode);
    }
    const std::pair<Keyword, MaterialColour> materials[]{{Ambient, MaterialColour::Ambient},
                                                         {Diffuse, MaterialColour::Diffuse},
                                                         {Specular, MaterialColour::Specular},
                                                         {Shininess, MaterialColour::Shininess}};
    // Runs parallel to the table above; the loop pairs the two by index, so both must keep the
    // same order.
    const vector4* colours[]{&m_ambient, &m_diffuse, &m_specular, &m_shininess};
    for (int i = 0; i < 4; ++i) {
        if (mask & materials[i].first)
            gl->setMaterial(materials[i].second, *colours[i]);
    }
    // Chosen on every pass, so a clamped pass does not leave its mode to the next one. It is set
    // before the second unit is made active.
    const TextureWrap wrap = (mask & ClampMap) ? TextureWrap::Clamp : TextureWrap::Repeat;
    gl->setTextureWrap(wrap, wrap, wrap);
    if (mask & TcMod) {
        gl->setMatrixMode(MatrixMode::Texture);
        // Saves the texture matrix for the popMatrix in endState. The mode then returns to
        // ModelView, so matrix calls made while drawing do not change the texture matrix.
        gl->pushMatrix();
        gl->loadMatrix(textureMatrix(time));
        gl->setMatrixMode(MatrixMode::ModelView);
    } else if (mask & TcGenEnvironment) {
        // Reached only without tcMod: a pass that has both keywords moves its own coordinates and
        // sets up no sphere mapping.
        for (const TexCoord coord : {TexCoord::S, TexCoord::T, TexCoord::R}) {
            gl->setTexgenMode(coord, TexgenMode::SphereMap);
            gl->setState(texgenState(coord), true);
        }
        gl->setState(RenderState::Normalise, true);
    }
    if ((mask & Map1) && m_map1) {
        gl->setState(RenderState::Texture1, true);
        // The second unit stays active during the draw; endState selects the first again.
        gl->setActiveTexture(1);
        m_map1->bind(1);
    }
    if (mask & Combiners) {
        // The records go out by kind, and within a kind in the order of the script.
        gl->setState(RenderState::RegisterCombiners, true);
        for (const CombinerParam& p : m_combinerParams)
            gl->setCombinerParam(p.name, p.value);
        for (const CombinerColour& c : m_combinerColours)
            gl->setCombinerColour(c.name, c.colour);
        for (const CombinerInput& i : m_combinerInputs)
            gl->setCombinerInput(i.stage, i.portion, i.variable, i.input, i.mapping, i.usage);
        for (const CombinerOutput& o : m_combinerOutputs)
            gl->setCombinerOutput(o.stage, o.portion, o.ab, o.cd, o.sum, o.scale, o.bias, o.abDot, o.cdDot, o.muxSum);
        for (const FinalCombinerInput& f : m_finalCombinerInputs)
            gl->setFinalCombinerInput(f.variable, f.input, f.mapping, f.usage);
    }
}

void ShaderPass::endState() {
    rndTable* gl = Core::getTable();
    if (!gl)
        return;
    // The same bits as in beginState, so they must not change between the two calls, or the push
    // and pop would no longer match.
    const std::uint32_t mask = m_keywordMask;
    // Except for the fill mode and the texture matrix, state goes back to fixed values rather than
    // to what was set before: white, no blending, depth writing on, lighting on. Code that draws
    // around a shader has to expect these.
    if (mask & VertexColour)
        gl->setColour({1.0f, 1.0f, 1.0f, 1.0f});
    if (mask & BlendFunc) {
        gl->setState(RenderState::Blend, false);
        gl->setDepthWrite(true);
    }
    if (mask & TcMod) {
        gl->setMatrixMode(MatrixMode::Texture);
        gl->popMatrix();
        gl->setMatrixMode(MatrixMode::ModelView);
    }
    gl->setState(RenderState::Lighting, true);
    if (mask & TcGenEnvironment) {
        for (const TexCoord coord : {TexCoord::S, TexCoord::T, TexCoord::R})
            gl->setState(texgenState(coord), false);
        gl->setState(RenderState::Normalise, false);
    }
    if (mask & AlphaFunc)
        gl->setState(RenderState::AlphaTest, false);
    if (mask & DepthFunc)
        gl->setDepthFunc(CompareFunc::LessEqual);
    if (mask & Fill)
        gl->setFillMode(m_savedFillMode);
    // Only the culled face is reset; culling itself stays switched on.
    if (mask & Cull)
        gl->setCullFace(CullMode::Back);
    if (mask & LineWidth)
        gl->setLineWidth(1.0f);
    // Tests the bit alone, so the first unit is selected again even when map1 had no texture.
    if (mask & Map1) {
        gl->setState(RenderState::Texture1, false);
        gl->setActiveTexture(0);
    }
    if (mask & Combiners)
        gl->setState(RenderState::RegisterCombiners, false);
}

CorePtr<ShaderPass> Constructor::createShaderPass() {
    return create<ShaderPass>();
}
