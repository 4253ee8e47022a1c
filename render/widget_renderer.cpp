/*
 * Walks the scene trees and the open panels and turns their sprites, labels, pictures, bars and
 * buttons into shapes and glyphs in one batch, flushed at the end of the frame. Draw first stores
 * the scale, pressed button, play area, engine and animations in members that its helpers read, so
 * it must set them before calling any. Names become looks through SpriteStyles; text passes
 * through LabelPoints and FitText before Line draws it. The order of calls is the order of
 * painting. DrawAdCard makes a separate frame with its own flush and sets only the scale.
 */
#include "render/widget_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/panel.h"
#include "engine/ui.h"
#include "render/ad_card.h"
#include "render/node_motion.h"
#include "render/text_fit.h"
#include "render/world_labels.h"

namespace render {

namespace {

// Quads of the icon font come in pixels of this size, so DrawIcon scales them by size / 96.
constexpr float kIconBake = 96;

// Alpha is multiplied as well: 0.5 by 0.7 gives 0.35. White at full alpha changes nothing.
engine::Color Times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Weighs the channels by how bright they look and ignores alpha. Yellow {1, 0.85, 0.2} gives about
// 0.82 and is light; blue {0.27, 0.55, 0.93} gives about 0.51 and is not.
bool IsLight(engine::Color c) {
    return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.6f;
}

const engine::Color kGreen{0.3f, 0.76f, 0.35f, 1}, kGrey{0.64f, 0.66f, 0.7f, 1},
    kShadow{0, 0, 0, 0.28f}, kDim{0.04f, 0.06f, 0.12f, 0.55f};

}  // namespace

// Scales position and size about the centre, so parts of one control keep their places relative to
// each other. With the centre at 100 and a scale of 0.92, a rectangle from 50 to 150 becomes 54 to
// 146.
engine::ScreenRect WidgetRenderer::Squash::Apply(const engine::ScreenRect& r) const {
    if (scale == 1) return r;
    return {centre.x + (r.left - centre.x) * scale, centre.y + (r.top - centre.y) * scale,
            r.width * scale, r.height * scale};
}

// The icon font is baked from the glyphs the style table lists, so styles_ must be initialised
// before icons_. The order of declaration in the class decides that, not this list.
WidgetRenderer::WidgetRenderer(const std::string& fontDir, const std::string& contentDir)
    : styles_(contentDir + "/ui/icons.json"),
      text_(fontDir + "/ui.ttf", kTextBake, TextCodePoints()),
      icons_(fontDir + "/icons.ttf", kIconBake, styles_.IconCodePoints()) {}

void WidgetRenderer::DrawIcon(int glyph, const engine::ScreenRect& rect, engine::Color color,
                              float degrees) {
    // The shorter side sets the size, so an icon keeps its proportions in an oblong rectangle.
    float size = std::min(rect.width, rect.height);
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    if (size <= 0 || !icons_.Quad(glyph, x, y, q)) return;
    float k = size / kIconBake;
    // Centres the glyph's quad, not its advance. For a quad from 6 to 86 at half scale and a
    // centre of 100, the origin is 77 and the icon spans 80 to 120.
    float cx = rect.left + rect.width * 0.5f - (q.x0 + q.x1) * 0.5f * k;
    float cy = rect.top + rect.height * 0.5f - (q.y0 + q.y1) * 0.5f * k;
    // The middle of the bottom edge is the pivot, so a swaying icon keeps its foot in place.
    engine::Vec3 foot{rect.left + rect.width * 0.5f, rect.top + rect.height, 0};
    batch_.Glyph(cx + q.x0 * k, cy + q.y0 * k, cx + q.x1 * k, cy + q.y1 * k, q.s0, q.t0, q.s1, q.t1,
                 color, UiBatch::Atlas::icons, degrees, foot);
}

void WidgetRenderer::DrawSprite(const engine::Sprite& sprite, const engine::Engine& e) {
    const SpriteStyle& style = styles_.Of(sprite.asset);
    engine::ScreenRect rect;
    if (sprite.screenSpace) {
        // A screen sprite's node position is its centre in reference pixels. A world sprite gets
        // its rectangle from the main camera instead, and is skipped without a camera or a
        // rectangle.
        engine::Vec3 centre = sprite.node().WorldPosition() * scale_;
        float height = sprite.size * scale_ * sprite.scale;
        rect = {centre.x - height * 0.5f, centre.y - height * 0.5f, height, height};
    } else {
        const engine::Camera* camera = e.MainCamera();
        auto drawn = camera ? engine::SpriteRect(sprite, *camera) : std::nullopt;
        if (!drawn) return;
        rect = *drawn;
    }
    // A picture in the sky passes beneath the interface's strips, never over them.
    if (!sprite.screenSpace) batch_.Clip(playArea_);
    // Only icons sway. A style of kind none matches no branch, so an unknown name draws nothing.
    if (style.kind == SpriteStyle::Kind::icon)
        DrawIcon(style.glyph, rect, Times(style.color, sprite.tint),
                 sprite.motion == "sway" ? NodeMotion::SwayAngle(e) : 0);
    else if (style.kind == SpriteStyle::Kind::shape)
        DrawShape(style, rect, sprite.tint);
    else if (style.kind == SpriteStyle::Kind::balloon)
        DrawBalloon(rect, Times(style.color, sprite.tint));
    // Lifts the play area so that what follows is not cut to it; after a screen sprite, which set
    // no clip, this changes nothing.
    batch_.Clip(std::nullopt);
}

void WidgetRenderer::DrawBalloon(const engine::ScreenRect& rect, engine::Color color) {
    // All sizes follow the rectangle's height; its width only gives the centre line. At a height
    // of 100 the body is 62 by 72 and the string takes the lower 28.
    float w = rect.height * 0.62f, h = rect.height * 0.72f;
    float cx = rect.left + rect.width * 0.5f;
    engine::Color string{0.35f, 0.35f, 0.4f, color.a};
    batch_.RoundRect(
        {cx - rect.height * 0.012f, rect.top + h, rect.height * 0.024f, rect.height - h}, string,
        0);
    // The knot starts above the body's lower end and the body is painted over it: at a height of
    // 100 it reaches from about 67.7 to 74.9, and only the part below 72 stays uncovered.
    batch_.RoundRect({cx - w * 0.1f, rect.top + h * 0.94f, w * 0.2f, h * 0.1f},
                     Times(color, {0.8f, 0.8f, 0.8f, 1}), w * 0.05f);
    batch_.RoundRect({cx - w * 0.5f, rect.top, w, h}, color, w * 0.5f);
    // The highlight comes last, over the body, and its alpha follows the balloon's, so they fade
    // together.
    batch_.RoundRect({cx - w * 0.3f, rect.top + h * 0.14f, w * 0.2f, h * 0.26f},
                     {1, 1, 1, 0.35f * color.a}, w * 0.1f);
}

// Places coins, spaces and missing glyphs by the same rules as LineWidth. Change both together, or
// the line no longer fills the width FitText worked out. A silhouette paints coins in the given
// colour too; otherwise a coin keeps its own colour and takes only the text's alpha.
void WidgetRenderer::Line(const std::vector<int>& points, float x, float baseline, float size,
                          engine::Color color, bool silhouette) {
    float k = size / kTextBake;
    const SpriteStyle& coinStyle = styles_.Of("icon_coin");
    for (int point : points) {
        if (point == kCoin) {
            float coin = CoinWidth(size);
            // At size 40 the coin is 42 pixels square, from 34 above the baseline to 8 below it.
            DrawIcon(coinStyle.glyph, {x, baseline - size * 0.85f, coin, coin},
                     silhouette ? color
                                : engine::Color{coinStyle.color.r, coinStyle.color.g,
                                                coinStyle.color.b, color.a});
            x += coin;
            continue;
        }
        int shown = point == 0x202f || point == 0xa0 ? ' ' : point;
        if (!text_.Has(shown)) shown = '?';
        // The pen restarts at 0 for each glyph, so the quad is relative to the glyph's own origin
        // and the pen then holds its advance, both in baked pixels until scaled by k.
        float pen = 0, y = 0;
        stbtt_aligned_quad q;
        if (!text_.Quad(shown, pen, y, q)) continue;
        batch_.Glyph(x + q.x0 * k, baseline + q.y0 * k, x + q.x1 * k, baseline + q.y1 * k, q.s0,
                     q.t0, q.s1, q.t1, color, UiBatch::Atlas::text);
        x += pen * k * (point == 0x202f ? 0.6f : 1.0f);
    }
}

void WidgetRenderer::DrawText(const std::string& text, engine::Color color,
                              const std::string& align, const engine::ScreenRect& rect,
                              bool onGround) {
    std::vector<int> points = LabelPoints(text);
    FittedText fit = FitText(text_, points, align, rect);
    // Empty text or a rectangle without height gives size 0.
    if (fit.size <= 0) return;
    // An outline is the text drawn eight times, 45 degrees apart, on a circle around its place.
    // Its width is a fraction of the text size: 0.1 at size 40 shifts each copy by 4 pixels.
    // Outlined text gets no drop shadow.
    if (auto outline = OutlineOf(color, onGround)) {
        float d = fit.size * outline->width;
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 0.7854f;
            Line(points, fit.left + d * std::cos(a), fit.baseline + d * std::sin(a), fit.size,
                 outline->color, true);
        }
    } else if (IsLight(color)) {
        // White text over the interface's plates gets a soft drop shadow.
        Line(points, fit.left, fit.baseline + std::max(1.0f, fit.size * 0.07f), fit.size,
             {0.05f, 0.07f, 0.15f, 0.55f * color.a}, true);
    }
    // The text itself goes last, over its outline or shadow.
    Line(points, fit.left, fit.baseline, fit.size, color);
}

