// An engine context whose preferences name the core lexicon as the system dictionary, in a
// temporary program directory, for tests that translate real text.
#pragma once

#include <filesystem>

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

  CoreLexiconEngine() {
#ifdef ENGINE_CORE_DICTIONARY
    std::filesystem::copy_file(ENGINE_CORE_DICTIONARY,
                               files.File("Quenbrook E to S Dictionary.sdes"),
                               std::filesystem::copy_options::overwrite_existing);
#endif
    engine.Put(u"Dictionary_0", u"x.sdes");
  }

  DictionarySetFiles files;
  FakeEngineContext engine;
};
