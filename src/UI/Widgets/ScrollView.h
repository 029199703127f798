#pragma once

#include "UI/InterfaceElement.h"

namespace UI {

class NewFrame;
class NewScrollBar;

/// Shows a contents frame larger than itself through a viewport, with a vertical bar on the right and a horizontal bar
/// at the bottom. Children added to the view go into the contents; moving a bar moves the contents, which always cover
/// the viewport. The three parts are children of the view. The viewport is the view less each visible bar.
class ScrollView : public InterfaceElement {
public:
    /// Parts, then the default scroll-view style.
    explicit ScrollView(InterfaceElement* parent = nullptr, std::string_view name = {});
    /// Parts, "scrollViewStyle", the common keys, "scrollHorz", "scrollVert", "contentsRect", "scrollPosition",
    /// "VertScrollBar", "HorzScrollBar", "ContentsFrame"; then the bars are laid out.
    explicit ScrollView(Scriptory& layout);
    ScrollView(const ScrollView& other);
    ~ScrollView() override;

    std::unique_ptr<InterfaceElement> clone() const override;
    /// The contents take the view's background colour, then the element draws.
    void draw(UIPoint origin, const UIBox& clip) override;
    void addChild(std::unique_ptr<InterfaceElement> child) override;
    std::unique_ptr<InterfaceElement> removeChild(InterfaceElement* child) override;
    void onResized(std::int32_t oldWidth, std::int32_t oldHeight) override;
    /// The wheel over the view steps its vertical bar while that shows.
    void onWheelUp() override;
    void onWheelDown() override;
    bool scrollsWithWheel() const override { return true; }

    void copyScrollViewFrom(const ScrollView& other);
    /// Scrolls back to 0, 0 and lays out contents and bars.
    void setContentsRect(const UIBox& rect);
    void setHorzScrollBarVisible(bool visible);
    /// The same for the vertical bar: its scroll back to 0, the bar shown or hidden, then laid out again.
    void setVertScrollBarVisible(bool visible);
    UIBox viewport() const;
    NewFrame* contents() const { return m_contents; }
    /// How far the contents are scrolled down, in their units.
    std::int32_t verticalScroll() const { return m_scrollPosition.y; }
    /// Scrolls the contents down to that, as the vertical bar does, within the bar's reach.
    void scrollVerticallyTo(std::int32_t y);

    bool m_scrollHorz = false;  ///< read and copied; the view's layout does not consult them
    bool m_scrollVert = false;

private:
    void makeParts();
    void read(Scriptory& layout);
    void layoutBars();
    void placeContents();

    NewScrollBar* m_sbarVert = nullptr;  ///< child "m_sbarVert"
    NewScrollBar* m_sbarHorz = nullptr;  ///< child "m_sbarHorz", horizontal
    NewFrame* m_contents = nullptr;      ///< child "m_contents"
    UIBox m_contentsRect;                ///< the scrollable area in contents coordinates
    UIPoint m_scrollPosition;
};

}  // namespace UI
