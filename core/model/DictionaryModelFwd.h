// Names of the dictionary model that the value handles need before the model itself is defined.
#pragma once

// The representations. The dictionary library defines them; here they are only named, so that
// handles can be declared, copied and destroyed without them.
template <class E>
class DictionaryRep_;
class DictionaryRep_EX;
template <class E>
class EntryRep_LangPair_;
class EntryRep_EX;

// The handles (core/model/Dictionary_EX.h, core/model/Entry_EX.h, core/model/FinePOS_EX.h,
// core/model/Paraphrase_EX.h).
class Dictionary_EX;
class Entry_EX;
class FinePOS_EX;
class Paraphrase_EX;

// Capabilities whose classes the dictionary and user-dictionary libraries define.
class AlmightyIdiomInterface_;
class UDBrowsingAndEditingInterface_;
