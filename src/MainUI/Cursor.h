#pragma once

/// The mouse pointer.
class Cursor {
public:
    // PENDING(MainUI): all but these entry points
    static bool startup() { return true; }
    static bool shutdown() { return true; }
    static Cursor* instance() { return nullptr; }
    int getType() const { return 0; }
    void setType(int type) {}
    void draw() {}
};
