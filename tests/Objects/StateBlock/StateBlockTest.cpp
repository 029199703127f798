#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Lumenor/RenderScope.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/StateBlock/FragmentProgramManager.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateBlockMeasure.h"
#include "Objects/Texture/Pictures.h"
#include "Objects/Texture/RenderTexture.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Platform/CmdLine.h"
#include "Support/BuildPaths.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Shaders : public RenderTest {
protected:
    CompoundStateBlock* load(const std::string& name) { return StateBlockManager::i()->findCompoundStateBlock(name); }

    CompoundStateBlock* parse(const std::string& text) {
        const std::string name = "script" + std::to_string(++m_scripts);
        files.write("data/" + name + ".st", text);
        return StateBlockManager::i()->findCompoundStateBlock("test", ("data:" + name + ".st").c_str());
    }

    const Texture* plain(const Pixel& colour) {
        Texture* texture = m_textures
                               .emplace_back(TextureRegistry::i()->createBlank(TextureRegistry::i()->genTextureName(),
                                                                               TextureTarget::Texture2D))
                               .get();
        texture->setTexture(0, TextureFormat::RGBA8888, 0, 1, 1, 0, pictures::solid(1, 1, colour).data(),
                            TextureFilter::Nearest, 0, TextureWrap::Repeat);
        return texture;
    }

    void draw(const CompoundStateBlockInstance& shader) {
        const CompoundStateBlock& block = *shader.getBlock();
        block.setVariables(shader.getVariables());
        for (int pass = 0; pass < block.getNumBlocks(); ++pass) {
            if (!shader.isBlockActive(pass))
                continue;
            block.getBlock(pass)->execute();
            drawQuad();
            block.getInvBlock(pass)->execute();
        }
    }

    /// A white light, and no other.
    void shineFrom(const vector3& direction) {
        gl.setAmbient({0, 0, 0, 1});
        Light light;
        light.m_kind = Light::Kind::Directional;
        light.m_position = direction;
        light.m_diffuse = {1, 1, 1, 1};
        light.execute(gl, 0);
    }

    /// Red base colour, blue stripe.
    CompoundStateBlockInstance hull(const std::string& shader, const Pixel& paint, const Pixel& glow) {
        CompoundStateBlockInstance instance(load(shader));
        StateVariableInstance& values = instance.getVariables();
        values.setVariable("$diffuse0", plain(paint));
        values.setVariable("$glow0", plain(glow));
        values.setVariable("$teambase", vector4(1, 0, 0, 1));
        values.setVariable("$teamstripe", vector4(0, 0, 1, 1));
        return instance;
    }

private:
    int m_scripts = 0;
    std::vector<CorePtr<Texture>> m_textures;
};

/// The game's own scripts, with and without fragment programs.
class ShadersOnEachPath : public Shaders, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CmdLine::Parse(GetParam());
        startShaders();
    }
};

INSTANTIATE_TEST_SUITE_P(, ShadersOnEachPath, testing::Values("", "-fragment_program 0"));

constexpr const char* kTintScript = R"(
    simple tint(Colour $c) {
        setCap capFragmentProgram true
        setFragmentProgram fpAdditive
        setProgramVarLocal targetFragment 0x0 $c
    }
    compound test() { addPass tint })";

TEST_F(Shaders, AVariableFeedsAFragmentProgramAndTheInverseRestoresFixedDrawing) {
    files.write("data/shaders/fp_arb/additive.fp", "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n");
    startShaders();
    CompoundStateBlockInstance shader(parse(kTintScript));
    EXPECT_FALSE(shader.getVariables().setVariable("$c", 1.0f));
    ASSERT_TRUE(shader.getVariables().setVariable("$c", vector4(0.2f, 0.4f, 0.6f, 1)));
    draw(shader);
    EXPECT_EQ(centrePixel(), (Pixel{51, 102, 153, 255}));

    gl.setColour({0, 1, 0, 1});
    drawQuad();
    EXPECT_EQ(centrePixel(), pictures::Green);
}

TEST_F(Shaders, TheInverseRunsBackwardsUnitByUnitAndBindsNothing) {
    startShaders();
    const CompoundStateBlock* block = parse(R"(
        simple a(Texture $t) { setCap capBlend true  activeTexture 1  srcBlend blendOne  texture $t }
        compound test() { addPass a })");
    EXPECT_THAT(callsOf([&] { block->getInvBlock(0)->execute(); }),
                ElementsAre("setActiveTexture(1)", "setBlendSource(778)", "setState(6, 0)"));
}

