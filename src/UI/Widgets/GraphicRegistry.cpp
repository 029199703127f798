/*
 * Makes shared graphics and lists each one through keep(), so that update() can animate them and
 * drop those nobody else holds. The list's own reference counts as one, hence a use count of 1
 * marks a graphic that was let go. The instance is made on demand: asking for it after shutdown()
 * starts a new, empty registry.
 */
#include "UI/Widgets/GraphicRegistry.h"

#include "UI/Widgets/Graphic.h"

namespace UI {

namespace {
std::unique_ptr<GraphicRegistry> s_registry;

std::shared_ptr<Graphic> keep(std::list<std::shared_ptr<Graphic>>& graphics, std::shared_ptr<Graphic> graphic) {
    graphics.push_back(graphic);
    return graphic;
}
}  // namespace

GraphicRegistry* GraphicRegistry::instance() {
    if (!s_registry)
        s_registry = std::make_unique<GraphicRegistry>();
    return s_registry.get();
}
void GraphicRegistry::startup() {
    instance();
}
void GraphicRegistry::shutdown() {
    s_registry.reset();
}

std::shared_ptr<Graphic> GraphicRegistry::create(Scriptory& table) {
    return keep(m_graphics, std::make_shared<Graphic>(table));
}
std::shared_ptr<Graphic> GraphicRegistry::create(const Graphic* source) {
    return keep(m_graphics, source ? std::make_shared<Graphic>(*source) : nullptr);
}
std::shared_ptr<Graphic> GraphicRegistry::create(Texture* texture, std::string_view name) {
    return keep(m_graphics, std::make_shared<Graphic>(texture, name));
}
std::shared_ptr<Graphic> GraphicRegistry::create(std::string_view textureName) {
    return keep(m_graphics, std::make_shared<Graphic>(textureName));
}
std::shared_ptr<Graphic> GraphicRegistry::create() {
    return keep(m_graphics, std::make_shared<Graphic>());
}

void GraphicRegistry::update(std::uint32_t elapsedMs) {
    for (auto it = m_graphics.begin(); it != m_graphics.end();) {
        // An empty entry has a use count of 0, not 1, so it needs its own test. erase() returns
        // the next entry, which is why this path skips the increment.
        if (!*it || it->use_count() == 1) {
            it = m_graphics.erase(it);
            continue;
        }
        (*it)->update(elapsedMs);
        ++it;
    }
}

}  // namespace UI
