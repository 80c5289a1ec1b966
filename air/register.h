#pragma once
// Registers the air-source list and entry windows with the form registry.
void registerAirForms();
