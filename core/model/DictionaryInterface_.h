// Base of the optional capabilities a dictionary hands out by name.
#pragma once

// The dictionary representation that hands out a capability owns it: callers never delete one
// and must not use it after the last handle of that dictionary is gone. Callers confirm the
// object's class with a dynamic cast.
class DictionaryInterface_ {
public:
  virtual ~DictionaryInterface_();
};
