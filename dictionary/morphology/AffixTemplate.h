// What an entry found through an affix rule must be, and what is made of it for the word as
// written: new grammar symbol, rewritten code strings, semantic classes and translation.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/codes/ArgumentFrame.h"

struct AffixTemplate {
  // 1: only the derivation of entries for unknown words uses the template; the rule iterators
  // pass over its rules.
  uint8_t derivationOnly;
  // Grammar symbol name the found fine part of speech must have (empty where derivationOnly).
  char requiredPOS[26];
  // Grammar symbol name of the new fine part of speech; a trailing apostrophe marks the primed
  // form and is not part of the name.
  char newPOS[26];
  // Per code string: "*" matches any character; past the code's end only "*" and "_" may follow.
  char codeMatch[3][25];
  // Per code string: "$", "*" and "." keep the found code's character, anything else replaces it.
  char codeRewrite[3][25];
  // Class names of the new argument frame, up to the first empty one; "*" first keeps the found
  // paraphrase's frame.
  char semanticClasses[8][12];
  // "@" stands for the found paraphrase's transfer pattern.
  const char* transferPatternTemplate;
  // "@" stands for the found translation; "<{WORD}>" at the end for the word as written, between
  // braces, so that it passes into the translation untranslated.
  const char* translationTemplate;
  // When not 0, replaces the found paraphrase's translation part of speech.
  uint32_t translationPOS;
  // 1: pValue replaces the found fine part of speech's second p-value.
  uint8_t hasPValue;
  int16_t pValue;

  bool IsDerivationOnly() const { return derivationOnly == 1; }

  // Symbol codes of the names (apostrophe dropped); -1 for a name not in the symbol list.
  int RequiredPOSSymbol() const;
  int NewPOSSymbol() const;
  bool NewPOSIsPrimed() const;

  // Whether code string k (0 to 2) of a found fine part of speech fits codeMatch[k].
  bool CodeMatches(const char* code, int k) const;
  // Code string k rewritten by codeRewrite[k]: at most 24 characters plus the NUL.
  void RewriteCode(char (&out)[25], const char* code, int k) const;

  // The frame of a new paraphrase made from a found one's frame.
  void BuildArgumentFrame(ArgumentFrame& out, const ArgumentFrame& in) const;

  std::string ExpandTransferPattern(const std::string& value) const;
  // word: the text as written; headword: the found entry's headword (for "<{STEM}>").
  std::string ExpandTranslationTemplate(const std::string& translation, const std::string& word,
                                        const std::string& headword) const;

  uint32_t TranslationPOSOr(uint32_t value) const {
    return translationPOS != 0 ? translationPOS : value;
  }
  int16_t PValueOr(int16_t value) const { return hasPValue == 1 ? pValue : value; }
};

// The nine templates of the affix rules (T0 to T8), in their fixed order. Constant data,
// initialised before any code runs.
extern const AffixTemplate AffixTemplateTable[9];
