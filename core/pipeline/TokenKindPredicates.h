// Small tests over token kinds and words that the English stages share.
#pragma once

#include <string>

#include "core/pipeline/TokenId.h"

class TokenTextStore;

// True for kinds 3..25, 27..30 and 32..34 (32 counts although it has no name).
bool IsPunctuationOrWordKind(int kind);

// True for the punctuation kinds that end a clause (5..18, 20, 24, 25, 30), and for a "Word"
// whose text in store is exactly ","; false without a store or text.
bool IsClauseBoundaryToken(TokenId token, TokenTextStore* store);

// Whole-word, case-sensitive match against the English day and month names.
bool IsDayOrMonthName(const std::string& word);

// True when every byte is an ASCII capital A-Z; true for the empty string.
bool IsAllUpperCaseAscii(const std::string& word);
