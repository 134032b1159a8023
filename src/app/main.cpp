#include "app/commands.h"
#include "app/desktop_session.h"
#include "app/main_window.h"
#include "app/program_font.h"
#include "app/program_translation.h"
#include "cli/command_table.h"
#include "engine/driver_messages.h"
#include "firstrun/first_run_window.h"
#include "firstrun/working_folder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include <csignal>
#include <cstdio>

namespace {

// The application title, also the caption of the program's message boxes. It is the application's
// name rather than its display name: Qt appends a display name to every window caption. The
// program's font and Thai in Qt's own dialogs.
void setUpWindowedApplication()
{
    QApplication::setApplicationName(QStringLiteral("Talvora Larderon 3.0"));
    // The desktop entry and the icon an installation puts in place.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.larderon.Larderon"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("larderon")));
    ApplyProgramFont();
    if (!InstallProgramTranslation())
        std::fputs("larderon: the Thai translation of Qt's dialogs is missing; they stay in English\n", stderr);
}

// The arguments as Qt decodes them, before any application object exists.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// A command runs with no more of Qt than its work needs: help, version and wrong usage with none;
// account and database work without GUI classes; pages and pictures with them, off screen and with
// a runtime folder, so that standard error carries only the command's own messages.
int runCommand(int argc, char **argv)
{
    if (const int answered = AnswerWithoutRunning(argumentsOf(argc, argv)); answered >= 0)
        return answered;
    const CommandInfo &command = *FindCommand(QString::fromLocal8Bit(argv[1]));
    if (command.opensWindow && HasDisplay()) {
        const PrivateRuntimeFolder runtimeFolder;
        QApplication app(argc, argv);
        setUpWindowedApplication();
        return RunCommand(QApplication::arguments());
    }
    // Without a display a window command still checks its arguments, then says it has no display.
    if (!command.draws || command.opensWindow) {
        QCoreApplication app(argc, argv);
        return RunCommand(QCoreApplication::arguments());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const PrivateRuntimeFolder runtimeFolder;
    QGuiApplication app(argc, argv);
    return RunCommand(QGuiApplication::arguments());
}

// The program's windows: the main window on the data folder that app_path.txt names, after the
// first-run window when the working folder has no app_path.txt yet.
int runWindows(int argc, char **argv)
{
    if (!HasDisplay()) {
        std::fputs("larderon: ไม่พบจอภาพ (no display found: start it from the desktop's menu, or run a command; "
                   "'larderon --help' lists them)\n",
                   stderr);
        return 1;
    }
    const PrivateRuntimeFolder runtimeFolder;
    QApplication app(argc, argv);
    setUpWindowedApplication();
    const WorkingFolder working = FindWorkingFolder();
    if (!working.holdsAppPath) {
        TFirstRun firstRun(working.path);
        if (firstRun.exec() != QDialog::Accepted)
            return 0;
    }
    TMAIN window(working.path);
    window.showMaximized();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // A file that outgrows the file-size limit makes the write fail (EFBIG): the failure is reported
    // and what was half-made removed, instead of the program being ended in the middle of it.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    InstallDriverMessageFilter();
    return argc > 1 ? runCommand(argc, argv) : runWindows(argc, argv);
}
