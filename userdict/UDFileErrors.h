// Failures of user-dictionary files and entries. They carry no data and derive from nothing, so a
// handler for file errors does not catch them.
#pragma once

// A stored header or record breaks the format's rules.
class CorruptUDFile {};
// The header names another format version.
class WrongFileVersion {};
// The header names another language pair.
class WrongLanguagePair {};
// An entry to store fails validation.
class InvalidEntry {};
// An equal entry is already stored.
class NonUniqueEntry {};
