#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class BuildData;
class Player;

/// What one player may build, and what scripts have withdrawn from it. Items are found by the identifier of their type.
class BuildManager final : public Saveable {
public:
    using Items = std::vector<std::unique_ptr<BuildData>>;

    explicit BuildManager(Player& player);
    ~BuildManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override { m_changed = true; }

    /// A file that cannot be run is fatal. With the option "nobuild" nothing is read. With `tellMistakes` the log is
    /// told of the modder's slips in it: the first player of a race to read the file tells them, for all its players.
    void loadBuildFile(std::string_view path, bool tellMistakes = true);

    const Items& getBuildData() const { return m_BuildData; }
    /// Null for an unknown or a restricted type.
    const BuildData* findBuildData(std::uint32_t typeId) const;
    bool isAvailable(const BuildData& item) const;
    bool isRestricted(std::uint32_t typeId) const;

    // False when the item is not on the other side.
    bool restrictBuildOption(std::uint32_t typeId) { return move(typeId, m_BuildData, m_RestrictedData); }
    bool unrestrictBuildOption(std::uint32_t typeId) { return move(typeId, m_RestrictedData, m_BuildData); }

    // For the interface
    bool takeChanged() { return std::exchange(m_changed, false); }
    void setChanged() { m_changed = true; }

private:
    bool move(std::uint32_t typeId, Items& from, Items& to);

    Player* m_pPlayer;
    Items m_BuildData;
    Items m_RestrictedData;
    bool m_changed = false;
};
