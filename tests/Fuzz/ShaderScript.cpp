// Shader scripts, through the reader of the shader catalog, and the passes they give drawn at a few times, without
// a renderer: what must hold is that no script, however broken, crashes the reader or a pass.

#include "Fuzz/FuzzSupport.h"
#include "Objects/StateBlock/Shader/Parser.h"
#include "Objects/StateBlock/Shader/Shader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzz::quietReports());
    Parser parser(std::string(reinterpret_cast<const char*>(data), size));
    Shader shader;
    shader.parse(parser, true, "fuzz.shader");
    ShaderInstance instance(shader);
    for (int i = 0; i < 4; ++i)
        instance.setParam(i, 0.5f);
    instance.render(0.0f, [] {});
    for (int i = 0; i < shader.getNumPasses(); ++i) {
        ShaderPass& pass = shader.getPass(i);
        for (const float time : {-1e30f, -2.5f, 0.0f, 0.25f, 7.0f, 3e9f}) {
            static_cast<void>(pass.frameAt(time));
            static_cast<void>(pass.textureMatrix(time));
            static_cast<void>(pass.evaluateFunc(time));
        }
    }
    return 0;
}
