// The failure of using an entry, or anything reached through it, that needs its dictionary after
// that dictionary was destroyed.
#pragma once

#include <exception>

// Entries refer to their dictionary without keeping it alive (the dictionary holds its entries),
// so an entry that a client keeps longer than every handle of its dictionary can no longer reach
// it. Keep the Dictionary_EX handle as long as its entries are used.
class DictionaryDestroyed : public std::exception {
 public:
  const char* what() const noexcept override;
};
