#include "engine/ui.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/engine.h"

namespace engine {

void Canvas::Describe(FieldSet<Canvas>& f) {
    f.Editor("screenSpace", &Canvas::screenSpace);
}

namespace {
const Canvas* CanvasOf(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (auto* canvas = n->GetComponent<Canvas>()) return canvas;
    return nullptr;
}
}  // namespace

ScreenRect Widget::Rect() const {
    const Engine& e = engine();
    float scale = std::min(e.screenWidth / 1080.0f, e.screenHeight / 1920.0f);
    Vec3 center;
    const Canvas* canvas = CanvasOf(node());
    if (!canvas || canvas->screenSpace) {
        center = {anchor.x * e.screenWidth, anchor.y * e.screenHeight, 0};
    } else {
        const Camera* camera = e.MainCamera();
        auto projected = camera ? camera->WorldToScreenPoint(node().WorldPosition()) : std::nullopt;
        if (!projected) return {};
        center = {projected->x, projected->y, 0};
    }
    center = center + anchoredPosition * scale;
    return {center.x - size.x * scale * 0.5f, center.y - size.y * scale * 0.5f, size.x * scale,
            size.y * scale};
}

void Label::Describe(FieldSet<Label>& f) {
    DescribeWidget(f);
    f.Optional("text", &Label::text);
}

void Image::Describe(FieldSet<Image>& f) {
    DescribeWidget(f);
    f.Optional("sprite", &Image::sprite);
    f.Optional("color", &Image::color);
}

void FillImage::Describe(FieldSet<FillImage>& f) {
    DescribeWidget(f);
    f.Optional("sprite", &FillImage::sprite);
    f.Optional("color", &FillImage::color);
    f.Optional("fillAmount", &FillImage::fillAmount);
}

void Button::Click() {
    for (auto& call : onClick) {
        if (!call.target) continue;
        for (auto& component : call.target->components()) {
            auto* type = component->type();
            if (!type || type->name != call.component) continue;
            if (auto* method = type->FindMethod(call.method)) method->call(*component);
            break;
        }
    }
    for (auto& listener : listeners_) listener();
}

void Button::OnDestroy() {
    engine().ui.Forget(*this);
}

void Button::Describe(FieldSet<Button>& f) {
    DescribeWidget(f);
    f.Optional("interactable", &Button::interactable);
    f.Optional("onClick", &Button::onClick);
}

namespace {
// The last hit in scene order is drawn on top; screen overlays are drawn above world widgets.
void CollectTargets(Node& node, Vec3 pixel, Widget*& screenTop, Widget*& worldTop) {
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    for (auto& component : node.components()) {
        auto* widget = dynamic_cast<Widget*>(component.get());
        if (!widget || !widget->enabled || !widget->raycastTarget ||
            !widget->Rect().Contains(pixel))
            continue;
        const Canvas* canvas = CanvasOf(node);
        (!canvas || canvas->screenSpace ? screenTop : worldTop) = widget;
    }
    for (auto& child : node.children()) CollectTargets(*child, pixel, screenTop, worldTop);
}
}  // namespace

Widget* Ui::TopmostAt(Vec3 pixel) const {
    Widget *screenTop = nullptr, *worldTop = nullptr;
    CollectTargets(engine_.scenes.PersistentRoot(), pixel, screenTop, worldTop);
    CollectTargets(engine_.scenes.SceneRoot(), pixel, screenTop, worldTop);
    return screenTop ? screenTop : worldTop;
}

bool Ui::IsPointerOverUI(Vec3 pixel) const {
    return TopmostAt(pixel) != nullptr;
}

void Ui::ProcessPointer() {
    const Input& input = engine_.input;
    if (input.PointerDown()) pressed_ = dynamic_cast<Button*>(TopmostAt(input.PointerPosition()));
    if (!input.PointerUp() || !pressed_) return;
    Button* button = pressed_;
    pressed_ = nullptr;
    if (TopmostAt(input.PointerPosition()) == button && button->interactable &&
        button->IsActiveAndEnabled())
        button->Click();
}

void Ui::Forget(const Button& button) {
    if (pressed_ == &button) pressed_ = nullptr;
}

}  // namespace engine
