#pragma once

namespace platform {

// Moving the save out of the game and back in as one file, where the platform has a way to
// hand the player a file and to take one from him (the browser's download and file picker).
class SaveFiles {
  public:
    virtual ~SaveFiles() = default;
    // Hands the player the save as one file.
    virtual void Export() = 0;
    // Asks the player for such a file; a good one replaces the save and the game starts again
    // from it.
    virtual void Import() = 0;
};

}  // namespace platform
