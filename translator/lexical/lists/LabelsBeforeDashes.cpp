// A label that opens a line before a dash is the name it lists, kept as written, and the dash
// goes with it: "NEWS - current version number and list of user-visible changes." (flex's
// README), "link - network device." and "netns - manage network namespaces." (ip(8)), "q - quit
// if paths do not match" (zip(1)). Read as words, "NEWS" became "NOTICIAS", "link" the verb
// "enlazar" and "route" the noun "ruta". As one title (LineTitle, as before a colon) the
// description after it reads as a noun phrase, a command or a sentence of its own
// (clause-structure/manual-shapes/colons-and-semicolons.grammar).
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/LabelBeforeDash.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::KeepLabelsBeforeDashesAsWritten(Dictionary_EX recognisedForms) {
  const size_t dash = DashAfterOpeningLabel(State->words);
  if (dash == 0) return;
  const uint16_t first = State->words[0].text == SpecialWord::kBullet ? 1 : 0;
  for (uint16_t w = first; w <= dash; ++w) {
    ChartCell& cell = Cell(0, w);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (cell.Items[k].IsLexical()) cell.RemoveItem(k);
    }
  }
  AddCodeTextSpan(first, static_cast<uint16_t>(dash), recognisedForms, "N_ENTRY_TITLE");
}
