#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/panel.h"
#include "engine/sprite.h"
#include "platform/ad_card.h"
#include "render/animations.h"
#include "render/font.h"
#include "render/sprite_styles.h"
#include "render/text_fit.h"
#include "render/ui_batch.h"

namespace render {

// Draws the interface: world-space bars and signs first, then the screen overlay, then the
// open panels in the order they opened, each over a dimmed backdrop. The world's pictures (a
// balloon, a coin) are cut to engine::PlayArea, so none shows over the HUD's strips. Cards,
// pills and bars are rounded shapes, icons glyphs of an icon font, texts the rounded
// interface face.
class WidgetRenderer {
  public:
    // Fonts from `fontDir` (made at build time), the icon table from `contentDir`.
    WidgetRenderer(const std::string& fontDir, const std::string& contentDir);
    // The interface, with the feedback and bursts of `animations` over it.
    void Draw(engine::Engine& engine, int width, int height, const Animations& animations);
    // The house ad over everything: the game's own title, a countdown and, once it may
    // close, the close button.
    void DrawAdCard(const platform::AdCardView& card, const engine::Engine& engine, int width,
                    int height);

  private:
    // A press squashes a button: widgets of its subtree shrink about its centre.
    struct Squash {
        engine::Vec3 centre;
        float scale = 1;
        engine::ScreenRect Apply(const engine::ScreenRect& r) const;
    };
    void DrawTree(const engine::Node& node, bool screenPass, bool insideScreenCanvas,
                  Squash squash);
    // `onGround`: the widget stands in the world, not on the screen's interface.
    void DrawWidget(const engine::Widget& widget, const engine::ScreenRect& rect, bool onGround);
    void DrawShape(const SpriteStyle& style, const engine::ScreenRect& rect, engine::Color tint);
    void DrawFill(const engine::FillImage& fill, const engine::ScreenRect& rect);
    // An icon centred in `rect`, leaning by `degrees` about the rect's foot.
    void DrawIcon(int glyph, const engine::ScreenRect& rect, engine::Color color,
                  float degrees = 0);
    void DrawSprite(const engine::Sprite& sprite, const engine::Engine& engine);
    // A round balloon on its string, filling `rect`'s height.
    void DrawBalloon(const engine::ScreenRect& rect, engine::Color color);
    void DrawText(const std::string& text, engine::Color color, const std::string& align,
                  const engine::ScreenRect& rect, bool onGround = false);
    void DrawCaption(const std::string& text, const engine::ScreenRect& rect, engine::Color color);
    // Draws a line: text glyphs and inline coin icons at `size` pixels; a `silhouette` (an
    // outline or a shadow) draws the coins in `color` too.
    void Line(const std::vector<int>& points, float x, float baseline, float size,
              engine::Color color, bool silhouette = false);

    // A popup grows from 85 % with a slight overshoot over its first 0.2 s on the screen.
    static float OpeningScale(const engine::Panel& panel, const engine::Engine& engine);

    // The bursts' pieces: the confetti, or everything else.
    void DrawEffects(const engine::Engine& engine, bool confetti);
    // The rising "+$…" texts over the houses.
    void DrawFloaters(const engine::Engine& engine);
    // The coins on their way to the money counter.
    void DrawCoins(const engine::Engine& engine);

    SpriteStyles styles_;
    Font text_;
    Font icons_;
    UiBatch batch_;
    float scale_ = 1;  // reference pixels to screen pixels
    const engine::Button* pressed_ = nullptr;
    const engine::Engine* engine_ = nullptr;  // of the frame being drawn
    engine::ScreenRect playArea_;  // where the world's labels and pictures show, this frame
    const Animations* animations_ = nullptr;  // of the frame being drawn
};

}  // namespace render
