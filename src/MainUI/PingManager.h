// Pings: markers that call the player's attention to a place, an object or a group. Each follows a template of
// "data:UI\Pings\Pings.lua" that says how it pulses, how long it lives, how it looks and sounds and how it is picked.
// They are the player's own business: a full save keeps them, the sync check never sees them.
#pragma once

#include "MainUI/ATIElement.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/GameEventSys.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/Selection.h"
#include "Sim/SobID.h"
#include "Sim/Task/Task.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundHandles.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Camera;
class Scriptory;
class Sob;
class UISelection;

/// The flag word of the pings' overlay elements.
namespace PVF {
constexpr std::uint32_t Pinging = 0x1;
constexpr std::uint32_t Release = 0x2;
constexpr std::uint32_t SensorsManager = 0x4;
constexpr std::uint32_t MainGameView = 0x8;
constexpr std::uint32_t Label = 0x10;
constexpr std::uint32_t MouseOver = 0x20;
constexpr std::uint32_t MouseOverFoot = 0x40;
constexpr std::uint32_t MovementMode = 0x80;
constexpr std::uint32_t BattleGood = 0x100;
constexpr std::uint32_t BattleBad = 0x200;
constexpr std::uint32_t PingSize = 0x400;
constexpr std::uint32_t RadiusSize = 0x800;
constexpr std::uint32_t Description0 = 0x1000;  ///< the next three follow it
}  // namespace PVF

/// How one kind of ping looks, pulses and sounds. Keys that a template omits read as zero.
struct PingTemplate {
    std::string name;
    float minGrowSize = 0.0f;   ///< of a pulse at its start
    float maxGrowSize = 0.0f;   ///< at its end; the ping's expand radius
    float minWorldSize = 0.0f;  ///< the ping's radius
    float growTime = 0.0f;      ///< seconds of a pulse
    float pauseTime = 0.0f;     ///< seconds between pulses
    float lifespan = 0.0f;      ///< seconds; 0 or less: until removed
    vector4 footColour;
    float metaSelPriority = 10.0f;  ///< in the game view; 0 or less: not picked
    float metaSelPrioritySM = 0.0f;
    float battleStatusGood = 0.0f;
    float battleStatusBad = 0.0f;
    float minWidth = 0.0f;  ///< of the radius-sized rectangle, in screen units
    float minHeight = 0.0f;
    PatchHandle pingSfx, battleGoodSfx, battleBadSfx, emitterSfx;
    ATIElementList elements;

    void read(Scriptory& config);
    /// The pulse's size as a share of the expand radius, `age` seconds after creation; 0 during the pause.
    float sizeFactor(float expandRadius, float age) const;
};

/// What every ping holds.
class PingBase : public SaveObject {
public:
    enum class Kind : std::int32_t { Point = 0, Owner = 1, Selection = 2, SelectionList = 3 };
    static constexpr int kDescriptions = 4;

    static const SaveTable s_fields;
    bool isDeterministic() const override { return false; }
    void postLoad() override;
    ~PingBase() override;

    virtual Kind kind() const = 0;
    /// At the ping clock `now`; false when the ping has died.
    virtual bool update(float now) = 0;
    /// Brings the position up to date for drawing; false when there is nothing to draw.
    virtual bool prepareToDraw() { return true; }
    /// Whether the ping stands for an object of the selection.
    virtual bool covers(const Selection& sobs) const { return false; }
    /// The objects that a click on the ping selects; none for a ping that cannot be picked.
    virtual const Selection* pickedObjects() const { return nullptr; }

    void render(const Camera& camera, float now, std::uint32_t flags);

    const std::u16string& getName() const { return m_name; }
    const vector3& getPosition() const { return m_position; }
    float getRadius() const { return m_radius; }
    float getExpandRadius() const { return m_expandRadius; }
    float getCreationTime() const { return m_creationTime; }
    float getExpireTime() const { return m_expireTime; }
    const PingTemplate* getTemplate() const { return m_template; }
    const std::u16string& getDescription(int line) const { return m_description[line]; }
    bool isLabelVisible() const { return m_bLabel; }
    float getBattleStatus() const { return m_battleStatus; }
    void setBattleStatus(float value) { m_battleStatus = value; }
    void setDescription(int line, std::u16string text) { m_description[line] = std::move(text); }
    void setLabelVisible(bool visible) { m_bLabel = visible; }

protected:
    PingBase() = default;
    PingBase(std::u16string name, const PingTemplate& pingTemplate, float now);

    bool isExpired(float now) const { return now > m_expireTime; }
    void moveTo(const vector3& position);
    void startEmitter();
    void stopEmitter();

    std::u16string m_name;
    vector3 m_position;
    float m_radius = 0.0f;
    float m_expandRadius = 0.0f;
    float m_creationTime = 0.0f;
    float m_expireTime = std::numeric_limits<float>::max();
    std::array<std::u16string, kDescriptions> m_description;
    bool m_bLabel = false;
    const PingTemplate* m_template = nullptr;

private:
    void saveTemplate(SaveGameData& data) const;
    void loadTemplate(SaveGameData& data);

    float m_battleStatus = 0.0f;
    float m_lastSize = 0.0f;
    SoundEntityHandle m_emitter{};
};

/// A fixed place, with an orientation if it has one. Loaded from saves; nothing here makes one.
class PingPoint final : public PingBase {
public:
    PingPoint() = default;
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    Kind kind() const override { return Kind::Point; }
    bool update(float now) override { return !isExpired(now); }

private:
    // Only saves read and write them: nothing draws a point's orientation yet.
    [[maybe_unused]] bool m_bUseOrientation = false;
    matrix3 m_orientation;
};

