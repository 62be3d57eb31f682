// Learning weights are finite numbers: a weights file cannot carry an infinity or a NaN, and the
// scoring that reads weights has no meaning for them.
#pragma once

// Throws std::invalid_argument naming the value when weight is infinite or NaN.
void RequireFiniteLearningWeight(float weight);