void WidgetRenderer::DrawCaption(const std::string& text, const engine::ScreenRect& rect,
                                 engine::Color color) {
    DrawText(text, color, "center", rect);
}

void WidgetRenderer::DrawShape(const SpriteStyle& style, const engine::ScreenRect& rect,
                               engine::Color tint) {
    float radius = style.radius * scale_;
    if (style.shadow) {
        // Painted before the shape, which then covers all but the lower rim and the blur. At scale
        // 0.5 the shadow lies 3.5 pixels lower and is blurred over 8.
        engine::ScreenRect shadow{rect.left, rect.top + 7 * scale_, rect.width, rect.height};
        batch_.RoundRect(shadow, kShadow, radius, 16 * scale_);
    }
    batch_.RoundRect(rect, Times(style.color, tint), radius);
}

void WidgetRenderer::DrawFill(const engine::FillImage& fill, const engine::ScreenRect& rect) {
    const SpriteStyle& style = styles_.Of(fill.sprite);
    engine::Color track = style.kind == SpriteStyle::Kind::shape
                              ? style.color
                              : engine::Color{0.08f, 0.1f, 0.18f, 0.45f};
    // A default colour means that none was chosen, and the style's own fill is used.
    bool tinted = !(fill.color == engine::Color{});
    engine::Color part = tinted ? fill.color : style.fill;
    batch_.RoundRect(rect, track, rect.height * 0.5f);
    // The cap keeps a filling visible in thin bars: at scale 1 a bar 40 high has an inset of 3,
    // but one 10 high only 1.5, which leaves 7.
    float inset = std::min(3 * scale_, rect.height * 0.15f);
    engine::ScreenRect inner{rect.left + inset, rect.top + inset, rect.width - 2 * inset,
                             rect.height - 2 * inset};
    // Only the width shrinks, so the bar fills from the left; amounts outside 0 to 1 are clamped.
    inner.width *= std::clamp(fill.fillAmount, 0.0f, 1.0f);
    if (inner.width > 0) batch_.RoundRect(inner, part, inner.height * 0.5f);
}

