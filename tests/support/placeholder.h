#pragma once
#include <QString>
#include <QStringList>

// Registers a plain stand-in for a data-entry window, for tests and benchmarks that need the
// sequence without the real window: it says so and offers to go back to the memorial chooser. The
// procedures named in `procedures` may be called on it by name and do nothing; any other
// raises the missing-procedure error, as on any window.
void registerPlaceholder(const QString& name, const QString& caption, const QStringList& procedures = {});
