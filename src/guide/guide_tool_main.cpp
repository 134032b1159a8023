// larderon-guide-tool: makes the parts of the user guide that come from the program itself.
//   larderon-guide-tool messages OUT.html        the messages page from the program's message texts
//   larderon-guide-tool screenshots DATA_DIR DIR  the windows on DATA_DIR (the demo data) as PNG in DIR
#include "app/program_font.h"
#include "common/atomic_file.h"
#include "guide/message_catalogue.h"
#include "guide/screenshots.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QString error;
    if (argc == 3 && qstrcmp(argv[1], "messages") == 0) {
        QCoreApplication app(argc, argv);
        if (!WriteFileWhole(QCoreApplication::arguments().at(2), MessagesPageHtml().toUtf8(), &error)) {
            std::fprintf(stderr, "larderon-guide-tool: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (argc == 4 && qstrcmp(argv[1], "screenshots") == 0) {
        // The pictures are the same whatever the desktop: drawn off screen in the program's font.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        ApplyProgramFont();
        const QStringList args = QApplication::arguments();
        if (!TakeScreenshots(args.at(2), args.at(3), &error)) {
            std::fprintf(stderr, "larderon-guide-tool: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    std::fputs("usage: larderon-guide-tool messages OUT.html | screenshots DATA_DIR DIR\n", stderr);
    return 2;
}
