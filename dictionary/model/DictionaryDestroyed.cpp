// The failure of reaching a dictionary that no longer exists from one of its entries.
#include "dictionary/model/DictionaryDestroyed.h"

const char* DictionaryDestroyed::what() const noexcept {
  return "the entry's dictionary has been destroyed; keep a handle to the dictionary as long as "
         "its entries are used";
}
