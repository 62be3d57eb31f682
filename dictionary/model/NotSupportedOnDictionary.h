// The refusals of dictionary representations: an operation a dictionary does not offer, and a
// write to a read-only dictionary.
#pragma once

#include <stdexcept>
#include <string>

// D is the dictionary handle (Dictionary_EX); the exception holds a handle of the dictionary
// that refused, so the dictionary stays alive while the exception travels. Callers that only care
// that an operation was refused catch the base class.
template <class D>
class NotSupportedOnDictionary : public std::runtime_error {
 public:
  // operation names what was refused, for the message.
  NotSupportedOnDictionary(D dictionary, const std::string& operation)
      : NotSupportedOnDictionary(dictionary,
                                 "the dictionary does not support \"" + operation + "\"", 0) {}

  const D& GetDictionary() const { return dictionary_; }

 protected:
  // The last argument only tells this constructor apart; the message is taken as it is.
  NotSupportedOnDictionary(D dictionary, const std::string& message, int)
      : std::runtime_error(message), dictionary_(dictionary) {}

 private:
  D dictionary_;
};

template <class D>
class NotSupportedOnReadOnlyDictionary : public NotSupportedOnDictionary<D> {
 public:
  NotSupportedOnReadOnlyDictionary(D dictionary, const std::string& operation)
      : NotSupportedOnDictionary<D>(
            dictionary, "the dictionary is read-only: \"" + operation + "\" cannot change it", 0) {}
};
