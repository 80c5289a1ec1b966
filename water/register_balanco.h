#pragma once
// Registers the water-balance window with the form registry.
void registerWaterBalanceForms();
