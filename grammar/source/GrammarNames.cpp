// Declared names and the feature patterns spelt with them.
#include "grammar/source/GrammarNames.h"

#include <algorithm>
#include <stdexcept>

#include "grammar/source/CloseMatches.h"

namespace {

// Position 0 of a pattern, which no layout lists among its fields. DeclareField refuses this name,
// and FeaturePattern keeps its value apart from the other FIELD=VALUE pairs.
constexpr std::string_view kClassField = "class";
// Bounds the length of a pattern: FeaturePattern grows its text to position + 1, so it yields at
// most 64 characters and the closing "*".
constexpr size_t kMaxFeaturePosition = 63;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name starts with a letter and holds letters, digits, "-" and "_", so that it never reads as
// a number, a quoted text or a "NAME=VALUE" pair.
void CheckName(std::string_view what, std::string_view name) {
  // The empty test has to come first, because name[0] may not be read on an empty view.
  const bool plain =
      !name.empty() && IsLetter(name[0]) && std::all_of(name.begin(), name.end(), [](char c) {
        return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
      });
  if (!plain) {
    throw std::invalid_argument(std::string(what) + " " + Quote(name) +
                                " must start with a letter and hold only letters, digits, "
                                "\"-\" and \"_\"");
  }
  // These words pass the spelling test above, so they need a refusal of their own; "in" is listed
  // here because IsTreeItemOption does not cover it.
  if (IsTreeItemOption(name) || name == "in") {
    throw std::invalid_argument(std::string(what) + " " + Quote(name) +
                                " is a word that tree rules already use");
  }
}

// A feature character: one printable ASCII character that is not a wildcard of the patterns
// and that a bare source word can hold.
bool IsFeatureCharacter(std::string_view value) {
  // The size test guards value[0]. Bytes from 0x80 up fail whether char is signed (negative, so
  // not above a space) or unsigned (not below 0x7F). "=" is allowed, since FeaturePattern splits a
  // word at its first "=".
  return value.size() == 1 && value[0] > ' ' && value[0] < 0x7F && value[0] != '?' &&
         value[0] != '*' && value[0] != '"' && value[0] != ';';
}

std::string FieldList(const GrammarNames::Layout& layout) {
  std::string list = std::string(kClassField);
  for (const auto& [name, position] : layout.fields) list += " " + name;
  return list;
}

}  // namespace

bool IsTreeItemOption(std::string_view word) {
  return word == "param" || word == "second" || word == "after" || word == "before" ||
         word == "nav";
}

// Actions and conditions are separate lists, so one name may stand in both. Only the name must be
// unique within its list; the kind number is not compared, and NameOfKind answers with the first
// name declared for it.
void GrammarNames::DeclareKind(bool action, const std::string& name, uint8_t kind,
                               std::optional<std::string> defaultText) {
  CheckName(action ? "action name" : "condition name", name);
  std::vector<KindName>& names = action ? actions_ : conditions_;
  if (FindKind(action, name) != nullptr) {
    throw std::invalid_argument(std::string(action ? "action " : "condition ") + Quote(name) +
                                " is declared twice");
  }
  names.push_back({name, kind, std::move(defaultText)});
}

void GrammarNames::DeclareNavigation(const std::string& name, uint8_t mode) {
  CheckName("navigation name", name);
  // Tests whether the optional holds a value, not the mode itself, so a navigation with mode 0
  // also counts as declared.
  if (FindNavigation(name)) {
    throw std::invalid_argument("navigation " + Quote(name) + " is declared twice");
  }
  navigation_.emplace_back(name, mode);
}

