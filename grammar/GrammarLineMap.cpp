// The line map's text form.
#include "grammar/GrammarLineMap.h"

#include <charconv>
#include <cstdio>

#include "grammar/GrammarLoadError.h"

namespace {

// Writes a line map as plain text and reads it back, and makes the digest string of an image's
// bytes. The text has a head line, an image line, the file lines and two tables of places, first
// and then main, each headed by its count. The reader goes through it once, line by line, and
// throws GrammarLoadError with the line number at the first fault. Places refer to files by index,
// so the file lines must come before the tables.
constexpr std::string_view kMagic = "grammar-line-map 1";

// Bounds a hostile map: no grammar has more rules or files than the image allows.
constexpr size_t kMaxRules = 65535;
constexpr size_t kMaxFiles = 65535;

// Holds only a view, so the text must outlive the reader and the lines it returns.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The test is >= because Next can leave at_ one past the end when the last line has no line
  // break: a text of 3 characters then ends with at_ at 4.
  bool AtEnd() const { return at_ >= text_.size(); }

  std::string_view Next() {
    if (AtEnd()) {
      throw GrammarLoadError("line map: it ends before line " + std::to_string(number_ + 1));
    }
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // Counted as the line is handed out, so Fail names the line last returned.
    ++number_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw GrammarLoadError("line map, line " + std::to_string(number_) + ": " + message);
  }

  // The word after prefix and a blank, for a line "PREFIX WORD".
  std::string_view After(std::string_view line, std::string_view prefix) const {
    // The size is tested before the blank is looked up, so a bare "first" fails without an index
    // past its end; "firstly 3" fails because no blank follows the prefix.
    if (!line.starts_with(prefix) || line.size() <= prefix.size() || line[prefix.size()] != ' ') {
      Fail("expected \"" + std::string(prefix) + " ...\", not \"" + std::string(line) + "\"");
    }
    return line.substr(prefix.size() + 1);
  }

  uint32_t Number(std::string_view text, size_t max) const {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check refuses "12x". A
    // sign or a leading blank is refused too, and a value beyond 32 bits comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
      Fail("\"" + std::string(text) + "\" is not a number from 0 to " + std::to_string(max));
    }
    return value;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t number_ = 0;
};

void WriteTable(std::string& out, std::string_view name,
                const std::vector<GrammarLineMap::Place>& places) {
  out += std::string(name) + " " + std::to_string(places.size()) + "\n";
  for (const GrammarLineMap::Place& place : places) {
    out += std::to_string(place.file) + " " + std::to_string(place.line);
    if (!place.choice.empty()) out += " " + place.choice;
    out += "\n";
  }
}

// The rules of a table whose head line ("NAME COUNT") has been read.
std::vector<GrammarLineMap::Place> ReadTable(LineReader& reader, std::string_view head,
                                             std::string_view name, size_t fileCount) {
  // The limit is applied before reserve, so a count in the text can ask for at most 65535 places.
  const size_t count = reader.Number(reader.After(head, name), kMaxRules);
  std::vector<GrammarLineMap::Place> places;
  places.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view line = reader.Next();
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) reader.Fail("expected \"FILE LINE [CHOICE]\"");
    const size_t second = line.find(' ', blank + 1);
    GrammarLineMap::Place place;
    // Tested before the file number is read, because with no files fileCount - 1 would wrap round
    // to a huge maximum.
    if (fileCount == 0) reader.Fail("a rule names a file, but the map lists none");
    place.file = reader.Number(line.substr(0, blank), fileCount - 1);
    // For "3 120 b c", blank is 1 and second is 5, so the line number is the 3 characters "120"
    // and the choice keeps the rest, "b c", with its blank.
    place.line = reader.Number(line.substr(blank + 1, second == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : second - blank - 1),
                               UINT32_MAX);
    if (second != std::string_view::npos) place.choice = std::string(line.substr(second + 1));
    places.push_back(std::move(place));
  }
  return places;
}

}  // namespace

std::string GrammarLineMap::Describe(bool firstTable, size_t rule) const {
  const std::vector<Place>& places = firstTable ? firstRules : mainRules;
  // A rule or file index out of range gives an empty string, not an error.
  if (rule >= places.size() || places[rule].file >= files.size()) return {};
  const Place& place = places[rule];
  std::string text = files[place.file] + ":" + std::to_string(place.line);
  if (!place.choice.empty()) text += " (" + place.choice + ")";
  return text;
}

std::string WriteGrammarLineMap(const GrammarLineMap& map) {
  std::string out = std::string(kMagic) + "\n";
  // A lone "-" stands for an absent digest, and the reader turns it back into an empty string.
  out += "image " + (map.imageDigest.empty() ? std::string("-") : map.imageDigest) + "\n";
  for (const std::string& file : map.files) out += "file " + file + "\n";
  WriteTable(out, "first", map.firstRules);
  WriteTable(out, "main", map.mainRules);
  return out;
}

GrammarLineMap ReadGrammarLineMap(std::string_view text) {
  LineReader reader(text);
  if (reader.Next() != kMagic) reader.Fail("not a grammar line map (no \"grammar-line-map 1\")");
  GrammarLineMap map;
  const std::string_view digest = reader.After(reader.Next(), "image");
  if (digest != "-") map.imageDigest = std::string(digest);
  std::string_view line = reader.Next();
  // The line that ends this loop is already the head of the first table, so it is passed on to
  // ReadTable; calling Next again would lose it.
  while (line.starts_with("file ")) {
    if (map.files.size() >= kMaxFiles) reader.Fail("more than 65535 files");
    map.files.emplace_back(line.substr(5));
    line = reader.Next();
  }
  map.firstRules = ReadTable(reader, line, "first", map.files.size());
  map.mainRules = ReadTable(reader, reader.Next(), "main", map.files.size());
  // Empty lines after the last rule are let through; anything else is refused.
  while (!reader.AtEnd()) {
    if (!reader.Next().empty()) reader.Fail("text after the main table's rules");
  }
  return map;
}

std::string GrammarImageDigest(std::span<const uint8_t> image) {
  uint64_t hash = 14695981039346656037ull;
  // This is 64-bit FNV-1a: each byte goes in before the multiplication, and the product wraps
  // modulo 2^64. Swapping the two steps would give other digests than those stored in existing
  // maps.
  for (const uint8_t byte : image) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // Room for 16 hex digits and the ending NUL; the zero padding gives every digest the same
  // length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
