// Points of one size and blend are drawn together, in as few calls as the batch's room allows.
#include "MainUI/PointSpriteBatch.h"
#include "Support/Render/RenderTest.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace {

/// One call of the renderer's immediate draw: what kind, how many vertices, at which point size and blend.
struct Draw {
    PrimitiveType kind;
    int count;
    float size;
    BlendFactor source;

    bool operator==(const Draw&) const = default;
};

// The recorder and all it uses are static because drawImmediate is called as a plain function,
// without an object. The constructor therefore points s_gl at this test's renderer and empties the
// list that an earlier test may have filled.
class PointSprites : public NullRenderTest {
protected:
    PointSprites() {
        s_gl = &gl;
        s_draws.clear();
        gl.drawImmediate = &note;
    }
    // The batch is one shared instance that outlives the test, so a fresh value replaces it;
    // points left waiting in it would otherwise reach the next test.
    ~PointSprites() override { PointSpriteBatch::instance() = {}; }

    // A call does not carry its size and blend, so they are read from the renderer while it runs,
    // before the batch puts them back.
    static void note(PrimitiveType kind, int count, const FatVertex*, VertexMask) {
        s_draws.push_back({kind, count, s_gl->getPointSize(), s_gl->getBlendSource()});
    }

    static inline rndTable* s_gl = nullptr;
    static inline std::vector<Draw> s_draws;
};

}  // namespace

// The 256th add sends the 255 points before it, then waits by itself until flush draws it.
TEST_F(PointSprites, The256thPointOfOneKindDrawsTheFirst255BeforeItIsQueued) {
    PointSpriteBatch& batch = PointSpriteBatch::instance();
    for (int i = 0; i < 256; ++i)
        batch.add({float(i), 0.0f, 0.0f}, {1, 1, 1, 1}, 2.0f);
    ASSERT_EQ(s_draws.size(), 1u);
    EXPECT_EQ(s_draws[0], (Draw{PrimitiveType::Points, 255, 2.0f, BlendFactor::SrcAlpha}));
    batch.flush();
    ASSERT_EQ(s_draws.size(), 2u);
    EXPECT_EQ(s_draws[1].count, 1);
    batch.flush();
    EXPECT_EQ(s_draws.size(), 2u) << "nothing waits";
}

TEST_F(PointSprites, APointOfAnotherSizeOrBlendIsDrawnApartAndTheRendererGetsItsStateBack) {
    const float size = gl.getPointSize();
    const BlendFactor source = gl.getBlendSource();
    PointSpriteBatch& batch = PointSpriteBatch::instance();
    batch.add({}, {1, 0, 0, 1}, 3.0f);  // the first point ever flushes nothing
    batch.add({}, {1, 0, 0, 1}, 3.0f);
    EXPECT_TRUE(s_draws.empty());
    // The new size sends the two points of size 3, the new blend sends the single one before it,
    // and flush sends the last: counts 2, 1 and 1.
    batch.add({}, {0, 1, 0, 1}, 5.0f);
    batch.add({}, {0, 0, 1, 1}, 5.0f, BlendFactor::One, BlendFactor::One);
    batch.flush();
    EXPECT_THAT(s_draws, testing::ElementsAre(Draw{PrimitiveType::Points, 2, 3.0f, BlendFactor::SrcAlpha},
                                              Draw{PrimitiveType::Points, 1, 5.0f, BlendFactor::SrcAlpha},
                                              Draw{PrimitiveType::Points, 1, 5.0f, BlendFactor::One}));
    EXPECT_EQ(gl.getPointSize(), size);
    EXPECT_EQ(gl.getBlendSource(), source);
}
