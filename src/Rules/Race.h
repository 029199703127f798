#pragma once

/// One playable race.
class Race {
public:
    // PENDING(Rules): the race definitions
    static void loadAll() {}
    static void clearAll() {}
};
