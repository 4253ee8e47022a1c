// Saved values as the browser's storage keeps them, one "KEY TEXT" a line, TEXT being the
// {"type": ..., "value": ...} form. Each text that reads is written back and must read as the
// same value; then each key goes through one of the game's checked reads, whose result must
// lie within the bounds it was given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "fuzz/memory_save_store.h"
#include "game/progression/saved_values.h"
#include "platform/save_value_text.h"

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fault: %s\n", what.c_str());
    std::abort();
}

// Equal as stored: floats bit for bit, so that NaN and -0 count.
bool Same(const platform::SaveValue& a, const platform::SaveValue& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_floating_point_v<T>)
                return std::memcmp(&x, &y, sizeof x) == 0;
            else
                return x == y;
        },
        a);
}

// A value that reads is written back and must read as the same value.
void CheckRoundTrip(const std::string& text, const platform::SaveValue& value) {
    std::string again = platform::EncodeSaveValue(value);
    platform::SaveValue back;
    if (!platform::DecodeSaveValue(again, back) || !Same(value, back))
        Fault("\"" + text + "\" does not survive being written back as \"" + again + "\"");
}

struct IntBounds {
    int32_t fallback, lo, hi;
};
// The shapes of the game's own reads: small caps, a pair, a band, counts without a cap.
constexpr IntBounds kIntBounds[] = {
    {0, 0, 5},
    {1, 1, 3},
    {2, 2, 52},
    {0, 0, 100},
    {1, 0, 50},
    {0, 0, kMaxInt},
    {0, kMinInt, kMaxInt},
};

// One of the game's read shapes for `key`, picked by the key's text so that every shape
// meets every kind of value across runs, and its result checked against its bounds.
void CheckRead(game::SavedValues& saved, const std::string& name) {
    const char* key = name.c_str();
    auto fault = [&](const char* what) { Fault(name + ": " + what); };
    unsigned pick = 0;
    for (unsigned char c : name) pick = pick * 31 + c;
    constexpr unsigned kIntShapes = std::size(kIntBounds);
    unsigned shape = pick % (kIntShapes + 7);
    if (shape < kIntShapes) {
        const IntBounds& b = kIntBounds[shape];
        int32_t v = saved.Int(key, b.fallback, b.lo, b.hi);
        if (v < b.lo || v > b.hi) fault("an int read outside its bounds");
    } else if (shape == kIntShapes) {
        saved.Bool(key, false);
    } else if (shape == kIntShapes + 1) {
        double v = saved.Double(key, 0, 0, 1e300);
        if (!(v >= 0 && v <= 1e300)) fault("a double read outside its bounds");
    } else if (shape == kIntShapes + 2) {
        float v = saved.Float(key, 0, 0, 1e30f);
        if (!(v >= 0 && v <= 1e30f)) fault("a float read outside its bounds");
    } else if (shape == kIntShapes + 3 || shape == kIntShapes + 4) {
        bool unique = shape == kIntShapes + 3;
        size_t most = unique ? 5 : 10000;
        auto lastId = static_cast<int32_t>(most) - 1;
        auto list = saved.List(key, most, 0, lastId, unique);
        if (list.size() > most) fault("a list longer than its bound");
        for (int32_t entry : list)
            if (entry < 0 || entry > lastId) fault("a list entry outside its bounds");
    } else if (shape == kIntShapes + 5) {
        auto levels = saved.Levels(key, 5, 1, 0, 100);
        if (levels.size() != 5) fault("levels of the wrong length");
        for (int32_t level : levels)
            if (level < 0 || level > 100) fault("a level outside its bounds");
    } else if (auto when = saved.Date(key)) {
        if (when->Clamped() != *when) fault("a date outside the kept years");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::MemorySaveStore store;
    std::vector<std::string> keys;
    for (std::string line; std::getline(lines, line);) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string key = line.substr(0, space), text = line.substr(space + 1);
        platform::SaveValue value;
        if (!platform::DecodeSaveValue(text, value)) continue;
        CheckRoundTrip(text, value);
        store.Save(key, value);
        keys.push_back(key);
    }
    engine::Log log;
    std::set<std::string> reported;
    game::SavedValues saved(store, log, reported);
    for (const std::string& key : keys) CheckRead(saved, key);
    return 0;
}
