// Reading the ATT text that the transducer printer writes.
#include "tools/lexicon/AttText.h"

#include <charconv>

#include "tools/lexicon/LexiconImportError.h"

namespace {

constexpr std::string_view kEpsilon = "\xCE\xB5";  // "ε" in UTF-8

// Yields at least one field, even for an empty line, so callers may read the first unchecked. Only
// one trailing empty field is dropped: "3\t" gives "3", while empty fields in the middle stay. The
// views point into the line's text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();  // the printer's trailing tab
  return fields;
}

// The whole field must be decimal digits that fit 32 bits: "12" passes, while "12x", "-1" and
// "4294967296" fail.
bool ParseState(std::string_view field, uint32_t& state) {
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), state);
  return error == std::errc() && end == field.data() + field.size();
}

bool IsWeight(std::string_view field) {
  double weight = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), weight);
  return !field.empty() && error == std::errc() && end == field.data() + field.size();
}

std::string Symbol(std::string_view field) {
  return field == kEpsilon ? std::string() : std::string(field);
}

}  // namespace

// Works line by line, always adding to the last section, and tracks the highest state number of
// that section until its end is reached.
std::vector<AttSection> ParseAttText(std::string_view text, const std::string& name) {
  std::vector<AttSection> sections(1);
  sections.back().firstLine = 1;
  // State numbers index arrays of the enumeration: a section's states are numbered densely, so a
  // number far beyond its line count is refused rather than allocated for.
  uint32_t highest = 0;
  std::size_t highestLine = 0;
  // Closes a section. An arc names at most two states, which gives the factor 2, and 1024 is slack
  // for small sections. With 3 arcs and 1 final state the limit is 2 * 4 + 1024 = 1032, so state
  // 1032 passes and 1033 is refused. Resetting the maximum lets the next section start afresh.
  const auto checkStates = [&] {
    const AttSection& section = sections.back();
    const uint64_t limit = 2 * (uint64_t{section.arcs.size()} + section.finals.size()) + 1024;
    if (highest > limit)
      throw LexiconImportError(name + ":" + std::to_string(highestLine) + ": state " + std::to_string(highest) +
                               " is out of range for a section of " +
                               std::to_string(section.arcs.size() + section.finals.size()) + " lines");
    highest = 0;
  };
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Steps past the newline, so a newline at the very end of the text adds no empty line, and a
    // last line without one is still read.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Always throws, so the code after a failed test can take the tested condition as true. At
    // most 80 bytes of the line are quoted.
    const auto fail = [&](const std::string& what) {
      throw LexiconImportError(name + ":" + std::to_string(lineNumber) + ": " + what + " in \"" +
                               std::string(line.substr(0, 80)) + "\"");
    };
    if (line == "--") {
      // Must come before the new section is added, because the check reads the last one.
      checkStates();
      sections.emplace_back().firstLine = lineNumber + 1;
      continue;
    }
    if (line.empty()) fail("an empty line");
    const std::vector<std::string_view> fields = SplitTabs(line);
    uint32_t from = 0;
    if (!ParseState(fields[0], from)) fail("a state number is expected");
    if (from > highest) {
      highest = from;
      highestLine = lineNumber;
    }
    // One or two fields make a final state: "5" or "5\t0.5". Three fields fall through to the arc
    // test and are refused.
    if (fields.size() <= 2) {
      if (fields.size() == 2 && !IsWeight(fields[1])) fail("a final state's weight is not a number");
      sections.back().finals.push_back(from);
      continue;
    }
    if (fields.size() != 4 && fields.size() != 5) fail("an arc has 4 or 5 fields");
    AttArc arc;
    arc.from = from;
    if (!ParseState(fields[1], arc.to)) fail("the arc's target state is not a number");
    if (arc.to > highest) {
      highest = arc.to;
      highestLine = lineNumber;
    }
    // Tested before the conversion, because in an AttArc the empty string already means epsilon; a
    // blank field would otherwise pass for one.
    if (fields[2].empty() || fields[3].empty()) fail("an arc symbol is empty");
    if (fields.size() == 5 && !IsWeight(fields[4])) fail("the arc's weight is not a number");
    arc.input = Symbol(fields[2]);
    arc.output = Symbol(fields[3]);
    sections.back().arcs.push_back(std::move(arc));
  }
  // The last section need not have a separator after it, so its states are checked here.
  checkStates();
  // A text that ends with a separator has no empty section after it.
  if (sections.size() > 1 && sections.back().arcs.empty() && sections.back().finals.empty())
    sections.pop_back();
  // At least one section is returned, even for an empty text. Empty sections between two
  // separators are kept, so section positions still match the text.
  return sections;
}
