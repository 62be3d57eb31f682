// The stage that stands where a chain translates sentences.
#include "translator/CoreTranslator.h"

CoreTranslator::~CoreTranslator() = default;

bool CoreTranslator::PrepareNextSentence(SentenceState&, Dictionary_EX) { return false; }
