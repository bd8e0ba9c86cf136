#pragma once

#include "knowledge_bank/Startup.h"

// The program's windows, in the order the start-up creates them: the
// knowledge bank's and the address reports'.
const CreationList& creationList();
