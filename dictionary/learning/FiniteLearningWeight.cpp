// The check every learning interface makes before it stores a weight.
#include "dictionary/learning/FiniteLearningWeight.h"

#include <cmath>
#include <stdexcept>
#include <string>

void RequireFiniteLearningWeight(float weight) {
  if (std::isfinite(weight)) return;
  const std::string value = std::isnan(weight) ? "NaN" : weight > 0 ? "infinity" : "-infinity";
  throw std::invalid_argument("a learning weight must be a finite number, not " + value);
}