void GrammarNames::DeclareLayout(const std::string& name, char letter) {
  CheckName("feature layout name", name);
  if (FindLayout(name) != nullptr) {
    throw std::invalid_argument("feature layout " + Quote(name) + " is declared twice");
  }
  // The view is given length 1 explicitly because a lone char has no terminator. Digits and most
  // punctuation pass too, not just letters.
  if (!IsFeatureCharacter(std::string_view(&letter, 1))) {
    throw std::invalid_argument(
        "the class letter of feature layout " + Quote(name) +
        " is not one printable character other than \"?\", \"*\", \";\" or a quote");
  }
  // One letter may belong to one layout only, because FeaturePattern and NameFeaturePattern pick
  // the layout from the class letter alone.
  if (const Layout* other = LayoutOfLetter(letter)) {
    throw std::invalid_argument("class letter " + Quote(std::string(1, letter)) +
                                " already belongs to feature layout " + Quote(other->name));
  }
  layouts_.push_back({name, letter, {}});
}

// The layout must be declared before its fields. Fields keep their declaration order, which need
// not follow their positions.
void GrammarNames::DeclareField(const std::string& layoutName, const std::string& field,
                                size_t position) {
  CheckName("feature field name", field);
  if (field == kClassField) {
    throw std::invalid_argument("\"class\" is the word class letter at position 0 of every layout");
  }
  // Searches directly instead of through FindLayout, which returns a pointer to const, while the
  // field has to be added to the layout.
  auto layout = std::find_if(layouts_.begin(), layouts_.end(),
                             [&](const Layout& l) { return l.name == layoutName; });
  if (layout == layouts_.end()) {
    throw std::invalid_argument("unknown feature layout " + Quote(layoutName) +
                                DidYouMean(layoutName, LayoutNames()));
  }
  if (position == 0 || position > kMaxFeaturePosition) {
    throw std::invalid_argument("field " + Quote(field) + ": positions run from 1 to " +
                                std::to_string(kMaxFeaturePosition) + " (0 is the class letter)");
  }
  // One pass keeps names and positions both unique within the layout, so a field leads to one
  // position and a position back to one field. NameFeaturePattern relies on the way back.
  for (const auto& [name, at] : layout->fields) {
    if (name == field) {
      throw std::invalid_argument("feature layout " + Quote(layoutName) + " already has field " +
                                  Quote(field));
    }
    if (at == position) {
      throw std::invalid_argument("position " + std::to_string(position) + " of layout " +
                                  Quote(layoutName) + " is already field " + Quote(name));
    }
  }
  layout->fields.emplace_back(field, position);
}

void GrammarNames::DeclareSet(const std::string& name) {
  CheckName("word set name", name);
  if (FindSet(name) != nullptr) {
    throw std::invalid_argument("word set " + Quote(name) + " is declared twice");
  }
  // The two containers must change together: sets_ finds the members by name, setOrder_ remembers
  // the order of declaration.
  sets_.emplace(name, std::vector<std::string>{});
  setOrder_.push_back(name);
}

// The set must already be declared: at() throws std::out_of_range for an unknown name, not the
// std::invalid_argument used for a duplicate. Members keep the order they were added in and are
// not held to the spelling rules of CheckName.
void GrammarNames::AddSetMember(const std::string& set, const std::string& member) {
  std::vector<std::string>& members = sets_.at(set);
  if (std::find(members.begin(), members.end(), member) != members.end()) {
    throw std::invalid_argument("word set " + Quote(set) + " lists " + Quote(member) + " twice");
  }
  members.push_back(member);
}

// The pointer refers into the vector, so a later DeclareKind on the same list can invalidate it.
const GrammarNames::KindName* GrammarNames::FindKind(bool action, std::string_view name) const {
  const std::vector<KindName>& names = action ? actions_ : conditions_;
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const KindName& k) { return k.name == name; });
  return found == names.end() ? nullptr : &*found;
}

const GrammarNames::KindName* GrammarNames::NameOfKind(bool action, uint8_t kind) const {
  const std::vector<KindName>& names = action ? actions_ : conditions_;
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const KindName& k) { return k.kind == kind; });
  return found == names.end() ? nullptr : &*found;
}

std::optional<uint8_t> GrammarNames::FindNavigation(std::string_view name) const {
  for (const auto& [known, mode] : navigation_) {
    if (known == name) return mode;
  }
  return std::nullopt;
}

const std::string* GrammarNames::NameOfNavigation(uint8_t mode) const {
  for (const auto& [name, known] : navigation_) {
    if (known == mode) return &name;
  }
  return nullptr;
}

