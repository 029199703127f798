#pragma once

#include "BattleScar/BattleScarManager.h"

#include <memory>
#include <string>

class Scriptory;

/// A kind of scar, read from its file in the scar folder. The base runs the request: its checks in order, then the
/// type's own steps, which place the scar on the parts it reaches.
class BattleScarManager::Type {
public:
    explicit Type(std::string name) : m_name(std::move(name)) {}
    virtual ~Type() = default;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const std::string& getName() const { return m_name; }

    /// Reads the definition's keys; false refuses the type.
    virtual bool load(Scriptory& config) = 0;
    /// The checks, then the scar; false, with the result written, when a check refused it.
    bool addScar(const ScarHit& hit, float time, const WeaponFireStatic* source, int triangleBudget, float maxHealth,
                 float health, ScarStats& stats, std::span<const ScarPart> parts, ScarResult& result);

    virtual void beginRender() = 0;
    /// Draws what the pass collected.
    virtual void endRender() = 0;
    virtual std::unique_ptr<Object> constructObject(const ScarHandle& handle) = 0;
    virtual void reloadTextures() = 0;
    /// How many textures a piece may name.
    virtual int getTextureCount() const = 0;

    virtual bool usesHealthCap(float time, const ScarStats& stats) const = 0;
    virtual bool rejectByChance() = 0;
    virtual bool isTooClose(const ScarHit& hit, float time, const ScarHandleList& handles,
                            const matrix4& partTransform) const = 0;
    virtual void beginScar(const ScarHit& hit, float time, int triangleBudget, const WeaponFireStatic* source,
                           ScarStats& stats) = 0;
    /// Keeps or discards what the parts produced.
    virtual void endScar() = 0;
    virtual bool projectOntoPart(const ScarPart& part) = 0;

private:
    std::string m_name;
};
