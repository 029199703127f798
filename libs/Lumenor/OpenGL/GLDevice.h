#pragma once

#include "Lumenor/Renderer/Device.h"

#include <memory>

struct GLDevice {
    // PENDING(Lumenor): the OpenGL device
    static std::unique_ptr<Device> create(WindowInterface&) { return nullptr; }
};
