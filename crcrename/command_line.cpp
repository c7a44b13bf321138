#include "crcrename/command_line.h"

namespace ovra::crcrename {
namespace {

// A cursor over the command line; reading past its end yields NUL, like the system's C string.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line.substr(0, line.find('\0'))) {}
  char peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }
  bool atEnd() const { return pos_ >= line_.size(); }
  void advance() { ++pos_; }
  size_t position() const { return pos_; }
  void skipSpaces() {
    while (peek() == ' ') advance();
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

// The program name ends at its closing quote or at the first space, within 256 characters.
bool skipProgramName(Scanner& s) {
  const char end = s.peek() == '"' ? '"' : ' ';
  if (end == '"') s.advance();
  while (s.peek() != end) {
    if (s.atEnd()) return false;
    s.advance();
  }
  if (s.position() >= kNameBudget) return false;
  s.advance();
  return true;
}

// Reads one name, quoted (up to the next quote) or plain (up to the next space; reaching the end
// of the line instead is an error). With `markers`, "%c" and "%C" become eight '0' characters
// and `crcPosition` remembers the last of them; any other percent sequence is an error.
bool readName(Scanner& s, bool markers, std::string& name, size_t& crcPosition) {
  const bool quoted = s.peek() == '"';
  if (quoted) s.advance();
  const char end = quoted ? '"' : ' ';
  name.clear();
  while (s.peek() != end) {
    if (s.atEnd()) return false;
    const char c = s.peek();
    s.advance();
    if (markers && c == '%') {
      if (s.peek() != 'c' && s.peek() != 'C') return false;
      s.advance();
      if (name.size() + kCrcDigits + 1 > kNameBudget) return false;
      crcPosition = name.size();
      name.append(kCrcDigits, '0');
      continue;
    }
    if (name.size() + 1 >= kNameBudget) return false;
    name.push_back(c);
  }
  if (quoted) s.advance();
  return true;
}

}  // namespace

bool parseCommandLine(std::string_view line, RenameRequest& request) {
  Scanner s(line);
  request = RenameRequest{};
  size_t unused = kNoMarker;
  if (!skipProgramName(s)) return false;
  s.skipSpaces();
  if (!readName(s, false, request.oldName, unused)) return false;
  s.skipSpaces();
  if (s.atEnd()) return false;
  return readName(s, true, request.newName, request.crcPosition);
}

}  // namespace ovra::crcrename
