#pragma once
// Registers the solid-waste and fuel windows with the form registry.
void registerWasteFuelForms();
