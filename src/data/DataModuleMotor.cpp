// Database engine calls that bypass the datasets.
#include "DataModuleKelvanu.h"
