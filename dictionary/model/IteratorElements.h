// Every element of an iterator, read out before the caller changes what the iterator walks.
#pragma once

#include <vector>

#include "core/handles/ForwardIterator.h"

// The entry, fine-POS and paraphrase iterators walk live lists that must not change under them;
// the acceptors add fine parts of speech while they go over another entry's, so they take a copy.
template <class T>
std::vector<T> IteratorElements(ForwardIterator<T> iterator) {
  std::vector<T> elements;
  for (; !iterator.AtEnd(); iterator.Advance()) elements.push_back(iterator.Current());
  return elements;
}
