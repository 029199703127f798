#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>

class Scriptory;
class Texture;

namespace UI {

class Graphic;

/// Makes the graphics of the interface and keeps one shared reference to each, in creation order, so that it can
/// animate every graphic once per interface update however many elements share it. The first update after every other
/// holder let go releases a graphic. Started and shut down with the screen manager.
class GraphicRegistry {
public:
    /// Creates it on first use.
    static GraphicRegistry* instance();
    static void startup();
    static void shutdown();

    std::shared_ptr<Graphic> create(Scriptory& table);
    /// A copy of the source; a null source gives an empty pointer, which is kept and dropped at the next update.
    std::shared_ptr<Graphic> create(const Graphic* source);
    std::shared_ptr<Graphic> create(Texture* texture, std::string_view name);
    std::shared_ptr<Graphic> create(std::string_view textureName);
    std::shared_ptr<Graphic> create();

    /// Drops the graphics that only the registry holds (and empty entries), then updates the others once each.
    void update(std::uint32_t elapsedMs);

private:
    std::list<std::shared_ptr<Graphic>> m_graphics;
};

}  // namespace UI
