/*
 * Works through a queue of points: fly to the front one, wait there, drop, take it off the queue
 * and go on. The command observes the mines it has dropped, and the launch position of one that
 * leaves the selection joins the end of the queue. With an empty queue it idles and looks again,
 * so only a squadron without ships ends it.
 */
#include "Command/Attack/LayMinesCommand.h"

#include "Command/CommandSupport.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"

namespace {

// Handed over squared, so the arrival test gets 100.
constexpr float kArrivalDistance = 10.0f;
/// Between two looks at a field that is complete.
constexpr float kIdleSeconds = 3.0f;

}  // namespace

const SaveTable LayMinesCommand::s_fields{
    "LayMinesCommand",
    Command::s_fields,
    {saveField<&LayMinesCommand::m_State, State::Dropping>("m_State", Deterministic),
     saveField<&LayMinesCommand::m_points>("m_points", Deterministic),
     saveField<&LayMinesCommand::m_droppedMines>("m_droppedMines", Deterministic),
     saveField<&LayMinesCommand::m_Time>("m_Time", Deterministic)}};

LayMinesCommand::LayMinesCommand(Squadron& squadron, std::span<const vector3> points, CommandOrigin origin)
    : Command(squadron, origin), m_points(points.begin(), points.end()) {
    m_droppedMines.addObserver(this);
}

// The observer link is not among the saved fields, so this constructor has to set it up too.
LayMinesCommand::LayMinesCommand() {
    m_droppedMines.addObserver(this);
}

LayMinesCommand::~LayMinesCommand() {
    m_droppedMines.removeObserver(this);
}

// Added at the back, so the point that the squadron is flying to or waiting at stays in front.
void LayMinesCommand::sobRemoved(Sob* sob) {
    if (const Missile* mine = sob->asMissile())
        m_points.push_back(mine->getLaunchPosition());
}

bool LayMinesCommand::update(float dt) {
    if (!m_pSquadron->hasShips())
        return false;
    // Arrival is checked at every step, whatever the timer says. In the other states the timer
    // must run out first: a drop time of 2.5 with steps of 0.5 takes five steps, and the sixth
    // drops.
    if (m_State == State::Flying) {
        if (Formation& formation = *m_pSquadron->getFirstFormation();
            formation.isAtFinalGoal(kArrivalDistance * kArrivalDistance)) {
            formation.stopAtCurrentPosition();
            const auto* info = static_cast<const LayMinesCommandStaticInfo*>(getStaticInfo());
            m_Time = info ? info->dropTime : LayMinesCommandStaticInfo().dropTime;
            m_State = State::Dropping;
        }
    } else if (m_Time > 0.0f) {
        m_Time -= dt;
    } else if (m_points.empty()) {
        m_Time = kIdleSeconds;
        m_pSquadron->getFirstFormation()->stopAtCurrentPosition();
    } else {
        // The queue is known to hold a point here, which both calls rely on when they read its
        // front.
        m_State == State::Dropping ? drop() : flyToNextPoint();
    }
    return true;
}

void LayMinesCommand::flyToNextPoint() {
    // Gathers the squadron into one formation first, since update() judges arrival by the first
    // formation alone.
    m_pSquadron->setNumFormations(1);
    m_pSquadron->getFirstFormation()->setMoveCommand(flyToAndHold(m_points.front()));
    m_State = State::Flying;
}

void LayMinesCommand::drop() {
    std::vector<Sob*> dropped;
    for (Sob* ship : m_pSquadron->getShips())
        ship->asShip()->dropMines(m_points.front(), dropped);
    // Taken off only after every ship has been given it. From here on, the point comes back only
    // if a mine launched there is lost.
    m_points.pop_front();
    for (Sob* sob : dropped)
        if (sob->asMissile())
            m_droppedMines.add(sob);
    m_State = State::ChoosePoint;
}

vector3 LayMinesCommand::getDestination() const {
    return m_points.empty() ? Command::getDestination() : m_points.front();
}

ShownGoal LayMinesCommand::getShownDestination() const {
    return m_points.empty() ? Command::getShownDestination() : ShownGoal{nullptr, m_points.front()};
}
