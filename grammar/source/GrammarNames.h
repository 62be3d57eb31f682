// The names a grammar gives itself: names of tree-rule condition and action kinds and of
// navigation modes, the layouts of the Spanish feature strings with their named fields, and word
// sets. The grammar declares them (docs/grammar-source-format.md); the compiler reads rules
// written with them, and the converter rewrites numeric forms into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The declaring calls throw std::invalid_argument with a message that names what is wrong.
class GrammarNames {
 public:
  // A name of a condition or action kind, with the text it stands for when the rule gives none.
  struct KindName {
    std::string name;
    uint8_t kind = 0;
    std::optional<std::string> defaultText;
  };

  // The fields of one feature-string layout; position 0 is the word class letter ("class").
  struct Layout {
    std::string name;
    char letter = 0;
    std::vector<std::pair<std::string, size_t>> fields;  // name, position (1 up)
  };

  void DeclareKind(bool action, const std::string& name, uint8_t kind,
                   std::optional<std::string> defaultText);
  void DeclareNavigation(const std::string& name, uint8_t mode);
  void DeclareLayout(const std::string& name, char letter);
  void DeclareField(const std::string& layout, const std::string& field, size_t position);
  void DeclareSet(const std::string& name);
  void AddSetMember(const std::string& set, const std::string& member);

  const KindName* FindKind(bool action, std::string_view name) const;
  // The first name declared for a kind, if any.
  const KindName* NameOfKind(bool action, uint8_t kind) const;
  std::optional<uint8_t> FindNavigation(std::string_view name) const;
  const std::string* NameOfNavigation(uint8_t mode) const;
  const Layout* FindLayout(std::string_view name) const;
  const std::vector<Layout>& Layouts() const { return layouts_; }
  const std::vector<std::string>* FindSet(std::string_view name) const;
  // The declared names of condition (or action) kinds, of navigation modes and of layouts, for
  // suggestions.
  std::vector<std::string_view> KindNames(bool action) const;
  std::vector<std::string_view> NavigationNames() const;
  std::vector<std::string_view> LayoutNames() const;
  // The sets in the order they were declared.
  const std::vector<std::string>& SetNames() const { return setOrder_; }

  // Whether a word begins or continues a named feature pattern: "NAME=VALUE", or (first) a
  // layout name.
  bool IsFeatureWord(std::string_view word, bool first) const;
  // The feature pattern that "[LAYOUT] [class=L] FIELD=VALUE..." stands for: the class letter at
  // position 0, each value at its field's position, "?" between them and a closing "*".
  std::string FeaturePattern(const std::vector<std::string>& words) const;
  // The named words for a pattern, when it has a named form that gives it back exactly. A pattern
  // without a class letter takes the first layout that names its positions, trying the layouts of
  // the hint letters first.
  std::optional<std::vector<std::string>> NameFeaturePattern(std::string_view pattern,
                                                             std::string_view hintLetters) const;

 private:
  const Layout* LayoutOfLetter(char letter) const;

  std::vector<KindName> conditions_;
  std::vector<KindName> actions_;
  std::vector<std::pair<std::string, uint8_t>> navigation_;
  std::vector<Layout> layouts_;
  std::map<std::string, std::vector<std::string>, std::less<>> sets_;
  std::vector<std::string> setOrder_;
};

// Words that a tree-rule item reads as its own options, which no name may take.
bool IsTreeItemOption(std::string_view word);
