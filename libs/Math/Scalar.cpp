/*
 * Forwards each function of namespace Math to one SLEEF routine, in single or double precision by
 * the argument's type. The u10 variants used throughout have an error bound of 1.0 ULP.
 */
#include "Math/Scalar.h"

#include <sleef.h>

// The "cinz" functions are the ones whose results do not depend on the instruction set.
namespace Math {

float sin(float radians) {
    return Sleef_cinz_sinf1_u10purec(radians);
}

float cos(float radians) {
    return Sleef_cinz_cosf1_u10purec(radians);
}

float tan(float radians) {
    return Sleef_cinz_tanf1_u10purec(radians);
}

float asin(float x) {
    return Sleef_cinz_asinf1_u10purec(x);
}

// Gives NaN outside -1 to 1, which is why safeAcos() clamps its argument first.
float acos(float x) {
    return Sleef_cinz_acosf1_u10purec(x);
}

float atan(float x) {
    return Sleef_cinz_atanf1_u10purec(x);
}

// y comes first, as in the C library: atan2(1, 0) is a quarter turn.
float atan2(float y, float x) {
    return Sleef_cinz_atan2f1_u10purec(y, x);
}

float exp(float x) {
    return Sleef_cinz_expf1_u10purec(x);
}

float log(float x) {
    return Sleef_cinz_logf1_u10purec(x);
}

float log10(float x) {
    return Sleef_cinz_log10f1_u10purec(x);
}

// A negative base with a fractional exponent gives NaN.
float pow(float base, float exponent) {
    return Sleef_cinz_powf1_u10purec(base, exponent);
}

// The double overloads start here. An integer argument converts equally well to float and double,
// so such a call is ambiguous and needs a cast.
double sin(double radians) {
    return Sleef_cinz_sind1_u10purec(radians);
}

double cos(double radians) {
    return Sleef_cinz_cosd1_u10purec(radians);
}

double tan(double radians) {
    return Sleef_cinz_tand1_u10purec(radians);
}

double asin(double x) {
    return Sleef_cinz_asind1_u10purec(x);
}

double acos(double x) {
    return Sleef_cinz_acosd1_u10purec(x);
}

double atan(double x) {
    return Sleef_cinz_atand1_u10purec(x);
}

double atan2(double y, double x) {
    return Sleef_cinz_atan2d1_u10purec(y, x);
}

double exp(double x) {
    return Sleef_cinz_expd1_u10purec(x);
}

double log(double x) {
    return Sleef_cinz_logd1_u10purec(x);
}

double log10(double x) {
    return Sleef_cinz_log10d1_u10purec(x);
}

double pow(double base, double exponent) {
    return Sleef_cinz_powd1_u10purec(base, exponent);
}

}  // namespace Math
