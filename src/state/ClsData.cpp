/*
 * Defines the initial board size: 5 columns by 7 rows.
 */
#include "state/ClsData.h"

std::int32_t ClsData::G_PlayCols = 5;
std::int32_t ClsData::G_PlayRows = 7;
