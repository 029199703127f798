#include "UI/Widgets/GraphicRegistry.h"

#include "UI/Widgets/Graphic.h"

namespace UI {

// PENDING(UI): the instance, making graphics, and releasing and animating them once an update
GraphicRegistry* GraphicRegistry::instance() {
    return nullptr;
}
void GraphicRegistry::startup() {}
void GraphicRegistry::shutdown() {}
std::shared_ptr<Graphic> GraphicRegistry::create(Scriptory& table) {
    return nullptr;
}
std::shared_ptr<Graphic> GraphicRegistry::create(const Graphic* source) {
    return nullptr;
}
std::shared_ptr<Graphic> GraphicRegistry::create(Texture* texture, std::string_view name) {
    return nullptr;
}
std::shared_ptr<Graphic> GraphicRegistry::create(std::string_view textureName) {
    return nullptr;
}
std::shared_ptr<Graphic> GraphicRegistry::create() {
    return nullptr;
}
void GraphicRegistry::update(std::uint32_t elapsedMs) {}

}  // namespace UI
