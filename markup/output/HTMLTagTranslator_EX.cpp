// The tag translator of a job, which keeps the job's preferences object and error sink alive.
#include "markup/output/HTMLTagTranslator_EX.h"

HTMLTagTranslator_EX::HTMLTagTranslator_EX(Producer* upstream, MarkupTags* tags,
                                           TokenIdAllocator* allocator, TokenTextStore* store,
                                           platform::IDispatch* preferences,
                                           ITranslationError* errorInterface)
    : HTMLTagTranslator(upstream, tags, allocator, store),
      preferences_(preferences),
      errorInterface_(errorInterface) {}

HTMLTagTranslator_EX::~HTMLTagTranslator_EX() = default;
