#pragma once
#include <QString>

// Registers a plain stand-in for a data-entry window that is not built yet, so that the
// sequence can be walked: it says so and offers to go back to the memorial chooser.
void registerPlaceholder(const QString& name, const QString& caption);
