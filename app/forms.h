#pragma once
// Registers every window of the program with the form registry.
void registerAllForms();
