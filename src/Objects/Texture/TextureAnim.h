#pragma once

#include "Objects/Texture/Texture.h"

#include <string>
#include <vector>

class Scriptory;

/// A flip book: frames that are whole textures, or cells of a texture laid out as a grid. It has no clock of its own.
class TextureAnim {
public:
    /// A script with "fps", "startFrame", "loopCount", "layout" = {rows, columns}, and either "texture" = {names} or
    /// "textureLayout" = {{name, row, column}, ...}. A missing texture is left out with a warning; null when the file
    /// does not load or no frame is left.
    static std::unique_ptr<TextureAnim> loadAnimation(const std::string& path);

    /// Row 0 is the top one.
    void addTexture(CorePtr<Texture> texture, unsigned row, unsigned column);
    void setFPS(float fps) { m_fps = fps; }
    void setStartFrame(unsigned frame) { m_startFrame = frame; }
    void setLayout(unsigned rows, unsigned columns);

    unsigned getNumTextures() const { return static_cast<unsigned>(m_frames.size()); }
    /// After its loops the animation holds its last frame; with none, from the start.
    unsigned calculateFrame(float time) const;

    /// Null for a frame that it lacks.
    Texture* getTexture(unsigned frame) const;
    /// Both are fatal for an animation without frames.
    Texture* getTexture(float time) const;
    void bind(float time) const { getTexture(time)->bind(); }

    /// The corners, clockwise from the top left. False for a frame that it lacks.
    bool getUV(unsigned frame, vector2 (&corners)[4]) const;
    bool getUV(float time, vector2 (&corners)[4]) const { return getUV(calculateFrame(time), corners); }

private:
    struct Frame {
        TextureRef texture;
        unsigned row = 0;
        unsigned column = 0;
    };

    bool loadFlipTextures(Scriptory& script, const std::string& path);
    void loadLayoutTextures(Scriptory& script, const std::string& path);

    float m_fps = 0;
    unsigned m_startFrame = 0;
    unsigned m_loopCount = 0;
    unsigned m_rows = 1;
    unsigned m_columns = 1;
    std::vector<Frame> m_frames;
};
