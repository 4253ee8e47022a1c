#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "render/font.h"
#include "render/widget_renderer.h"

namespace {

// Every character of the text tables is one the interface's font draws: a typographic
// apostrophe or a ligature outside it would simply be missing on screen.
TEST(TextGlyphsTest, EveryTranslationIsDrawnByTheInterfaceFont) {
    std::vector<int> drawn = render::TextCodePoints();
    for (const char* code : {"de", "fr"}) {
        std::ifstream in(std::string(engine::build_paths::ContentDir()) + "/text/" + code +
                         ".json");
        nlohmann::json table = nlohmann::json::parse(in);
        for (auto& [english, text] : table.items())
            for (const std::string& shown : {english, text.get<std::string>()})
                for (int point : render::DecodeUtf8(shown))
                    EXPECT_NE(std::find(drawn.begin(), drawn.end(), point), drawn.end())
                        << code << ": U+" << std::hex << point << " in \"" << shown << "\"";
    }
}

}  // namespace
