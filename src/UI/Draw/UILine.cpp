#include "UI/Draw/UILine.h"

// PENDING(UI): reading a line from its table and drawing it as a thick line
void UILine::read(Scriptory& layout) {}
void UILine::draw(UIPoint origin, const UIBox& clip) const {}
