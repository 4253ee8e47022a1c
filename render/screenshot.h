#pragma once
#include <string>

namespace render {

// Writes the current framebuffer as a PNG; false when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace render
