// Anchor of the parse services interface.
#include "translator/parser/ParseServices.h"

ParseServices::~ParseServices() = default;
