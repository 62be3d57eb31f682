// The bytes that the texts of tree-rule items view: a copy of an image's text pool, and texts
// kept one by one (by the builder, and for items whose second text must follow their text).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class TreeRuleTextStore {
 public:
  TreeRuleTextStore() = default;
  // Copies the pool, NUL-terminated texts one after the other.
  explicit TreeRuleTextStore(std::string_view pool) : pool_(pool) {}

  TreeRuleTextStore(const TreeRuleTextStore&) = delete;
  TreeRuleTextStore& operator=(const TreeRuleTextStore&) = delete;

  // The pool's copy, for views into it.
  std::string_view Pool() const { return pool_; }

  // Keeps the text, followed by a zero byte and then, when given, the second text and another
  // zero byte (TreeRuleItem::SecondText reads it there); returns the view of the text. Earlier
  // views stay valid.
  std::string_view Keep(std::string_view text, std::string_view second = {}, bool withSecond = false);

 private:
  std::string pool_;
  std::deque<std::string> kept_;  // a deque never moves its strings
};
