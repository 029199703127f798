/*
 * Turns one table of a Lua layout file into a live screen, then keeps its root element, its place
 * and its input regions in step. Loading reads the settings in a fixed order, size before
 * alignment and numbered elements last, because later steps use what earlier ones stored. A change
 * of place, size or visibility goes through rebuildRegions, which makes new regions from
 * m_regionRects and puts the hot keys back. m_regionRects and m_regions run in parallel: index i
 * means the same rectangle in both. Handler strings run through runHandler, which marks the screen
 * as in use meanwhile.
 */
#include "UI/NewUIScreen.h"

#include "Debug/Debug.h"
#include "MainUI/Region.h"
#include "Scriptory/Scriptory.h"
#include "UI/Draw/UILine.h"
#include "UI/ElementFactory.h"
#include "UI/Input/CanvasPointer.h"
#include "UI/InterfaceElement.h"
#include "UI/ScreenEntry.h"
#include "UI/UIEvent.h"
#include "UI/UIScreenManager.h"
#include "UI/UIScript.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewFrame.h"

#include <array>

namespace UI {

namespace {

constexpr std::size_t kStylesheetNameLength = 255;
constexpr std::int32_t kRootStartSize = 100;

/// Update to an element and its subtree; a disabled or hidden element skips its whole subtree.
void updateTree(InterfaceElement& element, std::int32_t elapsedMs) {
    if (!element.m_enabled || !element.m_visible)
        return;
    // The Update handler may destroy this very element, so the token is taken first and checked
    // before the element is touched again.
    const auto alive = element.lifeToken();
    UIEvent event;
    event.elapsed = elapsedMs;
    element.handleEvent(UIEventType::Update, event);
    if (alive.expired())
        return;
    for (InterfaceElement* child : element.childPointers()) {
        const auto childAlive = child->lifeToken();
        if (!childAlive.expired())
            updateTree(*child, elapsedMs);
        // A child's update can destroy its parent too; going on would then use a dead element.
        if (alive.expired())
            return;
    }
}

}  // namespace

NewUIScreen::NewUIScreen(std::string_view name) : m_name(name) {
    m_rootElement = std::make_unique<NewFrame>(nullptr, "NewUIScreen::m_rootElement");
    m_rootElement->setPosition(0, 0);
    m_rootElement->setSize(kRootStartSize, kRootStartSize);
    m_rootElement->setScreen(this);
    // One rectangle and one null slot keep the two lists equally long from the start.
    m_regionRects.push_back({0, 0, m_rect.w, m_rect.h});
    m_regions.push_back(nullptr);
}

NewUIScreen::~NewUIScreen() {
    deleteRegions();
    m_rootElement.reset();
}

void NewUIScreen::runHandler(Handler which) {
    const std::string& text = handler(which);
    if (text.empty())
        return;
    UIScreenManager* manager = UIScreenManager::instance();
    if (manager)
        manager->beginUse(this);
    // Runs a copy of the text, so the script may replace this handler string while it runs.
    runUIScript(std::string(text));
    if (manager)
        manager->endUse(this);
}

void NewUIScreen::draw() {
    runHandler(Handler::OnDraw);
    m_rootElement->draw({m_rect.x, m_rect.y}, kCanvasBox);
}

void NewUIScreen::update(std::int32_t elapsedMs) {
    runHandler(Handler::OnUpdate);
    updateTree(*m_rootElement, elapsedMs);
    // Handlers and elements may have resized the root during this update. When they did not,
    // setSize returns at once and "onResize" stays quiet.
    setSize(m_rootElement->width(), m_rootElement->height());
}

// Loading.

void NewUIScreen::load(std::string_view filename, std::string_view section, bool bindNow) {
    Scriptory state{{}, Scriptory::kDataBudget};
    state.RegisterDefaultLibs(Scriptory::AllLibs);
    // Constants go in before LoadFile, so that the layout can already use them while it is being
    // loaded.
    registerConstants(state);
    KeyBindings::registerKeyConstants(state);
    if (!state.LoadFile(filename))
        return;
    if (state.GetType(section) != LuaType::Table) {
        dbWarningf("Section name %s does not exist for lua script file %s", std::string(section).c_str(),
                   std::string(filename).c_str());
    } else {
        beforeLoad(state);
        // The pixel UV setting is shared by all graphics, and a section may change it for itself.
        // The old value is put back after the section, so it does not leak into the next layout.
        const bool pixels = Graphic::pixelUVCoords();
        {
            const auto scope = state.Enter(section);
            readSection(state);
            afterLoad(state);
        }
        Graphic::setPixelUVCoords(pixels);
    }
    m_filename = filename;
    if (bindNow)
        bindElements();
}

void NewUIScreen::readSection(Scriptory& state) {
    if (state.GetType("Hotkeys") == LuaType::Table)
        m_hotkeys.loadTable(state, "Hotkeys");
    if (bool pixels = false; state.GetBool("pixelUVCoords", pixels))
        Graphic::setPixelUVCoords(pixels);
    state.GetBool("claimMousePress", m_claimMousePress);
    // Order is x, y, width, height, and all four must be there. On a first load the handlers are
    // not read yet, so this setSize does not run the section's "onResize".
    if (std::array<int, 4> size{}; state.GetType("size") == LuaType::Table && state.GetIntArray("size", size) == 4) {
        setPosition(size[0], size[1]);
        setSize(size[2], size[3]);
    }
    if (state.GetType("RootElementSettings") == LuaType::Table) {
        std::unique_ptr<NewFrame> settings;
        {
            const auto scope = state.Enter("RootElementSettings");
            settings = std::make_unique<NewFrame>(state);
        }
        m_rootElement->copyFromWithChildren(*settings);
        // The copied settings may bring a size of their own; the screen's size wins.
        m_rootElement->setSize(m_rect.w, m_rect.h);
    }
    if (state.GetType("Regions") == LuaType::Table)
        readRegions(state);
    state.GetString("stylesheet", m_stylesheet, kStylesheetNameLength);
    const auto readHandler = [&](std::string_view key, Handler which) {
        state.GetString(key, m_handlers[std::size_t(which)]);
    };
    readHandler("onUpdate", Handler::OnUpdate);
    readHandler("onShow", Handler::OnShow);
    readHandler("onHide", Handler::OnHide);
    readHandler("onDraw", Handler::OnDraw);
    readHandler("onResize", Handler::OnResize);
    // Runs in the middle of loading: the handlers above are stored, but the next and previous
    // screens, sounds, alignment and numbered elements are not read yet.
    if (state.GetString("onLoad", m_handlers[std::size_t(Handler::OnLoad)]))
        runHandler(Handler::OnLoad);
    state.GetString("nextScreen", m_nextScreen);
    state.GetString("previousScreen", m_previousScreen);
    state.GetString("soundOnShow", m_soundOnShow);
    state.GetString("soundOnHide", m_soundOnHide);
    state.GetBool("callUpdateWhenInactive", m_callUpdateWhenInactive);
    state.GetBool("clickThrough", m_clickThrough);
    if (std::string align; state.GetString("hAlign", align)) {
        // Left, centred and right x for the present width: a width of 200 on the canvas of 800
        // gives 0, 300 and 600. An odd remainder is cut: 201 gives 299 in the centre. An unknown
        // word keeps the x read from "size".
        const std::int32_t x[] = {0, std::int32_t((kCanvasWidth - m_rect.w) * 0.5f), kCanvasWidth - m_rect.w};
        if (const std::int32_t which = alignIndex(align, "Left", "Right"); which >= 0) {
            m_hAlign = which;
            setPosition(x[which], m_rect.y);
        }
    }
    if (std::string align; state.GetString("vAlign", align)) {
        const std::int32_t y[] = {0, std::int32_t((kCanvasHeight - m_rect.h) * 0.5f), kCanvasHeight - m_rect.h};
        if (const std::int32_t which = alignIndex(align, "Top", "Bottom"); which >= 0) {
            m_vAlign = which;
            setPosition(m_rect.x, y[which]);
        }
    }
    readElements(state);
}

std::int32_t NewUIScreen::alignIndex(std::string_view text, std::string_view first, std::string_view last) {
    if (text == first)
        return 0;
    // Both words are accepted on either axis.
    if (text == "Center" || text == "Middle")
        return 1;
    if (text == last)
        return 2;
    return -1;
}

void NewUIScreen::readRegions(Scriptory& state) {
    deleteRegions();
    // The layout's rectangles replace the constructor's one. A "Regions" table without any table
    // in it leaves the screen with no rectangle, so no region is ever made from it.
    m_regionRects.clear();
    m_regions.clear();
    const auto scope = state.Enter("Regions");
    for (const Scriptory::Entry& entry : state.Entries()) {
        if (entry.type != LuaType::Table)
            continue;
        std::array<int, 4> rect{};
        state.GetIntArray(entry.key, rect);
        m_regionRects.push_back({rect[0], rect[1], rect[2], rect[3]});
        m_regions.push_back(nullptr);
    }
}

void NewUIScreen::readElements(Scriptory& state) {
    // Counts from 1 as Lua arrays do and stops at the first gap: with entries 1, 2 and 4, the
    // fourth is not read. An entry that is no table, or has no "type", is skipped without ending
    // the loop.
    for (int n = 1;; ++n) {
        const LuaType type = state.GetType(n);
        if (type == LuaType::Nil)
            break;
        if (type != LuaType::Table)
            continue;
        const auto scope = state.Enter(n);
        std::string kind;
        if (!state.GetString("type", kind, 255))
            continue;
        // A line is no element: the root keeps it in a list of its own, and getElement does not
        // find it.
        if (kind == "Line") {
            UILine line;
            line.read(state);
            m_rootElement->addLine(line);
        } else if (auto element = ElementFactory(state, kind)) {
            addElement(std::move(element));
        }
    }
}

// Elements.

InterfaceElement* NewUIScreen::getElement(std::string_view name) {
    return m_rootElement->findChild(name);
}
InterfaceElement* NewUIScreen::getElementById(std::uint32_t id) {
    return m_rootElement->findChildById(id);
}
void NewUIScreen::addElement(std::unique_ptr<InterfaceElement> element) {
    m_rootElement->addChild(std::move(element));
}
// Ownership passes to the caller, so dropping the result destroys the element.
std::unique_ptr<InterfaceElement> NewUIScreen::removeElement(InterfaceElement* element) {
    return m_rootElement->removeChild(element);
}
InterfaceElement* NewUIScreen::rootElement() const {
    return m_rootElement.get();
}
std::uint32_t NewUIScreen::id() const {
    return m_rootElement ? m_rootElement->id() : 0;
}

// Place, size, showing and regions.

void NewUIScreen::setPosition(std::int32_t x, std::int32_t y) {
    if (m_rect.x == x && m_rect.y == y)
        return;
    m_rect.x = x;
    m_rect.y = y;
    rebuildRegions();
}

void NewUIScreen::setSize(std::int32_t width, std::int32_t height) {
    if (m_rect.w == width && m_rect.h == height)
        return;
    const std::int32_t oldWidth = m_rect.w;
    const std::int32_t oldHeight = m_rect.h;
    m_rootElement->setSize(width, height);
    m_rect.w = m_rootElement->width();
    m_rect.h = m_rootElement->height();
    // Only a lone rectangle with fixed sizes is stretched. One with -1 stays as written and is
    // resolved in regionBox; two or more are the layout's own division and stay too.
    if (m_regionRects.size() == 1 && m_regionRects.front().w != kScreenExtent &&
        m_regionRects.front().h != kScreenExtent) {
        m_regionRects.front().w = width;
        m_regionRects.front().h = height;
    }
    rebuildRegions();
    onScreenResized(oldWidth, oldHeight);
    // Last, so that the script sees the new size and the new regions.
    runHandler(Handler::OnResize);
}

void NewUIScreen::setShown(bool shown) {
    if (m_shown == shown)
        return;
    // Set before rebuildRegions, which reads it to decide whether to create regions or only delete
    // them.
    m_shown = shown;
    UISoundMap::playElementSound(shown ? m_soundOnShow : m_soundOnHide);
    rebuildRegions();
    // The capture needs the region just built; a click-through screen has none and claims nothing.
    if (shown && m_claimMousePress)
        if (Region* first = firstRegion())
            regTakeMouseCapture(first);
    onShown(shown);
    runHandler(shown ? Handler::OnShow : Handler::OnHide);
}

void NewUIScreen::setCapturing(bool capturing) {
    Region* first = firstRegion();
    if (!first)
        dbFatalf("Cannot set screen capturing state until screen is activated");
    // Lasts until the next rebuild, which creates the first region visible again.
    regSetHidden(first, !capturing);
}

UIBox NewUIScreen::regionBox(const UIBox& rect) const {
    // For a screen at (100, 50) sized 200 x 100, the rectangle {10, 20, -1, 40} becomes {110, 70,
    // 200, 40}.
    return {rect.x + m_rect.x, rect.y + m_rect.y, rect.w == kScreenExtent ? m_rect.w : rect.w,
            rect.h == kScreenExtent ? m_rect.h : rect.h};
}

// Tests the rectangles and not the live regions, so a hidden or click-through screen can also
// answer true; the caller has to check those states itself.
bool NewUIScreen::containsPoint(const UIEvent& event) const {
    for (const UIBox& rect : m_regionRects)
        if (regionBox(rect).strictlyContains({event.x, event.y}))
            return true;
    return false;
}

void NewUIScreen::deleteRegions() {
    for (Region*& region : m_regions)
        if (region) {
            regDelete(region);
            // The slot stays but is emptied, so a second call does not delete the region twice.
            region = nullptr;
        }
}

void NewUIScreen::rebuildRegions() {
    deleteRegions();
    // Slots are sized even when no region follows, so firstRegion gives null for a hidden screen.
    m_regions.assign(m_regionRects.size(), nullptr);
    UIScreenManager* manager = UIScreenManager::instance();
    if (!m_shown || m_clickThrough || !manager || !manager->region())
        return;
    for (std::size_t i = 0; i < m_regionRects.size(); ++i) {
        Region* region =
            regCreate(manager->region(), windowRectOf(m_regionRects[i]), UIScreenManager::kScreenRegionEventMask);
        regSetEventFunction(region, [](std::uint32_t code, int datum1, int) {
            if (UIScreenManager* current = UIScreenManager::instance())
                current->handleRegionEvent(code, datum1);
        });
        // Capturing this is sound only because the screen deletes its regions in its destructor
        // and before each rebuild.
        regSetCommandFunction(region, [this](const std::string& command) {
            UIScreenManager* current = UIScreenManager::instance();
            return current && current->runAsScreen(this, command);
        });
        regSetHidden(region, false);
        regSetDrawTaskFlag(region, true);
        m_regions[i] = region;
    }
    // New regions start without the hot keys that the deleted first one held.
    refreshHotkeys();
}

RegionRect NewUIScreen::windowRectOf(const UIBox& rect) const {
    const CanvasPointer::WindowRect window = CanvasPointer::toWindow(regionBox(rect));
    return {window.left, window.bottom, window.width, window.height};
}

void NewUIScreen::placeRegions() {
    // Null slots are those of a screen without live regions.
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i])
            regSetRect(m_regions[i], windowRectOf(m_regionRects[i]));
}

