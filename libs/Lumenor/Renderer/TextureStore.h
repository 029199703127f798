#pragma once

#include "Lumenor/Renderer/Device.h"

#include <optional>
#include <unordered_map>

class Counters;
class Pipeline;

/// Knows which levels each texture has and how it is sampled, so that the device hears of real changes only and never
/// samples a level that is missing. The public methods are entries of rndTable.
class TextureStore {
public:
    TextureStore(Device& device, Pipeline& pipeline, Counters& counters)
        : m_device(device), m_pipeline(pipeline), m_counters(counters) {}

    unsigned createTexture();
    void deleteTexture(unsigned handle);
    void bindTexture(unsigned handle);
    unsigned setTextureImage(TextureFormat, int level, int width, int height, int depth, const void* pixels);
    void setTextureSubImage(TextureFormat, int level, const PixelRect&, int z, int depth, const void* pixels);
    void copyTextureImage(TextureFormat, int level, int width, int height);
    void copyTextureSubImage(int level, const PixelRect& destination);
    void setTextureFilter(TextureFilter minifying, TextureFilter magnifying);
    void setTextureWrap(TextureWrap s, TextureWrap t, TextureWrap r);
    void setTextureAnisotropy(unsigned anisotropy);
    void setTextureBaseLevel(unsigned level);
    void setTextureMaxLevel(unsigned level);
    void setTexturePriority(unsigned handle, float priority);

private:
    static constexpr int kMaxLevels = 16;

    struct Record {
        unsigned handle = 0;
        std::optional<TextureKind> kind;  ///< settled by the first bind
        unsigned levels = 0;              ///< a bit for each level that has storage
        TextureSampling wanted{.maxLevel = kMaxLevels};
        std::optional<TextureSampling> sent;
    };

    Record* find(unsigned handle);
    Record* bound();
    /// The bound texture when it has that level.
    Record* boundWithLevel(int level);
    bool canHold(int level, int width, int height, int depth) const;
    /// Lets `change` edit the sampling of the bound texture.
    template <class Change>
    void changeSampling(Change change);
    void sendSampling(Record&);

    Device& m_device;
    Pipeline& m_pipeline;
    Counters& m_counters;
    std::unordered_map<unsigned, Record> m_records;
};
