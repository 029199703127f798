// The blobs of the sensors view: nearby ships and resources gathered into translucent spheres with a foot down to the
// world's plane, a name and a resource count, each picked as one unit. The list is grouped afresh in every frame in
// which the view shows, from what the local player owns and sees; blobs never outlive the next grouping.
#pragma once

#include "MainUI/ATIElement.h"
#include "MainUI/SelTarg.h"
#include "Math/Vector.h"
#include "Sim/Selection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Camera;
class Player;
class Sob;
class UISelection;
struct PingTemplate;

namespace BlobFlag {
constexpr std::uint32_t UnderAttack = 0x40;
constexpr std::uint32_t FiredRecently = 0x80;
constexpr std::uint32_t AlliedVision = 0x100;
constexpr std::uint32_t ResourceSeen = 0x200;
}  // namespace BlobFlag

/// The flag word of the blobs' elements.
namespace BVF {
constexpr std::uint32_t ResourceTO = 0x1;
constexpr std::uint32_t FriendlyTO = 0x2;
constexpr std::uint32_t EnemyTO = 0x4;
constexpr std::uint32_t BlobName = 0x8;
constexpr std::uint32_t MouseOver = 0x10;
constexpr std::uint32_t MouseOverFoot = 0x20;
constexpr std::uint32_t MovementMode = 0x40;
constexpr std::uint32_t Foreground = 0x80;
constexpr std::uint32_t Inside = 0x100;
constexpr std::uint32_t RUCount = 0x200;
}  // namespace BVF

/// How a kind of blob looks, from one table of "data:UI\SensorsManager\Blobs.lua".
struct BlobStyle {
    ATIElementList elements;
    float protrude = 1.0f;
    float borderPadding = 0.0f;
    bool clickable = false;
    bool bandboxable = false;
    float metaSelPriority = 10.0f;
    vector4 colourNear, colourFar, colourMouseOverNear, colourMouseOverFar;
    vector4 colourFootNear, colourFootFar, colourMouseOverFootNear, colourMouseOverFootFar;
    vector4 colourEquatorNear, colourEquatorFar;
    float equatorScale = 1.0f;
    float blobColourCurve = 1.0f;
    float blobInsideRadius = 1.0f;

    void read(Scriptory& config);
};

/// Where the resource counts of one overlay pass stand, in shares of the screen from the bottom left. Blobs are drawn
/// nearest first, so a field's count that would cover the count of a nearer field goes up, just clear of it, until it
/// covers none: where fields crowd on the screen their counts stand one over the other, each readable above its field.
/// The counts of one style share a placement over their blob's rectangle, so their boxes are taken from its top centre.
class SensorsCountLayout {
public:
    /// How far up the count of this size, centred over the rectangle, goes.
    float lift(const ATIRect& object, vector2 size);

private:
    std::vector<ATIRect> m_placed;  ///< the boxes of the counts placed so far
};

class SensorsBlobList;

class SensorsBlob {
public:
    vector3 position;     ///< of the seed object; kept when the blob absorbs others
    float radius = 0.0f;  ///< the seed's grouping radius; 0 for a blob absorbed by another
    vector3 centre;       ///< of the bounds of the objects
    float displayRadius = 0.0f;
    float distance = 0.0f;  ///< from the origin while grouping, then squared from the camera's eye
    float originDistance = 0.0f;
    SelTarg target;
    Selection objects;
    std::uint32_t flags = 0;
    std::int32_t shipCount = 0;
    std::int32_t resourceAmount = 0;  ///< whole units
    std::int32_t resourceCount = 0;
    std::int32_t ownCount = 0;
    std::int32_t alliedCount = 0;
    std::int32_t enemyCount = 0;
    const Sob* nameShip = nullptr;
    std::int32_t maxVisibility = 0;
    const BlobStyle* style = nullptr;
    std::unique_ptr<SensorsBlobList> subBlobs;
};

class SensorsBlobList {
public:
    /// The radius by which an object groups; 0 or less leaves it out.
    using RadiusRule = std::function<float(const Sob&)>;

    /// Gathers the objects into blobs and appends those in the camera's view. A blob absorbs the earlier, and the
    /// later no larger, blobs whose seed lies within its radius less (1 − merge) of theirs.
    void group(const Camera& camera, int localPlayer, const RadiusRule& radius,
               std::span<const Selection* const> objectLists, float merge);
    void clear();
    /// Per frame: projects the blobs, finds the one under the pointer and gives each its style and size.
    void update(float seconds, const Camera& camera, const Selection& mouseOver);
    void drawBodies(float alpha, const Camera& camera) const;
    void drawOverlays(float alpha, const Camera& camera, bool moveDiscUp, float discHeight) const;
    void sortByDistance();
    /// Offers every blob on the screen whose style may be picked, with those of its sub-blobs, as one group target.
    void registerTargets(const Camera& camera, UISelection& selection) const;

    const std::vector<std::unique_ptr<SensorsBlob>>& blobs() const { return m_blobs; }
    const SensorsBlob* mouseOverBlob() const { return m_mouseOverBlob; }
    float getExtent() const { return m_extent; }

private:
    /// Weighs the fight around a blob that fires or is fired on: tells the interface how it goes, and pings the
    /// enemies.
    void evaluateBattle(const SensorsBlob& blob, const Camera& camera);
    vector4 blend(const vector4& near, const vector4& far, const SensorsBlob& blob, const BlobStyle& style) const;

    std::vector<std::unique_ptr<SensorsBlob>> m_blobs;
    const SensorsBlob* m_mouseOverBlob = nullptr;
    const SensorsBlob* m_footBlob = nullptr;
    float m_nearDistance = 0.0f;
    float m_extent = 0.0f;
    float m_distanceRange = 1.0f;
    float m_sweepClock = 0.0f;
};

/// The "Blobs" game module: the styles of the blob file.
namespace SensorsBlobs {
bool startModule();
bool stopModule();
/// False when the file does not load; then no style exists.
bool load(std::string_view path);
const BlobStyle* style(std::string_view name);
/// The list of the running game, grouped from its players' ships and the resources in this frame.
SensorsBlobList& current();
/// Groups the list afresh for this frame, as the sensors view shows it.
void rebuild(const Camera& camera);
inline constexpr std::string_view kFile = "data:UI\\SensorsManager\\Blobs.lua";
}  // namespace SensorsBlobs