// The views point at the stored names and copy nothing; they must not be kept across a later
// DeclareKind, which may move the entries.
std::vector<std::string_view> GrammarNames::KindNames(bool action) const {
  std::vector<std::string_view> names;
  for (const KindName& k : action ? actions_ : conditions_) names.push_back(k.name);
  return names;
}

std::vector<std::string_view> GrammarNames::NavigationNames() const {
  std::vector<std::string_view> names;
  for (const auto& [name, mode] : navigation_) names.push_back(name);
  return names;
}

std::vector<std::string_view> GrammarNames::LayoutNames() const {
  std::vector<std::string_view> names;
  for (const Layout& layout : layouts_) names.push_back(layout.name);
  return names;
}

const GrammarNames::Layout* GrammarNames::FindLayout(std::string_view name) const {
  const auto found = std::find_if(layouts_.begin(), layouts_.end(),
                                  [&](const Layout& l) { return l.name == name; });
  return found == layouts_.end() ? nullptr : &*found;
}

// Gives null for "?", since DeclareLayout never accepts that as a letter.
const GrammarNames::Layout* GrammarNames::LayoutOfLetter(char letter) const {
  const auto found = std::find_if(layouts_.begin(), layouts_.end(),
                                  [&](const Layout& l) { return l.letter == letter; });
  return found == layouts_.end() ? nullptr : &*found;
}

const std::vector<std::string>* GrammarNames::FindSet(std::string_view name) const {
  const auto found = sets_.find(name);
  return found == sets_.end() ? nullptr : &found->second;
}

// A layout name counts only as the first word. Anything with text before "=" counts as well, even
// "case=" with no value, so that FeaturePattern gets to reject it with a precise message.
bool GrammarNames::IsFeatureWord(std::string_view word, bool first) const {
  if (first && FindLayout(word) != nullptr) return true;
  const size_t equals = word.find('=');
  return equals != std::string_view::npos && equals > 0;
}

std::string GrammarNames::FeaturePattern(const std::vector<std::string>& words) const {
  const Layout* layout = nullptr;
  size_t at = 0;
  if (!words.empty() && words[0].find('=') == std::string::npos) {
    layout = FindLayout(words[0]);
    if (layout == nullptr) {
      throw std::invalid_argument("unknown feature layout " + Quote(words[0]) +
                                  DidYouMean(words[0], LayoutNames()));
    }
    at = 1;
  }
  std::optional<char> letter;
  // Fields are collected first and placed later, because "class=" may follow them and still decide
  // which layout gives their positions, as in "case=g class=N".
  std::vector<std::pair<std::string, std::string>> pairs;
  for (; at < words.size(); ++at) {
    const size_t equals = words[at].find('=');
    if (equals == std::string::npos || equals == 0) {
      throw std::invalid_argument("expected FIELD=VALUE, not " + Quote(words[at]));
    }
    std::string field = words[at].substr(0, equals);
    std::string value = words[at].substr(equals + 1);
    if (!IsFeatureCharacter(value)) {
      throw std::invalid_argument("the value of " + Quote(words[at]) +
                                  " is not one printable character other than \"?\", \"*\", "
                                  "\";\" or a quote");
    }
    if (field == kClassField) {
      if (letter) throw std::invalid_argument("\"class\" is given twice");
      letter = value[0];
    } else {
      pairs.emplace_back(std::move(field), std::move(value));
    }
  }
  // A layout name alone is refused, as it would restrict nothing. "class=N" alone passes and needs
  // no layout, even when no layout has that letter.
  if (!letter && pairs.empty()) {
    throw std::invalid_argument("a feature pattern names no field");
  }
  if (layout == nullptr && !pairs.empty()) {
    layout = letter ? LayoutOfLetter(*letter) : nullptr;
    if (layout == nullptr) {
      std::string known;
      for (const Layout& l : layouts_) known += (known.empty() ? "" : ", ") + l.name;
      throw std::invalid_argument(
          (letter ? "no feature layout has class letter " + Quote(std::string(1, *letter))
                  : std::string("the fields need a feature layout")) +
          "; name one first (" + (known.empty() ? "none is declared" : known) + ")");
    }
  }
  std::string pattern(1, letter.value_or('?'));
  for (const auto& pair : pairs) {
    const std::string& field = pair.first;
    const std::string& value = pair.second;
    const auto found = std::find_if(layout->fields.begin(), layout->fields.end(),
                                    [&](const auto& f) { return f.first == field; });
    if (found == layout->fields.end()) {
      std::vector<std::string_view> fields;
      for (const auto& [name, at] : layout->fields) fields.push_back(name);
      const std::string close = DidYouMean(field, fields);
      const std::string list = FieldList(*layout);
      throw std::invalid_argument(
          "feature layout " + Quote(layout->name) + " has no field " + Quote(field) +
          (close.empty() ? "; its fields are " + list : close + " (its fields are " + list + ")"));
    }
    const size_t position = found->second;
    // Skipped positions are filled with "?". The text only ever grows, so fields may be given in
    // any order.
    if (pattern.size() <= position) pattern.resize(position + 1, '?');
    // "?" can mark a free slot because IsFeatureCharacter refuses it as a value; anything else
    // here was written by an earlier pair for the same field.
    if (pattern[position] != '?') {
      throw std::invalid_argument("field " + Quote(field) + " is given twice");
    }
    pattern[position] = value[0];
  }
  return pattern + "*";
}

