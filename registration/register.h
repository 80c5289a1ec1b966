#pragma once
// Registers the company registration window and the municipality picker with the form registry.
void registerRegistrationForms();
