#pragma once

/// The switches of the game view that the player's options set.
struct DetailOptions {
    bool nlips = true;    ///< Small ships are drawn larger with distance.
    bool goblins = true;  ///< The small details on hulls are drawn.
    bool autoLOD = true;
};

inline DetailOptions& detailOptions() {
    static DetailOptions options;
    return options;
}

inline bool isNLIPSEnabled() {
    return detailOptions().nlips;
}
inline void setNLIPSEnabled(bool on) {
    detailOptions().nlips = on;
}
inline void setGoblinsEnabled(bool on) {
    detailOptions().goblins = on;
}
inline void setAutoLODEnabled(bool on) {
    detailOptions().autoLOD = on;
}
