/*
 * Writes the user guide as one PDF. It takes an optional --help-folder value and then exactly one
 * target. When no folder is named, it uses the first installed help folder that holds the guide's
 * home page. It reports either the failure or the written target.
 */
#include "app/command_output.h"
#include "app/data_commands.h"
#include "app/help_pages.h"
#include "common/atomic_file.h"
#include "guide/guide_pages.h"
#include "guide/guide_pdf.h"

#include <QDir>
#include <QFileInfo>

int GuideCommand(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString folder;
    const qsizetype folderAt = rest.indexOf(QStringLiteral("--help-folder"));
    if (folderAt >= 0) {
        if (folderAt + 1 >= rest.size())
            return BadUsage("guide");
        // The value is taken out before the option, so the option's index is still right when it
        // is removed: [--help-folder, H, out.pdf] leaves [out.pdf].
        folder = rest.takeAt(folderAt + 1);
        rest.removeAt(folderAt);
    }
    // Any other option is refused as bad usage; only the standard output name may stand here with
    // leading dashes.
    if (rest.size() != 1 || (rest.first().startsWith(QLatin1String("--")) && rest.first() != kStandardOutputName))
        return BadUsage("guide");
    const QString target = rest.first();
    if (UnreadableName("guide", {target, folder}))
        return 1;
    if (folder.isEmpty()) {
        for (const QString &installed : InstalledHelpFolders())
            if (QFileInfo(QDir(installed).absoluteFilePath(GuideHomePage())).isFile()) {
                folder = installed;
                break;
            }
        // Only the first line of the missing-file message is used, with the English gloss beside
        // it.
        if (folder.isEmpty())
            return FailCommand("guide", MissingHelpFileMessage(GuideHomePage()).section(QLatin1Char('\n'), 0, 0),
                               QStringLiteral("the help folder is not installed; name one with --help-folder"));
    }
    QString error;
    if (!WriteGuidePdf(folder, target, &error))
        return FailCommand("guide", QStringLiteral("เขียนไฟล์คู่มือ PDF ไม่ได้"), error);
    SayWritten(target);
    return 0;
}