/// Follows one object.
class PingOwner final : public PingBase {
public:
    PingOwner() = default;
    PingOwner(std::u16string name, const PingTemplate& pingTemplate, float now, Sob& owner);
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    Kind kind() const override { return Kind::Owner; }
    bool update(float now) override;
    bool prepareToDraw() override;
    bool covers(const Selection& sobs) const override;
    Sob* getOwner() const { return m_sobID.get(); }

private:
    bool m_bUseOrientation = false;
    SobID m_sobID;
};

/// Covers a group: its place and size follow the group's bounds.
class PingSelection final : public PingBase {
public:
    PingSelection() = default;
    PingSelection(std::u16string name, const PingTemplate& pingTemplate, float now, const Selection& sobs);
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    Kind kind() const override { return Kind::Selection; }
    bool update(float now) override;
    bool prepareToDraw() override;
    bool covers(const Selection& sobs) const override { return m_selection.intersects(sobs); }
    const Selection* pickedObjects() const override { return &m_selection; }
    const Selection& getSelection() const { return m_selection; }

private:
    void fitBounds();

    Selection m_selection;
};

/// Follows one object of a group, moving on to the group's first when it is gone.
class PingSelectionList final : public PingBase {
public:
    PingSelectionList() = default;
    PingSelectionList(std::u16string name, const PingTemplate& pingTemplate, float now, const Selection& sobs);
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    Kind kind() const override { return Kind::SelectionList; }
    bool update(float now) override;
    bool prepareToDraw() override;
    bool covers(const Selection& sobs) const override;
    const Selection& getSelection() const { return m_selection; }
    Sob* getFollowed() const { return m_sobID.get(); }

private:
    /// The followed object, or the group's first when it is gone; null when none is left.
    Sob* follow();

    SobID m_sobID;
    Selection m_selection;
};

/// Owns every ping of the running game and their templates. One exists while a game runs ("Ping" game module); its
/// task updates the pings a few times a second. Identifiers count up from 1 and are never reused within a game.
class PingManager final : public Task, public Saveable, public GameEventSys::Listener {
public:
    static constexpr std::string_view kFile = "data:UI\\Pings\\Pings.lua";
    static constexpr float kDefaultUpdateRate = 0.5f;  // updates a second

    /// The manager of the running game, or null.
    static PingManager* instance();

    // The game modules: "Ping" makes and deletes it, "PingSaveRestore" saves it outside the sync check.
    static bool startModule();
    static bool stopModule();
    static bool saveModule(SaveGameData& data, SaveMode mode);
    static bool loadModule(SaveGameData& data);
    /// The running game's task, by the file's update rate.
    static void startTask();
    static void stopTask();

    /// The ping clock: the frame times summed, as the view's clock keeps them.
    static float now();

    PingManager();
    ~PingManager() override;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }
    void postLoad() override;

    /// Reads the templates; false when the file does not load.
    bool loadTemplates(std::string_view path);
    /// The first template of that name, ignoring case; fatal when there is none.
    const PingTemplate& findTemplate(std::string_view name) const;
    /// Null when there is none.
    const PingTemplate* lookupTemplate(std::string_view name) const;
    float getUpdateRate() const { return m_updateRate; }

    /// Each returns the new ping's identifier; an owner ping without an owner returns 0 and adds nothing, as does a
    /// group ping over an empty selection.
    int addOwnerPing(std::u16string name, const PingTemplate& pingTemplate, Sob* owner);
    int addOwnerPing(std::u16string name, std::string_view pingTemplate, Sob* owner);
    int addSelectionPing(std::u16string name, const PingTemplate& pingTemplate, const Selection& sobs);
    int addSelectionPing(std::u16string name, std::string_view pingTemplate, const Selection& sobs);
    int addSelectionListPing(std::u16string name, const PingTemplate& pingTemplate, const Selection& sobs);
    int addSelectionListPing(std::u16string name, std::string_view pingTemplate, const Selection& sobs);

    PingBase* getPing(int id) const;
    /// False when no ping has the identifier; the others also for a description line outside 0 to 3.
    bool removePing(int id);
    bool setDescription(int id, int line, std::u16string text);
    bool setLabelVisible(int id, bool visible);
    /// The only value is number 0, the battle status.
    bool setValue(int id, int index, float value);

    /// Updates every ping and deletes those that have died.
    int execute(float period) override;
    /// Draws every ping; `sensorsFactor` above 0 in the sensors view.
    void render(const Camera& camera, float sensorsFactor);
    /// The game's own pings: jumps that the local player's sensors see, and the local player's new ships.
    void onEvent(const GameEventSys::Event& event) override;
    /// Offers the pickable group pings to the selection's group targets.
    void addPickTargets(const Camera& camera, bool inSensorsManager, UISelection& selection) const;

    const std::map<int, std::unique_ptr<PingBase>>& pings() const { return m_pings; }
    int lastID() const { return m_pingID; }
    /// The ping under the mouse in the last drawing; 0 for none.
    int mouseOverPing() const { return m_mouseOver; }

private:
    template <class Ping, class... Arguments>
    int add(Arguments&&... arguments);
    int findMouseOver(const Camera& camera) const;

    void savePings(SaveGameData& data) const;
    void loadPings(SaveGameData& data);

    std::map<int, std::unique_ptr<PingBase>> m_pings;
    int m_pingID = 0;
    std::vector<std::unique_ptr<PingTemplate>> m_templates;
    float m_updateRate = kDefaultUpdateRate;
    int m_mouseOver = 0;
};
