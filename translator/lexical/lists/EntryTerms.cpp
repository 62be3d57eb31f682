// The term that opens an entry of a list and its header in capitals are one name kept as written:
// "suid SUID saved user ID." and "bsdtime TIME accumulated cpu time, user + system." (ps(1)), "gnu
// GNU tar 1.13.x format" (tar(1)). Read as words, the term and the header were translated ("time
// TIME" as "TIEMPO de tiempo") or taken into the description's noun phrase. As one title
// (CHAPTHEAD, a heading) the description after them reads as a noun phrase,
// a command or a sentence of its own (clause-structure/manual-shapes/entry-terms.grammar).
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/EntryTerm.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::KeepEntryTermsAsWritten(Dictionary_EX recognisedForms) {
  if (!OpensWithEntryTerm(State->words)) return;
  AddCodeTextSpan(0, 1, recognisedForms, "N_ENTRY_TERM");
}
