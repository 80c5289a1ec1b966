#pragma once
// Fills the company registration window with the current memorial (its procedure
// Exibir_Cadastro), loading the window when it is not loaded; it does not show it. Errors, a
// window without that procedure among them, pass on to the caller's trap.
void Exibir_Cadastro();
