#include "userdict/MultiStreamFile.h"
