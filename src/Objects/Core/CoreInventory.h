#pragma once

#include <vector>

class Core;

/// Render objects that are given back together, in the order they were added.
class CoreInventory {
public:
    CoreInventory() = default;
    CoreInventory(const CoreInventory&) = delete;
    CoreInventory& operator=(const CoreInventory&) = delete;
    ~CoreInventory() { shutdown(); }

    /// Takes over one release of the object, which may be null.
    void add(Core* object);
    /// Hands the object back to the caller, unreleased.
    void remove(Core* object);
    /// Releases everything. The inventory can be used again.
    void shutdown();

private:
    std::vector<Core*> m_objects;
};
