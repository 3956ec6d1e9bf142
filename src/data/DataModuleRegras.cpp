// Dataset events and table rules of the data module.
#include "DataModuleKelvanu.h"

void TpDataModule::LigaEventosRegras()
{
}
