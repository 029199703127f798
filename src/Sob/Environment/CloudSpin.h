#pragma once

/// How the billboards of a nebula or a cloud are turned. It is only for show, and is not saved. In radians.
struct CloudSpin {
    /// A random spin, for a cloud that its level has turned by that many degrees.
    static CloudSpin random(float degrees = 0.0f);

    float rotation = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
};