TEST_F(Shaders, ASecondCompoundBlockHasOnlyItsOwnPassesAndAnOverrideReplacesThem) {
    startShaders();
    CompoundStateBlock* block = parse(R"(
        simple a(Float $unit) { activeTexture $unit }  simple b() { }
        compound other() { addPass b }
        compound test() { addPass a  addPass b 0 })");
    ASSERT_EQ(block->getNumBlocks(), 2);
    EXPECT_FALSE(block->isBlockActive(1));
    block->setVariable(0, 2.0f);
    block->getBlock(0)->execute();
    EXPECT_EQ(gl.getActiveTexture(), 2);

    StateBlockManager::i()->setOverrideBlock(load("empty"));
    EXPECT_EQ(block->getNumBlocks(), 1);
    EXPECT_EQ(load("noSuchShader"), nullptr);
}

TEST_F(Shaders, FaultyScriptsAreRefusedWithTheirFileAndFault) {
    startShaders();
    std::string manyVariables = "simple a(Float $v";
    for (std::size_t i = 0; i < StateVariableInstance::kMaxVariables; ++i)
        manyVariables += ", Float $v" + std::to_string(i);
    std::string manyPasses = "simple a() { } compound test() {";
    for (std::size_t i = 0; i <= CompoundStateBlock::kMaxPasses; ++i)
        manyPasses += " addPass a";
    const std::pair<std::string, const char*> cases[] = {
        {"simple a() { srcBlend sideways }", "undefined symbol 'sideways'"},
        {"simple a(Float $f) { texture $f }", "conflicting types for variable '$f'"},
        {"\ncompound test() { addPass a }", "line 1: undefined state block 'a'"},
        {"simple a() { depthWrite 1 }", "syntax error, unexpected FLOAT"},
        {manyVariables + ") { } compound test() { addPass a }", "too many variables"},
        {manyPasses + " }", "too many passes in 'test'"},
        {"simple " + std::string(8192, 'a') + "() { }", "line 0: token too long"},
    };
    for (const auto& fault : cases) {
        ReportCapture reports;
        EXPECT_THAT([&] { parse(fault.first); },
                    testing::ThrowsMessage<FatalError>(testing::AllOf(HasSubstr(".st: "), HasSubstr(fault.second))));
    }
}

TEST_F(Shaders, ABlockFullOfPassesAndTheLongestWordStillLoad) {
    startShaders();
    const std::string longest(8191, 'a');
    std::string script = "simple b() { } simple " + longest + "() { } compound test() { addPass " + longest;
    for (std::size_t i = 1; i < CompoundStateBlock::kMaxPasses; ++i)
        script += " addPass b";
    const CompoundStateBlock* block = parse(script + " }");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getNumBlocks(), static_cast<int>(CompoundStateBlock::kMaxPasses));
    EXPECT_EQ(block->getBlock(0)->getName(), longest);
}

