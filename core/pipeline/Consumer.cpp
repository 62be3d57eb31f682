// A pipeline stage that pulls its tokens from one upstream producer.
#include "core/pipeline/Consumer.h"

Consumer::~Consumer() = default;

Producer* Consumer::GetProducer() const { return upstream_; }

Producer* Consumer::SetProducer(Producer* upstream) {
  upstream_ = upstream;
  return upstream;
}
