#pragma once
// The completeness sweep of the memorial chooser's "Tela inicial": each listed memorial is
// examined with its own section mask, without exemption, and with the water balance required
// to be balanced.
#include <QString>
#include <functional>

class Trap;

// Examines the memorial of a chooser code (3-digit NMUNCP followed by 6-digit NSEQNC): shows one
// box per gap, in order, naming the code; writes CSITCA (0 incomplete; a stored 0 raised to 1
// when complete) and the inventory flags SINVNTAR, SINVNTAGUA and SINVNTRESDU. `mostrarSituacao`
// receives the status text to show in the memorial's row when it changes. Each statement is one
// step of the caller's trap; once the trap stops, nothing more runs.
void Verificar_Memorial(Trap& trap, const QString& codigo,
                        const std::function<void(const QString&)>& mostrarSituacao);
