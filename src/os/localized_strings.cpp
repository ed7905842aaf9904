/*
 * Reads string tables of "key" = "value"; entries through Cursor, which skips white space and both
 * kinds of comment and counts lines for error messages. parseStringTable keeps each well-formed
 * entry and skips past a bad one, and localizedString loads the bundle's table once and looks keys
 * up in it.
 */
#include "os/localized_strings.h"

#include <cctype>
#include <mutex>
#include <optional>

#include "os/bundle.h"
#include "os/files.h"
#include "os/log.h"

namespace os {
namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  void skipSpaceAndComments() {
    // Repeats because a comment may be followed by more space or another comment.
    for (;;) {
      while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) advance();
      if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') advance();
      } else if (text_.substr(pos_, 2) == "/*") {
        size_t end = text_.find("*/", pos_ + 2);
        while (pos_ < text_.size() && pos_ < (end == std::string_view::npos ? text_.size() : end + 2)) advance();
      } else {
        return;
      }
    }
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  bool take(char c) {
    skipSpaceAndComments();
    if (pos_ < text_.size() && text_[pos_] == c) {
      advance();
      return true;
    }
    return false;
  }
  // Any escape other than \n and \t stands for its own character, so \" gives a quote; a quote
  // left open to the end gives nothing.
  std::optional<std::string> quoted() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_];
      advance();
      if (c == '\\' && pos_ < text_.size()) {
        char e = text_[pos_];
        advance();
        c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
      out += c;
    }
    if (pos_ >= text_.size()) return std::nullopt;
    advance();
    return out;
  }
  // Stops at the first ';' or newline, even inside quotes, so a bad entry costs at most the rest
  // of its line.
  void skipLine() {
    while (pos_ < text_.size() && text_[pos_] != ';' && text_[pos_] != '\n') advance();
    if (pos_ < text_.size()) advance();
  }
  int line() const { return line_; }

 private:
  void advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

std::unordered_map<std::string, std::string> parseStringTable(std::string_view text, const std::string& name) {
  std::unordered_map<std::string, std::string> table;
  const std::string where = name.empty() ? std::string() : " (" + name + ")";
  int malformed = 0;
  Cursor cursor(text);
  for (cursor.skipSpaceAndComments(); !cursor.atEnd(); cursor.skipSpaceAndComments()) {
    const int line = cursor.line();
    std::optional<std::string> key = cursor.quoted();
    // Each part is tried only if the one before it succeeded: "a" = "b" without its ';' fails at
    // the last take and counts as malformed.
    bool ok = key && cursor.take('=');
    std::optional<std::string> value = ok ? cursor.quoted() : std::nullopt;
    if (value && cursor.take(';')) {
      // A repeated key keeps the value from its last line.
      table[*key] = *value;
      continue;
    }
    // A damaged table could have thousands of such lines: the first is named, the others counted.
    if (malformed++ == 0) logf("#Error: string table line %d is malformed%s", line, where.c_str());
    cursor.skipLine();
  }
  if (malformed > 1) logf("#Error: string table: %d more malformed lines skipped%s", malformed - 1, where.c_str());
  return table;
}

std::string localizedString(const std::string& key) {
  // The table is made with new and never deleted; call_once makes threads that ask during the
  // first load wait for it.
  static std::once_flag loaded;
  static std::unordered_map<std::string, std::string>* table = nullptr;
  std::call_once(loaded, [] {
    table = new std::unordered_map<std::string, std::string>();
    // Without the file in the bundle the table stays empty and every key comes back unchanged.
    if (auto path = Bundle::pathFor("Strings/Localizable.strings")) {
      if (auto text = readFile(*path)) *table = parseStringTable(*text, path->string());
      else logf("#Error: cannot read the string table %s; texts show their keys", path->c_str());
    }
  });
  auto it = table->find(key);
  return it != table->end() ? it->second : key;
}

}  // namespace os
