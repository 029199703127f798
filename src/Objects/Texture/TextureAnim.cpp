/*
 * Plays flip books by turning a time into a frame number, and that number into a texture and the
 * corners of a cell. loadAnimation reads the settings first and then the frames, from the plain
 * list of names or else from the grid list. calculateFrame does the timing for both lookups by
 * time, so the texture and its corners agree when asked for the same moment.
 */
#include "Objects/Texture/TextureAnim.h"

#include "Debug/Debug.h"
#include "Objects/Texture/TextureFile.h"
#include "Scriptory/Scriptory.h"

#include <algorithm>
#include <cmath>

namespace {

/// A frame whose texture is missing is left out with one warning, so that a faulty mod still plays.
CorePtr<Texture> findFrameTexture(const std::string& name, const std::string& animationPath) {
    Texture* texture = TextureRegistry::i()->find(name);
    if (!texture)
        dbWarningf("Missing texture (%s) referenced in animated texture (%s)", name.c_str(), animationPath.c_str());
    // No reference is added here, unlike in shareTexture: the CorePtr takes the pointer over as it
    // is.
    return CorePtr<Texture>(texture);
}

}  // namespace

std::unique_ptr<TextureAnim> TextureAnim::loadAnimation(const std::string& path) {
    Scriptory script{{}, Scriptory::kDataBudget};
    if (!script.LoadFile(aliasedTexturePath(path)))
        return nullptr;

    auto animation = std::make_unique<TextureAnim>();
    animation->m_fps = script.GetOr("fps", 0.0f);
    animation->m_startFrame = script.GetOr("startFrame", 0);
    animation->m_loopCount = script.GetOr("loopCount", 0);  // -1 becomes as good as endless
    // The layout counts only when both numbers are there; otherwise it stays at 1 by 1.
    if (int layout[2]{}; script.GetIntArray("layout", layout) == std::size(layout))
        animation->setLayout(layout[0], layout[1]);
    if (!animation->loadFlipTextures(script, path))
        animation->loadLayoutTextures(script, path);
    // With no frame to show it would stop the game at its first draw, where nobody can tell which file it was.
    if (animation->m_frames.empty())
        return nullptr;
    return animation;
}

bool TextureAnim::loadFlipTextures(Scriptory& script, const std::string& path) {
    std::vector<std::string> names;
    script.Get("texture", names);
    for (const std::string& name : names) {
        if (CorePtr<Texture> texture = findFrameTexture(name, path))
            addTexture(std::move(texture), 0, 0);
    }
    // Names decide, not frames found. If every named texture is missing, "textureLayout" is still
    // not tried and loadAnimation returns null.
    return !names.empty();
}

void TextureAnim::loadLayoutTextures(Scriptory& script, const std::string& path) {
    const auto layout = script.Enter("textureLayout");
    script.ForEachTable([&](const std::string&) {
        std::string name;
        int row = 0;
        int column = 0;
        // An entry that lacks its name, row or column is passed over without a warning.
        if (script.Get(1, name) && script.Get(2, row) && script.Get(3, column)) {
            if (CorePtr<Texture> texture = findFrameTexture(name, path))
                addTexture(std::move(texture), row, column);
        }
    });
}

void TextureAnim::addTexture(CorePtr<Texture> texture, unsigned row, unsigned column) {
    m_frames.push_back({std::move(texture), row, column});
}

void TextureAnim::setLayout(unsigned rows, unsigned columns) {
    // At least 1, because getUV divides by both.
    m_rows = std::max(rows, 1u);
    m_columns = std::max(columns, 1u);
}

// The start frame counts towards the loops. With 4 frames, 10 fps, 2 loops and start frame 1, time
// 0.35 gives 3 + 1 = 4, below the limit of 8, so frame 0. Time 0.75 gives 7 + 1 = 8, which reaches
// the limit and holds frame 3.
unsigned TextureAnim::calculateFrame(float time) const {
    const unsigned count = getNumTextures();
    if (count < 2)
        return 0;
    constexpr float LargestWhole = 0x1p62f;
    const float played = m_fps * time;
    // Converting a float beyond the range of the integer is undefined, so such values count as 0.
    // NaN fails the comparison and becomes 0 too.
    const std::int64_t whole = std::abs(played) < LargestWhole ? static_cast<std::int64_t>(played) : 0;
    const unsigned frame = static_cast<unsigned>(whole) + m_startFrame;
    // The product needs 64 bits: 4 frames times 1073741824 loops would wrap to 0 in 32, and the
    // animation would hold its last frame from the start.
    return frame < std::uint64_t{count} * m_loopCount ? frame % count : count - 1;
}

Texture* TextureAnim::getTexture(unsigned frame) const {
    return frame < m_frames.size() ? m_frames[frame].texture.get() : nullptr;
}

Texture* TextureAnim::getTexture(float time) const {
    // For an empty animation calculateFrame gives 0 and the lookup null, which bind(time) would
    // then dereference.
    if (m_frames.empty())
        dbFatalf("TextureAnim::getTexture: Frame number not correct");
    return getTexture(calculateFrame(time));
}

bool TextureAnim::getUV(unsigned frame, vector2 (&corners)[4]) const {
    if (frame >= m_frames.size())
        return false;
    // A whole texture ignores its stored cell; in a 1 by 1 grid, row 3 would otherwise put the
    // bottom at -3.
    const bool whole = m_rows == 1 && m_columns == 1;
    const auto rows = static_cast<float>(m_rows);
    const auto columns = static_cast<float>(m_columns);
    const float left = whole ? 0 : static_cast<float>(m_frames[frame].column) / columns;
    // v grows upwards while rows count down from the top. In a grid of 2 rows and 4 columns, row
    // 0, column 1 spans u 0.25 to 0.5 and v 0.5 to 1.
    const float bottom = whole ? 0 : (rows - static_cast<float>(m_frames[frame].row) - 1) / rows;
    const float right = left + 1 / columns;
    const float top = bottom + 1 / rows;
    std::ranges::copy(std::initializer_list<vector2>{{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                      corners);
    return true;
}
