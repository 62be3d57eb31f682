// A middle stage of a pipeline.
#include "core/pipeline/Filter.h"

Filter::~Filter() = default;
