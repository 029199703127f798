#pragma once

#include "MainUI/PiePlateFeet.h"
#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/Selection.h"

#include <array>
#include <string>
#include <vector>

class Camera;
class Scriptory;

/// The disc on which the player picks the destination of a move: a point in the plane at the ships' height, lifted
/// by a height the player drags.
class PiePlate {
public:
    static constexpr int kShown = 0;
    static constexpr int kHidden = 2;
    static constexpr int kDisc = 0;
    static constexpr int kBox = 2;
    static constexpr int kOrderTypeCount = 52;

    /// The process-wide tweaks, read again each time a disc is made.
    struct Tweaks {
        int piePieces = 32;
        float maxMovementDist = 40000.0f;
        float shipCloseToPlaneDistance = 100.0f;
        float circleSizeMax = 0.33f;
        float circleSizeMin = 0.01f;
        float heightFactor = 1.5f;
        float boxAngleFactor = 90.0f;
        float scaleUpTime = 0.2f;
        float scaleDownTime = 0.2f;
        vector4 invalidDestinationColour{1, 0, 0, 1};
        vector4 moveToDiscColour{1, 1, 0, 1};
        vector4 moveToPlanarDiscColour{0.5f, 0.5f, 0, 1};
        vector4 shipOnPlaneColour{0.7f, 0.5f, 0, 1};
        bool separateDiscs = false;
        float blobThreshold = 1000.0f;
        std::string localeId;
        std::array<vector4, kOrderTypeCount> innerColour{};
        std::array<vector4, kOrderTypeCount> rangeColour{};
    };
    static const Tweaks& tweaks() { return s_tweaks; }
    /// Reads the tweaks from an open file; a missing key keeps its value.
    static void readTweaks(Scriptory& lua);

    PiePlate();
    ~PiePlate();
    PiePlate(const PiePlate&) = delete;
    PiePlate& operator=(const PiePlate&) = delete;

    /// The in-game interface's disc; null without it.
    static PiePlate* instance();

    void show(bool grow);
    void reset();
    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    bool isState(int state) const { return m_state == state; }
    bool isActive() const { return m_state != kHidden; }
    void setShips(const Selection& ships);
    const Selection& getShips() const { return m_ships; }
    void setOrderType(int orderType) { m_orderType = orderType; }
    int getOrderType() const { return m_orderType; }
    void setShape(int shape) { m_shape = shape; }
    void resetHeight() { m_height = 0.0f; }
    void addHeight(float height) { m_height += height; }
    float getHeight() const { return m_height; }
    bool isHeightMode() const { return m_heightMode; }
    void setHeightMode(bool on) { m_heightMode = on; }
    bool isAngleMode() const { return m_angleMode; }
    void setAngleMode(bool on) { m_angleMode = on; }
    float getBoxAngle() const { return m_boxAngle; }
    bool isHoldingPlanarPoint() const { return m_holdPlanarPoint; }
    void setHoldPlanarPoint(bool on);
    void setShowDestination(bool on) { m_showDestination = on; }
    bool allowsMouseOver() const { return m_allowMouseOver; }
    void setAllowMouseOver(bool on) { m_allowMouseOver = on; }
    float getMaxMoveDistance() const { return m_maxMoveDistance; }
    void setMaxMoveDistance(float distance) { m_maxMoveDistance = distance; }
    void setHyperspaceCost(int cost) { m_hyperspaceCost = cost; }
    /// While on, the destination stays above or below the point.
    void setLockXZ(bool on, float x, float z);
    void lockXZ(bool on, const vector3& point) { setLockXZ(on, point.x, point.z); }
    const vector3& getCentre() const { return m_centre; }
    const vector3& getDestination() const { return m_destination; }
    const vector3& getPlanarDestination() const { return m_planarDestination; }
    /// Of the destination above the disc's centre.
    float getMoveHeight() const { return m_destination.y - m_centre.y; }
    bool isDestinationInvalid() const { return m_invalidDestination; }
    /// The destination turned about the vertical through the centre by the box's angle.
    vector3 getBoxCorner() const;
    void snapToHighlightedFoot();
    float getScale() const { return m_scale; }

