// Out-of-line anchor of the abstract English-Spanish entry representation.
#include "dictionary/EntryRep_EX.h"

EntryRep_EX::~EntryRep_EX() = default;
