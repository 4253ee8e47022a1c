#pragma once
#include <functional>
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

struct ScreenRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool Contains(Vec3 p) const {
        return p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height;
    }
    Vec3 Center() const { return {left + width * 0.5f, top + height * 0.5f, 0}; }
};

// Base of the UI widgets: an anchored rectangle. Positions are in reference pixels of a
// 1080x1920 screen, scaled to the real one; y grows downward.
class Widget : public Component {
  public:
    Vec3 anchor{0.5f, 0.5f, 0};  // 0..1 of the screen, for screen-space canvases
    Vec3 anchoredPosition;       // offset from the anchor (or the projected node)
    Vec3 size{100, 100, 0};
    bool raycastTarget = false;  // takes part in the UI hit test

    // Where the widget lies on the screen now; empty when it is behind the camera.
    ScreenRect Rect() const;
    static void DescribeWidget(auto& f) {
        f.Optional("anchor", &Widget::anchor);
        f.Optional("anchoredPosition", &Widget::anchoredPosition);
        f.Optional("size", &Widget::size);
        f.Optional("raycastTarget", &Widget::raycastTarget);
    }
};

class Label : public Widget {
  public:
    std::string text;  // may hold the rich-text tag "<sprite index=0>"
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

// A pressable widget; shown while its node is active, pressable while interactable.
class Button : public Widget {
  public:
    Button() { raycastTarget = true; }
    bool interactable = true;
    std::vector<MethodCall> onClick;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Runs the bound calls, as a completed press does.
    void Click();
    void OnDestroy() override;
    static void Describe(FieldSet<Button>& f);

  private:
    std::vector<std::function<void()>> listeners_;
};

// The UI hit test and the pointer's presses on buttons.
class Ui {
  public:
    explicit Ui(Engine& engine) : engine_(engine) {}
    // True when a raycast target widget on an active node lies under `pixel`.
    bool IsPointerOverUI(Vec3 pixel) const;
    // The topmost raycast target under `pixel` (last in scene order), or null.
    Widget* TopmostAt(Vec3 pixel) const;
    // Called every frame: a press on a button and its release over it clicks it.
    void ProcessPointer();
    void Forget(const Button& button);

  private:
    Engine& engine_;
    Button* pressed_ = nullptr;
};

}  // namespace engine
