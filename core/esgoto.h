#pragma once
// The sanitary sewage of a company's staff: the flows the registration writes into its discharge
// and the water balance. The loads of the discharge's parameters are core/carga_poluente's.
#include "platform/value.h"

#include <QString>

// Sewage flow of the staff, in m³ per day: staff × 0.056, rounded to two decimals.
double Vazao_Esgoto(double funcionarios);
// Sanitary use of the staff, in m³ per day: staff × 0.07, rounded to two decimals.
double Uso_Sanitario(double funcionarios);
// The sanitary lines of the water balance as its window shows them, to the cent: the sanitary use
// (line 31) of the staff, and the sanitary effluent (line 61), the flow of the sewage discharge.
QString Balanco_Uso_Sanitario(double funcionarios);
QString Balanco_Efluente_Sanitario(const vtq::Value& vazao);
