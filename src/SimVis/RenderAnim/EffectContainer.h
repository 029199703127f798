#pragma once

#include "FX/FXHandle.h"
#include "Math/Matrix.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

class Camera;
class RenderModelInstance;
class Sob;

/// The effects that are attached to one object, and move with it. When it goes they are left to finish.
class EffectContainer {
public:
    /// 0 is none. A number is used again once its effects have ended.
    using EntryID = std::size_t;
    using Filter = std::function<bool()>;

    /// What an entry's size follows; it is drawn 1 + this times as large.
    enum class Sizing { Fixed, Nlips, Size, DepthTimesSize };

    /// The instance gives the markers, and may be null. Effects are hidden while the filter says false.
    EffectContainer(const Sob& owner, const RenderModelInstance* instance, Filter filter = {});
    EffectContainer(const EffectContainer&) = delete;
    EffectContainer& operator=(const EffectContainer&) = delete;
    ~EffectContainer();

    /// `attach` is empty (the placement is in the world), "relative" (it is in the object's frame), "root", "center",
    /// "random" or a marker's name. Starts at most four effects.
    EntryID addEffect(std::string_view type, std::string_view attach, int count, float scale, const matrix4& placement);
    void stopEntry(EntryID id);
    void destroyEntry(EntryID id);
    bool isDone(EntryID id) const;

    void setSizing(EntryID id, Sizing sizing, float size = 0.0f);
    void setScale(EntryID id, float scale) const;
    void setLength(EntryID id, float length) const;
    void setChannelValue(EntryID id, float value) const;
    void setSensorsVisible(EntryID id, bool visible) const;

    void updateAll(const Camera* camera, float dt);

private:
    struct Effect {
        FXHandle handle;
        int marker;
    };

    struct Entry {
        std::vector<Effect> effects;  // none in a free entry
        bool attached = false;
        matrix4 offset;
        Sizing sizing = Sizing::Fixed;
        float size = 0.0f;
    };

    std::span<const Effect> effectsOf(EntryID id) const;
    void release(EntryID id);
    int chooseMarker(std::string_view attach) const;
    void updateEntry(Entry& entry, const Camera* camera) const;
    float growthOf(const Entry& entry, const Camera* camera, const vector3& position) const;
    bool isOwnerVisible() const;

    const Sob& m_owner;
    const RenderModelInstance* m_instance;
    Filter m_filter;
    std::vector<Entry> m_entries;
};
