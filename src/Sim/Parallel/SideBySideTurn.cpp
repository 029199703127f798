/*
 * Turns on one thread nest: each puts itself in s_open and restores the outer one when destroyed,
 * so they must end in reverse order.
 */
#include "Sim/Parallel/SideBySideTurn.h"

SideBySideTurn::SideBySideTurn(RandomStream& stream, std::vector<Work>& left)
    : m_stream(stream), m_left(left), m_outer(s_open) {
    s_open = this;
}

SideBySideTurn::~SideBySideTurn() {
    s_open = m_outer;
}

void SideBySideTurn::runInOrder(Work work) {
    if (SideBySideTurn* turn = s_open)
        turn->m_left.push_back(std::move(work));
    else
        work();
}

RandomStream& SideBySideTurn::drawFrom(RandomStream& shared) {
    return s_open ? s_open->m_stream : shared;
}
