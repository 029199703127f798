#pragma once

#include "Math/Shapes.h"

#include <cstddef>
#include <cstdint>

class Sob;

namespace Collision {

namespace Internal {
class Span;
}

/// The cache line, in bytes.
inline constexpr std::size_t kProxyLine = 64;

/// One object's box in a spatial index. Destroying it takes the box out; it may also outlive the index.
///
/// Every moving object sets its box at every step: a proxy fills one cache line, and starts it, so that it is one line
/// to write and not two.
class alignas(kProxyLine) Proxy final {
public:
    static constexpr std::uint32_t Everything = ~0u;

    ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    Sob* getUser() const { return m_user; }
    const AABB& getBox() const { return m_box; }
    void setBox(const AABB& box);

    std::uint32_t category = Everything;      ///< What this is: CollisionCategory bits.
    std::uint32_t collidesWith = Everything;  ///< What it wants to meet. One side's wish makes a pair.
    std::int32_t group = 0;                   ///< Proxies of one group never pair, unless it is 0.
    /// Of boxes that start at the same place the higher rank comes first. Newer proxies rank higher, unless their
    /// owner gives them a number that also survives a save.
    std::uint32_t rank = 0;

private:
    friend class Internal::Span;

    Proxy() = default;

    Internal::Span* m_owner = nullptr;
    std::uint32_t m_handle = 0;
    Sob* m_user = nullptr;
    AABB m_box;
};

}  // namespace Collision
