// The orders that send squadrons somewhere. An `origin` is where the player saw them start from; it gives the heading.
#pragma once

#include "Net/Orders/OrderBases.h"
#include "Squadron/GroupMoveLayout.h"

#include <vector>

struct WaypointRoute;

/// To a point, side by side.
class MoveOrder final : public OrderOf<OrderType::Move, SquadronListOrderBase> {
public:
    MoveOrder(int player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
              bool attackMove);
    explicit MoveOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

    bool isAttackMove() const { return hasFlag(Option); }
    const vector3& getDestination() const { return m_destination; }
    const vector3& getOrigin() const { return m_origin; }
    /// Where each of the squadrons is to go.
    std::vector<GroupMoveRecord> layout(const SquadronList& squadrons) const;

private:
    void moveAlone(Squadron& squadron) const;

    vector3 m_destination;
    vector3 m_origin;
};

/// Onto a path that exists, at one of its points.
class MoveWaypointOrder final : public OrderOf<OrderType::WaypointMove, SquadronListOrderBase> {
public:
    MoveWaypointOrder(int player, const SquadronList& squadrons, const vector3& reference, std::vector<vector3> path,
                      int startIndex, bool forward, bool looped);
    explicit MoveWaypointOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    vector3 m_reference;  // only travels
    std::vector<vector3> m_path;
    std::int32_t m_startIndex;
};

/// Along a new path, each squadron keeping its place in the group, and then on to the target if there is one.
class MoveTempWaypointOrder final : public OrderOf<OrderType::TempWaypointMove, SquadronList2SobBase> {
public:
    MoveTempWaypointOrder(int player, const SquadronList& squadrons, std::vector<vector3> path,
                          const SobID& finalTarget)
        : OrderOf(player, squadrons, finalTarget), m_path(std::move(path)) {}
    explicit MoveTempWaypointOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    std::vector<vector3> m_path;
};

/// To a place beside an object.
class MoveToSobOrder final : public OrderOf<OrderType::MoveToSob, SquadronList2SobBase> {
public:
    MoveToSobOrder(int player, const SquadronList& squadrons, const SobID& target, const vector3& offset,
                   const vector3& origin)
        : OrderOf(player, squadrons, target), m_offset(offset), m_origin(origin) {}
    explicit MoveToSobOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    vector3 m_offset;
    vector3 m_origin;
};

/// A jump to a point, or off the map.
class HyperspaceOrder final : public OrderOf<OrderType::Hyperspace, SquadronListOrderBase> {
public:
    HyperspaceOrder(int player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                    bool leaveMap);
    explicit HyperspaceOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    vector3 m_destination;
    vector3 m_origin;
};

/// Shares a box of mines out among the squadrons. The box is level and faces from its centre to the direction point.
class LayMinesOrder final : public OrderOf<OrderType::LayMines, SquadronListOrderBase> {
public:
    LayMinesOrder(int player, const SquadronList& squadrons, const vector3& centre, const vector3& directionPoint,
                  const vector3& corner)
        : OrderOf(player, squadrons), m_centre(centre), m_directionPoint(directionPoint), m_corner(corner) {}
    explicit LayMinesOrder(ByteReader& reader);
    void write(ByteWriter& writer) const override;
    bool hasValidFields() const override;
    void execute() override;

private:
    matrix3 getBasis() const;

    vector3 m_centre;
    vector3 m_directionPoint;
    vector3 m_corner;
};
