#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

// Marks a widget tree: on the screen (overlay) or floating at its node's place in the world.
class Canvas : public Component {
  public:
    bool screenSpace = true;
    static void Describe(FieldSet<Canvas>& f);
};

// Insets from the screen's edges, in pixels, that the interface keeps clear of: a phone's
// notch, rounded corners and gesture bar.
struct SafeArea {
    float top = 0, right = 0, bottom = 0, left = 0;
};

struct ScreenRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool Contains(Vec3 p) const {
        return p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height;
    }
    Vec3 Center() const { return {left + width * 0.5f, top + height * 0.5f, 0}; }
};

// The interface's one measure, used by the hit test and by every drawing path alike. It is
// laid out in a portrait area of the reference's shape: the safe area, or a column centred in
// it when the screen is wider (a turned phone, a tablet, a desktop), beside which the world or
// the backdrops show.
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
// A tablet shows the interface as a 540-point-wide phone would, no larger.
constexpr float kMostPointsPerUnit = 0.5f;
// Where the interface is laid out on the engine's screen, in pixels.
ScreenRect UiArea(const Engine& e);
// Screen pixels per reference unit: the reference width fills the area's width, up to
// kMostPointsPerUnit points per unit.
float UiScale(const Engine& e);
// Where the world shows clear of the interface: the safe area below the screen interface's top
// strip and above its bottom one. The strips are what the screen canvases show outside their
// panels (a HUD's bars and buttons), each child of a canvas in the upper or lower half.
ScreenRect PlayArea(const Engine& e);

// Base of the UI widgets: a rectangle placed in its parent's, as UI toolkits do. The parent is
// the nearest ancestor node that carries a widget; without one it is the screen (screen
// canvases) or a point at the node's projected world position (world canvases). On the screen,
// widgets are placed within the safe area; a stretched widget (a backdrop) still fills the whole
// screen, and what it holds is placed within the safe area. Sizes and offsets are in reference
// units of a 1080x1920 portrait screen, scaled by UiScale; y grows down.
class Widget : public Component {
  public:
    Vec3 anchor{0.5f, 0.5f, 0};  // the point of the parent's rectangle the widget centres on
    Vec3 anchoredPosition;       // offset of the centre from that point
    Vec3 size{100, 100, 0};
    bool stretch = false;        // fills the parent's rectangle; anchor, offset and size unused
    bool raycastTarget = false;  // takes part in the UI hit test

    // Where the widget lies on the screen now; empty when it is behind the camera.
    ScreenRect Rect() const;
    // The rectangle the widget is placed in.
    ScreenRect ParentRect() const;
    // The rectangle the widget's children are placed in: its own, or for a stretched one the
    // one it was placed in.
    ScreenRect ChildRect() const;
    static void DescribeWidget(auto& f) {
        f.Optional("anchor", &Widget::anchor);
        f.Optional("anchoredPosition", &Widget::anchoredPosition);
        f.Optional("size", &Widget::size);
        f.Optional("stretch", &Widget::stretch);
        f.Optional("raycastTarget", &Widget::raycastTarget);
    }
};

class Label final : public Widget {
  public:
    std::string text;              // may hold the rich-text tag "<sprite index=0>"
    std::string source;            // the text as the content wrote it, in English
    std::string align = "center";  // "left", "center" or "right" in the rectangle
    Color color;
    static void Describe(FieldSet<Label>& f);
};

class Image : public Widget {
  public:
    std::string sprite;
    Color color;
    static void Describe(FieldSet<Image>& f);
};

class FillImage : public Image {
  public:
    float fillAmount = 1;  // 0..1
    static void Describe(FieldSet<FillImage>& f);
};

// Runs bound calls: each names a component type on its target node and a method of it.
void InvokeAll(const std::vector<MethodCall>& calls);

// A pressable widget; shown while its node is active, pressable while interactable.
class Button : public Widget {
  public:
    Button() { raycastTarget = true; }
    bool interactable = true;
    std::vector<MethodCall> onClick;

    // Told of a completed press while not interactable, so that the game can say why.
    void AddRefusedListener(std::function<void()> listener) {
        refusedListeners_.push_back(std::move(listener));
    }
    // Runs the bound calls, as a completed press does.
    void Click();
    // A completed press on the button while it is not interactable.
    void Refuse();
    void OnDestroy() override;
    static void Describe(FieldSet<Button>& f);

  private:
    std::vector<std::function<void()>> refusedListeners_;
};

// The UI hit test and the pointer's presses on buttons.
class Ui {
  public:
    explicit Ui(Engine& engine) : engine_(engine) {}
    // True when a raycast target widget on an active node lies under `pixel`.
    bool IsPointerOverUI(Vec3 pixel) const;
    // The topmost raycast target under `pixel`, or null. While a panel is open only its own
    // widgets take hits, and the panel itself takes every hit that misses them.
    Widget* TopmostAt(Vec3 pixel) const;
    // Called every frame: a press on a button and its release over it clicks it.
    void ProcessPointer();
    void Forget(const Button& button);
    // The button under a press that has not been released yet, or null.
    const Button* Pressed() const { return pressed_; }

  private:
    Engine& engine_;
    Button* pressed_ = nullptr;
};

}  // namespace engine
