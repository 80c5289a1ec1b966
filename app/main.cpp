// VTQ: prepares the licensing memorial that goes with a request for the renewal of an
// operating licence.
#include "app/forms.h"
#include "core/ajuda.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/apppath.h"
#include "platform/busywork.h"
#include "platform/form.h"
#include "platform/nestedloop.h"
#include "platform/system.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VTQ"));
    QApplication::setOrganizationName(QStringLiteral("Trelvisa"));
    // Every window is drawn for the program's face.
    ui::useProgramFont();
    // Qt's own dialogs and menus in Portuguese, as the rest of the program, their dates and
    // kinds of files too.
    sys::loadQtTranslations();
    // The program's folder can be given on the command line (the database lives there).
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) sys::setAppPath(args.at(1));
    ui::setHelpHandler([](const QString& topic) { Mostrar_Ajuda(topic); });
    // A wait for another program at the database keeps the windows drawn and says so.
    ui::answerWhileDatabaseWaits();
    registerAllForms();
    // "SAIR", or the main menu closed with no other window open, ends the event loop.
    F1_TelaPrincipal::endProgram() = [] { QApplication::exit(0); };
    ui::Forms::get(QStringLiteral("F1_TelaPrincipal"))->Show();
    return ui::execProgram();
}
