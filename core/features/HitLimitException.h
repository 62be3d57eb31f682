// The exception that ends a parse when one of the parser's work limits is reached.
#pragma once

#include <exception>

// Carries no data: the parser abandons the sentence's parse whichever limit was hit.
class HitLimitException : public std::exception {
public:
  const char* what() const noexcept override;
};
