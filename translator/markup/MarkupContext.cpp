// The translation context of an HTML or SGML text.
#include "translator/markup/MarkupContext.h"

#include "translator/markup/SGMLStateChain.h"

std::vector<std::u16string> BuildMarkupContextWithHTMLScheme(
    Producer* source, const DecorePrefs& prefs, const std::string& /*schemeLocator*/,
    platform::IUnknown* errorObject, const std::vector<std::u16string>& initialContext) {
  return BuildMarkupContext(source, prefs, kHTMLMarkupSchemeLocator, errorObject,
                            initialContext);
}

std::vector<std::u16string> BuildMarkupContext(Producer* source, const DecorePrefs& prefs,
                                               const std::string& schemeLocator,
                                               platform::IUnknown* errorObject,
                                               const std::vector<std::u16string>& initialContext) {
  SGMLStateChain chain(source, prefs, schemeLocator, errorObject);
  // The tracker needs these tags before the run, since the source's tokens change its state as
  // they pass; a source that only closes a tag must find that tag already open.
  chain.Tracker().SetInitialContext(initialContext);
  chain.ApplySettingsAndRun();
  std::vector<std::u16string> context;
  // Read after the run, when the whole source has gone through the tracker; the tracker ends with
  // the local chain, so the texts go into a vector that outlives it.
  chain.Tracker().OpenTagStrings(context);
  return context;
}
