/*
 * Walks a node tree depth first and gathers the labels with text and the buttons that take
 * presses. One recursive walk appends to a single result, and the public functions differ only in
 * the roots they hand it. The result points into the tree, so its labels and buttons must outlive
 * it.
 */
#include "render/interface_figures.h"

#include "engine/panel.h"

namespace render {

namespace {

void Collect(const engine::Node& node, const Font& font, const engine::ScreenRect& playArea,
             InterfaceFigures& out, bool onGround = false) {
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    // The nearest canvas at or above a node decides, so a nested canvas overrides the flag handed
    // down.
    if (auto* canvas = node.GetComponent<engine::Canvas>()) onGround = !canvas->screenSpace;
    for (auto& component : node.components()) {
        auto* widget = dynamic_cast<const engine::Widget*>(component.get());
        if (!widget || !widget->enabled || dynamic_cast<const engine::Panel*>(widget)) continue;
        engine::ScreenRect rect = widget->Rect();
        if (rect.width <= 0) continue;
        if (auto* label = dynamic_cast<const engine::Label*>(widget);
            label && !label->text.empty()) {
            engine::ScreenRect box = onGround ? KeptInside(rect, playArea) : rect;
            out.texts.push_back({label, box,
                                 FitText(font, LabelPoints(label->text), label->align, box),
                                 onGround, OutlineOf(label->color, onGround)});
        }
        // The press rectangle stays the widget's own, even on the ground, where a label's box goes
        // through KeptInside.
        if (auto* button = dynamic_cast<const engine::Button*>(widget);
            button && button->raycastTarget)
            out.controls.push_back({button, rect});
    }
    // Only children are tested for a panel, so a walk started at a panel's own node still enters
    // it.
    for (auto& child : node.children()) {
        // Panels lie above the layer they belong to.
        if (child->GetComponent<engine::Panel>()) continue;
        Collect(*child, font, playArea, out, onGround);
    }
}

}  // namespace

InterfaceFigures FiguresOf(const engine::Node& root, const Font& font) {
    InterfaceFigures out;
    Collect(root, font, engine::PlayArea(root.engine()), out);
    return out;
}

InterfaceFigures TopLayerFigures(const engine::Engine& e, const Font& font) {
    if (const engine::Panel* top = e.panels.Top()) return FiguresOf(top->node(), font);
    InterfaceFigures out;
    engine::ScreenRect playArea = engine::PlayArea(e);
    Collect(e.scenes.PersistentRoot(), font, playArea, out);
    Collect(e.scenes.SceneRoot(), font, playArea, out);
    return out;
}

}  // namespace render
