// The words and marks after which a clause, and so its subject, begins.
#pragma once

#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/ReadingFacts.h"

inline bool OpensClause(std::string_view word) {
  static constexpr std::string_view kOpeners[] = {
      "and", "or", "but", "when", "whenever", "if", "unless", "because", "while",
      "that", "whether", "since", "once", "where", "although", "so"};
  return EqualsAnyNoCaseAscii(word, kOpeners);
}

inline bool IsMarkBeforeClause(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || symbol == "OPENPAREN";
}
