// The Spanish upper-case mapping of code page 1252, through ICU's locale-aware case mapping.
#include "platform/SpanishCase.h"

#include <unicode/ustring.h>

#include <string>

#include "platform/CodePage.h"

namespace platform {

char ToUpperSpanish1252(char c) {
  const std::optional<std::u16string> wide = MultiByteToWide(CP_WINDOWS_1252, std::string(1, c));
  if (!wide || wide->size() != 1) return c;
  UChar upper[4];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToUpper(upper, 4, reinterpret_cast<const UChar*>(wide->data()), 1,
                                      "es_ES", &status);
  // A mapping to more than one character ("ß" to "SS") is no single-byte change.
  if (U_FAILURE(status) || length != 1) return c;
  bool usedDefault = false;
  const std::optional<std::string> narrow =
      WideToMultiByte(CP_WINDOWS_1252, std::u16string(1, static_cast<char16_t>(upper[0])),
                      &usedDefault);
  if (!narrow || usedDefault || narrow->size() != 1) return c;
  return (*narrow)[0];
}

}  // namespace platform
