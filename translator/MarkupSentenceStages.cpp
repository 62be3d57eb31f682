// The markup stages of the sentence-end search over markup text.
#include "translator/MarkupSentenceStages.h"

MarkupSentenceStages::~MarkupSentenceStages() = default;
MarkupStageFactory::~MarkupStageFactory() = default;
