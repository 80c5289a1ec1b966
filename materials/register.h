#pragma once
// Registers the raw-material, product and machine windows with the form registry.
void registerMaterialsForms();
