// Which job translator a background translation runs: the plain one for plain text, the markup
// one for HTML and SGML documents.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"
#include "platform/Com.h"

class LocalPreferences;
class QBEJBTranslator;

// The client's objects of one job, as the worker holds them (not owned). Progress, error
// interface and start context may be null.
struct JobClientObjects {
  platform::IDispatch* preferences;
  platform::IDispatch* source;
  platform::IDispatch* sink;
  platform::IDispatch* progress;
  platform::IDispatch* errorInterface;
  platform::IDispatch* startContext;
};

// The plain job translator when the preferences ask for neither HTML nor SGML, otherwise the
// markup one over the start context; either reports its sentence warnings to the job's error
// interface. Throws what the construction throws.
std::unique_ptr<QBEJBTranslator> MakeJobTranslator(LocalPreferences& preferences,
                                                   const JobClientObjects& objects,
                                                   const DecorePrefs& settings);

// The job translator of an HTML or SGML document.
std::unique_ptr<QBEJBTranslator> MakeMarkupJobTranslator(
    LocalPreferences& preferences, const JobClientObjects& objects,
    const std::vector<std::u16string>& startContext, const DecorePrefs& settings);

// The strings of a start-context object that answers IStringArrayTranslationContext, each up to
// its first NUL (a null string is empty). Empty for a null object, one without the interface,
// and one that fails any call.
std::vector<std::u16string> ReadStartContext(platform::IDispatch* startContext);
