#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Log;
class Resources;

// The interface's words in the player's language. English is what the content and the code
// write; every other language is a table from that English to its own words, in
// content/text/<code>.json. "{0}", "{1}" in a text stand for values filled in by Format.
class Texts {
  public:
    // English, the language of every text as written.
    static constexpr const char* kEnglish = "en";

    // Switches to the language of `code` ("en", "de", "fr"); a language without a table
    // speaks English. The table is read from the content folder once.
    void Use(const Resources& resources, const std::string& code, Log& log);
    const std::string& language() const { return language_; }

    // `english` in the current language. A text the table lacks stays English and is logged
    // once, so that a forgotten translation shows in the log.
    const std::string& Get(const std::string& english) const;
    // Get, with "{0}", "{1}"... replaced by `values` in order.
    std::string Format(const std::string& english, const std::vector<std::string>& values) const;
    // A content text in the current language: the same as Get, but a text that is no table's
    // key (a number, a placeholder the code overwrites) stays as it is, unlogged.
    const std::string& OfContent(const std::string& english) const;

  private:
    std::string language_ = kEnglish;
    const std::map<std::string, std::string>* table_ = nullptr;  // null for English
    std::map<std::string, std::map<std::string, std::string>> loaded_;
    Log* log_ = nullptr;
    mutable std::set<std::string> reported_;
};

// "{0}", "{1}"... of `pattern` replaced by `values`; other braces stay.
std::string FillIn(const std::string& pattern, const std::vector<std::string>& values);

}  // namespace engine
