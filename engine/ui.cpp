/*
 * Lays out widgets in screen pixels and turns pointer presses into button clicks. A widget's
 * rectangle is worked out afresh on each call, from its parent widget's or from the root area of
 * its canvas, so layout, hit test and play area agree without a cached state. Ui keeps just the
 * pressed button between frames: the press stores it, and the release tests the hit again before
 * the bound calls run.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/panel.h"

namespace engine {

void Canvas::Describe(FieldSet<Canvas>& f) {
    f.Editor("screenSpace", &Canvas::screenSpace);
}

namespace {
// The nearest canvas decides, starting with the node itself.
const Canvas* CanvasOf(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (auto* canvas = n->GetComponent<Canvas>()) return canvas;
    return nullptr;
}
}  // namespace

namespace {
// Starts above the node, unlike CanvasOf. A widget is looked for before the canvas on the same
// node, so a canvas node's own widget still serves as parent, while a bare canvas ends the search.
const Widget* ParentWidget(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent()) {
        if (auto* widget = n->GetComponent<Widget>()) return widget;
        if (n->GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

// The screen less its safe-area insets.
ScreenRect SafeRect(const Engine& e) {
    const SafeArea& inset = e.safeArea;
    return {inset.left, inset.top,
            std::max(0.0f, static_cast<float>(e.screenWidth) - inset.left - inset.right),
            std::max(0.0f, static_cast<float>(e.screenHeight) - inset.top - inset.bottom)};
}
}  // namespace

ScreenRect UiArea(const Engine& e) {
    ScreenRect safe = SafeRect(e);
    // On a 1920x1080 screen without insets the column is 1080 * 1080 / 1920 = 607.5 pixels wide
    // and starts at 656.25. A narrower area keeps its full height.
    float column = safe.height * kReferenceWidth / kReferenceHeight;
    if (safe.width > column) {
        safe.left += (safe.width - column) * 0.5f;
        safe.width = column;
    }
    return safe;
}

float UiScale(const Engine& e) {
    // An area 1152 pixels wide at pixel ratio 2 would give 1.07, but the cap of 0.5 * 2 holds it
    // at 1.
    return std::min(UiArea(e).width / kReferenceWidth, kMostPointsPerUnit * e.pixelRatio);
}

namespace {
// The bounds of the widgets a shown node and the nodes below it draw, panels left out.
void Extend(const Node& node, float& top, float& bottom) {
    // Returning here drops the whole subtree, so nothing inside a panel or a hidden node counts.
    // Stretched widgets are passed over below because a backdrop would otherwise span the screen.
    if (!node.ActiveInHierarchy() || node.destroyed() || node.GetComponent<Panel>()) return;
    for (auto& component : node.components())
        if (auto* widget = dynamic_cast<const Widget*>(component.get());
            widget && widget->enabled && !widget->stretch) {
            ScreenRect r = widget->Rect();
            top = std::min(top, r.top);
            bottom = std::max(bottom, r.top + r.height);
        }
    for (auto& child : node.children()) Extend(*child, top, bottom);
}

// Trims `area` by each child of a screen canvas. `middle` is fixed by the caller before the first
// cut, so earlier cuts don't change which half a later strip belongs to. With an area from 0 to
// 1920 and the middle at 960, a bar from 0 to 200 moves the top to 200, and one from 1700 to 1920
// then leaves a height of 1500.
void CutStrips(const Node& node, ScreenRect& area, float middle) {
    if (node.destroyed()) return;
    if (const auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->screenSpace) {
        for (auto& child : node.children()) {
            // The bounds start reversed, so a child that draws nothing is recognised by top >
            // bottom and skipped.
            float top = 1e30f, bottom = -1e30f;
            Extend(*child, top, bottom);
            if (top > bottom) continue;
            float end = area.top + area.height;
            if ((top + bottom) * 0.5f < middle)
                area.top = std::max(area.top, bottom);
            else
                end = std::min(end, top);
            area.height = std::max(0.0f, end - area.top);
        }
        return;
    }
    for (auto& child : node.children()) CutStrips(*child, area, middle);
}
}  // namespace

ScreenRect PlayArea(const Engine& e) {
    ScreenRect area = SafeRect(e);
    float middle = area.top + area.height * 0.5f;
    CutStrips(e.scenes.PersistentRoot(), area, middle);
    CutStrips(e.scenes.SceneRoot(), area, middle);
    return area;
}

namespace {
// Where a widget without a parent widget lies: the screen, or for a world canvas the point at
// the node's projection; `safe` leaves out the safe area's insets.
ScreenRect RootRect(const Widget& widget, bool safe) {
    const Engine& e = widget.engine();
    const Canvas* canvas = CanvasOf(widget.node());
    if (!canvas || canvas->screenSpace) {
        if (safe) return UiArea(e);
        return {0, 0, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
    }
    const Camera* camera = e.MainCamera();
    auto projected =
        camera ? camera->WorldToScreenPoint(widget.node().WorldPosition()) : std::nullopt;
    // A visible world root is a point of width 0, so a negative width is the mark for a place that
    // can't be projected.
    if (!projected) return {-1, -1, -1, -1};
    return {projected->x, projected->y, 0, 0};
}
}  // namespace

ScreenRect Widget::ParentRect() const {
    if (const Widget* parent = ParentWidget(node())) return parent->ChildRect();
    return RootRect(*this, true);
}

ScreenRect Widget::ChildRect() const {
    // A stretched widget hands on the area it was placed in, which keeps its children within the
    // safe area although it covers the whole screen itself.
    return stretch ? ParentRect() : Rect();
}

ScreenRect Widget::Rect() const {
    if (stretch) {
        const Widget* parent = ParentWidget(node());
        // Asks for the parent's Rect, not its ChildRect, so a backdrop within a backdrop still
        // reaches the screen's edges.
        ScreenRect whole = parent ? parent->Rect() : RootRect(*this, false);
        return whole.width < 0 ? ScreenRect{} : whole;
    }
    ScreenRect parent = ParentRect();
    if (parent.width < 0) return {};
    float scale = UiScale(engine());
    // The anchor is a fraction of the parent, the offset is in reference units. In a 1080x1920
    // parent at 0, 0 with scale 1, anchor (0.5, 0), offset (0, 100) and size 200x80 centre the
    // widget at (540, 100), so its left is 440 and its top 60.
    float x = parent.left + anchor.x * parent.width + anchoredPosition.x * scale;
    float y = parent.top + anchor.y * parent.height + anchoredPosition.y * scale;
    float w = size.x * scale, h = size.y * scale;
    return {x - w * 0.5f, y - h * 0.5f, w, h};
}

void Label::Describe(FieldSet<Label>& f) {
    DescribeWidget(f);
    f.Optional("text", &Label::text);
    f.Optional("align", &Label::align);
    f.Optional("color", &Label::color);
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

void InvokeAll(const std::vector<MethodCall>& calls) {
    for (auto& call : calls) {
        if (!call.target) continue;
        for (auto& component : call.target->components()) {
            auto* type = component->type();
            if (!type || type->name != call.component) continue;
            if (auto* method = type->FindMethod(call.method)) method->call(*component);
            // Just the first component of the named type is tried, whether or not it has the
            // method.
            break;
        }
    }
}

void Button::Click() {
    InvokeAll(onClick);
}

void Button::Refuse() {
    for (auto& listener : refusedListeners_) listener();
}

void Button::OnDestroy() {
    // Drops the pending press, as pressed_ would otherwise point at a destroyed button.
    engine().ui.Forget(*this);
}

void Button::Describe(FieldSet<Button>& f) {
    DescribeWidget(f);
    f.Optional("interactable", &Button::interactable);
    f.Optional("onClick", &Button::onClick);
}

namespace {
// The last hit in scene order is drawn on top; screen overlays are drawn above world widgets.
// Open panels are left out here: they lie above everything and are tested first.
void CollectTargets(Node& node, Vec3 pixel, Widget*& screenTop, Widget*& worldTop,
                    const Panel* inside) {
    // Later hits overwrite earlier ones, so the walk must follow drawing order. Screen and world
    // hits are kept apart because a world widget met later must not beat an overlay.
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    for (auto& component : node.components()) {
        auto* widget = dynamic_cast<Widget*>(component.get());
        // Another panel ends the walk for this node and its children; `inside` is exempt so that
        // the open panel's own contents can be searched.
        if (widget && widget != inside && dynamic_cast<Panel*>(widget)) return;
        if (!widget || !widget->enabled || !widget->raycastTarget ||
            !widget->Rect().Contains(pixel))
            continue;
        const Canvas* canvas = CanvasOf(node);
        (!canvas || canvas->screenSpace ? screenTop : worldTop) = widget;
    }
    for (auto& child : node.children()) CollectTargets(*child, pixel, screenTop, worldTop, inside);
}
}  // namespace

Widget* Ui::TopmostAt(Vec3 pixel) const {
    Widget *screenTop = nullptr, *worldTop = nullptr;
    if (Panel* top = engine_.panels.Top()) {
        CollectTargets(top->node(), pixel, screenTop, worldTop, top);
        // The panel is the fallback, so while one is open the result is never null and the pointer
        // counts as over the interface everywhere.
        return screenTop && screenTop != top ? screenTop : top;
    }
    CollectTargets(engine_.scenes.PersistentRoot(), pixel, screenTop, worldTop, nullptr);
    // The scene is searched second, so within the same layer its widgets win over persistent ones.
    CollectTargets(engine_.scenes.SceneRoot(), pixel, screenTop, worldTop, nullptr);
    return screenTop ? screenTop : worldTop;
}

bool Ui::IsPointerOverUI(Vec3 pixel) const {
    return TopmostAt(pixel) != nullptr;
}

void Ui::ProcessPointer() {
    const Input& input = engine_.input;
    // A press begun before a full-screen ad never becomes a click after it.
    if (input.Blocked()) pressed_ = nullptr;
    // A press on empty space or on a widget that is no button stores null, and its release does
    // nothing.
    if (input.PointerDown()) pressed_ = dynamic_cast<Button*>(TopmostAt(input.PointerPosition()));
    if (!input.PointerUp() || !pressed_) return;
    Button* button = pressed_;
    // Cleared before the callbacks run, so the press is over even if one of them destroys the
    // button.
    pressed_ = nullptr;
    // The release must hit the same button again. Sliding off it, or a panel opening over it
    // meanwhile, cancels the click.
    if (TopmostAt(input.PointerPosition()) != button || !button->IsActiveAndEnabled()) return;
    if (button->interactable)
        button->Click();
    else
        button->Refuse();
}

void Ui::Forget(const Button& button) {
    if (pressed_ == &button) pressed_ = nullptr;
}

}  // namespace engine
