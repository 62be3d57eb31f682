// A lexical form "lemma<tag><tag>" split into its lemma and tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lemma keeps a multiword's fixed tail after '#' ("punto# de equilibrio"), wherever the
// form had the tail: before the tags, as the bilingual transducer writes it, or after them
// ("punto<n><m><sg># de equilibrio"), as the generators want it.
struct LexicalForm {
  std::string lemma;
  std::vector<std::string> tags;  // without the angle brackets
};

// Returns false when a tag is not closed or empty, or the lemma is empty.
bool ParseLexicalForm(std::string_view text, LexicalForm& form);

// The head of a lemma (before '#') and its tail (after "#", without the '#').
std::string_view LemmaHead(std::string_view lemma);
std::string_view LemmaTail(std::string_view lemma);

// The words of a lemma as written text: "take# part" -> "take part".
std::string LemmaText(std::string_view lemma);

// Tags as written in a form: {"n","m"} -> "<n><m>".
std::string JoinTags(const std::vector<std::string>& tags);
