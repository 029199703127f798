/*
 * Holds the one shared instance from create() to destroy(). Its constructor looks up the textures,
 * so the texture registry must exist before create() is called.
 */
#include "SimVis/Engines/EngineBurnShared.h"

#include "Objects/Texture/TextureRegistry.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<EngineBurnShared> s_instance;

}  // namespace

EngineBurnShared* EngineBurnShared::instance() {
    return s_instance.get();
}

bool EngineBurnShared::create() {
    if (s_instance)
        return false;
    // The constructor is private, so std::make_unique could not call it.
    s_instance.reset(new EngineBurnShared);
    return true;
}

void EngineBurnShared::destroy() {
    s_instance.reset();
}

EngineBurnShared::EngineBurnShared()
    : m_sparkTexture(TextureRegistry::i()->find("data:effect/trails/sparktexMono.tga")),
      m_flareTexture(TextureRegistry::i()->find("data:effect/trails/flare.tga")) {}

bool EngineBurnShared::setEnabled(bool enabled) {
    return std::exchange(m_enabled, enabled);
}
