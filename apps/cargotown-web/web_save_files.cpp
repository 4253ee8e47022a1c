/*
 * Moves the save between the store and a JSON file through the browser's DOM. Import only opens
 * the picker and returns; once a file is chosen, its text goes through the exported
 * cargotown_import_save, which hands it to ImportText. An empty reply means success and reloads
 * the page.
 */
#include "apps/cargotown-web/web_save_files.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "game/progression/save_key_table.h"
#include "platform/save_transfer.h"

namespace {

EM_JS(void, DownloadText, (const char* name, const char* text), {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([UTF8ToString(text)], {
        type:
            'application/json'
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    setTimeout(
        function() {
            // Runs from a timer, so the click has been dispatched before its blob address is
            // revoked.
            URL.revokeObjectURL(link.href);
            link.remove();
        },
        0);
});

// The page's file picker; the chosen file goes to cargotown_import_save, and a good one starts
// the page again.
EM_JS(void, PickSaveFile, (), {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.onchange = function() {
        if (!input.files.length) return;
        input.files[0].text().then(function(text) {
            var error = Module.ccall('cargotown_import_save', 'string', ['string'], [text]);
            if (error) {
                console.error('error: ' + error);
                // A refused file leaves the page running, without a reload.
                return;
            }
            window.cargotownReady = false;
            location.reload();
        });
    };
    input.click();
});

}  // namespace

void WebSaveFiles::Export() {
    DownloadText("cargotown-save.json",
                 platform::ExportSaveText(game::ExportedValues(save_)).c_str());
}

void WebSaveFiles::Import() {
    PickSaveFile();
}

std::string WebSaveFiles::ImportText(const std::string& text) {
    std::vector<std::pair<std::string, platform::SaveValue>> values;
    std::string error;
    // Parsing and checking both come before ReplaceAll, so text refused here never touches the
    // store; `error` comes from whichever step failed first.
    if (!platform::ParseSaveText(text, values, error) || !game::CheckSaveValues(values, error))
        return "the file was not imported: " + error;
    if (!save_.ReplaceAll(values, error)) return "the file was not imported: " + error;
    return "";
}
