// Which job translator a background translation runs.
#include "server/translation/background/JobTranslatorChoice.h"

#include <cstdint>

#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/engine/LocalPreferences.h"
#include "server/translation/jobs/QBEJBTranslator.h"
#include "server/translation/jobs/SGMLQBEJBTranslator.h"
#include "server/translation/StringArrayContext.h"

using namespace platform;

std::unique_ptr<QBEJBTranslator> MakeJobTranslator(LocalPreferences& preferences,
                                                   const JobClientObjects& objects,
                                                   const DecorePrefs& settings) {
  std::unique_ptr<QBEJBTranslator> translator;
  // Either flag alone is enough for the markup translator.
  if (!preferences.IsHTML() && !preferences.IsSGML()) {
    // The translator gets the address of preferences, not a copy. The worker declares its
    // preferences before the translator, so they are destroyed after it.
    translator = std::make_unique<QBEJBTranslator>(&preferences, objects.source, objects.sink,
                                                   objects.progress, settings);
  } else {
    // The start context is read on this path only; a plain text job ignores one that was passed.
    translator = MakeMarkupJobTranslator(preferences, objects,
                                         ReadStartContext(objects.startContext), settings);
  }
  // Done for both kinds, although the markup translator has already been given the same interface
  // in its constructor.
  translator->SetErrorInterface(objects.errorInterface);
  return translator;
}

std::unique_ptr<QBEJBTranslator> MakeMarkupJobTranslator(
    LocalPreferences& preferences, const JobClientObjects& objects,
    const std::vector<std::u16string>& startContext, const DecorePrefs& settings) {
  return std::make_unique<SGMLQBEJBTranslator>(&preferences, objects.preferences, startContext,
                                               objects.source, objects.sink, objects.progress,
                                               settings, objects.errorInterface);
}

std::vector<std::u16string> ReadStartContext(IDispatch* startContext) {
  std::vector<std::u16string> strings;
  try {
    // A failure partway through drops the strings read so far as well: a partial list of open
    // elements would describe a wrong position in the document.
    strings = ReadStringArrayContext(startContext);
  } catch (...) {
    // A context that cannot be read is no context: the document starts outside any element.
    return {};
  }
  // Each string is cut in place, so the list keeps its length and order. A string that starts with
  // a NUL becomes empty but still holds its position.
  for (std::u16string& string : strings) string.resize(std::char_traits<char16_t>::length(string.c_str()));
  return strings;
}
