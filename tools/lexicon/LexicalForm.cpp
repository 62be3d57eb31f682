// Splitting lexical forms.
#include "tools/lexicon/LexicalForm.h"

// Splits a form in one pass: text before the first tag is the lemma, text outside brackets after
// it is the tail, which is appended to the lemma. So "punto<n># de" gives the lemma "punto# de"
// and the tag "n", and the helpers below can split or join on '#'. After a false result the form
// may be partly filled.
bool ParseLexicalForm(std::string_view text, LexicalForm& form) {
  form = LexicalForm();
  std::string tail;
  bool afterTags = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos || close == i + 1) return false;
      form.tags.emplace_back(text.substr(i + 1, close - i - 1));
      afterTags = true;
      i = close + 1;
    } else if (afterTags) {
      tail += c;
      ++i;
    } else {
      form.lemma += c;
      ++i;
    }
  }
  if (!tail.empty()) {
    if (tail.front() != '#') return false;  // only a multiword's tail may follow the tags
    form.lemma += tail;
  }
  return !form.lemma.empty();
}

// Without a '#', find gives npos and substr returns the whole lemma.
std::string_view LemmaHead(std::string_view lemma) { return lemma.substr(0, lemma.find('#')); }

std::string_view LemmaTail(std::string_view lemma) {
  const std::size_t hash = lemma.find('#');
  return hash == std::string_view::npos ? std::string_view() : lemma.substr(hash + 1);
}

std::string LemmaText(std::string_view lemma) {
  std::string text;
  for (char c : lemma)
    if (c != '#') text += c;
  return text;
}

std::string JoinTags(const std::vector<std::string>& tags) {
  std::string joined;
  for (const std::string& tag : tags) joined += "<" + tag + ">";
  return joined;
}
