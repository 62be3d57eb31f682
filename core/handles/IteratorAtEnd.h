// The failure of reading the current element of an iterator that has no element.
#pragma once

#include <stdexcept>

class IteratorAtEnd : public std::out_of_range {
public:
  IteratorAtEnd();
};
