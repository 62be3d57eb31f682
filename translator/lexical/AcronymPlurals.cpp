// An acronym written with the small "s" of its plural is a plural name kept as written, never the
// plural of the ordinary word it spells:
//   "Group parents of sub-trees to provide more readable output for RAIDs and Multi-path
//   devices." (lsblk(8))
//   "Show policy URLs in the signature being verified." (gpg(1))
//   "for a background command on systems that recycle PIDs very quickly." (bash's changelog)
// An acronym that the dictionary translates as itself ("DVDs": "DVD") keeps its entry, and so
// does a placeholder in capitals that the dictionary finds as a small word ("List information
// about the FILEs", ls --help): the word it stands for.
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Two capitals or more and a small "s": "RAIDs", "PIDs", "URLs".
bool IsAcronymPlural(const std::string& text) {
  if (text.size() < 3 || text.back() != 's') return false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] < 'A' || text[i] > 'Z') return false;
  }
  return true;
}

}  // namespace

bool LexicalAnalysisContext::TranslatesAsAcronym(uint16_t word) const {
  const std::string& text = State->words[word].text;
  const std::string_view acronym(text.data(), text.size() - 1);
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    const ChartItem& item = cell.Items[k];
    if (!item.IsLexical()) continue;
    for (const Paraphrase_EX& translation : TranslationsOf(ReadingOf(item))) {
      if (GetFinePOSTranslation(translation).starts_with(acronym)) return true;
    }
  }
  return false;
}

void LexicalAnalysisContext::ReadAcronymPluralsAsNames(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w < count; ++w) {
    if (!IsAcronymPlural(words[w].text) || TranslatesAsAcronym(w) ||
        (words[w].wordFlags & kDictionaryHasLowerCaseFlag) != 0) {
      continue;
    }
    Cell(0, w).FreeItems();
    AddWordReading(w, recognisedForms, kUseSurfaceFormTranslation, "PL_N");
  }
}
