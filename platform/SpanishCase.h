// Case mapping of code page 1252 text as the Spanish (Spain) locale does it.
#pragma once

namespace platform {

// The Spanish upper case of one code page 1252 byte: accented letters map to their accented
// capitals ("é" to "É", "ñ" to "Ñ", "ÿ" to "Ÿ"), not just a to z. A byte without an upper case
// that code page 1252 can hold as one byte (digits, marks, "ß", "µ") is returned unchanged.
char ToUpperSpanish1252(char c);

}  // namespace platform
