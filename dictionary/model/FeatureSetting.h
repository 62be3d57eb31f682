// One entry of a fine part of speech's feature list.
#pragma once

#include <cstdint>

// The feature number names a slot of the sentence's feature vector (1 to 80 in valid data; the
// dictionaries store whatever they are given). Compiled files pack it into 6 bytes, read field by
// field.
struct FeatureSetting {
  uint32_t feature = 0;
  uint16_t value = 0;

  friend bool operator==(const FeatureSetting&, const FeatureSetting&) = default;
};
