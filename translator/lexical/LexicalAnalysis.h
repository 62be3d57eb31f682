// The lexical analysis of a prepared sentence: its chart of readings.
#pragma once

#include <cstdint>

#include "core/model/Dictionary_EX.h"

class SentenceState;

// Builds the chart of the state's words from the main dictionary, putting made-up readings into
// the state's recognised-forms and unknown-words dictionaries. Returns the number of words no
// dictionary knows.
uint16_t AnalyseSentenceLexically(SentenceState& state, Dictionary_EX mainDictionary,
                                  Dictionary_EX recognisedForms, Dictionary_EX unknownWords);
