// What the dictionary handles do around the calls they forward: the word-length guard of the
// lookups, typed capability requests and the headword copy. Written over the representation
// class as a template parameter, so the rules are checked here against stand-in representations
// and the dictionary library's handle operations are one call each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/model/CapabilityNames.h"
#include "core/model/DictionaryInterface_.h"
#include "core/model/DictionaryLearningInterface_.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"
#include "core/model/Paraphrase_EX.h"

// The longest text a dictionary is ever asked to look up; its representations rely on it.
inline constexpr std::size_t kMaxLookupTextLength = 255;

// DictionaryRep needs Lookup(const char*, uint32_t length, MaybeAnyLongerCallback*) ->
// ForwardIterator<Entry_EX>. A longer text gives an empty iterator without asking it.
template <class DictionaryRep>
ForwardIterator<Entry_EX> LookupWithinLimit(DictionaryRep& rep, const char* word,
                                            std::size_t length, MaybeAnyLongerCallback* callback) {
  if (length > kMaxLookupTextLength) {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  return rep.Lookup(word, static_cast<uint32_t>(length), callback);
}

// A NUL-terminated word, measured by its bytes. A null word is a caller's mistake and throws
// std::invalid_argument.
template <class DictionaryRep>
ForwardIterator<Entry_EX> LookupCStringWithinLimit(DictionaryRep& rep, const char* word,
                                                   MaybeAnyLongerCallback* callback) {
  if (word == nullptr) throw std::invalid_argument("dictionary lookup of a null word");
  return LookupWithinLimit(rep, word, std::strlen(word), callback);
}

// DictionaryRep needs LookupByPrefix(const std::string&) -> ForwardIterator<Entry_EX>.
template <class DictionaryRep>
ForwardIterator<Entry_EX> LookupByPrefixWithinLimit(DictionaryRep& rep, const std::string& prefix) {
  if (prefix.size() > kMaxLookupTextLength) {
    return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
  }
  return rep.LookupByPrefix(prefix);
}

// Asks the representation (GetInterface(const std::string&) -> DictionaryInterface_*) for the
// named capability and confirms its class; null for no answer or an object of another class.
template <class Interface, class DictionaryRep>
Interface* FindCapability(DictionaryRep& rep, const char* name) {
  return dynamic_cast<Interface*>(rep.GetInterface(std::string(name)));
}

// dynamic_cast to the learning interface of what a representation answers for the learning
// capability's name, remembered for the last few answers. The question comes for every reading
// of every sentence, always about the same few objects (one per dictionary, kept until the
// dictionary dies), and a cross-cast walks the class hierarchy comparing type names. An answer
// is known by its address and class: a class answers with the same part of itself every time,
// so an object made later at a freed address is of another class or casts the same way.
inline DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* AsLearningInterface(
    DictionaryInterface_* capability) {
  using Learning = DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>;
  if (capability == nullptr) return nullptr;
  struct Known {
    const DictionaryInterface_* object = nullptr;
    const std::type_info* type = nullptr;
    Learning* learning = nullptr;
  };
  static constexpr std::size_t kKnown = 4;
  thread_local std::array<Known, kKnown> known{};
  thread_local std::size_t next = 0;
  const std::type_info* type = &typeid(*capability);
  for (const Known& k : known) {
    if (k.object == capability && k.type == type) return k.learning;
  }
  Learning* learning = dynamic_cast<Learning*>(capability);
  known[next] = {capability, type, learning};
  next = (next + 1) % kKnown;
  return learning;
}

// The learning capability; with requireAvailable, null unless it is available now.
template <class DictionaryRep>
DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* FindLearningCapability(
    DictionaryRep& rep, bool requireAvailable) {
  // Asked for every rebuilt reading: the name's string is made once.
  static const std::string name(kDictionaryLearningInterfaceName);
  auto* learning = AsLearningInterface(rep.GetInterface(name));
  if (learning != nullptr && requireAvailable && !learning->IsAvailable()) return nullptr;
  return learning;
}

// EntryRep needs GetHeadword() -> const char* (null when it keeps no such text) and
// CopyHeadword(char*, uint32_t size). Without a text pointer the headword is copied into a
// 256-byte buffer whose last byte stays 0, so the result has at most 255 characters.
template <class EntryRep>
std::string ReadHeadword(EntryRep& rep) {
  if (const char* text = rep.GetHeadword()) return std::string(text);
  char buffer[kMaxLookupTextLength + 1];
  rep.CopyHeadword(buffer, static_cast<uint32_t>(kMaxLookupTextLength));
  buffer[kMaxLookupTextLength] = '\0';
  return std::string(buffer);
}
