#pragma once
#include <string>

#include "platform/save_files.h"
#include "platform/save_store.h"

// The save moved as one JSON file in the page: a download, and an upload through the browser's
// file picker, after which the page starts again from the imported save.
class WebSaveFiles : public platform::SaveFiles {
  public:
    explicit WebSaveFiles(platform::SaveStore& save) : save_(save) {}
    void Export() override;
    void Import() override;
    // Replaces the save with the text of an export; why not, or "" when done.
    std::string ImportText(const std::string& text);

  private:
    platform::SaveStore& save_;
};
