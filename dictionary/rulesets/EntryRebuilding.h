// Copies of fine parts of speech and paraphrases that the rewriting acceptors build in their
// temporary dictionary, so that a caller gets an entry made for the word it looked up.
#pragma once

#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"

// A new fine POS of target carrying CopyFinePOSFields of source: no paraphrases, its own CF base.
FinePOS_EX RebuildEntryForForm(const FinePOS_EX& source, const Entry_EX& target);

// Copies grammar symbol, primed, lexical flag, priority, blocked, hidden, the three
// cannot-begin/end-sentence flags, both p-values, the code strings and (when source has any) the
// feature list. The CF base is not copied. Setting features needs destination to be a CF base.
void CopyFinePOSFields(const FinePOS_EX& source, const FinePOS_EX& destination);

// A new paraphrase of newForm (a CF base) carrying source's fields, reached through sourceForm.
// Every dialect code of source gets a rendering holding the content of the one rendering that
// source's dictionary currently selects; the dialect-independent fields follow, and where both
// dictionaries keep available learning weights, source's weight is copied. The user value of
// newForm's dictionary is restored on every exit path.
Paraphrase_EX RebuildEntryWithLearning(const FinePOS_EX& sourceForm, const Paraphrase_EX& source,
                                       const FinePOS_EX& newForm);
