// The names under which dictionaries hand out their capabilities. Dictionaries compare them
// exactly, case and length.
#pragma once

// Supplies the keys for capability requests: FindCapability and FindLearningCapability turn such a
// name into a std::string, pass it to the representation's GetInterface and confirm the answer's
// class with a dynamic cast.
inline constexpr char kDictionaryLearningInterfaceName[] = "DictionaryLearningInterface";
// The single l in the first word is part of the key.
inline constexpr char kMiscelaneousDictionaryInfoInterfaceName[] =
    "MiscelaneousDictionaryInfoInterface";
// The trailing underscore belongs to this name and the next seven, so evening out the spellings
// would make requests miss.
inline constexpr char kAlmightyIdiomInterfaceName[] = "AlmightyIdiomInterface_";
inline constexpr char kGrammaticalFormWordsInterfaceName[] = "GrammaticalFormWordsInterface_";
inline constexpr char kLowerCaseWordsInterfaceName[] = "LowerCaseWordsInterface_";
inline constexpr char kCannotBeginSentInterfaceName[] = "CannotBeginSentInterface_";
inline constexpr char kCannotEndSentInterfaceName[] = "CannotEndSentInterface_";
inline constexpr char kCannotBeginAndEndSentInterfaceName[] = "CannotBeginAndEndSentInterface_";
inline constexpr char kCanUseUpPeriodInterfaceName[] = "CanUseUpPeriodInterface_";
inline constexpr char kSingleWordsWithPeriodsInterfaceName[] = "SingleWordsWithPeriodsInterface_";
inline constexpr char kInOrderDictionaryIteratorInterfaceName[] =
    "InOrderDictionaryIteratorInterface";
inline constexpr char kUDBrowsingAndEditingInterfaceName[] = "UDBrowsingAndEditingInterface";
// Unlike its class, LockingInterface_, this key carries a prefix.
inline constexpr char kLockingInterfaceName[] = "Dictionary_EJ_35UserDict_LockingInterface";
