/*
 * Keeps a record for each texture made here and checks every call against it before the device
 * hears of it. Most calls find their record through the texture bound in the pipeline, so a
 * texture has to be created and bound before it can be filled or given sampling. Image uploads and
 * sampling changes both end in sendSampling, which fits the wanted settings to the levels present
 * and sends them if they differ from the last ones sent.
 */
#include "Lumenor/Renderer/TextureStore.h"

#include "Lumenor/Renderer/Counters.h"
#include "Lumenor/Renderer/Pipeline.h"
#include "Lumenor/TextureSize.h"

#include <algorithm>
#include <bit>

unsigned TextureStore::createTexture() {
    const unsigned handle = m_device.createTexture();
    m_records[handle].handle = handle;
    return handle;
}

void TextureStore::deleteTexture(unsigned handle) {
    if (m_records.erase(handle) == 0)
        return;
    m_pipeline.unbindEverywhere(handle);
    m_device.deleteTexture(handle);
}

TextureStore::Record* TextureStore::find(unsigned handle) {
    const auto found = m_records.find(handle);
    return found == m_records.end() ? nullptr : &found->second;
}

// Null also when the bound texture was not made by createTexture, as with that of a render target;
// calls that work on the bound texture then do nothing.
TextureStore::Record* TextureStore::bound() {
    return find(m_pipeline.getBoundTexture());
}

TextureStore::Record* TextureStore::boundWithLevel(int level) {
    Record* record = bound();
    // The range test comes before the shift, which is undefined for a negative count. With levels
    // 0b101, level 2 passes and level 1 does not.
    return record && level >= 0 && level < kMaxLevels && (record->levels >> level & 1) ? record : nullptr;
}

void TextureStore::bindTexture(unsigned handle) {
    if (handle == m_pipeline.getBoundTexture())
        return;
    const TextureKind kind = kindOf(m_pipeline.getTextureTarget());
    Record* record = find(handle);
    if (record && !record->kind)
        record->kind = kind;
    // A texture keeps the kind of its first bind. One first bound as a cube and later bound to a
    // flat target gives 0 here, as does an unknown handle.
    m_pipeline.bind(kind, record && record->kind == kind ? handle : 0);
    m_counters.add(RenderCounter::TextureChanges);
}

bool TextureStore::canHold(int level, int width, int height, int depth) const {
    if (level < 0 || level >= kMaxLevels || width < 1 || height < 1)
        return false;
    const TextureTarget target = m_pipeline.getTextureTarget();
    const auto fits = [&](RenderLimit limit) {
        // The limit halves with each level: 2048 allows 256 at level 3.
        return std::max({width, height, depth}) <= m_device.getLimit(limit) >> level;
    };
    switch (kindOf(target)) {
    case TextureKind::Volume: return depth >= 1 && fits(RenderLimit::Texture3DSize);
    case TextureKind::Cube:
        // Images go to one face at a time, so the cube map as a whole is refused.
        return target != TextureTarget::CubeMap && width == height && fits(RenderLimit::CubeMapSize);
    default: return fits(RenderLimit::TextureSize);
    }
}

unsigned TextureStore::setTextureImage(TextureFormat format, int level, int width, int height, int depth,
                                       const void* pixels) {
    Record* record = bound();
    const unsigned bits = textureBitsPerPixel(format);
    if (!record || bits == 0 || !canHold(level, width, height, depth))
        return 0;

    const TextureRegion region{record->handle, m_pipeline.getTextureTarget(), level, {0, 0, width, height}, 0, depth};
    m_device.writeTexture(region, format, pixels, true);
    // A new top level starts a new chain: the levels below it belong to the old picture.
    record->levels = level == 0 ? 1 : record->levels | 1u << level;
    // The new level may lengthen or cut the unbroken chain, and with it the highest level that may
    // be sampled.
    sendSampling(*record);
    return bits;
}

void TextureStore::setTextureSubImage(TextureFormat format, int level, const PixelRect& rect, int z, int depth,
                                      const void* pixels) {
    const Record* record = boundWithLevel(level);
    if (record && pixels && textureBitsPerPixel(format) != 0 && rect.width > 0 && rect.height > 0)
        m_device.writeTexture({record->handle, m_pipeline.getTextureTarget(), level, rect, z, depth}, format, pixels,
                              false);
}

void TextureStore::copyTextureImage(TextureFormat format, int level, int width, int height) {
    // Null pixels give the level storage without a picture, which the copy then fills. Depth 0
    // makes canHold refuse a volume texture, so nothing is copied for one.
    if (setTextureImage(format, level, width, height, 0, nullptr) != 0)
        copyTextureSubImage(level, {0, 0, width, height});
}

void TextureStore::copyTextureSubImage(int level, const PixelRect& destination) {
    if (const Record* record = boundWithLevel(level))
        m_device.copyFrameToTexture({record->handle, m_pipeline.getTextureTarget(), level, destination});
}

void TextureStore::sendSampling(Record& record) {
    // Only the unbroken run from level 0 counts: levels 0b1011 give 1, and level 3 waits until
    // level 2 arrives. Without any levels the result is 0, as the max keeps the subtraction from
    // going below zero.
    const unsigned lastLevel = std::max(std::countr_one(record.levels), 1) - 1;
    TextureSampling sampling = record.wanted;
    // The limits are applied to a copy, so a wanted level that is still missing takes effect once
    // it has been uploaded.
    sampling.maxLevel = std::min(sampling.maxLevel, lastLevel);
    sampling.baseLevel = std::min(sampling.baseLevel, sampling.maxLevel);
    // An empty `sent` differs from any sampling, so the first one always goes out. The kind is set
    // by then, since bindTexture settles it before binding.
    if (record.sent != sampling) {
        record.sent = sampling;
        m_device.setSampling(record.handle, *record.kind, sampling);
    }
}

template <class Change>
void TextureStore::changeSampling(Change change) {
    if (Record* record = bound()) {
        change(record->wanted);
        sendSampling(*record);
    }
}

void TextureStore::setTextureFilter(TextureFilter minifying, TextureFilter magnifying) {
    changeSampling([&](TextureSampling& sampling) {
        sampling.minifying = minifying;
        sampling.magnifying = magnifying;
    });
}

void TextureStore::setTextureWrap(TextureWrap s, TextureWrap t, TextureWrap r) {
    changeSampling([&](TextureSampling& sampling) { sampling.wrap = {s, t, r}; });
}

void TextureStore::setTextureAnisotropy(unsigned anisotropy) {
    // Raising 0 to 1 makes the two equal, so going from one to the other sends nothing.
    changeSampling([&](TextureSampling& sampling) { sampling.anisotropy = std::max(anisotropy, 1u); });
}

void TextureStore::setTextureBaseLevel(unsigned level) {
    changeSampling([&](TextureSampling& sampling) { sampling.baseLevel = level; });
}

void TextureStore::setTextureMaxLevel(unsigned level) {
    changeSampling([&](TextureSampling& sampling) { sampling.maxLevel = level; });
}

void TextureStore::setTexturePriority(unsigned handle, float priority) {
    if (find(handle))
        m_device.setTexturePriority(handle, priority);
}
