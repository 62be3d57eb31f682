// A middle stage of a pipeline: it reads its upstream as a consumer and answers its downstream as
// a producer.
#pragma once

#include "core/pipeline/Consumer.h"
#include "core/pipeline/Producer.h"

// The Producer part follows the Consumer part inside the object, so a Filter* and the Producer*
// of the same filter differ: convert with static_cast, never by reinterpreting. Deleting a
// filter through its Producer* destroys the whole object.
class Filter : public Consumer, public Producer {
public:
  explicit Filter(Producer* upstream = nullptr) : Consumer(upstream) {}
  ~Filter() override;
};
