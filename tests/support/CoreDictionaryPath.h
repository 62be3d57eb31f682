// Where the build put the core lexicon compiled alone; empty when the build made none, so tests
// that need it can skip.
#pragma once

#ifdef ENGINE_CORE_DICTIONARY
inline constexpr const char* kCoreDictionary = ENGINE_CORE_DICTIONARY;
#else
inline constexpr const char* kCoreDictionary = "";
#endif
