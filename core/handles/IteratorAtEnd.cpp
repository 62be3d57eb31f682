// The failure of reading the current element of an iterator that has no element.
#include "core/handles/IteratorAtEnd.h"

IteratorAtEnd::IteratorAtEnd()
    : std::out_of_range("the iterator has no current element: it is at its end") {}
