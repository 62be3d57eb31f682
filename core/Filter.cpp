// A middle stage of a pipeline.
#include "core/Filter.h"

Filter::~Filter() = default;
