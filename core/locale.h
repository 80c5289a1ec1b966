#pragma once
// Imposes the program's date and time formats (day/month/four-digit year, 24-hour clock).
void Corrigir_Data();
void Corrigir_Hora();
