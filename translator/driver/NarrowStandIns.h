// Words that the core's narrow text cannot hold, carried through a sentence's translation under
// stand-in names and written back as they came.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/pipeline/TokenId.h"

class TokenIdAllocator;
class TokenTextStore;

// The core reads a sentence narrowed to code page 1252, where "Łódź", "αβγ" or an emoji would
// become "?" and be translated as punctuation. Before the core sees such a token, the driver
// gives it a substitute: a new token of the same kind whose text is a stand-in name that no
// English or Spanish word has (translator/sentence/StandInNames.h), in the case pattern of the
// original, so that the core takes it for an unknown word, a name or (for signs) an identifier
// and copies it into the Spanish text. The Spanish text then gets the original texts back in
// place of the names, and everything that records the sentence's tokens gets the original
// tokens back.
//
// One per sentence driver, for one sentence (or piece) at a time.
class NarrowStandIns {
 public:
  // Forgets the last sentence's names, then gives a substitute to every word or punctuation
  // token of tokens (replaced in place) whose text code page 1252 cannot hold. Tokens that
  // sentence preparation replaces by special words (dashes, quotes, bullets, line breaks, tabs,
  // signs) and blanks keep their own, since their text never reaches the Spanish. When every
  // marker candidate occurs in the sentence's own text nothing is substituted.
  void Substitute(std::vector<TokenId>& tokens, TokenIdAllocator& allocator, TokenTextStore& store);

  bool Empty() const { return originals_.empty(); }
  void Clear();

  // The token a substitute stands for; any other token is its own original.
  TokenId Original(TokenId token) const;

  // The Spanish text widened from code page 1252 with each stand-in name (in whatever ASCII case
  // the core left it) replaced by the text it stands for. wideOffsets receives, for every narrow
  // offset 0 to target.size(), the 16-bit offset it became (inside a name: its end).
  std::u16string Restore(std::string_view target, std::vector<uint32_t>* wideOffsets) const;

  // The narrow text (code page 1252, "?" for what it cannot hold) of the word a narrow text
  // that is exactly a stand-in name stands for; any other text as it is.
  std::string NarrowOriginalOf(const std::string& text) const;

 private:
  // The index of the name at target[at], or -1 when none starts there. afterName: a name
  // ends right before at.
  int64_t NameAt(std::string_view target, size_t at, bool afterName) const;

  std::string marker_;
  std::vector<std::u16string> originals_;       // by name index
  std::vector<std::string> names_;              // by name index, in lower case
  std::map<uint32_t, TokenId> originalTokens_;  // by the substitute's serial
};
