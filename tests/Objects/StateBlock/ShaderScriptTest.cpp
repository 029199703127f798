/*
 * Tests the shader script reader from the bottom up: the tokens, the passes built from them, and
 * the catalog that keeps shaders by file name. A Parser always holds the next token as a
 * lookahead, which explains how keywords treat the ends of lines. Parsed passes are checked
 * through their getters, through values computed for a given time, and through the calls they make
 * on a null device. A script with faults still has to give a shader that can be used, with the
 * faults counted and traced once.
 */
#include "Debug/ReportCapture.h"
#include "Objects/StateBlock/Shader/Parser.h"
#include "Objects/StateBlock/Shader/ShaderCatalog.h"
#include "Objects/Texture/Pictures.h"
#include "Support/Render/RenderTest.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::HasSubstr;

namespace {

std::vector<std::string> tokensOf(std::string text) {
    Parser parser(std::move(text));
    std::vector<std::string> tokens;
    // The lookahead is empty at the end of the text. The token is stored before matchAny() moves
    // on to the next.
    while (parser.returnLookahead()) {
        tokens.push_back(*parser.returnLookahead());
        parser.matchAny();
    }
    return tokens;
}

TEST(ShaderScriptTokens, AreWordsNumbersAndSinglePunctuation) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Quotes keep words together, and a missing end quote runs to the end of the text. A brace
    // stands alone only where a token starts, so "word}" stays whole. A lower-case e belongs to a
    // number, but 2E3 splits into 2 and E3. A dot or minus without a digit after it is a token of
    // its own.
    const Case cases[]{
        {"\"a name\" next", {"a name", "next"}},
        {"-.5 .5 .x", {"-.5", ".5", ".", "x"}},
        {"{word word}", {"{", "word", "word}"}},
        {"1e5 2E3 3abc - 4", {"1e5", "2", "E3", "3", "abc", "-", "4"}},
        {"a # comment\nb // more\n/* block\n */ c", {"a", "b", "c"}},
        {"last # no line feed", {"last"}},
        {"\"never closed", {"never closed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokensOf(c.text), c.tokens) << c.text;
}

TEST(ShaderScriptTokens, ALongWordIsCutAsATokenButNotInItsLine) {
    const std::string word(300, 'w');
    Parser parser(word + " tail\nnext");
    ASSERT_TRUE(parser.returnLookahead());
    // The token is cut to 255 of its 300 letters, while returnLine() still gives the full text.
    // matchAny() passes the whole word, so the other 45 do not come back as a second token.
    EXPECT_EQ(parser.returnLookahead()->size(), 255u);
    EXPECT_EQ(parser.returnLine(), word + " tail");
    parser.matchAny();
    EXPECT_EQ(*parser.returnLookahead(), "tail");
    parser.matchLine();
    EXPECT_EQ(*parser.returnLookahead(), "next");
}

TEST(ShaderScriptTokens, CountLinesAndConvertLeadingNumbers) {
    Parser parser("# one\n# two\nfirst -0.5 12 word\nnext line");
    // Lines count from 1, and the number is that of the lookahead: "first" stands behind two
    // comment lines.
    EXPECT_EQ(parser.getLineNum(), 3);
    parser.matchAny();
    float f = 9.0f;
    int i = 9;
    EXPECT_TRUE(parser.matchFloat(f));
    EXPECT_EQ(f, -0.5f);
    EXPECT_TRUE(parser.matchInt(i));
    EXPECT_EQ(i, 12);
    // The line starts at the lookahead, so what has been matched already is not in it.
    EXPECT_EQ(parser.returnLine(), "word");
    parser.matchLine();
    EXPECT_EQ(*parser.returnLookahead(), "next");
    // matchString() ignores case and moves on, while isNextMatch() tells "LINE" from "line".
    EXPECT_TRUE(parser.matchString("NEXT"));
    EXPECT_FALSE(parser.isNextMatch("LINE"));
    parser.matchAny();
    // Nothing is left to read. A failed match returns false and leaves the variable as it was.
    EXPECT_FALSE(parser.matchFloat(f));
    EXPECT_EQ(f, -0.5f);
}

class ShaderScript : public NullRenderTest {
protected:
    ~ShaderScript() override {
        // This runs before the members are destroyed. The override is a plain pointer that may
        // lead to a shader of the catalog, so it is cleared before the catalog goes.
        Shader::clearOverrideShader();
        ShaderCatalog::shutdown();
    }

    Shader& read(std::string text) {
        // Each shader has its own allocation, so references handed out earlier stay valid when the
        // vector grows. Tests rely on this when they compare several passes.
        m_shaders.push_back(std::make_unique<Shader>());
        Parser parser(std::move(text));
        m_shaders.back()->parse(parser, false, "test");
        return *m_shaders.back();
    }
    ShaderPass& onePass(std::string passText) {
        // The outer braces hold the shader and the inner ones its pass. The text gets lines of its
        // own, since some keywords act on whole lines.
        Shader& shader = read("s\n{\n{\n" + passText + "\n}\n}");
        EXPECT_EQ(shader.getNumPasses(), 1);
        return shader.getPass(0);
    }

    std::vector<std::unique_ptr<Shader>> m_shaders;
};

TEST_F(ShaderScript, ReadsKeywordsAndValueWordsInAnyCase) {
    // "add" is one word for a pair of factors, source alpha and one.
    ShaderPass& pass = onePass("BLENDFUNC ADD\ndepthFunc EQUAL\ncull none\nlit TRUE\nlineWidth 3\nvertexCol 1 0.5 0 1");
    EXPECT_EQ(pass.getSrcBlend(), BlendFactor::SrcAlpha);
    EXPECT_EQ(pass.getDstBlend(), BlendFactor::One);
    EXPECT_EQ(pass.getDepthFunc(), CompareFunc::Equal);
    EXPECT_EQ(pass.getCullMode(), CullMode::None);
    EXPECT_TRUE(pass.isLit());
    EXPECT_EQ(pass.getLineWidth(), 3);
    EXPECT_EQ(pass.getVertexColour(), (vector4{1, 0.5f, 0, 1}));
    // Compares the whole mask, so a keyword that set a bit too many would fail here as well.
    EXPECT_EQ(pass.getKeywordMask(), ShaderPass::BlendFunc | ShaderPass::DepthFunc | ShaderPass::Cull |
                                         ShaderPass::Lit | ShaderPass::LineWidth | ShaderPass::VertexColour);
}

TEST_F(ShaderScript, WordsOutsideTheTablesTakeTheUsualValues) {
    // One and zero mean that the pass simply replaces what is there.
    ShaderPass& blend = onePass("blendFunc odd strange");
    EXPECT_EQ(blend.getSrcBlend(), BlendFactor::One);
    EXPECT_EQ(blend.getDstBlend(), BlendFactor::Zero);
    EXPECT_EQ(onePass("depthFunc sideways").getDepthFunc(), CompareFunc::LessEqual);
    ShaderPass& alpha = onePass("alphaFunc gt0\ndepthFunc equal");
    EXPECT_EQ(alpha.getAlphaFunc(), CompareFunc::GreaterEqual);
    EXPECT_EQ(alpha.getDepthFunc(), CompareFunc::Equal);  // the next line was read as a keyword line
}

TEST_F(ShaderScript, AnUnknownKeywordSkipsItsLineOrTheNextWhenAlone) {
    EXPECT_EQ(onePass("sparkle 1 2\nblendFunc add").getKeywordMask(), ShaderPass::BlendFunc);
    // With the keyword alone on its line, the lookahead is already on the next one, so skipping
    // "the rest of the line" takes blendFunc add with it. Only cull is left.
    EXPECT_EQ(onePass("sparkle\nblendFunc add\ncull none").getKeywordMask(), ShaderPass::Cull);
    // depthWrite without a value uses up the line after it too, so blendFunc is never set.
    EXPECT_EQ(onePass("depthWrite\nblendFunc add").getKeywordMask(), ShaderPass::DepthWrite);
    // A kind of texture-coordinate change that is not known goes with the rest of its own line only.
    EXPECT_EQ(onePass("tcMod wobble\nblendFunc add").getKeywordMask(), ShaderPass::TcMod | ShaderPass::BlendFunc);
    EXPECT_EQ(onePass("tcMod stretch wobbly\nblendFunc add").getKeywordMask(),
              ShaderPass::TcMod | ShaderPass::BlendFunc);
}

TEST_F(ShaderScript, DeclaredParametersBindFieldsOfTheirTypeOnly) {
    // One parameter may feed several fields: glow goes to the fourth part of vertexCol and the
    // first of diffuse. Spaces round the commas do not matter.
    Shader& shader = read("s ( float glow, texture skin , long width )\n{\n{\nmap skin\nvertexCol 1 1 1 glow\n"
                          "lineWidth glow\ndiffuse glow 0 0\n}\n}");
    ASSERT_EQ(shader.getParamList().size(), 3u);
    EXPECT_EQ(shader.getParamList()[0]->getType(), ShaderParam::Type::Float);
    EXPECT_EQ(shader.getParamList()[1]->getName(), "skin");
    ShaderPass& pass = shader.getPass(0);
    // "skin" is a declared parameter, so it is not taken as the name of a picture.
    EXPECT_TRUE(pass.getMap0Name().empty());
    EXPECT_EQ(shader.getFaultCount(), 1);  // a float parameter in an integer field is refused

    // Both instances write into the one pass they share, so it holds the values of whichever
    // applied last: 0.25 after dim, 0.75 after bright. An instance has to apply its own again
    // before each use.
    ShaderInstance bright(shader), dim(shader);
    bright.setParam(0, 0.75f);
    dim.setParam(0, 0.25f);
    // A value of the wrong type is refused and the old 0.25 stays. There are three parameters, so
    // number 5 gives null.
    EXPECT_FALSE(dim.setParam(0, std::int32_t{1}));
    EXPECT_EQ(dim.getParam(5), nullptr);
    bright.applyParams();
    dim.applyParams();
    EXPECT_EQ(pass.getVertexColour().w, 0.25f);
    EXPECT_EQ(pass.getDiffuse().x, 0.25f);
    bright.applyParams();
    EXPECT_EQ(pass.getVertexColour().w, 0.75f);
}

TEST_F(ShaderScript, ABrokenScriptIsTracedOnceAndDrawnWithWhatCouldBeRead) {
    const std::string broken[]{
        "s ( float a )\n{\n{\nblendFunc add\nvertexCol 1 1 1 $nothing\nfrobnicate\n}\n}",  // unknown parameter, keyword
        "s\n{\nstray\n{\nblendFunc add\n",                                                 // stray token, no ends
        "s ( float\n",                                                                     // ends in the head
        "s\n{\n{\ntcMod stretch\n",                                                        // ends in the values
        "}}}}{{{{ animMap",
        "s ( float \"\" ) { { map \"\" } }",  // empty names
    };
    for (const std::string& text : broken) {
        // Lives for one script, so the single trace counted below covers all the faults of that
        // script.
        ReportCapture reports;
        Shader& shader = read(text);
        EXPECT_GT(shader.getFaultCount(), 0) << text;
        ASSERT_EQ(reports.traces.size(), 1u) << text;
        EXPECT_THAT(reports.traces[0], HasSubstr("Shader script test, line"));
        // Passes read from a broken script must still begin and end without trouble, however
        // little of them was filled in.
        for (int i = 0; i < shader.getNumPasses(); ++i) {
            shader.getPass(i).beginState(1.0f);
            shader.getPass(i).endState();
        }
    }
    // What stood before the faults is kept. The unknown keyword adds no bit, and the unknown
    // parameter leaves 0 in its field.
    EXPECT_EQ(m_shaders[0]->getPass(0).getKeywordMask(), ShaderPass::BlendFunc | ShaderPass::VertexColour);
    EXPECT_EQ(m_shaders[0]->getPass(0).getVertexColour().w, 0.0f);
}

TEST_F(ShaderScript, AnimationFramesLoopOrStopAndNegativeTimesShowTheFirst) {
    files.write("data/frame.tga", pictures::targa(2, pictures::Red));
    // The first number is frames per second and the last the number of loops. The same picture
    // named four times still makes four frames.
    ShaderPass& pass = onePass("animMap 2 0 1 { data:frame.tga data:frame.tga data:frame.tga data:frame.tga }");
    ASSERT_EQ(pass.getAnimFrames().size(), 4u);
    std::vector<int> frames;
    // At two frames per second each frame lasts half a second, so steps of 0.25 show each one
    // twice.
    for (float t = 0.0f; t < 2.0f; t += 0.25f)
        frames.push_back(pass.frameAt(t));
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
    // After its one loop of two seconds the animation stays on the last frame.
    EXPECT_EQ(pass.frameAt(7.0f), 3);
    ReportCapture reports;
    EXPECT_EQ(pass.frameAt(-3.0f), 0);
    EXPECT_EQ(pass.frameAt(-1e30f), 0);
    // Two negative times, but one trace: the complaint is not repeated on every call.
    EXPECT_EQ(reports.traces.size(), 1u);

    ShaderPass& endless = onePass("animMap 2 0 0 { data:frame.tga data:frame.tga data:frame.tga data:frame.tga }");
    // A loop count of 0 is stored as -1 and means without end. At 2.5 seconds that is frame 5, and
    // 5 mod 4 = 1.
    EXPECT_EQ(endless.getAnimLoops(), -1);
    EXPECT_EQ(endless.frameAt(2.5f), 1);
    // Twice 1e30 is far beyond what an int can hold. The test asks only for a result that is the
    // same each time.
    EXPECT_EQ(endless.frameAt(1e30f), endless.frameAt(1e30f));

    // Neither picture exists, so no frame is kept, and beginState() has to manage without one.
    ShaderPass& none = onePass("animMap 5 0 0 { missing_a missing_b }");
    EXPECT_TRUE(none.getAnimFrames().empty());
    EXPECT_THAT(callsOf([&] { none.beginState(1.0f); }), Contains("setState(8, 0)"));
}

TEST_F(ShaderScript, WavesAndTheTextureMatrixFollowTime) {
    // The four numbers start with the base and the amplitude and end with the frequency. At one
    // wave per second the square is +1 in the first half of the second and -1 in the other.
    ShaderPass& square = onePass("tcMod stretch square 0 1 0 1");
    EXPECT_EQ(square.evaluateFunc(0.25f), 1.0f);
    EXPECT_EQ(square.evaluateFunc(0.75f), -1.0f);
    EXPECT_EQ(onePass("tcMod stretch triangle 0 1 0 1").evaluateFunc(0.5f), 1.0f);
    // With frequency 0 time has no effect: 3 + 1 * sin(0) = 3.
    EXPECT_EQ(onePass("tcMod stretch sin 3 1 0 0").evaluateFunc(0.3f), 3.0f);

    // About the texture's centre: (0.5, 0.5) stays where it is, and a corner turns a quarter round it.
    const auto at = [](const matrix4& m, float u, float v) {
        // The matrix is stored column by column, so the shift is in 12 and 13. (u, v) is taken as
        // a point with z = 0.
        return std::pair{m.m[0] * u + m.m[4] * v + m.m[12], m.m[1] * u + m.m[5] * v + m.m[13]};
    };
    // The angle is in degrees per second, so one second gives a quarter turn. For the point (1,
    // 0.5), v becomes -1 * 1 + 1 = 0, and u stays at 0.5.
    const matrix4 rotated = onePass("tcMod rotate 90").textureMatrix(1.0f);
    EXPECT_NEAR(rotated.m[1], -1.0f, 1e-6f);
    for (const auto& [from, to] : {std::pair{std::pair{0.5f, 0.5f}, std::pair{0.5f, 0.5f}},
                                   std::pair{std::pair{1.0f, 0.5f}, std::pair{0.5f, 0.0f}}}) {
        const auto [u, v] = at(rotated, from.first, from.second);
        EXPECT_NEAR(u, to.first, 1e-6f) << from.first << ", " << from.second;
        EXPECT_NEAR(v, to.second, 1e-6f) << from.first << ", " << from.second;
    }
    // Scaled about the origin, the centre would move to (1, 1).
    const auto [u, v] = at(onePass("tcMod scale 2 2").textureMatrix(0.0f), 0.5f, 0.5f);
    EXPECT_NEAR(u, 0.5f, 1e-6f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    const matrix4 flat = onePass("tcMod stretch sin 0 0 0 1").textureMatrix(0.0f);  // a wave at 0
    // Dividing by a wave of 0 would put infinities or NaN into the matrix.
    EXPECT_TRUE(std::all_of(std::begin(flat.m), std::end(flat.m), [](float v) { return std::isfinite(v); }));
}

TEST_F(ShaderScript, APassPutsBackWhatItChanged) {
    ShaderPass& blended = onePass("blendFunc blend\ntcMod scroll 1 0\ntcGen environment");
    const auto begun = callsOf([&] { blended.beginState(0.5f); });
    // The script never mentions depthWrite; blending alone turns it off, and endState() has to
    // turn it on again.
    EXPECT_THAT(begun, Contains("setDepthWrite(0)"));
    EXPECT_THAT(begun, testing::Not(Contains("setState(25, 1)")));
    const auto ended = callsOf([&] { blended.endState(); });
    EXPECT_THAT(ended, Contains("setDepthWrite(1)"));
    // Switched off at the end although beginState() made no call to switch it on.
    EXPECT_THAT(ended, Contains("setState(25, 0)"));
    // The scroll needs a texture matrix of its own. If it were not popped, later passes would
    // inherit it.
    EXPECT_THAT(ended, Contains("popMatrix()"));
}

TEST_F(ShaderScript, TheCatalogReadsEachFileOnceUnderAnyCaseAndSlash) {
    files.write("data/shaders/glow.shader", "glow\n{\n{\nblendFunc add\n}\n}\n");
    ShaderCatalog& catalog = ShaderCatalog::i();
    Shader* first = catalog.getShader("DATA:Shaders\\Glow.shader", true);
    ASSERT_NE(first, nullptr);
    // Names are folded to lower case and forward slashes before the lookup, so both spellings give
    // the same object, and getName() returns the folded form.
    EXPECT_EQ(catalog.getShader("data:shaders/glow.shader", true), first);
    EXPECT_EQ(first->getName(), "data:shaders/glow.shader");
    EXPECT_EQ(catalog.getShader("data:shaders/none.shader", false), nullptr);
    // Only a shader that has been read before can be reloaded.
    EXPECT_FALSE(catalog.reloadShader("data:shaders/never.shader"));

    // Written on a single line: braces and keywords need no line breaks between them.
    files.write("data/shaders/kept.shader", "kept { { cull none } }");
    Shader* kept = catalog.getShader("data:shaders/kept.shader", false);
    catalog.flushShaders(true);
    EXPECT_EQ(kept->getNumPasses(), 1);  // still alive for whoever holds it
    EXPECT_NE(catalog.getShader("data:shaders/kept.shader", false), nullptr);

    ShaderInstance instance(*catalog.getShader("data:shaders/glow.shader", false));
    Shader::setOverrideShader(kept);
    // While an override is set, every instance answers with it in place of its own shader.
    EXPECT_EQ(&instance.getShader(), kept);
    Shader::clearOverrideShader();
}

}  // namespace
