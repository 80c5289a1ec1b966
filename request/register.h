#pragma once
// Registers the request window and the questionnaire with the form registry.
void registerRequestForms();
