// Exam numbering and the rows of an exam.
#include "DataModuleKelvanu.h"

void TpDataModule::LigaEventosExame()
{
}