// The reverse of FeaturePattern: "N?gs*" becomes class=N, case=g, number=s. Gives nullopt when the
// declared names cannot spell exactly this pattern.
std::optional<std::vector<std::string>> GrammarNames::NameFeaturePattern(
    std::string_view pattern, std::string_view hintLetters) const {
  // Two characters at least, so the body is not empty and body[0] can be read.
  if (pattern.size() < 2 || pattern.back() != '*') return std::nullopt;
  const std::string_view body = pattern.substr(0, pattern.size() - 1);
  if (body.find('*') != std::string_view::npos) return std::nullopt;
  std::vector<size_t> used;
  for (size_t i = 1; i < body.size(); ++i) {
    if (body[i] != '?') used.push_back(i);
  }
  const char letter = body[0];
  const auto covers = [&](const Layout& layout) {
    return std::all_of(used.begin(), used.end(), [&](size_t position) {
      return std::any_of(layout.fields.begin(), layout.fields.end(),
                         [&](const auto& f) { return f.second == position; });
    });
  };
  const Layout* layout = nullptr;
  if (letter != '?') {
    layout = LayoutOfLetter(letter);
    // With no used positions the layout may stay null: it is then never dereferenced, as the words
    // consist of the class letter alone.
    if (!used.empty() && (layout == nullptr || !covers(*layout))) return std::nullopt;
  } else {
    if (used.empty()) return std::nullopt;
    // Without a class letter several layouts may fit, so those of the hint letters are tried
    // first, in the order given, and then the others in declaration order.
    for (const char hint : hintLetters) {
      const Layout* candidate = LayoutOfLetter(hint);
      if (candidate != nullptr && covers(*candidate)) {
        layout = candidate;
        break;
      }
    }
    for (size_t i = 0; layout == nullptr && i < layouts_.size(); ++i) {
      if (covers(layouts_[i])) layout = &layouts_[i];
    }
    if (layout == nullptr) return std::nullopt;
  }
  std::vector<std::string> words;
  if (letter == '?') {
    words.push_back(layout->name);
  } else {
    words.push_back(std::string(kClassField) + "=" + letter);
  }
  for (const size_t position : used) {
    const auto field = std::find_if(layout->fields.begin(), layout->fields.end(),
                                    [&](const auto& f) { return f.second == position; });
    words.push_back(field->first + "=" + body[position]);
  }
  try {
    if (FeaturePattern(words) != pattern) return std::nullopt;
  } catch (const std::invalid_argument&) {
    // Reached when the pattern holds a character that FeaturePattern refuses as a value, such as
    // ";" or a space.
    return std::nullopt;
  }
  return words;
}
