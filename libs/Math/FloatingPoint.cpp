#include "Math/FloatingPoint.h"

#include "Debug/Debug.h"

#include <cfenv>
#include <limits>

namespace {

/// Asks the arithmetic itself: fegetround does not see a change that was made to the vector unit alone.
bool arithmeticIsStandard() {
    const volatile float denormal = std::numeric_limits<float>::denorm_min();
    const volatile float step = std::numeric_limits<float>::epsilon();
    return denormal * 2.0f > 0.0f && 1.0f + step * 0.25f == 1.0f && 1.0f + step * 0.75f > 1.0f;
}

}  // namespace

void resetFloatingPoint() {
    if (std::fegetround() == FE_TONEAREST && arithmeticIsStandard())
        return;
    std::fesetenv(FE_DFL_ENV);
    dbTracef("Resetting fp control word.");
}
