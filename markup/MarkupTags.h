// The tables of one markup scheme and the rules for reading a markup string: what a piece of
// markup is, which tag it names and how that tag behaves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/pipeline/TokenId.h"
#include "markup/MarkupTagRecord.h"

class TokenTextStore;

// Markup types written by ClassifyMarkup.
namespace MarkupType {
inline constexpr int Reference = 0;  // "&..."
inline constexpr int StartTag = 1;   // "<" followed by anything but "/"
inline constexpr int EndTag = 2;     // "</..."
}  // namespace MarkupType

// Abstract: a concrete class decides how markup text is read and which tokens are markup; this
// base answers the questions about tags from the tables. Tag names are held upper case; tag
// relations compare names without regard to ASCII case.
//
// The tables are filled once (by the scheme reader, on an empty object) and only read
// afterwards. Copies share the tables they were made from until one of them adds an entry, so a
// job's copy of a cached scheme costs no table copy. An object is used by one thread at a time;
// distinct copies may be used by distinct threads.
//
// Texts given as const char16_t* are zero-terminated; a null text does not classify.
class MarkupTags {
public:
  using TagTable = std::map<std::u16string, MarkupTagRecord, std::less<>>;
  // One reference name per UTF-16 unit, ordered by the unit.
  using CharRefTable = std::map<char16_t, std::u16string>;

  MarkupTags();
  // The copy has the other's tables and no token store.
  MarkupTags(const MarkupTags& other);
  MarkupTags& operator=(const MarkupTags&) = delete;
  virtual ~MarkupTags();

  // Adds every entry of the other's tables that this object's tables lack (the first entry of a
  // key stays) and takes the other's token store. Nothing when other is this object.
  void Assign(const MarkupTags& other);

  // The store in which the token-taking operations find a token's text; null until set.
  TokenTextStore* GetTokenTextStore() const { return store_; }
  void SetTokenTextStore(TokenTextStore* store) { store_ = store; }

  // --- Classification ---

  // Whether the text is markup with a non-empty name. The name (as written) is set only when one
  // was read; the type is written as soon as it is known, even when the result is false (the
  // empty tag "<>" gives type StartTag and false).
  virtual bool ClassifyMarkup(const char16_t* text, std::u16string* name = nullptr,
                              int* type = nullptr) const;
  // The same over length characters.
  virtual bool ClassifyMarkup(const char16_t* text, uint32_t length, std::u16string* name,
                              int* type) const = 0;

  // Whether the token is of one of the markup kinds.
  virtual bool IsMarkupToken(TokenId token) const = 0;

  // --- Tag strings ---

  // The end tag that closes the start tag: "<" + "/" + the name as written + ">".
  virtual std::u16string EndTagFor(std::u16string_view startTag) const = 0;
  // The bare start tag for an end tag: leading blanks and the "/" at position 1 removed.
  virtual std::u16string StartTagFor(std::u16string_view endTag) const = 0;
  // EndTagFor of the token's text when the token is markup with text in the store, a start tag
  // and not an empty element; otherwise empty.
  virtual std::u16string EndTagForToken(TokenId token) const;
  // StartTagFor of the token's text when the token is markup with text in the store and an end
  // tag; otherwise empty.
  virtual std::u16string StartTagForToken(TokenId token) const;

  // A copy on the heap, made with the copy constructor (so without a token store).
  virtual std::unique_ptr<MarkupTags> Clone() const = 0;

  // --- Declarations and empty elements ---

  // Whether the markup is a declaration: a start-type name beginning with "!" or "?" (comments,
  // DOCTYPE, marked sections, processing instructions).
  virtual bool IsDeclaration(const char16_t* text, uint32_t length) const = 0;
  virtual bool IsDeclarationText(const char16_t* text) const;
  // False unless the token is markup whose text is in the store.
  virtual bool IsDeclarationToken(TokenId token) const;

  // A reference is empty, an end tag is not, any other markup is empty when its tag is declared
  // EMPTY.
  virtual bool IsEmptyElement(const char16_t* text, uint32_t length) const;
  virtual bool IsEmptyElementText(const char16_t* text) const;

  // --- Tag relations ---

  // True when the container is an end tag, the child does not classify or is a reference, the
  // container's tag is undeclared, the child's name is in the container's can-contain set, or the
  // child's tag is undeclared. A declared tag that is not listed may not stand inside.
  virtual bool CanContain(const char16_t* container, const char16_t* child) const;

  // Whether the container's (upper-cased) name is one of the child's required containers. False
  // for an end-tag container, a child that does not classify, a reference, or a child without
  // required containers.
  bool IsRequiredContainer(const char16_t* container, const char16_t* child) const;

  // Both classify, the first as a start tag and the second as an end tag, with equal names.
  bool IsMatchingEndTag(const char16_t* startTag, const char16_t* endTag) const;
  bool IsMatchingEndTagChars(const char16_t* startTag, const char16_t* endTag,
                             uint32_t endLength) const;
  // Both classify with the same type and equal names.
  bool IsSameTag(const char16_t* first, const char16_t* second) const;

  // True when the text classifies (any type) and its name equals name without regard to ASCII
  // case.
  static bool TagNameIs(const MarkupTags& tags, const char16_t* text, std::u16string_view name);

  // --- Tag records ---

  // The record of a start or end tag's upper-cased name, or TagRecords().end() for other markup,
  // for a text that does not classify and for an undeclared tag.
  TagTable::const_iterator FindTagRecord(const char16_t* text, uint32_t length) const;
  TagTable::const_iterator FindTagRecordForMarkup(const char16_t* markup) const;

  // --- Character references ---

  // The unit of the reference's name (after one leading "&", up to ";", LF or the end), matched
  // exactly against the declared names in unit order. False when none matches.
  bool FindCharRef(const char16_t* reference, char16_t* unit) const;
  // Whether the reference's name is declared PRESERVE.
  bool IsPreservedCharRef(const char16_t* reference) const;

  // --- The tables ---

  const TagTable& TagRecords() const { return tables_->tags; }
  const CharRefTable& CharRefs() const { return tables_->charRefs; }
  const MarkupNameSet& PreservedCharRefs() const { return tables_->preserved; }
  const MarkupNameSet& GlobalTranslateAttributes() const { return tables_->globalTranslate; }
  bool Empty() const;

  // Adders for the scheme reader. An existing key keeps its entry; the result says whether the
  // entry was added. Tag names are given upper case.
  bool AddTagRecord(std::u16string_view name, const MarkupTagRecord& record);
  bool AddCharRef(char16_t unit, std::u16string_view name);
  void AddPreservedCharRef(std::u16string_view name);
  void AddGlobalTranslateAttribute(std::u16string_view name);

private:
  struct Tables {
    TagTable tags;
    CharRefTable charRefs;
    MarkupNameSet preserved;
    MarkupNameSet globalTranslate;
  };

  // The tables, unshared, for a change.
  Tables& MutableTables();
  // The token's text when the token is markup and its text is in the store; null otherwise.
  const char16_t* MarkupTokenText(TokenId token) const;

  TokenTextStore* store_ = nullptr;
  // Never null. Shared between copies and changed in place only while this object is its one
  // owner (MutableTables).
  std::shared_ptr<Tables> tables_;
};

// The name characters of markup: ".", "-" and every unit whose low 8 bits are an ASCII letter or
// digit.
bool IsMarkupNameUnit(char16_t unit);
