#pragma once
// Registers the printout windows: the viewer frmImpVtq and the print manager frmImpVtqGere.
void registerPrintoutForms();
