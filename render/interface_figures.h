#pragma once
#include <vector>

#include "engine/engine.h"
#include "render/font.h"
#include "render/text_fit.h"
#include "render/world_labels.h"

namespace render {

// What the interface shows at rest, laid out as the widget renderer draws it: each text with
// the size it is drawn at and each control with the rectangle that takes its presses. Checks
// of readability and reach read these; nothing is drawn.
struct TextFigure {
    const engine::Label* label = nullptr;
    engine::ScreenRect box;  // the label's rectangle, kept on the screen where it is the world's
    FittedText fit;          // the line drawn in it
    bool onGround = false;   // stands in the world, not on the interface
    std::optional<TextOutline> outline;
};

struct ControlFigure {
    const engine::Button* button = nullptr;
    engine::ScreenRect hit;
};

struct InterfaceFigures {
    std::vector<TextFigure> texts;
    std::vector<ControlFigure> controls;
};

// The layer on top: the top open panel, or without one the world's signs and the overlay.
// `font` is the interface face (a measuring one will do).
InterfaceFigures TopLayerFigures(const engine::Engine& e, const Font& font);
// What `root` and the shown nodes below it hold, but panels below it.
InterfaceFigures FiguresOf(const engine::Node& root, const Font& font);

}  // namespace render