void WidgetRenderer::DrawWidget(const engine::Widget& widget, const engine::ScreenRect& rect,
                                bool onGround) {
    // A panel has no picture of its own; Draw paints its children.
    if (dynamic_cast<const engine::Panel*>(&widget)) return;
    const engine::Node& node = widget.node();
    // The button is sought on the widget's own node, so a picture greys out with the button beside
    // it, while a label on a child node keeps its colour.
    const auto* button = node.GetComponent<engine::Button>();
    // A lock's cover, bound to nothing, is drawn as itself rather than as a control out of reach.
    bool greyed = button && !button->interactable && !button->onClick.empty();
    if (auto* label = dynamic_cast<const engine::Label*>(&widget)) {
        // A counter shows the text the feedback supplies for this moment, which may differ from
        // the label's own.
        bool counter = engine_ && node.GetComponent<engine::Counter>();
        DrawText(counter ? animations_->feedback().CounterText(*label, engine_->time) : label->text,
                 label->color, label->align,
                 onGround && engine_ ? KeptInside(rect, playArea_) : rect, onGround);
    } else if (auto* fill = dynamic_cast<const engine::FillImage*>(&widget)) {
        DrawFill(*fill, rect);
    } else if (auto* image = dynamic_cast<const engine::Image*>(&widget)) {
        const SpriteStyle& style = styles_.Of(image->sprite);
        // Grey replaces the image's own colour instead of mixing with it; the style's colour is
        // still multiplied in.
        engine::Color tint = greyed ? engine::Color{0.7f, 0.7f, 0.72f, 1} : image->color;
        if (style.kind == SpriteStyle::Kind::icon)
            DrawIcon(style.glyph, rect, Times(style.color, tint));
        else if (style.kind == SpriteStyle::Kind::shape)
            DrawShape(style, rect, tint);
        else if (style.kind == SpriteStyle::Kind::balloon)
            DrawBalloon(rect, Times(style.color, tint));
    } else if (button && !node.GetComponent<engine::Image>()) {
        // A button without a picture is the kit's pill: green to buy, grey when out of reach.
        SpriteStyle pill;
        pill.kind = SpriteStyle::Kind::shape;
        pill.color = greyed ? kGrey : kGreen;
        pill.radius = 1000;
        pill.shadow = !greyed;
        DrawShape(pill, rect, {});
    }
}