void NewUIScreen::refreshHotkeys() {
    // The first region only: a binding in every region of the screen would run its command once for each.
    Region* first = firstRegion();
    if (!first || m_hotkeys.empty())
        return;
    const UIScreenManager* manager = UIScreenManager::instance();
    const InterfaceElement* focus = manager ? manager->getFocus() : nullptr;
    // Focus in another screen's element does not take this screen's keys away.
    if (focus && focus->screen() == this)
        regRemoveKeyBindings(first);
    else
        m_hotkeys.installInto(first);
}

NewUIScreen* NewUIScreen::showNextScreen(std::int32_t transition) {
    if (m_nextScreen.empty()) {
        dbWarningf("next screen has not been set for UIScreen %s", m_name.c_str());
        return nullptr;
    }
    UIScreenManager* manager = UIScreenManager::instance();
    // Null here means that there is no manager, or is the manager's own answer.
    return manager ? manager->showScreenByName(m_nextScreen, transition) : nullptr;
}

NewUIScreen* NewUIScreen::showPreviousScreen(std::int32_t transition) {
    if (m_previousScreen.empty()) {
        dbWarningf("previous screen has not been set for UIScreen %s", m_name.c_str());
        return nullptr;
    }
    UIScreenManager* manager = UIScreenManager::instance();
    return manager ? manager->showScreenByName(m_previousScreen, transition) : nullptr;
}

ScreenEntry NewUIScreen::toEntry() const {
    // Filled by position, so this must follow the field order of ScreenEntry.
    return {m_filename, m_shown, m_type, m_name};
}

UIPoint NewUIScreen::getPointerPosition() {
    return UIScreenManager::pointerPosition();
}

}  // namespace UI
