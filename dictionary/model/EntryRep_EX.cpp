// Out-of-line anchor of the abstract English-Spanish entry representation.
#include "dictionary/model/EntryRep_EX.h"

EntryRep_EX::~EntryRep_EX() = default;
