#pragma once

/// A flat mesh of the interface, built from a script table.
class UIGraphicMesh2D {
    // PENDING(UI): all of it
};
