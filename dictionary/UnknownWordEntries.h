// Dictionary entries for words that no dictionary knows, guessed from their endings and case.
#pragma once

// True when the zero-terminated word ends with the lower-case suffix, a capital in the word also
// matching its small letter in the suffix ("BOOKS" ends with "s"). False when the suffix is longer
// than the word or either pointer is null.
bool WordEndsWith(const char* word, const char* suffix);