void WidgetRenderer::DrawTree(const engine::Node& node, bool screenPass, bool insideScreenCanvas,
                              Squash squash) {
    // Ends the walk for the whole subtree, not just for this node.
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    // The nearest canvas above a node decides its pass, and a nested canvas overrides the outer
    // one for its own subtree.
    if (auto* canvas = node.GetComponent<engine::Canvas>())
        insideScreenCanvas = canvas->screenSpace;
    // The squash passes down the tree, so a button's caption shrinks with its picture. It replaces
    // an inherited one: a button pressed while its panel opens shows only the press.
    if (auto* button = node.GetComponent<engine::Button>(); button && button == pressed_)
        squash = {button->Rect().Center(), 0.92f};
    // Sprites choose their pass by their own flag, whatever canvas they lie under.
    if (auto* sprite = node.GetComponent<engine::Sprite>();
        sprite && sprite->enabled && sprite->screenSpace == screenPass && engine_)
        DrawSprite(*sprite, *engine_);
    // Only this node's widgets depend on the pass. The children are walked in both, since a canvas
    // below may belong to the other.
    if (insideScreenCanvas == screenPass) {
        for (auto& component : node.components()) {
            auto* widget = dynamic_cast<const engine::Widget*>(component.get());
            if (!widget || !widget->enabled) continue;
            engine::ScreenRect rect = squash.Apply(widget->Rect());
            if (rect.width > 0) DrawWidget(*widget, rect, !insideScreenCanvas);
        }
    }
    // Parents come before children and siblings in order, so later ones cover earlier ones.
    for (auto& child : node.children()) {
        // Open panels are drawn last, above everything else.
        if (child->GetComponent<engine::Panel>()) continue;
        DrawTree(*child, screenPass, insideScreenCanvas, squash);
    }
}