TEST_F(Shaders, ACutOrDamagedScriptLoadsOrIsRefused) {
    startShaders();
    ReportCapture reports;
    const std::string whole = kTintScript;
    int refused = 0;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (const std::string& text : {whole.substr(0, at), std::string(whole).replace(at, 1, "7")}) {
            try {
                if (CompoundStateBlock* block = parse(text))
                    draw(CompoundStateBlockInstance(block));
            } catch (const FatalError&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 200);
}

TEST_F(Shaders, ACutProgramIsTracedAndLeftOut) {
    files.write("data/shaders/fp_arb/additive.fp", "!!ARBfp1.0\nMOV result.col");
    files.write("data/shaders/vp_arb/asteroid0.vp", "!!ARBvp1.0\nMOV result.pos");
    ReportCapture reports;
    startShaders();
    EXPECT_TRUE(reports.contains("Could not initialize all fragment programs"));
    EXPECT_TRUE(reports.contains("asteroid0"));
    draw(CompoundStateBlockInstance(parse(kTintScript)));
}

TEST_P(ShadersOnEachPath, EveryProgramAndScriptLoadsAndDraws) {
    for (unsigned program = 1; program < unsigned(eFragmentPrograms::Count); ++program)
        EXPECT_NE(FragmentProgramManager::i()->getProgram(eFragmentPrograms(program)), nullptr) << program;
    for (const auto& file : std::filesystem::directory_iterator(builtDataFolder() / "shaders")) {
        if (file.path().extension() != ".st" || file.path().stem() == "symbol")
            continue;
        CompoundStateBlock* block = load(file.path().stem());
        ASSERT_NE(block, nullptr) << file;
        draw(CompoundStateBlockInstance(block));
        EXPECT_EQ(gl.takeErrors(), "") << file;
    }
    const auto calls = callsOf([&] { load("ship")->getBlock(0)->execute(); });
    EXPECT_EQ(std::ranges::count(calls, "setState(73, 1)"), *GetParam() ? 0 : 1);
}

TEST_P(ShadersOnEachPath, AHullShowsItsTeamColoursAndGlowsInTheDark) {
    constexpr Pixel NoGlow{0, 0, 0, 0};
    shineFrom({0, 0.8f, 0.6f});
    draw(hull("ship", {255, 255, 255, 255}, NoGlow));
    EXPECT_THAT(centrePixel(), IsColour({153, 0, 0}, 4));
    draw(hull("ship", {255, 255, 255, 0}, {0, 0, 0, 255}));
    EXPECT_THAT(centrePixel(), IsColour({0, 0, 153}, 4));

    shineFrom({0, 0, -1});
    draw(hull("ship", {255, 255, 255, 0}, {0, 200, 0, 0}));
    EXPECT_THAT(centrePixel(), IsColour({0, 200, 0}));
}

TEST_P(ShadersOnEachPath, AnOccluderDarkensAHullThroughTheShadowTarget) {
    RenderTexture& target = *RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Shadow);
    const matrix4 light = castShadow(
        target, [&] { load("shadowDepth")->forEachPass([&] { drawQuad(-0.25f, -0.25f, 0.25f, 0.25f, 2); }); });

    const CompoundStateBlockInstance shader = hull("shipLight", {255, 255, 255, 255}, {0, 0, 0, 0});
    shineFrom({0, 0.8f, 0.6f});
    target.StartShadow(light, 60, 1, 1, 10, 3);
    draw(shader);
    target.EndShadow();
    EXPECT_THAT(pixel(44, 32), IsColour({0, 0, 0}));
    EXPECT_THAT(pixel(56, 32), IsColour({153, 0, 0}, 40));
}

TEST_F(Shaders, GreyscaleKeepsTheBrightnessOfAnImage) {
    startShaders();
    CompoundStateBlockInstance shader(load("blackAndWhite"));
    shader.getVariables().setVariableData(0, plain(pictures::Green));
    draw(shader);
    EXPECT_THAT(centrePixel(), IsColour({150, 150, 150}, 4));
}

TEST_F(Shaders, AMeasuredFrameCountsStateChangesInAllAndBetweenDrawCalls) {
    startShaders();
    const CompoundStateBlock* block = parse(R"(
        simple three() { setCap capBlend true  setCap capBlend false  setCap capBlend true }
        simple one() { setCap capBlend false }
        compound test() { addPass three  addPass one })");
    StateBlockMeasure& measure = StateBlockMeasure::Instance();
    block->getBlock(0)->execute();  // no frame open: not counted
    measure.RenderCall(5);
    EXPECT_FALSE(measure.Dump("data:nothing.txt"));
    EXPECT_FALSE(files.exists("data/nothing.txt"));

    measure.PushFrame("frame");
    block->getBlock(0)->execute();
    measure.RenderCall(10);
    block->getBlock(1)->execute();
    ASSERT_TRUE(measure.Dump("data:measure.txt"));
    EXPECT_EQ(files.read("data/measure.txt"), "Total Changes\nsetCap, 4\n\nsetCap, 3\nRender Call numtris = 10\n\n");

    measure.PushFrame("inner");  // only the innermost frame counts and is written
    block->getBlock(1)->execute();
    measure.RenderCall(PrimitiveType::TriangleStrip, 6);
    EXPECT_EQ(measure.Text(), "Total Changes\nsetCap, 1\n\nsetCap, 1\nRender Call numtris = 4\n\n");
    measure.PopFrame();
    EXPECT_EQ(measure.top().total.begin()->second, 4u);
    measure.Clear();
    EXPECT_FALSE(measure.isMeasuring());
}

}  // namespace
