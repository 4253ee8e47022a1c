#include "render/quality_governor.h"

#include <cmath>
#include <cstdio>

namespace render {

namespace {
constexpr int kSmallestShadowMap = 512;
// The world is drawn no coarser than this share of the screen: text stays sharp anyway, as
// the interface keeps the full resolution.
constexpr float kResolutionSteps[] = {0.85f, 0.7f};
}  // namespace

QualityGovernor::QualityGovernor(const RenderQuality& start, double frameBudgetSeconds)
    : budget_(frameBudgetSeconds) {
    RenderQuality q = start;
    steps_.push_back(q);
    if (q.shadows) {
        while (q.shadowMapSize / 2 >= kSmallestShadowMap) {
            q.shadowMapSize /= 2;
            steps_.push_back(q);
        }
        q.shadows = false;
        steps_.push_back(q);
    }
    for (float scale : kResolutionSteps)
        if (scale < q.resolutionScale) {
            q.resolutionScale = scale;
            steps_.push_back(q);
        }
}

double QualityGovernor::Average() const {
    return frames_.empty() ? 0 : windowTotal_ / static_cast<double>(frames_.size());
}

bool QualityGovernor::AddFrame(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return false;
    frames_.push_back(seconds);
    windowTotal_ += seconds;
    sinceChange_ += seconds;
    while (windowTotal_ - frames_.front() >= kWindowSeconds) {
        windowTotal_ -= frames_.front();
        frames_.pop_front();
    }
    // Judge only a whole window of frames drawn at the current quality.
    if (sinceChange_ < kWindowSeconds) return false;
    size_t next = step_;
    if (Average() > budget_ * kLowerAbove && !AtFloor())
        ++next;
    else if (Average() < budget_ * kRaiseBelow && step_ > ceiling_ &&
             sinceChange_ >= kWindowSeconds * kRaiseWindowFactor)
        --next;
    if (next == step_) return false;
    // A step that ran long again after a raise is not tried a third time.
    if (next > step_ && raised_) ceiling_ = next;
    raised_ = next < step_;
    step_ = next;
    frames_.clear();
    windowTotal_ = 0;
    sinceChange_ = 0;
    return true;
}

std::string DescribeQuality(const RenderQuality& quality) {
    char text[64];
    if (quality.shadows)
        std::snprintf(text, sizeof text, "shadows %d, resolution %d%%", quality.shadowMapSize,
                      static_cast<int>(std::lround(quality.resolutionScale * 100)));
    else
        std::snprintf(text, sizeof text, "no shadows, resolution %d%%",
                      static_cast<int>(std::lround(quality.resolutionScale * 100)));
    return text;
}

}  // namespace render
