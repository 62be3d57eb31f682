// The translation context of an HTML or SGML text: the start tags still open at its end.
#pragma once

#include <string>
#include <vector>

#include "core/records/DecorePrefs.h"

class Producer;
namespace platform {
struct IUnknown;
}

// The built-in HTML scheme.
inline constexpr const char* kHTMLMarkupSchemeLocator = "builtin://HTMLMarkup";

// Runs the markup front end over the whole source, starting inside the tags of initialContext,
// and returns the texts of the start tags open at the end, outermost first and trimmed of white
// space, followed by an empty string when no markup waits for the next token. Empty when nothing
// is open. Reads the built-in HTML scheme; schemeLocator is not used. Scheme problems go to
// errorObject (may be null); exceptions of the run reach the caller.
std::vector<std::u16string> BuildMarkupContextWithHTMLScheme(
    Producer* source, const DecorePrefs& prefs, const std::string& schemeLocator,
    platform::IUnknown* errorObject, const std::vector<std::u16string>& initialContext);

// The same with the scheme that schemeLocator names; an empty locator declares no tag.
std::vector<std::u16string> BuildMarkupContext(Producer* source, const DecorePrefs& prefs,
                                               const std::string& schemeLocator,
                                               platform::IUnknown* errorObject,
                                               const std::vector<std::u16string>& initialContext);
