#pragma once
// The sanitary sewage of a company's staff: the flows the registration writes into its discharge
// and the water balance. The loads of the discharge's parameters are core/carga_poluente's.

// Sewage flow of the staff, in m³ per day: staff × 0.056, rounded to two decimals.
double Vazao_Esgoto(double funcionarios);
// Sanitary use of the staff, in m³ per day: staff × 0.07, rounded to two decimals.
double Uso_Sanitario(double funcionarios);
