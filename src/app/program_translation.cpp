/*
 * Loads the compiled Thai Qt translation from the program's resources into one function-static
 * translator and hands it to the application; removal detaches that same object.
 */
#include "app/program_translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

QTranslator &Translator()
{
    static QTranslator translator;
    return translator;
}

} // namespace

bool InstallProgramTranslation()
{
    QTranslator &translator = Translator();
    // The isEmpty test loads the file only the first time, so installing again after a removal
    // reuses what was loaded.
    if (translator.isEmpty() && !translator.load(QStringLiteral(":/translations/qt_th.qm")))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

void RemoveProgramTranslation()
{
    QCoreApplication::removeTranslator(&Translator());
}
