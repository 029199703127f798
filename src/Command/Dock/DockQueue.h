#pragma once

// Where squadrons wait for their turn on a dock path.
// PENDING(Command): the queues and their script

inline bool dockQueueStartup() {
    return true;
}
inline bool dockQueueShutdown() {
    return true;
}
