#pragma once

#include "Command/BaseCommandStaticInfo.h"
#include "Command/Command.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"

#include <cstdint>

class Resource;

/// Saved by value.
enum class ResourcingState : std::int32_t {
    ChooseResource = 0,
    Approach = 1,
    LatchToSlot = 2,
    WaitForSlot = 4,
    Harvesting = 5,
    LeaveResource = 6,
    ReturnToDock = 7,
    Docking = 8,
};

/// Flies a collector between a resource and the nearest drop-off until nothing is left to harvest.
///
/// The resource fills the ship. For the trip home this command steps back behind a dock command, and resumes when the
/// carrier has launched the ship again.
class ResourceCommand final : public Command {
public:
    /// The `targets` are worked first; after them, or without any, the collector looks for itself.
    ResourceCommand(Squadron& squadron, const Selection& targets, CommandOrigin origin);
    ResourceCommand() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// What the squadron would harvest if it were given no target.
    static Sob* findBestResourceFor(const Squadron& squadron);
    /// Adds the resources that lie around those of the selection.
    static void addNearbyResources(Selection& targets, const Ship* ship);

    CommandType getType() const override { return CommandType::Resource; }
    const char* getNameKey() const override { return "COMMAND_Resource"; }
    bool update(float dt) override;
    bool acceptReplacement(CommandType newType, Command* newCommand) override;
    void release() override;
    void reset() override;
    Sob* getCollisionExemptSob() const override;
    Sob* getAvoidanceExemptSob() const override { return getCollisionExemptSob(); }
    const Sob* getDestinationSob() const override { return getTarget(); }

    ResourcingState getState() const { return m_resourcingState; }
    Sob* getTarget() const { return m_resourceTarget.get(); }

    // What the resource that is being harvested calls.
    /// The collector is full, or the resource empty.
    void onHarvestEnded();
    /// False when there is nowhere to dock.
    bool startReturnToDock();

private:
    class CompareResources;

    static Resource* findNearbyResource(bool limitRange, const Ship& ship, const Ship* dropOff);

    Ship& getCollector() const;
    Resource* getResource() const;
    void setState(ResourcingState state);
    void endHarvestAnimation();
    Resource* findResource(bool firstTime);
    void chooseNewTarget(bool firstTime);
    void releaseTarget();
    bool dockAt(Ship& carrier);
    bool tryEarlyDocking(const Resource& resource);
    void approach(const Resource& resource);
    void leaveResource(const Resource& resource);

    // One step of a state. Those that return something can end the command.
    bool setOut(const Resource& resource);
    void giveUp();
    void claimSlot(Resource& resource);
    bool landOn(Resource& resource);
    void waitForSlot(const Resource& resource);

    void saveState(SaveGameData& data) const;
    void loadState(SaveGameData& data);

    SobID m_resourceTarget;
    ResourcingState m_resourcingState = ResourcingState::ChooseResource;
    bool m_resourcingSalvage = false;
    Selection m_resourceTargetList;
    bool m_firstTime = false;    // nothing has been chosen from the list yet
    float m_leaveTimer = 0.0f;   // seconds spent rising from the resource
    float m_speechTimer = 0.0f;  // seconds spent waiting for a slot
};

/// How a ship type harvests.
class ResourceCommandStaticInfo final : public BaseCommandStaticInfo {
public:
    static constexpr CommandType Type = CommandType::Resource;

    ResourceCommandStaticInfo() : BaseCommandStaticInfo(Type) {}

    std::int32_t capacity = 0;  ///< In resource units.
    float harvestRate = 0.0f;   ///< Units per second.
};
