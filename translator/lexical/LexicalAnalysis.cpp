#include "translator/lexical/LexicalAnalysis.h"

#include "translator/sentence/SentenceState.h"

// Stand-in until the chart stages exist: builds no chart and finds no unknown word.
uint16_t AnalyseSentenceLexically(SentenceState&, Dictionary_EX, Dictionary_EX, Dictionary_EX) {
  return 0;
}
