// What a computer player's fleet remembers beyond its groups and targets: how far each group has got with its state,
// and when the enemy was last seen at each target. A loaded game needs it to go on as the saved one would have.
#include "CPUPlayer/Fleet/AttackState.h"
#include "CPUPlayer/Fleet/CpuFleetCommand.h"
#include "Sim/Save/SaveTable.h"

namespace {

// These values cannot simply be sampled again after loading: a target from which the enemy has
// gone keeps its last sighting for a while, and that depends on when it was.
struct SavedSample {
    float lastSeen = 0.0f;
    std::int32_t threat = FleetTarget::kNoThreat;
    MilitaryValues enemyValues;

    auto savedMembers() { return std::tie(lastSeen, threat, enemyValues); }
};

template <class Phase>
void readPhase(SaveGameData& data, Phase& phase, Phase last) {
    data.read(phase);
    // The unsigned comparison refuses negative values as well as those past the end. Callers must
    // pass the last enumerator, so a phase added after it has to be named in the call.
    data.checkField(static_cast<std::uint32_t>(phase) <= static_cast<std::uint32_t>(last));
}

}  // namespace

void CpuFleetCommand::saveRecollection(SaveGameData& data) const {
    // Samples carry no ids. They are matched by position, so both lists must be walked in the same
    // order when saving and loading, defend targets first.
    for (const FleetTargetList* list : {&m_targets.defend, &m_targets.attack}) {
        std::vector<SavedSample> samples;
        for (const auto& target : *list)
            samples.push_back({target->lastSeen, target->threat, target->enemyValues});
        data.write(samples);
    }
    data.write(static_cast<std::uint32_t>(m_groups.size()));
    for (const auto& group : m_groups) {
        data.write(group->getStateId());
        group->getState().saveMembers(data);
    }
}

// The lists and the groups have been read by now, in the order in which these were written.
void CpuFleetCommand::loadRecollection(SaveGameData& data) {
    for (FleetTargetList* list : {&m_targets.defend, &m_targets.attack}) {
        const auto samples = data.read<std::vector<SavedSample>>();
        // The counts must agree before the walk, because the sample iterator moves on with the
        // targets and is not checked against its own end.
        data.checkField(std::ssize(samples) == std::distance(list->begin(), list->end()));
        auto sample = samples.begin();
        for (const auto& target : *list) {
            target->lastSeen = sample->lastSeen;
            target->threat = sample->threat;
            target->enemyValues = sample->enemyValues;
            ++sample;
        }
    }
    data.checkField(data.read<std::uint32_t>() == m_groups.size());
    for (const auto& group : m_groups) {
        // The id is compared, not applied: the groups must already be in their states. Each state
        // reads its own set of members, so a wrong one would misread everything that follows.
        data.checkField(data.read<CpuStateID>() == group->getStateId());
        group->getState().loadMembers(data);
    }
}

void IdleState::saveMembers(SaveGameData& data) const {
    data.write(std::tie(m_phase, m_engageTime));
}

void IdleState::loadMembers(SaveGameData& data) {
    // The phase is read apart from the other members so that it can be checked. The order of
    // reading must therefore follow the tie in saveMembers(), here and in the other states.
    readPhase(data, m_phase, Phase::Regrouping);
    data.read(m_engageTime);
}

void DefendState::saveMembers(SaveGameData& data) const {
    data.write(std::tie(m_phase, m_targetId, m_engageTime));
}

void DefendState::loadMembers(SaveGameData& data) {
    readPhase(data, m_phase, Phase::InGate);
    data.read(m_targetId);
    data.read(m_engageTime);
}

void ScoutState::saveMembers(SaveGameData& data) const {
    data.write(std::tie(m_phase, m_targetId, m_destination, m_evasionPoint));
}

void ScoutState::loadMembers(SaveGameData& data) {
    readPhase(data, m_phase, Phase::Evading);
    auto members = std::tie(m_targetId, m_destination, m_evasionPoint);
    data.read(members);
}

void OneShotState::saveMembers(SaveGameData& data) const {
    data.write(m_done);
}

void OneShotState::loadMembers(SaveGameData& data) {
    data.read(m_done);
}

void AttackState::saveMembers(SaveGameData& data) const {
    data.write(std::tie(m_phase, m_targetId, m_responseId, m_destination, m_fallbackPoint, m_engaged, m_time,
                        m_waitStart, m_reorderCount));
}

void AttackState::loadMembers(SaveGameData& data) {
    readPhase(data, m_phase, Phase::InGate);
    // These are the members of the saving tie without its first, the phase; a member added to one
    // must go to the same place in the other.
    auto members = std::tie(m_targetId, m_responseId, m_destination, m_fallbackPoint, m_engaged, m_time, m_waitStart,
                            m_reorderCount);
    data.read(members);
}
