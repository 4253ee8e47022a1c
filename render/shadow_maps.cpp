/*
 * Keeps up to two depth textures for the sun's shadows and decides which one is drawn and which is
 * sampled. Ensure sets the size first; then BeginDrawing binds a target, the caller draws into it,
 * and FinishDrawing returns the texture with its light matrix. In continuous play the two maps
 * alternate and the previous frame's map is sampled; otherwise a single map is drawn and sampled
 * in the same frame.
 */
#include "render/shadow_maps.h"

namespace render {

// The GL context must still be current here.
ShadowMaps::~ShadowMaps() {
    for (Map& map : maps_) {
        if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
        if (map.texture) glDeleteTextures(1, &map.texture);
    }
}

bool ShadowMaps::Allocate(Map& map) {
    // An existing texture keeps its name and only gets new storage, so this also serves a change
    // of size.
    if (!map.texture) glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    // Sixteen bits resolve the sun's box finely enough, and halve what a frame clears and
    // samples.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth, and linear filtering
    // softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!map.fbo) glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // New storage holds no usable depth yet, so it must not be sampled as the previous frame.
    map.drawn = false;
    return complete;
}

bool ShadowMaps::Ensure(int size) {
    if (size == size_) return true;
    // Set before the loop because Allocate reads it.
    size_ = size;
    // The second map is made only when continuous play first needs it.
    for (Map& map : maps_)
        if (map.texture && !Allocate(map)) return false;
    return maps_[0].texture || Allocate(maps_[0]);
}

void ShadowMaps::SetContinuous(bool on) {
    if (on == continuous_) return;
    continuous_ = on;
    // The other map may date from long before the switch, so neither may count as the previous
    // frame.
    Forget();
}

void ShadowMaps::Forget() {
    for (Map& map : maps_) map.drawn = false;
}

void ShadowMaps::BeginDrawing(const Mat4& light) {
    // In continuous play this is the map not drawn last, which leaves the newest one intact for
    // sampling.
    drawing_ = continuous_ ? 1 - newest_ : newest_;
    Map& map = maps_[drawing_];
    if (!map.texture && !Allocate(map)) drawing_ = newest_;  // no second map: exact frames
    Map& target = maps_[drawing_];
    // The matrix is kept with its map, since a map sampled a frame later must be read with the
    // light it was drawn with.
    target.light = light;
    // FinishDrawing restores neither the framebuffer nor the viewport, so both stay set for the
    // caller to change.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

ShadowMaps::Sampled ShadowMaps::FinishDrawing() {
    int previous = newest_;
    newest_ = drawing_;
    maps_[drawing_].drawn = true;
    // The frame before's map when there is one, else the one just drawn.
    int sampled =
        continuous_ && drawing_ != previous && maps_[previous].drawn ? previous : drawing_;
    // The matrix pointer refers to the map's own slot and changes when that map is next drawn.
    return {maps_[sampled].texture, &maps_[sampled].light};
}

}  // namespace render
