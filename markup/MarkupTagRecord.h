// How one tag of a markup scheme behaves: its flags and its four name sets.
#pragma once

#include <functional>
#include <set>
#include <string>

// An ordered set of upper-case names, compared unit by unit.
using MarkupNameSet = std::set<std::u16string, std::less<>>;

struct MarkupTagFlags {
  bool empty = false;          // EMPTY: no content and no end tag
  bool treatAsEmpty = false;   // TREATASEMPTY: content read raw, start tag and content one token
  bool breaking = false;       // BREAKING: the tag stands alone between sentence ends
  bool dontCopy = false;       // DONTCOPY
  bool dontTranslate = false;  // DONTTRANSLATE: the element is passed through untranslated

  friend bool operator==(const MarkupTagFlags&, const MarkupTagFlags&) = default;
};

struct MarkupTagRecord {
  MarkupTagFlags flags;
  MarkupNameSet canContain;          // tags that may stand inside this one
  MarkupNameSet requiredContainers;  // tags of which one must enclose this one
  MarkupNameSet dontCopyAttributes;  // attributes removed from this tag on output
  MarkupNameSet translateAttributes; // attributes whose values are translated in this tag

  friend bool operator==(const MarkupTagRecord&, const MarkupTagRecord&) = default;
};
