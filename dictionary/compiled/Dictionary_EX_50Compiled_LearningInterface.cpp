// Out-of-line anchor of the compiled dictionary's learning capability.
#include "dictionary/compiled/Dictionary_EX_50Compiled_LearningInterface.h"

Dictionary_EX_50Compiled_LearningInterface::~Dictionary_EX_50Compiled_LearningInterface() = default;
