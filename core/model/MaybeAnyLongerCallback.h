// The lookup callback through which a dictionary or rule set says that a longer headword
// beginning with the looked-up text may exist.
#pragma once

// The caller of a lookup owns the callback and keeps it alive while it uses the lookup's
// iterator. Being told more than once means the same as being told once. It is never deleted
// through this class, hence the protected destructor.
class MaybeAnyLongerCallback {
public:
  virtual void MaybeAnyLonger() = 0;

protected:
  ~MaybeAnyLongerCallback() = default;
};
