// Draws the game's icon from its own models as a PNG, for the desktop's icon theme and the
// browser's manifest: cargotown_icon [--content DIR] SIZE FILE.png
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <stb/stb_image_write.h>

#include "apps/cargotown-icon/icon_scene.h"
#include "engine/build_paths.h"

int main(int argc, char** argv) {
    std::string content = engine::build_paths::ContentDir();
    int first = 1;
    if (argc == 5 && std::string(argv[1]) == "--content") {
        content = argv[2];
        first = 3;
    }
    char* end = nullptr;
    long size = argc - first == 2 ? std::strtol(argv[first], &end, 10) : 0;
    if (argc - first != 2 || *end || size < 16 || size > 1024) {
        std::fprintf(stderr,
                     "usage: cargotown_icon [--content DIR] SIZE FILE.png (SIZE 16 to 1024)\n");
        return 1;
    }
    try {
        auto pixels = icon::DrawIcon(content, static_cast<int>(size));
        int width = static_cast<int>(size);
        if (!stbi_write_png(argv[first + 1], width, width, 4, pixels.data(), width * 4)) {
            std::fprintf(stderr, "error: cannot write %s\n", argv[first + 1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
