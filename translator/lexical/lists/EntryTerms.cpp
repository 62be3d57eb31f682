// The term that opens an entry of a list and its header in capitals are one name kept as written:
// "suid SUID saved user ID." and "bsdtime TIME accumulated cpu time, user + system." (ps(1)), "gnu
// GNU tar 1.13.x format" (tar(1)); so is a term before a sentence: "raw Compress or uncompress a
// raw stream" (xz(1)), "VISUAL The name of the editor" (less(1)), "HOME Set to the path of the
// user's home directory." (ssh(1)). Read as words, the term and the header were translated ("time
// TIME" as "TIEMPO de tiempo") or taken into the description's noun phrase. As one title
// (CHAPTHEAD, a heading) the description after them reads as a noun phrase,
// a command or a sentence of its own (clause-structure/manual-shapes/entry-terms.grammar).
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/EntryTerm.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::KeepEntryTermsAsWritten(Dictionary_EX recognisedForms) {
  const size_t words = EntryTermWords(State->words);
  if (words == 0) return;
  // A span of one word keeps the word's own readings beside it: they go, as after a label
  // (lists/OptionListLabels.cpp), so that "d Delete pattern space" is no noun "d".
  if (words == 1) {
    ChartCell& cell = Cell(0, 0);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (cell.Items[k].IsLexical()) cell.RemoveItem(k);
    }
    // The sentence after the term opens with it, so the name that the lexicon gives a command at
    // the head of a line ("Copy", "Delete": quality/menu-commands-before-objects.grammar) is no
    // noun here: "cat Copy standard input to standard output" (cat(1)), "d Delete pattern space"
    // (sed(1)) say the command.
    ChartCell& next = Cell(0, 1);
    for (uint16_t k = next.ItemCount; k-- > 0;) {
      if (!next.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(next.Items[k]);
      if (CategoryValueOf(reading) == kNounCategoryValue &&
          GrammarCodesOf(reading).fields[1][13] == '1') {
        next.RemoveItem(k);
      }
    }
  }
  // A term alone is a title as a heading before its colon is, before a sentence, a command or a
  // noun phrase alike (LineTitle); a term and its header come before a description, mostly a
  // noun phrase (CHAPTHEAD, clause-structure/manual-shapes/entry-terms.grammar).
  AddCodeTextSpan(0, static_cast<uint16_t>(words - 1), recognisedForms,
                  words == 1 ? "N_ENTRY_TITLE" : "N_ENTRY_TERM");
}
