#pragma once
// The agency's web pages that the main menu links to, on the host of the settings.
#include <QString>

namespace home {

QString Endereco_Capital();  // finding the regional office: metropolitan region of the capital
QString Endereco_Interior(); // the coast and the interior
QString Endereco_Site();     // the home page
// Opens an address in the user's browser; a failure raises an error for the caller's trap.
void Abrir_Endereco(const QString& endereco);

} // namespace home
