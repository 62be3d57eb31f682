// An engine context whose preferences name the core lexicon as the system dictionary, in a
// temporary program directory, for tests that translate real text.
#pragma once

#include "server/translation/jobs/JobTestSupport.h"
#include "support/DictionarySetFiles.h"

// Test fixtures call Available() first and skip when the build has no core lexicon.
class CoreLexiconEngine {
public:
  static bool Available() {
#ifdef ENGINE_CORE_DICTIONARY
    return true;
#else
    return false;
#endif
  }

  CoreLexiconEngine() { UseCoreLexicon(files, engine); }

  DictionarySetFiles files;
  FakeEngineContext engine;
};
