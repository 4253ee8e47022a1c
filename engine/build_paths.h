#pragma once

// Folders and files known when the build was configured. They live in one source file that
// CMake writes into the build tree, not in the compile flags, so that every other object file
// is the same in any checkout and a compiler cache can share it between checkouts.
namespace engine::build_paths {

const char* SourceDir();   // the checkout the build was made from
const char* ContentDir();  // its content/ folder: the game's default content
const char* FontDir();     // the interface fonts, cut to the glyphs the game draws
const char* GameBinary();  // the desktop game, for tests that run it ("" in the browser build)

}  // namespace engine::build_paths
