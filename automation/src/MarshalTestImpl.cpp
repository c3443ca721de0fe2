#include "automation/MarshalTestImpl.h"
