// The small state machines that keep a computer player's collectors and drop-off ships at work. Each looks after one
// squadron, takes a step at every slow tick, and acts through orders alone.
#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <optional>
#include <tuple>

class CpuCommon;
class Squadron;
struct CpuResourceBlob;

/// What the machines share: their squadron, and the blob that it works at.
class CpuController {
public:
    static constexpr std::int32_t kNoBlob = -1;

    /// Null once it has died or changed sides.
    Squadron* findSquadron(const CpuCommon& common) const;
    std::int32_t getSquadronId() const { return m_squadronId; }
    std::int32_t getBlob() const { return m_blob; }

protected:
    CpuController() = default;
    explicit CpuController(const Squadron& squadron);

    std::int32_t m_squadronId = 0;
    std::int32_t m_blob = kNoBlob;
};

/// Sends a collector to the blob that suits it best, and pulls it out of one that is crowded or being lost.
class CollectorSM final : public CpuController {
public:
    CollectorSM() = default;
    explicit CollectorSM(const Squadron& squadron);

    void update(CpuCommon& common);
    void stopCollecting(CpuCommon& common);

    auto savedMembers() { return std::tie(m_squadronId, m_state, m_blob); }

private:
    enum class State : std::int32_t { Idle = 0, Ordered = 1, Collecting = 2 };  // saved by value

    void startCollecting(CpuCommon& common, Squadron& squadron);
    void checkBlob(CpuCommon& common, const Squadron& squadron);

    State m_state = State::Idle;
};

/// Parks a drop-off ship beside the collectors that need it most, and has it run when it is about to be lost.
class RefinerySM final : public CpuController {
public:
    RefinerySM() = default;
    RefinerySM(const CpuCommon& common, const Squadron& squadron);

    void update(CpuCommon& common);
    void forgetBlob();

    bool isIdle() const { return m_state == State::Idle || m_blob == kNoBlob; }
    /// How many collectors it can serve.
    int getCapacity() const { return m_capacity; }

    auto savedMembers() { return std::tie(m_squadronId, m_state, m_blob, m_target, m_capacity); }

private:
    enum class State : std::int32_t { Idle = 0, Moving = 1, Parked = 2, Retreating = 3 };  // saved by value

    void updateRetreat(CpuCommon& common, Squadron& squadron);
    void updateParking(CpuCommon& common, Squadron& squadron);
    void findWork(CpuCommon& common, Squadron& squadron);
    void moveTo(Squadron& squadron, const std::optional<vector3>& place);

    State m_state = State::Idle;
    vector3 m_target;
    std::int32_t m_capacity = 0;
};
