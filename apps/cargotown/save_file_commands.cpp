#include "apps/cargotown/save_file_commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data_dir.h"
#include "platform/save_generations.h"
#include "platform/save_lock.h"
#include "platform/save_transfer.h"

namespace driver {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

// The save file of the data folder, or "" when the folder keeps nothing on disk.
std::string SavePath(const Options& options) {
    if (options.dataDir == ":memory:") return "";
    std::string dir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
    return dir + "/" + platform::kSaveFileName;
}

}  // namespace

int ExportSaveFile(const Options& options) {
    std::string path = SavePath(options);
    if (path.empty()) return Fail("--export-save needs a data folder, not :memory:");
    auto opened = platform::SqliteSaveStore::Open(path);
    if (!opened.store) return Fail(opened.error);
    std::string text = platform::ExportSaveText(*opened.store);
    // Written beside the target and renamed over it, so a failed export leaves no half file.
    std::string partial = options.exportSave + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        out << text;
        if (!out.flush()) return Fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), options.exportSave.c_str()) != 0)
        return Fail("cannot write " + options.exportSave);
    return 0;
}

int ImportSaveFile(const Options& options) {
    std::string path = SavePath(options);
    if (path.empty()) return Fail("--import-save needs a data folder, not :memory:");
    std::ifstream in(options.importSave, std::ios::binary);
    if (!in) return Fail("cannot read " + options.importSave);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<std::string, platform::SaveValue>> values;
    std::string error;
    if (!platform::ParseSaveText(text, values, error))
        return Fail(options.importSave + ": " + error + "; the save is left as it was");
    std::string folder = path.substr(0, path.rfind('/'));
    if (!platform::EnsureDir(folder, error)) return Fail("data folder " + folder + ": " + error);
    // A running game would go on writing its own values over the imported ones.
    platform::SaveLock lock(folder);
    if (!lock.Held()) return Fail(lock.Error() + "; the save is left as it was");
    // A damaged save is put aside as at a start, never overwritten.
    auto opened = platform::OpenSaveRecovering(path);
    if (!opened.store) return Fail(opened.error);
    if (!opened.report.empty()) std::fprintf(stderr, "error: %s\n", opened.report.c_str());
    if (!opened.store->ReplaceAll(values, error))
        return Fail("cannot import into " + path + ": " + error);
    std::printf("imported %zu keys into %s\n", values.size(), path.c_str());
    return 0;
}

}  // namespace driver
