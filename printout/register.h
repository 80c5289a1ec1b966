#pragma once
// Registers the printout windows: the viewer frmImpVtq and the print manager frmImpVtqGere, and installs the pages of the printed memorial as its build steps.
void registerPrintoutForms();
