#pragma once

#include "Math/Matrix.h"
#include "Rules/MilitaryValues.h"

#include <string>
#include <string_view>
#include <vector>

class Player;
class ResourceStatic;
class ShipStatic;

/// What a fleet's warships can do, and what they cost.
struct FleetStrength {
    /// Nothing for a type that is no warship.
    static FleetStrength of(const ShipStatic& type);
    /// Each squadron counts once, awake or not.
    static FleetStrength of(const Player& player);

    FleetStrength& operator+=(const FleetStrength& other);
    FleetStrength scaled(float factor) const { return {values.scaled(factor), worth * factor}; }

    MilitaryValues values;
    float worth = 0.0f;
};

/// Fits a mission to the fleet that the player has brought along. A fleet that is worth less than the mission's
/// reference fleet finds more resources; one that is worth more meets more enemies. The level says where both may
/// appear.
class ReactiveFleet {
public:
    /// Only during a game.
    static ReactiveFleet& instance();
    static void startModule();
    static void stopModule();

    /// `allowedTypes` is a list with commas; an empty one allows all of the player's reinforcements.
    void addSlot(std::string_view groupName, int playerIndex, bool despawn, const vector3& position,
                 const matrix3& orientation, std::string_view allowedTypes);
    void addResourceSlot(std::string_view asteroidType, const vector3& position, const matrix3& orientation);

    /// Does nothing in a mission that has no reference fleet.
    void run();

    // What the mission was designed for, and what the player had at the last run.
    float getReferenceWorth() const { return m_referenceWorth; }
    float getReferenceRUs() const { return m_referenceRUs; }
    float getPlayerWorth() const { return m_playerWorth; }
    float getPlayerRUs() const { return m_playerRUs; }

    float getMultiplierForExtraShips() const { return m_multiplierForExtraShips; }
    float getMultiplierForExtraRU() const { return m_multiplierForExtraRU; }

private:
    struct ReinforcementOption {
        const ShipStatic* type = nullptr;
        float weight = 0.0f;
    };

    struct ShipSlot {
        const ShipStatic& chooseType(const FleetStrength& own, const FleetStrength& opponent) const;
        void spawn(const Player& player, const ShipStatic& type) const;

        std::string groupName;
        bool despawn = false;
        vector3 position{};
        matrix3 orientation{};
        int playerIndex = 0;
        std::vector<ReinforcementOption> options;  // never empty
    };

    struct ResourceSlot {
        /// Returns the units that the new asteroid holds.
        int createAsteroid(float wanted);

        bool used = false;
        vector3 position{};
        matrix3 orientation{};
        const ResourceStatic* type = nullptr;
    };

    bool readReferenceFleet();
    void strengthenEnemies(const FleetStrength& opponent) const;
    void reinforce(const Player& player, float margin, const FleetStrength& opponent) const;
    void addResources(float amount);
    ResourceSlot* pickFreeResourceSlot();

    float m_multiplierForExtraShips = 1.0f;
    float m_multiplierForExtraRU = 1.0f;
    std::vector<ShipSlot> m_shipSlots;
    std::vector<ResourceSlot> m_resourceSlots;
    float m_referenceWorth = 0.0f;
    float m_referenceRUs = 0.0f;
    float m_playerWorth = 0.0f;
    float m_playerRUs = 0.0f;
};
