/*
 * Gives every kept text a string of its own and returns a view of its first part alone.
 */
#include "grammar/TreeRuleTextStore.h"

std::string_view TreeRuleTextStore::Keep(std::string_view text, std::string_view second,
                                         bool withSecond) {
  std::string& kept = kept_.emplace_back(text);
  if (withSecond) {
    kept.push_back('\0');
    kept.append(second);
  }
  return std::string_view(kept.data(), text.size());
}
