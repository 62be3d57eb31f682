// The tags of an HTML page in order, and whether a translation of the page kept them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every tag of the page in order, read as a browser reads HTML, apart from the engine's own
// scanner: start and end tags (a quote opens a string only where an attribute value starts),
// comments, declarations, and the raw content of script and style elements as one piece each.
// Character references and a "<" that opens no tag are text.
std::vector<std::u16string> PageTags(const std::u16string& page);

// How the tags of a translation differ from those of its source page.
struct TagDifference {
  bool same = true;
  std::size_t at = 0;  // the index of the first tag that differs
  std::u16string source;       // the source's tag there (empty: none left)
  std::u16string translation;  // the translation's tag there (empty: none left)
};

// Compares the tags of a translation written in charset with those of its source. A translation
// keeps its source's markup when it has the same tags in the same order, except that each
// character-set declaration names charset, and that a page without one may have gained the
// declaration <META http-equiv="Content-Type" content="text/html; charset=..."> naming charset.
TagDifference CompareTranslatedTags(const std::vector<std::u16string>& source,
                                    const std::vector<std::u16string>& translation,
                                    const std::u16string& charset);
