#pragma once

#include "Tessarel/Mesh.h"

#include <cstdint>

/// The application id under which one test's sessions meet: each test program takes its own, so that sessions of
/// tests run side by side never find each other.
inline Tessarel::Guid testApplication(std::uint8_t family, std::uint8_t member) {
    Tessarel::Guid guid{0x56, 0x4B, 0x52, family};
    guid[15] = member;
    return guid;
}
