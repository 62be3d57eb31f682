// The affix templates and their operations.
#include "dictionary/morphology/AffixTemplate.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/codes/SemanticClassNames.h"

namespace {

// The apostrophe is cut before the lookup, so "N'" and "N" give the same symbol; NewPOSIsPrimed
// reports the difference. Only one apostrophe is removed.
int SymbolOf(const char* name) {
  std::string_view text(name);
  if (!text.empty() && text.back() == '\'') text.remove_suffix(1);
  return FindGrammarSymbol(text);
}

// An underscore is not in this set, so RewriteCode writes it out as a literal character, although
// CodeMatches lets it stand for a missing one.
bool KeepsCodeCharacter(char c) { return c == '$' || c == '*' || c == '.'; }

}  // namespace

// Fields: derivationOnly, requiredPOS, newPOS, codeMatch, codeRewrite, semanticClasses,
// transferPatternTemplate, translationTemplate, translationPOS, hasPValue, pValue (12345 where
// hasPValue is 0: never used).
// clang-format off
constinit const AffixTemplate AffixTemplateTable[9] = {
    // T0: "Mac"/"Mc" names of persons.
    {0, "N", "N",
     {"***********1***", "***************", "************************"},
     {"$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"personname"}, "", "<{WORD}>", 0, 0, 12345},
    // T1: derivation of unknown "Mac"/"Mc" names.
    {1, "", "N",
     {"", "", ""},
     {"SSSC1112120100_", "014000000000000", "_____________0__1_______"},
     {"personname"}, "", "<{WORD}>", 0, 1, 10856},
    // T2 to T6: family names in the plural, told apart by the class digit at position 11 of
    // the first code.
    {0, "N", "N",
     {"S**********1***", "***************", "************************"},
     {"CCC$$$$02031$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"human"}, "", "@", 0, 0, 12345},
    {0, "N", "N",
     {"S**********2***", "***************", "************************"},
     {"CCC$$$$02032$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"place"}, "", "@", 0, 0, 12345},
    {0, "N", "N",
     {"S**********3***", "***************", "************************"},
     {"CCC$$$$02033$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"institution"}, "", "@", 0, 0, 12345},
    {0, "N", "N",
     {"S**********6***", "***************", "************************"},
     {"CCC$$$$01036$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"*"}, "", "@", 0, 0, 12345},
    {0, "N", "N",
     {"S**********8***", "***************", "************************"},
     {"CCC$$$$01038$$$", "$$$$$$$$$$$$$$$", "$$$$$$$$$$$$$$$$$$$$$$$$"},
     {"*"}, "", "@", 0, 0, 12345},
    // T7: derivation of unknown "-ski" names.
    {1, "", "N",
     {"", "", ""},
     {"SSSC1112120100_", "014000000000000", "_____________0__1_______"},
     {"personname"}, "", "<{WORD}>", 0, 1, -94},
    // T8: ordinary nouns, singular to plural.
    {0, "N", "N",
     {"SSSC1101110M0__", "000000000000000", "________________________"},
     {"PPPC1100120M0__", "000000000000000", "________________________"},
     {"*"}, "", "@", 0, 0, 12345},
};
// clang-format on

namespace {

// The required symbols of the table's templates, looked up once: every affix acceptance asks.
int TableRequiredSymbol(const AffixTemplate* affixTemplate) {
  // Built on the first call and shared by all threads afterwards; entry i belongs to row i of
  // AffixTemplateTable.
  static const std::array<int, std::size(AffixTemplateTable)> symbols = [] {
    std::array<int, std::size(AffixTemplateTable)> found{};
    for (std::size_t i = 0; i < found.size(); ++i) found[i] = SymbolOf(AffixTemplateTable[i].requiredPOS);
    return found;
  }();
  // Rows are recognised by address, not by content. A copy of a row misses here and takes the
  // lookup below, with the same result.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (affixTemplate == &AffixTemplateTable[i]) return symbols[i];
  }
  return SymbolOf(affixTemplate->requiredPOS);
}

}  // namespace

int AffixTemplate::RequiredPOSSymbol() const { return TableRequiredSymbol(this); }

int AffixTemplate::NewPOSSymbol() const { return SymbolOf(newPOS); }

bool AffixTemplate::NewPOSIsPrimed() const {
  // The length test keeps an empty name from indexing before the start of the array.
  const std::size_t length = std::strlen(newPOS);
  return length > 0 && newPOS[length - 1] == '\'';
}

// Compares position by position, then checks what is left of the pattern. With "S**********1***" a
// code needs S at index 0 and 1 at index 11, and may have 12 to 15 characters. An empty pattern
// fits only an empty code.
bool AffixTemplate::CodeMatches(const char* code, int k) const {
  const char* pattern = codeMatch[k];
  std::size_t i = 0;
  for (; code[i] != '\0'; ++i) {
    if (pattern[i] == '\0') return false;
    // Within the code's length an underscore in the pattern matches only an underscore.
    if (pattern[i] != '*' && pattern[i] != code[i]) return false;
  }
  // A shorter code passes if just wildcards remain: "SSSC1101110M0" fits "SSSC1101110M0__".
  for (; pattern[i] != '\0'; ++i) {
    if (pattern[i] != '*' && pattern[i] != '_') return false;
  }
  return true;
}

// Example: "CCC$$$$02031$$$" turns "SSSC11011101" into "CCCC11002031". Indexes 3 to 6 come from
// the code, and the result ends at index 12, where the code has no character to keep.
void AffixTemplate::RewriteCode(char (&out)[25], const char* code, int k) const {
  const char* pattern = codeRewrite[k];
  const std::size_t codeLength = std::strlen(code);
  std::size_t i = 0;
  // The limit of 24 leaves room for the NUL in out.
  for (; i < 24 && pattern[i] != '\0'; ++i) {
    if (!KeepsCodeCharacter(pattern[i])) {
      out[i] = pattern[i];
    } else if (i < codeLength) {
      out[i] = code[i];
    } else {
      // Stopping here, rather than skipping the position, keeps the result free of gaps; later
      // fixed characters of the pattern are dropped too.
      break;
    }
  }
  out[i] = '\0';
}

// Pass two different objects: out is reset before the flags of in are read.
void AffixTemplate::BuildArgumentFrame(ArgumentFrame& out, const ArgumentFrame& in) const {
  if (std::strcmp(semanticClasses[0], "*") == 0) {
    for (int slot = 0; slot < 3; ++slot) out.slots[slot] = in.slots[slot];
    return;
  }
  // Slots 1 and 2 keep their default state; from the found frame only the value flags of slot 0
  // survive.
  out = ArgumentFrame();
  ArgumentSlotInfo& subject = out.slots[0];
  subject.flags = in.slots[0].flags & ArgumentSlotInfo::kValueFlags;
  std::size_t count = 0;
  for (const auto& name : semanticClasses) {
    if (name[0] == '\0') break;
    // Every name of the table is in the list; an unknown one would add no class.
    const int code = SemanticClassNames.CodeOf(name);
    // The count moves on only for a class that was found, so the codes stay contiguous.
    if (code > 0) subject.codes[count++] = static_cast<uint16_t>(code);
  }
}

// Text inserted for "@" is not scanned again, so an "@" inside value stays as it is. An empty
// template gives an empty result whatever value holds.
std::string AffixTemplate::ExpandTransferPattern(const std::string& value) const {
  std::string out;
  for (const char* c = transferPatternTemplate; *c != '\0'; ++c) {
    if (*c == '@') {
      out += value;
    } else {
      out += *c;
    }
  }
  return out;
}

std::string AffixTemplate::ExpandTranslationTemplate(const std::string& translation,
                                                     const std::string& word,
                                                     const std::string& headword) const {
  std::string out;
  for (const char* c = translationTemplate; *c != '\0'; ++c) {
    // The comparison covers the whole rest of the template, so a marker counts only at the very
    // end; followed by more text, it is copied literally. For the word "McDonald", "<{WORD}>"
    // gives "{McDonald}".
    if (std::strcmp(c, "<{WORD}>") == 0) return out + "{" + word + "}";
    if (std::strcmp(c, "<{STEM}>") == 0) return out + "{" + headword + "}";
    if (*c == '@') {
      out += translation;
    } else {
      out += *c;
    }
  }
  return out;
}
