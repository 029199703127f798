#pragma once

#include "Orvask/IFF.h"
#include "Sob/Static/SobStatic.h"

/// What a static needs only while it reads a model file.
struct ModelLoadContext {
    std::string path;
    IFF parser;
    std::string meshError;  ///< What the mesh loader has found odd but could go on from.
    std::unique_ptr<SobStatic::Model> model = std::make_unique<SobStatic::Model>();
};
