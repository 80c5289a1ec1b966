#pragma once
// Registers the effluent windows (navigator, discharges, parameters, treatment units).
void registerEffluentForms();
