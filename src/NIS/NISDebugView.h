#pragma once

#include <cstdint>

/// What the debug view of cinematics draws over the one that plays. Bits of two sets; out-of-range bits are refused.
namespace NISDebug {

enum View2D : unsigned { V2D_Followers = 0, V2D_Leaders = 1, V2D_Cameras = 2, V2D_Paths = 3, V2D_MotionNode = 4 };
enum View3D : unsigned { V3D_Paths = 0, V3D_Leaders = 1, V3D_Cameras = 2 };
inline constexpr unsigned kBits2D = 5;
inline constexpr unsigned kBits3D = 3;

/// False, changing nothing, for a bit outside the set.
bool enable2D(unsigned bit, bool on);
bool enable3D(unsigned bit, bool on);
bool is2D(unsigned bit);
bool is3D(unsigned bit);
/// All 3D bits on, as each new game starts.
void reset3D();

}  // namespace NISDebug
