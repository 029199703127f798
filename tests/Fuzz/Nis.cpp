// Cinematic files, through the reader that loads them, and what was read evaluated at a few times: what must hold is
// that no file, however broken, crashes the reader or the curves and paths that it makes.

#include "NIS/NIS.h"
#include "Fuzz/FuzzSupport.h"
#include "Math/Matrix.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NISFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    NIS nis;
    if (!NisFile::read(nis, std::vector<std::uint8_t>(data, data + size), "fuzz.nis"))
        return 0;
    for (const float time : {-1e30f, -2.5f, 0.0f, 0.25f, 7.0f, 3e9f}) {
        for (const auto& path : nis.paths()) {
            vector3 position;
            matrix3 orientation;
            path->evaluate(time, position, orientation);
        }
        for (const auto& leader : nis.leaders())
            leader->update(time);
        for (const auto& follower : nis.followers())
            follower->update(time);
        for (const auto& camera : nis.cameras()) {
            camera->update(time);
            static_cast<void>(camera->fieldOfView());
        }
    }
    // The event script reader over the same bytes, as text.
    nis.readScript(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