    void updateCentre();
    /// The frame's vertical mouse movement comes from the platform's input.
    void update(float mouseX, float mouseY, Camera& camera);
    /// The same with a given vertical movement.
    void update(float mouseX, float mouseY, Camera& camera, float mouseMoveY);
    void render(Camera& camera, const matrix4& projection);
    /// Advances the grow or shrink by a period; false when nothing is to be drawn.
    bool advanceScale(float period);
    /// False when the destination is behind the camera and the mouse position is returned.
    bool getDestinationScreenPoint(float& x, float& y, const matrix4& view, const matrix4& projection) const;

    /// Offers an object for a foot; merges it into a foot it overlaps.
    void offerFoot(const vector3& position, float radius, const matrix4& view, const matrix4& projection);
    /// Gathers this frame's feet: the squadrons that the player sees drawn in full, the sensors blobs and the dust
    /// clouds. The drawing of the frame empties them again.
    void gatherFeet(const Camera& camera, const matrix4& projection);
    const std::vector<PiePlateFoot>& getFeet() const { return m_feet.list(); }
    /// Highlights the foot nearest the planar destination; true when one is highlighted.
    bool chooseHighlightedFoot();
    void clearFeet() { m_feet.clear(); }

private:
    void drawFeet(bool hadHighlight);
    void drawDestination(const Camera& camera, const matrix4& projection);
    void drawDisc(const vector4& rangeColour);
    void drawBox(const vector4& innerColour, const vector4& rangeColour);

    static Tweaks s_tweaks;

    Selection m_ships;
    int m_state = kHidden;
    bool m_heightMode = false;
    bool m_angleMode = false;
    bool m_holdPlanarPoint = false;
    vector3 m_centre;
    vector3 m_planarDestination;
    vector3 m_destination;
    vector3 m_planarOffset;
    float m_height = 0.0f;
    float m_maxMoveDistance = 40000.0f;
    float m_mouseX = 0.5f;
    float m_mouseY = 0.5f;
    int m_scaleState = 2;  // 0 growing, 1 shrinking, 2 steady
    float m_scaleTime = 0.0f;
    float m_scale = 1.0f;
    float m_radius = 0.0f;
    bool m_absoluteDistances = false;
    int m_orderType = 0;
    int m_hyperspaceCost = 0;
    std::u16string m_costUnitText;
    bool m_allowMouseOver = false;
    bool m_showDestination = true;
    bool m_invalidDestination = false;
    int m_shape = kDisc;
    float m_boxAngle = 0.0f;
    bool m_lockXZ = false;
    float m_lockX = 0.0f;
    float m_lockZ = 0.0f;
    PiePlateFeet m_feet;
    PiePlateFoot m_highlightedFoot;
    float m_bestFootDistance = 0.0f;
    std::vector<vector3> m_discPoints;  // the centre, then the unit rim, then its first point again
};

// Drawing helpers shared with order feedback and waypoint paths.
void circlePoints(const vector3& centre, const matrix3& basis, float radius, std::vector<vector3>& out, int count,
                  float turns);
void horizontalCirclePoints(const vector3& centre, float radius, std::vector<vector3>& out, int count, float turns);
void drawCircle(const vector3& centre, float radius, int count, const vector4& colour);
void drawCircleInPlane(const vector3& centre, const matrix3& basis, float radius, int count, const vector4& colour);
void drawLine3D(const vector3& from, const vector3& to, const vector4& fromColour, const vector4& toColour);
vector3 pointTowardHorizontal(const vector3& from, const vector3& to, float distance);
vector3 pointTowardInPlane(const vector3& from, const vector3& to, float distance, const matrix3& basis);
float markerBaseRadius(const PiePlate& plate);
/// Keeps a circle between the tweaks' smallest and largest on-screen sizes.
void screenClampedRadius(const vector3& point, float radius, const matrix4& view, const matrix4& projection,
                         float& outRadius, int& outCount);
/// "99m", "100m", "12km"; every distance in metres when absolute.
std::string distanceLabel(float distance, bool absolute);
