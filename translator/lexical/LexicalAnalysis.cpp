/*
 * Hands one sentence to a short-lived context, which keeps the class of passes out of the callers'
 * header.
 */
#include "translator/lexical/LexicalAnalysis.h"

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

uint16_t AnalyseSentenceLexically(SentenceState& state, Dictionary_EX mainDictionary,
                                  Dictionary_EX recognisedForms, Dictionary_EX unknownWords) {
  // The context only points to the state, so the chart outlives it.
  LexicalAnalysisContext context(state);
  return context.AnalyseSentenceLexically(mainDictionary, recognisedForms, unknownWords);
}
