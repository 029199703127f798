/*
 * Builds a list box on a named screen and forwards calls to it, turning window pixels into canvas
 * units. The screen owns the box, so each call first checks the life token taken when the box was
 * made.
 */
#include "UI/UIListBox.h"

#include "Platform/WindowInterface.h"
#include "UI/NewUIScreen.h"
#include "UI/UIScreenManager.h"
#include "UI/Widgets/ListBoxItem.h"
#include "UI/Widgets/NewListBox.h"

#include <algorithm>

namespace {

// Fractions are cut off, and a window size of 0 counts as 1 to avoid dividing by zero. Half the
// window's width gives kCanvasWidth / 2.
UIPoint toCanvas(const vector2& pixels) {
    const float width = float(std::max(1, int(WindowInterface::i()->getWidth())));
    const float height = float(std::max(1, int(WindowInterface::i()->getHeight())));
    return {std::int32_t(pixels.x * float(kCanvasWidth) / width),
            std::int32_t(pixels.y * float(kCanvasHeight) / height)};
}

}  // namespace

// Without a manager or the screen, m_box stays null: later calls do nothing and addItem returns
// -1.
UIListBox::UIListBox(std::string_view screen, std::string_view title) {
    UIScreenManager* manager = UIScreenManager::instance();
    UI::NewUIScreen* owner = manager ? manager->findScreen(screen, true) : nullptr;
    if (!owner)
        return;
    auto box = std::make_unique<UI::NewListBox>(nullptr, title);
    // The pointer and token are taken before the box is moved into the screen.
    m_box = box.get();
    m_boxAlive = m_box->lifeToken();
    owner->addElement(std::move(box));
}

UIListBox::~UIListBox() {
    if (alive())
        if (UI::InterfaceElement* parent = m_box->parent())
            parent->removeChild(m_box);
}

bool UIListBox::alive() const {
    return m_box && !m_boxAlive.expired();
}

void UIListBox::place(const vector2& position, const vector2& size) {
    if (!alive())
        return;
    const UIPoint at = toCanvas(position);
    const UIPoint extent = toCanvas(size);
    m_box->setPosition(at.x, at.y);
    m_box->setSize(extent.x, extent.y);
}

void UIListBox::setBackgroundColour(std::uint32_t rgba) {
    // 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha 0x44.
    if (alive())
        m_box->m_backgroundColor = {std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                                    std::uint8_t(rgba)};
}

int UIListBox::addItem(std::u16string_view text, const vector2& size, std::function<void()> onClick) {
    if (!alive())
        return -1;
    auto item = std::make_unique<UI::TextListBoxItem>();
    item->text().setText(text, false);
    const UIPoint extent = toCanvas(size);
    item->setSize(extent.x, extent.y);
    item->mouseClickedListeners().add(
        [onClick = std::move(onClick)](UI::InterfaceElement*, std::int32_t, std::int32_t, std::int32_t) {
            if (onClick)
                onClick();
        });
    // Items are only appended here, so a number handed out keeps meaning the same item.
    m_items.push_back(item.get());
    m_box->addItem(std::move(item), false);
    return int(m_items.size()) - 1;
}

void UIListBox::setItemText(int item, std::u16string_view text) {
    if (alive() && item >= 0 && std::size_t(item) < m_items.size())
        m_items[std::size_t(item)]->text().setText(text, false);
}