void WidgetRenderer::DrawAdCard(const platform::AdCardView& card, const engine::Engine& e,
                                int width, int height) {
    const engine::Texts& texts = e.texts;
    // DrawShape and the layout function below read the scale, so it is set before they are used.
    scale_ = engine::UiScale(e);
    AdCardLayout layout = AdCardLayout::For(e);
    const engine::ScreenRect& r = layout.card;
    // Takes reference pixels: x is the offset from the card's centre line, y the distance from its
    // top. At scale 1 on a card 900 wide, a box 380 wide at x 0 starts 260 from the card's left
    // edge.
    auto at = [&](float x, float y, float w, float h) {
        return engine::ScreenRect{r.left + (r.width - w * scale_) * 0.5f + x * scale_,
                                  r.top + y * scale_, w * scale_, h * scale_};
    };
    batch_.RoundRect({0, 0, static_cast<float>(width), static_cast<float>(height)},
                     {0.03f, 0.05f, 0.1f, 0.92f}, 0);
    DrawShape(styles_.Of("card"), r, {});
    batch_.RoundRect({r.left, r.top, r.width, 620 * scale_}, {0.27f, 0.55f, 0.93f, 1}, 44 * scale_);
    DrawIcon(styles_.Of("icon_truck").glyph, at(0, 120, 380, 380), {1, 1, 1, 1});
    const engine::Color ink{0.16f, 0.18f, 0.26f, 1};
    DrawCaption("Cargo Town", at(0, 680, 800, 130), ink);
    DrawCaption(texts.Get("Build the busiest town in the land!"), at(0, 830, 860, 70),
                {0.42f, 0.45f, 0.55f, 1});
    DrawShape(styles_.Of("btn_video"), at(0, 1000, 560, 140), {});
    DrawCaption(texts.Get("Play free"), at(0, 1000, 500, 140), ink);
    // Rounded up, so 4.2 seconds show as 5 and 0 appears only when no time is left.
    std::string seconds = std::to_string(static_cast<int>(std::ceil(card.secondsLeft)));
    std::string countdown =
        card.finished
            ? texts.Get(card.rewarded ? "Reward earned!" : "Thanks for watching")
            : texts.Format(card.rewarded ? "Reward in {0} s" : "Ad ends in {0} s", {seconds});
    DrawCaption(countdown, at(0, 1250, 800, 80), ink);
    // The layout gives the close button in screen pixels, so it does not go through `at`.
    if (card.mayClose) {
        batch_.RoundRect(layout.close, {0, 0, 0, 0.35f}, layout.close.height * 0.5f);
        DrawIcon(styles_.Of("icon_close").glyph, layout.close, {1, 1, 1, 1});
    }
    batch_.Flush(width, height, text_.texture(), icons_.texture());
}

void WidgetRenderer::DrawEffects(const engine::Engine& e, bool confetti) {
    for (const ParticleEffects::Piece& piece : animations_->effects().Pieces(e)) {
        // Draw calls this twice a frame, once for confetti and once for all else, so that each
        // piece is painted in exactly one of the two layers.
        if ((piece.kind == "confetti") != confetti) continue;
        if (piece.kind == "coins" || piece.kind == "packages") {
            const SpriteStyle& icon =
                styles_.Of(piece.kind == "coins" ? "icon_coin" : "icon_package");
            DrawIcon(icon.glyph, piece.rect, Times(icon.color, piece.color));
        } else if (piece.kind == "confetti") {
            // A turning strip: its width swings as it spins.
            engine::ScreenRect r = piece.rect;
            // A turn of 0 shows the full width, 0.5 the bare edge and 1 the full width again.
            float w = r.width * std::fabs(std::cos(piece.turn * 3.1416f));
            r.left += (r.width - w) * 0.5f;
            // Even edge-on, the strip stays 2 pixels wide and does not vanish.
            r.width = std::max(w, 2.0f);
            batch_.RoundRect(r, piece.color, 2);
        } else {
            // Every other kind is a soft dot, its edge blurred over 6 pixels.
            batch_.RoundRect(piece.rect, piece.color, piece.rect.width * 0.5f, 6);
        }
    }
}

