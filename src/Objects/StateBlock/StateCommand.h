#pragma once

#include "Objects/StateBlock/StateBlockMeasure.h"
#include "Objects/StateBlock/StateValue.h"

#include <span>
#include <vector>

class StateCommandBlock;
struct rndTable;

/// The shape of a command's arguments, by which filters tell commands apart.
enum StateFuncID {
    SF_Int,
    SF_VertexProgram,
    SF_FragmentProgram,
    SF_CompareFunc,
    SF_CombinerParam,
    SF_TexGenMode,
    SF_TextureFilter,
    SF_Int3,
    SF_ProgramParam,
    SF_StencilFunc,
    SF_StencilOp,
    SF_TextureWrap,
    SF_Int4,
    SF_CombinerInput,
    SF_CombinerOutput,
    SF_SetCap,
    SF_IntColour,
    SF_IntIntFloat,
    SF_CombinerColour,
    SF_StageColour,
    SF_Colour,
    SF_Bool,
    SF_Bool4,
    SF_Float,
    SF_Float2,
    SF_Texture,
    SF_TexGenPlane,
    SF_Matrix,
    SF_TextureUnit,
};

/// Makes one renderer call from a command's arguments.
using StateFunc = void (*)(const rndTable& gl, std::span<const StateValue> arguments);

/// One recorded renderer call, ready to be replayed.
struct StateCommand {
    const StateCommandBlock* owner = nullptr;  // null in an inverse block
    StateFuncID type = SF_Int;
    StateFunc entryPoint = nullptr;
    std::vector<StateValue> arguments;

    bool bindsTexture() const { return type == SF_Texture || type == SF_TextureUnit; }
};

inline void executeStateCommand(const rndTable& gl, const StateCommand& command) {
    StateBlockMeasure::Instance().Increment(command);
    command.entryPoint(gl, command.arguments);
}
