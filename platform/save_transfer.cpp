/*
 * Turns a save into one JSON text and back, and moves such text to and from disk. For an export,
 * ExportSaveText makes the text and WriteSaveFile stores it; for an import, ReadSaveFile fetches
 * the bytes and ParseSaveText judges them. ParseSaveText goes from cheap to detailed: size and
 * nesting on the raw text, then the parse, the header fields and each entry. The value format
 * itself belongs to EncodeSaveValue and DecodeSaveValue, so both directions share its rules.
 * Failures come back as false with a message in `error`.
 */
#include "platform/save_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/save_value_text.h"

namespace platform {

namespace {

constexpr const char* kFormat = "cargotown-save";
constexpr int kVersion = 1;
// A save nests four deep (file, values, entry, list); anything far deeper is not one.
constexpr int kMaxDepth = 16;
// Must list the same tags that DecodeSaveValue knows; a tag missing here is refused before the
// decoder sees it.
const std::set<std::string> kTypes = {"int", "bool", "float", "double", "int_list", "datetime"};

// How deep the text's arrays and objects nest, strings skipped; counted before parsing so
// that no deep tree is ever built.
int NestingDepth(const std::string& text) {
    // {"a": [1]} gives 2. Brackets are not matched by kind; malformed text is left to the parser.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Parses `text`, noting in `repeated` the first key an object holds twice.
nlohmann::json ParseNotingRepeats(const std::string& text, std::string& repeated) {
    // One set of keys per object still open, the innermost last, so the same key in two different
    // objects is no repeat.
    std::vector<std::set<std::string>> open;
    auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) open.emplace_back();
        if (event == Event::object_end && !open.empty()) open.pop_back();
        if (event == Event::key && !open.empty() && !open.back().insert(parsed).second &&
            repeated.empty())
            repeated = parsed.get<std::string>();
        // True keeps the parsed part. The parser itself accepts a repeated key without complaint,
        // hence the note taken above.
        return true;
    };
    // The false turns exceptions off: bad text gives a discarded value instead.
    return nlohmann::json::parse(text, callback, false);
}

// Reads errno, so call it before anything else can change that.
std::string ErrorText() {
    return std::strerror(errno);
}

}  // namespace

std::string ExportSaveText(SaveValues values) {
    // ordered_json keeps insertion order, so this sort fixes the order in the file and equal saves
    // give equal text.
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    // Parsed back from text so that the entry nests as an object, not as a quoted string.
    for (auto& [key, value] : values)
        entries[key] = nlohmann::ordered_json::parse(EncodeSaveValue(value));
    nlohmann::ordered_json file = {{"format", kFormat}, {"version", kVersion}, {"values", entries}};
    return file.dump(2) + "\n";
}

bool ParseSaveText(const std::string& text, SaveValues& out, std::string& error) {
    if (text.size() > kMaxSaveFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes";
        return false;
    }
    if (NestingDepth(text) > kMaxDepth) {
        error = "the file nests deeper than a save does";
        return false;
    }
    std::string repeated;
    nlohmann::json file = ParseNotingRepeats(text, repeated);
    if (file.is_discarded()) {
        error = "the file is not JSON";
        return false;
    }
    if (!repeated.empty()) {
        error = "key '" + repeated + "': given twice";
        return false;
    }
    // Read without value(), which throws when a key holds another type.
    if (!file.is_object() || !file.contains("format") || file["format"] != kFormat) {
        error = "the file is not a Cargo Town save (no \"format\": \"cargotown-save\")";
        return false;
    }
    // The type is tested before the number is read, so "1" as a string and 1.0 are both refused.
    if (!file.contains("version") || !file["version"].is_number_integer() ||
        file["version"].get<int64_t>() != kVersion) {
        error = "the file has an unknown version (this game reads version 1)";
        return false;
    }
    if (!file.contains("values") || !file["values"].is_object()) {
        error = "the file has no \"values\" object";
        return false;
    }
    SaveValues values;
    for (auto& [key, entry] : file["values"].items()) {
        auto fail = [&, name = key](const std::string& why) {
            error = "key '" + name + "': " + why;
            return false;
        };
        if (key.empty()) return fail("an empty key name");
        // Exactly these two members: an extra one is refused, not dropped silently.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            entry.size() != 2)
            return fail("expected {\"type\": ..., \"value\": ...}");
        if (!entry["type"].is_string() || kTypes.count(entry["type"].get<std::string>()) == 0)
            return fail("unknown type " + entry["type"].dump());
        SaveValue value;
        // The decoder checks the range as well as the type: an "int" of 3000000000 fails here.
        if (!DecodeSaveValue(entry.dump(), value))
            return fail("the value " + entry["value"].dump() + " is not a valid " +
                        entry["type"].get<std::string>());
        values.emplace_back(key, std::move(value));
    }
    // Reached only when every entry passed, so a refused file leaves `out` as it was.
    out = std::move(values);
    return true;
}

bool ReadSaveFile(const std::string& path, std::string& text, std::string& error) {
    // Opened without waiting, so a pipe with no writer cannot hang the import.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + ErrorText();
        return false;
    }
    struct stat info;
    // Asks the open descriptor, not the path, so the file checked is the one read below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path + ": it is not a regular file";
    } else if (static_cast<uintmax_t>(info.st_size) > kMaxSaveFileBytes) {
        error = path + " is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes";
    } else {
        text.assign(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        ssize_t got = 1;
        // read may return fewer bytes than asked for, so it repeats until the size is reached. An
        // empty file skips the loop and succeeds with empty text.
        while (done < text.size() && (got = read(fd, text.data() + done, text.size() - done)) > 0)
            done += static_cast<size_t>(got);
        if (done != text.size()) error = "cannot read " + path + ": " + ErrorText();
    }
    close(fd);
    // `error` doubles as the success flag, so it must be empty when the caller passes it in.
    return error.empty();
}

bool WriteSaveFile(const std::string& path, const std::string& text, std::string& error) {
    struct stat info;
    // A path that does not exist yet passes.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot write " + path + ": it is not a regular file";
        return false;
    }
    std::string partial = path + ".partial";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        error = "cannot write " + partial + ": " + ErrorText();
        return false;
    }
    // The bytes are synced before the rename below, so the final name does not come to stand for
    // data still unwritten.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                   std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    if (!written) error = "cannot write " + path + ": " + ErrorText();
    // Closes even after a failed write, but then keeps the first error. A close can itself report
    // a write failure.
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = "cannot write " + path + ": " + ErrorText();
    }
    // Replaces an existing file in one step; until then the old export stays whole.
    if (written && std::rename(partial.c_str(), path.c_str()) != 0) {
        written = false;
        error = "cannot write " + path + ": " + ErrorText();
    }
    if (!written) std::remove(partial.c_str());
    return written;
}

}  // namespace platform