void WidgetRenderer::DrawFloaters(const engine::Engine& e) {
    const engine::Camera* camera = e.MainCamera();
    if (!camera) return;
    for (const Feedback::Floater& f : animations_->feedback().Floaters(e.time)) {
        auto at = camera->WorldToScreenPoint(f.world);
        // A point the camera gives no screen position for is skipped.
        if (!at) continue;
        float width = 460 * scale_, height = 100 * scale_;
        // The box is centred over the point and climbs with the rise: at scale 0.5 and a rise of
        // 40 its centre is 75 pixels above the point.
        engine::ScreenRect rect{at->x - width * 0.5f,
                                at->y - (f.rise + 110) * scale_ - height * 0.5f, width, height};
        // The tag in front becomes a coin before the amount.
        DrawText("<sprite index=0>" + f.text, {1, 0.95f, 0.55f, f.alpha}, "center",
                 KeptInside(rect, playArea_), true);
    }
}

void WidgetRenderer::DrawCoins(const engine::Engine& e) {
    const SpriteStyle& coin = styles_.Of("icon_coin");
    for (const Feedback::Coin& c : animations_->feedback().Coins(e)) {
        engine::Color color = coin.color;
        color.a *= c.alpha;
        // The position is the coin's centre, and both it and the size are used as pixels, without
        // the interface scale.
        DrawIcon(coin.glyph, {c.at.x - c.size * 0.5f, c.at.y - c.size * 0.5f, c.size, c.size},
                 color);
    }
}

float WidgetRenderer::OpeningScale(const engine::Panel& panel, const engine::Engine& e) {
    if (e.reducedMotion) return 1;
    // Time since opening as a share of 0.2, held at 1 afterwards, so an open panel stays at full
    // size.
    float t = std::clamp(static_cast<float>((e.time - panel.openedAt) / 0.2), 0.0f, 1.0f);
    // An ease-out-back curve: past 1 a little, then settling.
    float u = t - 1;
    // Gives 0.85 at t = 0, peaks near 1.008 at about t = 0.64 and ends at exactly 1.
    return 0.85f + 0.15f * (1 + 2.2f * u * u * u + 1.2f * u * u);
}

void WidgetRenderer::Draw(engine::Engine& e, int width, int height, const Animations& animations) {
    scale_ = engine::UiScale(e);
    pressed_ = e.ui.Pressed();
    // This and the animations are borrowed pointers, so both objects must live through the
    // drawing.
    engine_ = &e;
    playArea_ = engine::PlayArea(e);
    animations_ = &animations;
    // The world pass is completed first, so the interface covers it. Nodes under no canvas count
    // as interface, hence the true passed below.
    for (bool screenPass : {false, true}) {
        DrawTree(e.scenes.PersistentRoot(), screenPass, true, {});
        DrawTree(e.scenes.SceneRoot(), screenPass, true, {});
        if (screenPass) continue;
        // Above the world's bars, below the interface.
        DrawEffects(e, false);
        DrawFloaters(e);
    }
    DrawCoins(e);  // over the interface, which they fly into
    engine::Vec3 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0};
    // Panels are painted in list order, and each dimming sheet darkens all that was painted before
    // it, earlier panels included.
    for (const engine::Panel* panel : e.panels.Panels()) {
        if (panel->dim)
            batch_.RoundRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, kDim,
                             0);
        Squash opening{centre, OpeningScale(*panel, e)};
        // Starts at the children because DrawTree passes over panels among a node's children; that
        // also keeps a panel from being painted twice.
        for (auto& child : panel->node().children()) DrawTree(*child, true, true, opening);
    }
    DrawEffects(e, true);  // a celebration rains over the popup that announces it
    // Nothing reaches the screen before this call; it also empties the batch for the next frame.
    batch_.Flush(width, height, text_.texture(), icons_.texture());
}

}  // namespace render
