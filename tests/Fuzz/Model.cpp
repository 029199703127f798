// Model files (".vkm"), through the mesh loader, in the running application so that the meshes reach a renderer.

#include "Debug/Debug.h"
#include "Fuzz/FuzzGame.h"
#include "Fuzz/FuzzSupport.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/Mesh/ParentMesh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::application();
    fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    fuzz::writeInput("input.vkm", {data, size});
    try {
        static_cast<void>(MeshLoader::load("fuzz:input.vkm"));
    } catch (const FatalError&) {  // an obsolete form, or a shader that is missing
    }
    return 0;
}
