/*
 * Runs a clickable button: mouse events and the flash timer change flags and counters, and draw
 * turns those into a look by lending the matching colours and graphic to the base class for one
 * call. Loading works in layers, each overwriting the one before: a style, the element's own keys,
 * then the state graphics and colours. Styles are themselves buttons, applied with copyButtonFrom,
 * which replaces the element part too, so a style has to come before anything that is to last.
 * Click listeners stay out of such copies.
 */
#include "UI/Widgets/NewButton.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "UI/ElementFactory.h"
#include "UI/StyleSheet.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/GraphicRegistry.h"
#include "UI/Widgets/TextButton.h"

namespace UI {

namespace {

std::shared_ptr<Graphic> readGraphic(Scriptory& layout, std::string_view key) {
    // The scope has to stay open while the graphic is created, since create reads from the table
    // just entered. Without the table the result is null, which callers take as "keep what is
    // there".
    if (const auto scope = layout.Enter(key))
        return GraphicRegistry::instance()->create(layout);
    return nullptr;
}

}  // namespace

NewButton::NewButton(InterfaceElement* parent, std::string_view name)
    : InterfaceElement(parent, name), m_overColor(m_backgroundColor), m_clickedColor(m_backgroundColor),
      m_pressedColor(m_backgroundColor), m_flashColor(m_backgroundColor), m_overBorderColor(m_borderColor),
      m_clickedBorderColor(m_borderColor), m_pressedBorderColor(m_borderColor), m_flashBorderColor(m_borderColor) {
    if (const TextButton* style = TextButton::defaultStyle())
        copyButtonFrom(*style);
    // Set again because the style copy rewrites the element part after the base constructor has
    // received the name.
    if (!name.empty())
        setName(name);
}

NewButton::NewButton(Scriptory& layout) {
    if (const TextButton* style = TextButton::defaultStyle())
        copyButtonFrom(*style);
    load(layout, false);
}

NewButton::NewButton(const NewButton& other) : InterfaceElement(other) {
    // Brings over the button's members, including a running flash and the pressed state. The new
    // button starts with no click listeners, so whoever clones one has to add them.
    copyButtonFrom(other);
}

NewButton::~NewButton() = default;

std::unique_ptr<InterfaceElement> NewButton::clone() const {
    return std::make_unique<NewButton>(*this);
}

void NewButton::draw(UIPoint origin, const UIBox& clip) {
    if (!m_enabled) {
        // Unlike the looks below, this swap is not undone: every disabled draw picks the graphic
        // afresh. Once a disabled pressed graphic exists, a new ordinary one must go into
        // m_savedDisabledGraphic, because a value put in m_disabledGraphic is overwritten here.
        if (m_disabledPressedGraphic)
            m_disabledGraphic = m_pressed ? m_disabledPressedGraphic : m_savedDisabledGraphic;
        InterfaceElement::draw(origin, clip);
        return;
    }
    const UIColor savedFill = m_backgroundColor;
    const UIColor savedBorder = m_borderColor;
    // Copies of the shared pointers, not references, so the default graphics stay alive while the
    // members point elsewhere.
    const std::shared_ptr<Graphic> savedGraphic = m_backgroundGraphic;
    const std::shared_ptr<Graphic> savedGraphic2 = m_backgroundGraphic2;
    const auto look = [this](UIColor fill, UIColor border, const std::shared_ptr<Graphic>& graphic) {
        m_backgroundColor = fill;
        m_borderColor = border;
        // A state without a graphic keeps the default one and changes only the colours. The second
        // graphic is replaced only where the element has one, so a look never adds a layer.
        if (graphic) {
            m_backgroundGraphic = graphic;
            if (m_backgroundGraphic2)
                m_backgroundGraphic2 = graphic;
        }
    };
    // The first match wins: flash, clicked, pressed, over, default. The over look waits until no
    // flash is left; otherwise a button under the mouse would show it in the off phases and, with
    // no flash graphic, both phases could use the same picture.
    if (m_flashOn)
        look(m_flashColor, m_flashBorderColor, m_flashGraphic ? m_flashGraphic : m_overGraphic);
    else if (m_mouseDown && m_mouseOver)
        look(m_clickedColor, m_clickedBorderColor, m_clickedGraphic);
    else if (m_pressed)
        look(m_pressedColor, m_pressedBorderColor, m_pressedGraphic);
    else if (m_mouseOver && m_flashesLeft == 0)
        look(m_overColor, m_overBorderColor, m_overGraphic);
    InterfaceElement::draw(origin, clip);
    m_backgroundColor = savedFill;
    m_borderColor = savedBorder;
    m_backgroundGraphic = savedGraphic;
    m_backgroundGraphic2 = savedGraphic2;
}

void NewButton::onMousePressed(UIPoint point, std::int32_t button) {
    // The argument is tested as a bit mask, so the left button counts even when other bits are
    // set.
    if (button & UIMouseButton::Left)
        m_mouseDown = true;
}

void NewButton::onMouseReleased(UIPoint point, std::int32_t button) {
    m_mouseDown = false;
}

void NewButton::onMouseClicked(UIPoint point, std::int32_t button) {
    if (m_toggleButton) {
        m_pressed = !m_pressed;
        UISoundMap::playElementSound(m_pressed ? m_soundOnButtonPressed : m_soundOnButtonUnpressed);
    }
    // Called after the flip, so a listener that asks isPressed() gets the new state.
    m_clickListeners(this);
}

void NewButton::onMouseEnter(UIPoint point, std::int32_t button) {
    if (m_overGraphic)
        m_overGraphic->resetAnimation();
}

void NewButton::onMouseExit(UIPoint point, std::int32_t button) {
    // A toggle that is pressed keeps the flag when the mouse leaves; draw still needs m_mouseOver
    // as well before it shows the clicked look.
    if (!(m_toggleButton && m_pressed))
        m_mouseDown = false;
    if (m_backgroundGraphic)
        m_backgroundGraphic->resetAnimation();
}

void NewButton::onUpdate(std::int32_t elapsedMs) {
    const auto elapsed = static_cast<std::uint32_t>(elapsedMs < 0 ? 0 : elapsedMs);
    // A phase ends once the elapsed time reaches the timer. Time beyond that is dropped, not
    // carried over, so one long update advances a single phase.
    if (elapsed < m_flashTimer) {
        m_flashTimer -= elapsed;
        return;
    }
    if (m_flashesLeft != 0) {
        // A flash is counted when its on phase ends. With a speed of 500, setFlash(2) turns on at
        // the next update, off about 500 ms later (1 left), on at 1000 and off at 1500 (0 left).
        if (m_flashOn && m_flashesLeft != kFlashForever)
            --m_flashesLeft;
        m_flashOn = !m_flashOn;
    }
    m_flashTimer = static_cast<std::uint32_t>(m_flashSpeed < 0 ? 0 : m_flashSpeed);
}

void NewButton::load(Scriptory& layout, bool styleAlreadyApplied) {
    std::string styleName;
    if (layout.GetString("buttonStyle", styleName, 256)) {
        // With the style already applied, copying it again would overwrite what the caller has set
        // since; the key is then read only to choose the branch below.
        if (!styleAlreadyApplied) {
            if (StyleSheet* sheet = StyleSheet::instance()) {
                if (const TextButton* style = sheet->getButtonStyle(layout, styleName))
                    copyButtonFrom(*style);
                else  // most often a misspelt name; the button would keep the default look without a word
                    dbWarningf("Style %s not found in style sheet", styleName.c_str());
            }
        }
        readLayout(*this, layout);
    } else {
        readLayout(*this, layout);
        // With no style named, the state colours follow the fill and border just read, so a plain
        // button keeps its colour in every state until the keys below say otherwise.
        m_overColor = m_clickedColor = m_pressedColor = m_flashColor = m_backgroundColor;
        m_overBorderColor = m_clickedBorderColor = m_pressedBorderColor = m_flashBorderColor = m_borderColor;
    }
    layout.Get("toggleButton", m_toggleButton);
    layout.Get("pressed", m_pressed);

    if (auto graphic = readGraphic(layout, "DefaultGraphic"))
        m_backgroundGraphic = std::move(graphic);
    if (auto graphic = readGraphic(layout, "OverGraphic"))
        m_overGraphic = std::move(graphic);
    // Read before "ClickedGraphic", because a pressed graphic also becomes the clicked one unless
    // the layout gives its own. The colour pairs below depend on the same order.
    if (auto graphic = readGraphic(layout, "PressedGraphic")) {
        m_pressedGraphic = graphic;
        m_clickedGraphic = std::move(graphic);
    }
    if (auto graphic = readGraphic(layout, "ClickedGraphic"))
        m_clickedGraphic = std::move(graphic);
    if (auto graphic = readGraphic(layout, "DisabledPressedGraphic")) {
        // Keeps the ordinary disabled graphic, already read with the element's keys, so that draw
        // can return to it when the toggle is released.
        m_savedDisabledGraphic = m_disabledGraphic;
        m_disabledPressedGraphic = std::move(graphic);
    }
    if (auto graphic = readGraphic(layout, "FlashGraphic"))
        m_flashGraphic = std::move(graphic);

    readColor(layout, "overColor", m_overColor);
    if (readColor(layout, "pressedColor", m_pressedColor))
        m_clickedColor = m_pressedColor;
    readColor(layout, "clickedColor", m_clickedColor);
    readColor(layout, "flashColor", m_flashColor);
    readColor(layout, "overBorderColor", m_overBorderColor);
    if (readColor(layout, "pressedBorderColor", m_pressedBorderColor))
        m_clickedBorderColor = m_pressedBorderColor;
    readColor(layout, "clickedBorderColor", m_clickedBorderColor);
    readColor(layout, "flashBorderColor", m_flashBorderColor);
    layout.Get("flashSpeed", m_flashSpeed);
    layout.GetString("soundOnButtonPressed", m_soundOnButtonPressed);
    layout.GetString("soundOnButtonUnpressed", m_soundOnButtonUnpressed);
}

void NewButton::copyButtonFrom(const NewButton& other) {
    if (&other == this)
        return;
    // Replaces the element part and the children, so child pointers that a caller took from this
    // button earlier should be fetched again.
    copyFromWithChildren(other);
    m_mouseDown = other.m_mouseDown;
    m_toggleButton = other.m_toggleButton;
    m_pressed = other.m_pressed;
    m_overGraphic = other.m_overGraphic;
    m_clickedGraphic = other.m_clickedGraphic;
    m_pressedGraphic = other.m_pressedGraphic;
    m_flashGraphic = other.m_flashGraphic;
    m_disabledPressedGraphic = other.m_disabledPressedGraphic;
    m_savedDisabledGraphic = other.m_savedDisabledGraphic;
    m_overColor = other.m_overColor;
    m_clickedColor = other.m_clickedColor;
    m_pressedColor = other.m_pressedColor;
    m_flashColor = other.m_flashColor;
    m_overBorderColor = other.m_overBorderColor;
    m_clickedBorderColor = other.m_clickedBorderColor;
    m_pressedBorderColor = other.m_pressedBorderColor;
    m_flashBorderColor = other.m_flashBorderColor;
    m_flashSpeed = other.m_flashSpeed;
    m_flashesLeft = other.m_flashesLeft;
    m_flashTimer = other.m_flashTimer;
    m_flashOn = other.m_flashOn;
    m_soundOnButtonPressed = other.m_soundOnButtonPressed;
    m_soundOnButtonUnpressed = other.m_soundOnButtonUnpressed;
}

void NewButton::setFlash(std::uint32_t count) {
    // A new flash clears the timer so that it turns on at the next update instead of waiting out
    // an idle phase. During a running flash only the count changes.
    if (m_flashesLeft == 0)
        m_flashTimer = 0;
    m_flashesLeft = count;
}

void NewButton::stopFlash() {
    m_flashesLeft = 0;
    // Cleared together with the count, since draw looks at m_flashOn first and would otherwise go
    // on showing the flash look.
    m_flashOn = false;
}

}  // namespace UI
